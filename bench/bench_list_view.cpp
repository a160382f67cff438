// A list view's frame: the whole engine turn (draw, encode, write to an
// in-memory console) while the selection moves one row per frame, for lists
// of 100 and of 100,000 items. A frame draws only the rows in view, so the two
// should take the same time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "console/virtual_device.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "widgets/list_view.h"

namespace {

using namespace vellum;

void BM_ListViewFrame(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    auto owned = std::make_unique<VirtualDevice>(120, 40);
    owned->setKeepWrites(false);
    int64_t now = 1'700'000'000'000;
    Tui tui(std::move(owned));
    TuiProbe::clock(tui).now = [&now] { return now += 16; };
    TuiProbe::clock(tui).sleep = [](int64_t) {};
    tui.init();

    ListView list;
    list.setGeometry(Rect(0, 6, 120, 34));
    std::vector<std::string> items;
    items.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        items.push_back("item " + std::to_string(i) + " of the list");
    list.setItems(std::move(items));
    list.show();
    for (int i = 0; i < 6; ++i) tui.processEvents();  // past the clearing frames

    int32_t selected = 0;
    for (auto _ : state) {
        // Far down the list, one row further each frame: the view scrolls.
        selected = (selected + 1) % 100;
        list.setSelectedIndex(count - 100 + selected);
        tui.processEvents();
    }
    state.counters["items"] = count;
}

BENCHMARK(BM_ListViewFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

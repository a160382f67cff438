// Layouts of many children: an engine turn in which nothing changed, for 10
// and for 10,000 children, with the children sized by content (arranged once,
// then left alone) and by size policies (arranged at every draw); and the
// re-arranging a resize of the screen causes. The counters report how many
// times the content-sized layout arranged, which must not grow while idle.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "console/virtual_device.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "widgets/vertical_layout_widget.h"

namespace {

using namespace vellum;

struct Scene {
    explicit Scene(int32_t count, bool policies) {
        auto owned = std::make_unique<VirtualDevice>(120, 40);
        device = owned.get();
        owned->setKeepWrites(false);
        tui = std::make_unique<Tui>(std::move(owned),
                                    TuiOptions{.efficient = false, .debugWindow = false});
        TuiProbe::clock(*tui).now = [this] { return now += 16; };
        TuiProbe::clock(*tui).sleep = [](int64_t) {};
        tui->init();
        layout.setFillScreen(true);
        kids.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            auto kid = std::make_unique<Widget>(&layout);
            if (policies) {
                kid->setVerticalSizePolicy(SizePolicy::Expanding);
                kid->setHorizontalSizePolicy(SizePolicy::Expanding);
            } else {
                kid->setStretch(1);
            }
            kid->show();
            kids.push_back(std::move(kid));
        }
        layout.show();
        for (int i = 0; i < 6; ++i) tui->processEvents();  // past the clearing frames
    }
    ~Scene() {
        layout.hide();
        kids.clear();
    }

    int64_t now = 1'700'000'000'000;
    VirtualDevice* device = nullptr;
    std::unique_ptr<Tui> tui;
    VerticalLayoutWidget layout;
    std::vector<std::unique_ptr<Widget>> kids;
};

void BM_IdleTurn(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)), state.range(1) != 0);
    const uint64_t before = scene.layout.arrangeCount();
    for (auto _ : state) scene.tui->processEvents();
    state.counters["children"] = double(state.range(0));
    state.counters["arranged"] = double(scene.layout.arrangeCount() - before);
}

// Only the layout's own work: its draw with children that draw nothing.
void BM_IdleLayoutDraw(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)), state.range(1) != 0);
    for (auto _ : state) scene.layout.draw();
    state.counters["children"] = double(state.range(0));
}

void BM_ResizeTurn(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)), false);
    bool wide = false;
    const uint64_t before = scene.layout.arrangeCount();
    for (auto _ : state) {
        wide = !wide;
        scene.device->setWindow(wide ? 200 : 120, wide ? 60 : 40);
        scene.tui->processEvents();
    }
    state.counters["children"] = double(state.range(0));
    state.counters["arranged"] = double(scene.layout.arrangeCount() - before);
}

// The arranging alone, after a resize: the layout's draw with a new size.
void BM_ResizeLayoutDraw(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)), false);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        scene.layout.setGeometry(Rect(0, 0, wide ? 200 : 120, wide ? 30000 : 20000));
        scene.layout.draw();
    }
    state.counters["children"] = double(state.range(0));
}

BENCHMARK(BM_IdleTurn)
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleLayoutDraw)
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeTurn)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeLayoutDraw)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

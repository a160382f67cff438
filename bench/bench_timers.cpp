// The engine's timers at 10^4 and 10^5 pending: adding them, cancelling half
// and the one run that fires the rest. Time per timer that stays flat from
// the smaller count to the larger shows each operation costs O(log n).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/timer_queue.h"

namespace vellum {
namespace {

void addCancelRun(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TimerQueue queue;
        std::vector<int32_t> ids;
        ids.reserve(size_t(n));
        int fired = 0;
        for (int i = 0; i < n; ++i)
            ids.push_back(queue.add(0, int64_t(i) * 7919 % n, std::nullopt, [&fired] { ++fired; }));
        for (int i = 0; i < n; i += 2) queue.cancel(ids[size_t(i)]);
        queue.runDue(n);
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(addCancelRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellum

BENCHMARK_MAIN();

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace vellum {

// Where the engine takes its time from: whole milliseconds of the wall clock
// for click timing and frame statistics, a steady clock for timers, and a
// sleep for frame pacing. Tests replace them so that nothing depends on real
// time.
struct EngineClock {
    static int64_t systemMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    static int64_t steadyMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    static void sleepMilliseconds(int64_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    std::function<int64_t()> now = systemMilliseconds;
    // Timers keep their time here: setting the wall clock moves no timer.
    std::function<int64_t()> steady = steadyMilliseconds;
    std::function<void(int64_t)> sleep = sleepMilliseconds;
    // The slow idle's wait, which ends early when input, a timer or a resize
    // needs a turn. Unset, the engine waits on its input queue.
    std::function<void(int64_t)> wait;
};

}  // namespace vellum

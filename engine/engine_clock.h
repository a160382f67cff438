#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace vellum {

// Where the engine takes its time from: whole milliseconds of the wall clock
// for click timing and frame statistics, and a sleep for frame pacing. Tests
// replace both so that nothing depends on real time.
struct EngineClock {
    static int64_t systemMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    static void sleepMilliseconds(int64_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    std::function<int64_t()> now = systemMilliseconds;
    std::function<void(int64_t)> sleep = sleepMilliseconds;
};

}  // namespace vellum

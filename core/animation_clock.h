#pragma once

#include <chrono>
#include <functional>

namespace vellum {

// The time widgets animate by (a text cursor's blink): the steady clock,
// unless a test harness puts its own clock in place for the whole process,
// so that what a widget shows depends only on the time the harness sets.
class AnimationClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Source = std::function<TimePoint()>;

    static TimePoint now();
    // An empty source puts the steady clock back. Engine thread only.
    static void setSource(Source source);
};

}  // namespace vellum

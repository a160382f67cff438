#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vellum {

// The engine's timers: callbacks due at a time on the engine's steady clock,
// once or repeatedly. The engine runs the due ones once per turn, on its own
// thread, so a timer's callback may touch widgets like any event handler.
class TimerQueue {
public:
    using Callback = std::function<void()>;

    // A timer due `delay` milliseconds after `now`; with a period it comes
    // back every `period` milliseconds after that. Returns its id (from 1).
    int32_t add(int64_t now, int64_t delay, std::optional<int64_t> period, Callback callback);
    // False when no such timer is pending (unknown, fired once, cancelled).
    bool cancel(int32_t id);

    // Runs the timers due at `now`, earliest first (ties by id). Timers
    // added while they run wait for the next call, so a timer that adds a
    // timer of no delay cannot keep one turn going for ever. A repeating
    // timer is rescheduled before its callback runs; one that fell behind
    // runs once and is due again a whole period later, never several times
    // in a row to catch up. An exception from a callback leaves at once; the
    // timers not run yet stay due. Returns how many ran.
    int runDue(int64_t now);

    // When the earliest timer is due; nothing without timers.
    std::optional<int64_t> nextDue() const;
    bool empty() const { return timers_.empty(); }
    // The callbacks are destroyed after the list is empty, so code their
    // destruction runs may add timers again.
    void clear() {
        std::vector<Timer> gone;
        gone.swap(timers_);
    }

private:
    struct Timer {
        int32_t id;
        int64_t due;
        std::optional<int64_t> period;
        // Shared so that a callback that cancels its own timer keeps running.
        std::shared_ptr<Callback> callback;
    };

    std::vector<Timer> timers_;
    int32_t nextId_ = 1;
};

}  // namespace vellum

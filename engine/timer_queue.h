#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vellum {

// The engine's timers: callbacks due at a time on the engine's steady clock,
// once or repeatedly. The engine runs the due ones once per turn, on its own
// thread, so a timer's callback may touch widgets like any event handler.
// Adding, cancelling and running a timer each cost O(log n) in the timers
// pending, so a program may keep hundreds of thousands of them.
class TimerQueue {
public:
    using Callback = std::function<void()>;

    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // A timer due `delay` milliseconds after `now`; with a period it comes
    // back every `period` milliseconds after that. Due times saturate at the
    // end of the clock: a delay too long to represent is due never, not at
    // once. Returns its id (from 1).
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
    size_t size() const { return timers_.size(); }
    // The callbacks are destroyed after the queue is empty, so code their
    // destruction runs may add timers again.
    void clear();

    // Comparisons of due times made so far: the work of keeping the timers
    // in order, which grows with the log of how many are pending.
    uint64_t comparisons() const { return comparisons_; }

private:
    struct Timer {
        int64_t due;
        std::optional<int64_t> period;
        // Added or rescheduled in this order: a run takes only timers placed
        // before it began, and a heap entry of an earlier placing is stale.
        uint64_t placed;
        // Shared so that a callback that cancels its own timer keeps running.
        std::shared_ptr<Callback> callback;
    };
    struct Entry {
        int64_t due;
        int32_t id;
        uint64_t placed;
    };
    // Heap order: the earliest due time on top, ties by id.
    struct Later {
        uint64_t* count;
        bool operator()(const Entry& a, const Entry& b) const {
            ++*count;
            return a.due != b.due ? a.due > b.due : a.id > b.id;
        }
    };

    void place(int32_t id, Timer& timer);
    bool live(const Entry& entry) const;
    // Pops entries of cancelled or rescheduled timers off the top, so the
    // top is always the next timer due; rebuilds the heap once most of it is
    // such entries, so cancelled timers cost no memory for long.
    void settle();
    // Puts back what a run set aside (timers placed while it ran).
    void restoreDeferred();

    uint64_t comparisons_ = 0;
    std::vector<Entry> heap_;
    size_t stale_ = 0;
    // Taken off the heap by a run that had to leave them to the next one; a
    // nested run (a message box waiting inside a callback) takes them back.
    std::vector<Entry> deferred_;
    std::unordered_map<int32_t, Timer> timers_;
    int32_t nextId_ = 1;
    uint64_t placed_ = 0;
};

}  // namespace vellum

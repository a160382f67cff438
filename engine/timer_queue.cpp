/*
 * Keeps the pending timers in an unsorted list and scans it for due, cancelled or earliest ones,
 * with the time passed in by the caller. A run first notes the due ids, then finds each again just
 * before its callback, because callbacks may add or cancel timers and so move the entries.
 */
#include "engine/timer_queue.h"

#include <algorithm>
#include <utility>

namespace vellum {

int32_t TimerQueue::add(int64_t now, int64_t delay, std::optional<int64_t> period,
                        Callback callback) {
    const int32_t id = nextId_++;
    timers_.push_back({id, now + delay, period, std::make_shared<Callback>(std::move(callback))});
    return id;
}

bool TimerQueue::cancel(int32_t id) {
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) return false;
    // The callback goes after the timer has left the list: destroying it may
    // run code (a Python finaliser) that looks at the timers again.
    std::shared_ptr<Callback> callback = std::move(it->callback);
    timers_.erase(it);
    return true;
}

int TimerQueue::runDue(int64_t now) {
    std::vector<std::pair<int64_t, int32_t>> due;
    for (const Timer& t : timers_)
        if (t.due <= now) due.emplace_back(t.due, t.id);
    if (due.empty()) return 0;
    std::sort(due.begin(), due.end());

    int ran = 0;
    for (const auto& [when, id] : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id = id](const Timer& t) { return t.id == id; });
        // Cancelled by a timer that ran before it.
        if (it == timers_.end()) continue;
        std::shared_ptr<Callback> callback = it->callback;
        if (it->period) {
            // Counting from the old due time keeps the rhythm: due at 1000 with period 100 and run
            // at 1030, it is next due at 1100. Run at 1250, 1100 has passed, so it becomes 1350.
            it->due += *it->period;
            if (it->due <= now) it->due = now + *it->period;
        } else {
            timers_.erase(it);
        }
        ++ran;
        if (*callback) (*callback)();
    }
    return ran;
}

std::optional<int64_t> TimerQueue::nextDue() const {
    if (timers_.empty()) return std::nullopt;
    int64_t earliest = timers_.front().due;
    for (const Timer& t : timers_) earliest = std::min(earliest, t.due);
    return earliest;
}

}  // namespace vellum

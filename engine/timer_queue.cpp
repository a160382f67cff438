#include "engine/timer_queue.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vellum {

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
// Below this many entries a heap full of stale ones is not worth rebuilding.
constexpr size_t kCompactFloor = 64;

// `from + delay` for a delay that is not negative, held at the end of the
// clock instead of wrapping round to the past.
int64_t dueAfter(int64_t from, int64_t delay) {
    return from > kNever - delay ? kNever : from + delay;
}

}  // namespace

int32_t TimerQueue::add(int64_t now, int64_t delay, std::optional<int64_t> period,
                        Callback callback) {
    const int32_t id = nextId_++;
    Timer timer{dueAfter(now, delay), period, 0, std::make_shared<Callback>(std::move(callback))};
    place(id, timers_.emplace(id, std::move(timer)).first->second);
    return id;
}

void TimerQueue::place(int32_t id, Timer& timer) {
    timer.placed = placed_++;
    heap_.push_back(Entry{timer.due, id, timer.placed});
    std::push_heap(heap_.begin(), heap_.end(), Later{&comparisons_});
}

bool TimerQueue::live(const Entry& entry) const {
    auto it = timers_.find(entry.id);
    return it != timers_.end() && it->second.placed == entry.placed;
}

void TimerQueue::settle() {
    if (stale_ > kCompactFloor && stale_ * 2 > heap_.size()) {
        heap_.erase(
            std::remove_if(heap_.begin(), heap_.end(), [this](const Entry& e) { return !live(e); }),
            heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), Later{&comparisons_});
        stale_ = 0;
    }
    while (!heap_.empty() && !live(heap_.front())) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{&comparisons_});
        heap_.pop_back();
        if (stale_ > 0) --stale_;
    }
}

bool TimerQueue::cancel(int32_t id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    // The callback goes after the timer has left the queue: destroying it
    // may run code (a Python finaliser) that looks at the timers again.
    std::shared_ptr<Callback> callback = std::move(it->second.callback);
    timers_.erase(it);
    ++stale_;
    settle();
    return true;
}

void TimerQueue::restoreDeferred() {
    for (const Entry& entry : deferred_) {
        if (!live(entry)) continue;
        heap_.push_back(entry);
        std::push_heap(heap_.begin(), heap_.end(), Later{&comparisons_});
    }
    deferred_.clear();
}

int TimerQueue::runDue(int64_t now) {
    // What an outer run set aside was placed before this one began.
    restoreDeferred();
    const uint64_t runStart = placed_;
    // However this run ends, what it set aside is due again for the next.
    struct PutBack {
        TimerQueue& queue;
        ~PutBack() { queue.restoreDeferred(); }
    } putBack{*this};

    int ran = 0;
    for (;;) {
        settle();
        if (heap_.empty() || heap_.front().due > now) break;
        const Entry entry = heap_.front();
        std::pop_heap(heap_.begin(), heap_.end(), Later{&comparisons_});
        heap_.pop_back();
        // Placed while this run went on: the next run takes it.
        if (entry.placed >= runStart) {
            deferred_.push_back(entry);
            continue;
        }
        auto found = timers_.find(entry.id);
        Timer& timer = found->second;
        std::shared_ptr<Callback> callback = timer.callback;
        if (timer.period) {
            timer.due = dueAfter(timer.due, *timer.period);
            if (timer.due <= now) timer.due = dueAfter(now, *timer.period);
            place(entry.id, timer);
        } else {
            timers_.erase(found);
        }
        ++ran;
        if (*callback) (*callback)();
    }
    return ran;
}

std::optional<int64_t> TimerQueue::nextDue() const {
    std::optional<int64_t> earliest;
    if (!heap_.empty()) earliest = heap_.front().due;
    // Set aside by a run still going on (a nested turn asks): due already.
    for (const Entry& entry : deferred_) {
        if (live(entry) && (!earliest || entry.due < *earliest)) earliest = entry.due;
    }
    return earliest;
}

void TimerQueue::clear() {
    std::unordered_map<int32_t, Timer> gone;
    gone.swap(timers_);
    heap_.clear();
    deferred_.clear();
    stale_ = 0;
}

}  // namespace vellum

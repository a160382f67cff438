#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include "core/events.h"

namespace vellum {

// The engine's unbounded first-in first-out queue of input records. The lock
// is held only to append or to take one record, never while one is handled.
// The engine may also wait on it for the next record, or for a wake-up from
// anything else that needs a turn (a resize, a quit, a new timer).
class InputQueue {
public:
    void push(const InputEvent& event) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(event);
            if (queue_.size() > highWater_) highWater_ = queue_.size();
        }
        ready_.notify_all();
    }

    // Returns when a record is queued, wake() was called since the last
    // wait, or `milliseconds` have passed.
    void waitFor(int64_t milliseconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                        [this] { return !queue_.empty() || woken_; });
        woken_ = false;
    }

    // Ends the current or the next wait; any thread.
    void wake() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            woken_ = true;
        }
        ready_.notify_all();
    }

    std::optional<InputEvent> tryPop() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        std::optional<InputEvent> front(std::move(queue_.front()));
        queue_.pop_front();
        // A deque keeps the index it grew for a burst after it empties; let
        // it go once a large burst has been taken, so memory returns to where
        // it was before the burst.
        if (queue_.empty() && highWater_ > kKeptCapacity) {
            std::deque<InputEvent>().swap(queue_);
            highWater_ = 0;
        }
        return front;
    }

    // Appends Ctrl+C after dropping everything queued before it: the program
    // is asked to quit, and that must not wait behind a backlog.
    void pushDroppingBacklog(const InputEvent& event) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::deque<InputEvent>().swap(queue_);
            highWater_ = 0;
            queue_.push_back(event);
        }
        ready_.notify_all();
    }

    // Puts records ahead of everything queued, in their order: what one
    // record turns into is handled before the records that followed it.
    void pushFront(std::vector<InputEvent> events) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.insert(queue_.begin(), std::make_move_iterator(events.begin()),
                      std::make_move_iterator(events.end()));
        if (queue_.size() > highWater_) highWater_ = queue_.size();
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

private:
    static constexpr size_t kKeptCapacity = 1024;

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    bool woken_ = false;
    std::deque<InputEvent> queue_;
    size_t highWater_ = 0;
};

}  // namespace vellum

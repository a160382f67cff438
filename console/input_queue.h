#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "core/events.h"

namespace vellum {

// The engine's unbounded first-in first-out queue of input records. The lock
// is held only to append or to take one record, never while one is handled.
class InputQueue {
public:
    void push(const InputEvent& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(event);
        if (queue_.size() > highWater_) highWater_ = queue_.size();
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

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

private:
    static constexpr size_t kKeptCapacity = 1024;

    mutable std::mutex mutex_;
    std::deque<InputEvent> queue_;
    size_t highWater_ = 0;
};

}  // namespace vellum

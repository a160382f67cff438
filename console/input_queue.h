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
    }

    std::optional<InputEvent> tryPop() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        std::optional<InputEvent> front(std::move(queue_.front()));
        queue_.pop_front();
        return front;
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<InputEvent> queue_;
};

}  // namespace vellum

/*
 * Holds process-wide atomics behind free functions: a change count that reading leaves as it is,
 * and a request flag and a delay that taking resets in the same step.
 */
#include "core/frame_requests.h"

#include <atomic>

namespace vellum::frame_requests {

namespace {

std::atomic<uint64_t> changes{0};
std::atomic<bool> requested{false};
std::atomic<int64_t> delay{-1};

}  // namespace

void noteChange() noexcept {
    changes.fetch_add(1, std::memory_order_relaxed);
}

void requestFrame() noexcept {
    requested.store(true, std::memory_order_relaxed);
}

void requestFrameIn(int64_t milliseconds) noexcept {
    if (milliseconds <= 0) {
        requestFrame();
        return;
    }
    int64_t current = delay.load(std::memory_order_relaxed);
    // A failed exchange reloads current, so the shorter delay wins between threads: with 500
    // pending, 200 replaces it and 900 does not.
    while ((current < 0 || milliseconds < current) &&
           !delay.compare_exchange_weak(current, milliseconds, std::memory_order_relaxed)) {
    }
}

uint64_t changeCount() noexcept {
    return changes.load(std::memory_order_relaxed);
}

bool takeRequest() noexcept {
    return requested.exchange(false, std::memory_order_relaxed);
}

int64_t takeDelay() noexcept {
    return delay.exchange(-1, std::memory_order_relaxed);
}

}  // namespace vellum::frame_requests

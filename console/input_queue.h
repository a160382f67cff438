#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/events.h"

namespace vellum {

// The engine's first-in first-out queue of input records. The lock is held
// only to append or to take one record, never while one is handled. The
// engine may also wait on it for the next record, or for a wake-up from
// anything else that needs a turn (a resize, a quit, a new timer).
//
// Typed text is kept as its bytes, not as the two records (key down, key
// up) each byte becomes, which are made only as they are taken: queued
// input costs memory in proportion to what was typed, however far the
// engine falls behind. Nothing is dropped but what Ctrl+C drops.
class InputQueue {
public:
    using Clock = std::chrono::steady_clock;

    void push(const InputEvent& event);
    // Bytes typed outside any escape sequence: each one is taken as the
    // key-down and key-up records a terminal's byte gives (typedKey).
    void pushTyped(std::string_view bytes);
    // Appends Ctrl+C after dropping everything queued before it: the program
    // is asked to quit, and that must not wait behind a backlog.
    void pushDroppingBacklog(const InputEvent& event);
    // Puts text ahead of everything queued, to be taken as typed bytes: what
    // the record taken last turns into (a paste no widget takes whole). It
    // counts as queued when that record was; if Ctrl+C dropped the backlog
    // since that record was taken, the text is dropped with it.
    void pushFrontTyped(std::string text);

    std::optional<InputEvent> tryPop();
    // Milliseconds since the record tryPop would take next was queued.
    std::optional<int64_t> frontAge() const;
    // How many records tryPop would take before the queue is empty.
    size_t size() const;

    // Returns when a record is queued, wake() was called since the last
    // wait, or `milliseconds` have passed.
    void waitFor(int64_t milliseconds);
    // Ends the current or the next wait; any thread.
    void wake();

private:
    struct Entry {
        InputEvent event;
        Clock::time_point queued;
        // Typed text in event.text: records taken so far, two per byte.
        bool typed = false;
        size_t taken = 0;
    };

    void pushEntry(Entry entry);
    void forgetAll();

    static constexpr size_t kKeptCapacity = 1024;

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    bool woken_ = false;
    std::deque<Entry> queue_;
    size_t records_ = 0;
    size_t highWater_ = 0;
    // Ctrl+C drops so far, and how many there had been when the last record
    // was taken, with the time that record was queued.
    uint64_t drops_ = 0;
    uint64_t dropsAtLastTake_ = 0;
    Clock::time_point lastTakenQueued_{};
};

}  // namespace vellum

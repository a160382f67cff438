/*
 * Keeps queued input as entries that hold either one event or a run of typed bytes, and expands
 * the bytes into key records one by one as they are popped. The mutex guards the entries, the
 * record count and the drop bookkeeping, and a condition variable tells waitFor about appended
 * input. tryPop also notes the drop count and the queue time of what it took; pushFrontTyped
 * relies on both, so it belongs after the pop whose text it puts back.
 */
#include "console/input_queue.h"

#include <utility>

#include "console/input_parser.h"
#include "console/input_reader.h"

namespace vellum {

namespace {

// Typed bytes queued this close together share one entry: the order of
// input and timers is kept to within this.
constexpr auto kTypedMerge = std::chrono::milliseconds(1);

// The dereference relies on toInputEvent giving a value for a record of kind Key, which is set
// here.
InputEvent typedRecord(uint8_t byte, bool down) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Key;
    record.key = typedKey(byte);
    record.key.keyDown = down;
    return *toInputEvent(record);
}

}  // namespace

void InputQueue::pushEntry(Entry entry) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        records_ += entry.typed ? 2 * entry.event.text.size() : 1;
        queue_.push_back(std::move(entry));
        if (queue_.size() > highWater_) highWater_ = queue_.size();
    }
    ready_.notify_all();
}

void InputQueue::push(const InputEvent& event) {
    pushEntry(Entry{event, Clock::now()});
}

void InputQueue::pushTyped(std::string_view bytes) {
    if (bytes.empty()) return;
    const auto now = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The entry keeps the time of its first bytes, so a steady stream still starts a new entry
        // once 1 ms has passed since then. Appending to a half-taken entry works because `taken`
        // counts from the start of the text.
        if (!queue_.empty() && queue_.back().typed && now - queue_.back().queued < kTypedMerge) {
            queue_.back().event.text.append(bytes);
            records_ += 2 * bytes.size();
        } else {
            Entry entry{InputEvent{}, now, true};
            entry.event.type = InputEvent::Type::Keyboard;
            entry.event.text.assign(bytes);
            // Two records per byte, matching the single decrement in tryPop: "ab" adds 4 and takes
            // four pops to use up.
            records_ += 2 * bytes.size();
            queue_.push_back(std::move(entry));
            if (queue_.size() > highWater_) highWater_ = queue_.size();
        }
    }
    ready_.notify_all();
}

void InputQueue::forgetAll() {
    // Swapping with a temporary releases the deque's storage, which clear() need not do. The
    // caller must hold the mutex.
    std::deque<Entry>().swap(queue_);
    records_ = 0;
    highWater_ = 0;
}

void InputQueue::pushDroppingBacklog(const InputEvent& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        forgetAll();
        ++drops_;
        queue_.push_back(Entry{event, Clock::now()});
        records_ = 1;
    }
    ready_.notify_all();
}

void InputQueue::pushFrontTyped(std::string text) {
    if (text.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A differing count means pushDroppingBacklog ran after the last pop, so this text belongs to
    // the dropped backlog.
    if (drops_ != dropsAtLastTake_) return;
    Entry entry{InputEvent{}, lastTakenQueued_, true};
    entry.event.type = InputEvent::Type::Keyboard;
    entry.event.text = std::move(text);
    records_ += 2 * entry.event.text.size();
    queue_.push_front(std::move(entry));
    if (queue_.size() > highWater_) highWater_ = queue_.size();
}

std::optional<InputEvent> InputQueue::tryPop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    Entry& front = queue_.front();
    dropsAtLastTake_ = drops_;
    lastTakenQueued_ = front.queued;
    --records_;
    std::optional<InputEvent> taken;
    if (front.typed) {
        // Half of `taken` picks the byte and its parity picks down or up: for "ab", 0 to 3 give a
        // down, a up, b down, b up. The fourth pop falls through to remove the entry.
        const auto byte = static_cast<uint8_t>(front.event.text[front.taken / 2]);
        taken = typedRecord(byte, front.taken % 2 == 0);
        if (++front.taken < 2 * front.event.text.size()) return taken;
    } else {
        taken.emplace(std::move(front.event));
    }
    queue_.pop_front();
    // A deque keeps the index it grew for a burst after it empties; let it
    // go once a large burst has been taken, so memory returns to where it
    // was before the burst.
    if (queue_.empty() && highWater_ > kKeptCapacity) forgetAll();
    return taken;
}

std::optional<int64_t> InputQueue::frontAge() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                 queue_.front().queued)
        .count();
}

size_t InputQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

void InputQueue::waitFor(int64_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                    [this] { return !queue_.empty() || woken_; });
    // Cleared under the same lock that wake() takes, so a wake before the wait is kept, and ends
    // one wait only.
    woken_ = false;
}

void InputQueue::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    ready_.notify_all();
}

}  // namespace vellum

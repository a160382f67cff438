/*
 * Moves records from a console device into the InputQueue. readInputLoop keeps reading until a
 * flag is set, while pumpInput makes a bounded number of polls and returns. Both pass their
 * batches to queueRecords, which gathers plain typed key pairs into text and converts the other
 * records through toInputEvent. Gathered text is queued ahead of the record that follows it, so
 * arrival order is kept, except that Ctrl+C clears the backlog.
 */
#include "console/input_reader.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "console/input_parser.h"

namespace vellum {

namespace {

InputEvent fromMouse(const ConsoleMouseRecord& record) {
    InputEvent event;
    event.type = InputEvent::Type::Mouse;
    event.mouse.x = record.x;
    event.mouse.y = record.y;
    event.mouse.leftButtonPressed = (record.buttonState & kFromLeft1stButtonPressed) != 0;
    event.mouse.rightButtonPressed = (record.buttonState & kRightmostButtonPressed) != 0;
    event.mouse.eventType = MouseEventType::All;
    if (record.eventFlags & kMouseWheeled) {
        // The wheel delta is the signed upper half of buttonState: 0xFF880000 gives -120, hence
        // WheelDown. The cast to int16_t is what brings back the sign.
        const auto delta = static_cast<int16_t>(record.buttonState >> 16);
        event.mouse.eventType = delta > 0 ? MouseEventType::WheelUp : MouseEventType::WheelDown;
    }
    return event;
}

InputEvent fromKey(const ConsoleKeyRecord& record) {
    InputEvent event;
    event.type = InputEvent::Type::Keyboard;
    KeyboardEvent& key = event.keyboard;
    key.ctrlPressed = (record.controlKeyState & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
    key.altPressed = (record.controlKeyState & (kLeftAltPressed | kRightAltPressed)) != 0;
    key.shiftPressed = (record.controlKeyState & kShiftPressed) != 0;
    key.keyChar = record.asciiChar;
    key.virtualKeyCode = record.virtualKeyCode;
    key.eventType = record.keyDown ? KeyboardEventType::KeyDown : KeyboardEventType::KeyUp;
    return event;
}

}  // namespace

// Kinds with no matching event give nullopt, so callers must check the result unless they set the
// kind themselves.
std::optional<InputEvent> toInputEvent(const ConsoleInputRecord& record) {
    switch (record.kind) {
        case ConsoleInputRecord::Kind::Mouse:
            return fromMouse(record.mouse);
        case ConsoleInputRecord::Kind::Key:
            return fromKey(record.key);
        case ConsoleInputRecord::Kind::Paste: {
            InputEvent event;
            event.type = InputEvent::Type::Paste;
            event.text = record.text;
            return event;
        }
        default:
            return std::nullopt;
    }
}

void readInputLoop(ConsoleDevice& device, ConsoleHandle input, InputQueue& queue,
                   const std::atomic<bool>& quit, const std::atomic<bool>& stop) {
    ConsoleInputRecord batch[kInputBatchSize];
    while (!quit.load() && !stop.load()) {
        // The clamp keeps queueRecords inside `batch` should the device report a larger count. The
        // flags are looked at between reads, so a stop takes effect once readInput returns.
        const size_t count =
            std::min(device.readInput(input, batch, kInputBatchSize), kInputBatchSize);
        if (count == 0) {
            // Woken, or a read that failed: look at the flags again, but do
            // not turn a console that keeps failing into a busy loop.
            if (!quit.load() && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        queueRecords(batch, count, queue);
    }
}

namespace {

// Leaves out keyDown, the one field in which the two halves of a typed pair are expected to
// differ.
bool sameKey(const ConsoleKeyRecord& a, const ConsoleKeyRecord& b) {
    return a.virtualKeyCode == b.virtualKeyCode && a.asciiChar == b.asciiChar &&
           a.controlKeyState == b.controlKeyState;
}

// The byte whose key-down and key-up records start at `records[i]`, when they
// are exactly what typing it gives (not Ctrl+C, which the queue must see).
std::optional<uint8_t> typedByteAt(const ConsoleInputRecord* records, size_t count, size_t i) {
    // A key-down at the end of a batch has no partner here, so it and its key-up in the next batch
    // are queued as separate events.
    if (i + 1 >= count) return std::nullopt;
    const ConsoleInputRecord& down = records[i];
    const ConsoleInputRecord& up = records[i + 1];
    if (down.kind != ConsoleInputRecord::Kind::Key || up.kind != ConsoleInputRecord::Kind::Key ||
        !down.key.keyDown || up.key.keyDown || !sameKey(down.key, up.key))
        return std::nullopt;
    const auto byte = static_cast<uint8_t>(down.key.asciiChar);
    // The queue rebuilds the records from the byte alone, so a key whose code or modifiers differ
    // from what typedKey gives must stay a full record or they would be lost.
    if (byte == 3 || !sameKey(down.key, typedKey(byte))) return std::nullopt;
    return byte;
}

}  // namespace

void queueRecords(const ConsoleInputRecord* records, size_t count, InputQueue& queue) {
    std::string typed;
    for (size_t i = 0; i < count; ++i) {
        // Runs of typed bytes are queued as text, not as two records a byte.
        if (auto byte = typedByteAt(records, count, i)) {
            typed.push_back(char(*byte));
            // Steps over the key-up that was matched together with this key-down.
            ++i;
            continue;
        }
        // Flushing before the event keeps it behind the text typed earlier. With nothing gathered,
        // pushTyped returns at once.
        queue.pushTyped(typed);
        typed.clear();
        auto event = toInputEvent(records[i]);
        if (!event) {
            // A resize queues no event, but a thread in waitFor still has to get its turn.
            if (records[i].kind == ConsoleInputRecord::Kind::WindowBufferSize) queue.wake();
            continue;
        }
        // Ctrl+C ends the loop at the next turn however much is queued.
        if (event->type == InputEvent::Type::Keyboard &&
            event->keyboard.eventType == KeyboardEventType::KeyDown && isCtrlC(event->keyboard))
            queue.pushDroppingBacklog(*event);
        else
            queue.push(*event);
    }
    // Queues the run that reaches the end of the batch, which no later record has flushed.
    queue.pushTyped(typed);
}

size_t pumpInput(ConsoleDevice& device, ConsoleHandle input, InputQueue& queue, int32_t timeoutMs,
                 int maxBatches) {
    ConsoleInputRecord batch[kInputBatchSize];
    size_t total = 0;
    for (int i = 0; i < maxBatches; ++i) {
        // Only the first poll may wait; later ones pass a timeout of 0 to collect what is already
        // there, so the timeout is not multiplied by maxBatches.
        const size_t count =
            std::min(device.pollInput(input, batch, kInputBatchSize, i == 0 ? timeoutMs : 0),
                     kInputBatchSize);
        queueRecords(batch, count, queue);
        total += count;
        // A batch that is not full is taken to mean the device has been drained.
        if (count < kInputBatchSize) break;
    }
    // Counts device records, including those that became no event, so it can differ from the
    // growth of the queue.
    return total;
}

}  // namespace vellum

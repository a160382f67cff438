// ctest-labels: threads
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/input_parser.h"
#include "console/input_reader.h"
#include "console/virtual_device.h"

namespace vellum {
namespace {

// The high 16 bits of `buttons` carry the signed wheel delta and the low bits the pressed buttons,
// so a wheel record packs both into one value.
ConsoleInputRecord mouseRecord(int16_t x, int16_t y, uint32_t buttons, uint32_t flags = 0) {
    ConsoleInputRecord r;
    r.kind = ConsoleInputRecord::Kind::Mouse;
    r.mouse = {x, y, buttons, flags};
    return r;
}

ConsoleInputRecord keyRecord(bool down, uint16_t vk, char ch, uint32_t controls = 0) {
    ConsoleInputRecord r;
    r.kind = ConsoleInputRecord::Kind::Key;
    r.key = {down, vk, ch, controls};
    return r;
}

ConsoleInputRecord otherRecord(ConsoleInputRecord::Kind kind) {
    ConsoleInputRecord r;
    r.kind = kind;
    return r;
}

TEST(InputRecordConversion, MouseRecords) {
    struct Case {
        const char* what;
        ConsoleInputRecord record;
        bool left, right;
        MouseEventType type;
    };
    // Worked values: 0x00780000 has 0x0078 = 120 in its high half, a positive delta and so
    // WheelUp. 0xFF880001 has 0xFF88, which is -120 as a signed 16-bit number, so WheelDown, while
    // its low bit still reports the left button. A delta of zero counts as WheelDown, because only
    // a positive one is up.
    const Case cases[] = {
        {"move, no buttons", mouseRecord(7, 3, 0, kMouseMoved), false, false, MouseEventType::All},
        {"both buttons", mouseRecord(7, 3, 0x3), true, true, MouseEventType::All},
        {"wheel away", mouseRecord(7, 3, 0x00780000, kMouseWheeled), false, false,
         MouseEventType::WheelUp},
        {"wheel towards, left held", mouseRecord(7, 3, 0xFF880001, kMouseWheeled), true, false,
         MouseEventType::WheelDown},
        {"wheel delta zero", mouseRecord(7, 3, 0, kMouseWheeled), false, false,
         MouseEventType::WheelDown},
        {"double-click flag ignored", mouseRecord(7, 3, 0x1, kDoubleClick), true, false,
         MouseEventType::All},
        {"horizontal wheel ignored", mouseRecord(7, 3, 0x00780000, kMouseHWheeled), false, false,
         MouseEventType::All},
    };
    for (const Case& c : cases) {
        auto event = toInputEvent(c.record);
        // Has to be an ASSERT: the lines below dereference the result, which is empty for a
        // dropped record.
        ASSERT_TRUE(event) << c.what;
        EXPECT_EQ(event->type, InputEvent::Type::Mouse) << c.what;
        EXPECT_EQ(event->mouse.x, 7) << c.what;
        EXPECT_EQ(event->mouse.y, 3) << c.what;
        EXPECT_EQ(event->mouse.leftButtonPressed, c.left) << c.what;
        EXPECT_EQ(event->mouse.rightButtonPressed, c.right) << c.what;
        EXPECT_EQ(event->mouse.eventType, c.type) << c.what;
        // The position is 7,3, so a zero here shows that conversion does not copy the position
        // into the drag start.
        EXPECT_EQ(event->mouse.drag_beginX, 0) << c.what;
    }
}

TEST(InputRecordConversion, KeyRecords) {
    struct Case {
        const char* what;
        ConsoleInputRecord record;
        bool ctrl, alt, shift;
        KeyboardEventType type;
    };
    // All cases share key code 16 and differ in the control flags. The release case has no flags
    // and expects shift off, so the modifiers must come from the flags and not from the key code.
    const Case cases[] = {
        {"shift alone down", keyRecord(true, 16, 0, kShiftPressed), false, false, true,
         KeyboardEventType::KeyDown},
        {"shift alone up", keyRecord(false, 16, 0, 0), false, false, false,
         KeyboardEventType::KeyUp},
        {"left ctrl", keyRecord(true, 16, 0, kLeftCtrlPressed), true, false, false,
         KeyboardEventType::KeyDown},
        {"right ctrl", keyRecord(true, 16, 0, kRightCtrlPressed), true, false, false,
         KeyboardEventType::KeyDown},
        {"left alt", keyRecord(true, 16, 0, kLeftAltPressed), false, true, false,
         KeyboardEventType::KeyDown},
        {"right alt", keyRecord(true, 16, 0, kRightAltPressed), false, true, false,
         KeyboardEventType::KeyDown},
    };
    for (const Case& c : cases) {
        auto event = toInputEvent(c.record);
        ASSERT_TRUE(event) << c.what;
        EXPECT_EQ(event->type, InputEvent::Type::Keyboard) << c.what;
        EXPECT_EQ(event->keyboard.ctrlPressed, c.ctrl) << c.what;
        EXPECT_EQ(event->keyboard.altPressed, c.alt) << c.what;
        EXPECT_EQ(event->keyboard.shiftPressed, c.shift) << c.what;
        EXPECT_EQ(event->keyboard.eventType, c.type) << c.what;
        EXPECT_EQ(event->keyboard.keyChar, 0) << c.what;
        EXPECT_EQ(event->keyboard.virtualKeyCode, 16) << c.what;
        EXPECT_TRUE(event->keyboard.pressedKeys.empty()) << c.what;
    }
    auto a = toInputEvent(keyRecord(true, 65, 'a'));
    EXPECT_EQ(a->keyboard.keyChar, 'a');
    EXPECT_EQ(a->keyboard.virtualKeyCode, 65);
    // As a signed char this byte is -28; it has to come through unchanged rather than be widened
    // to another value or cut to ASCII.
    auto high = toInputEvent(keyRecord(true, 0, '\xe4'));
    EXPECT_EQ(high->keyboard.keyChar, '\xe4');
}

TEST(InputRecordConversion, OtherRecordKindsAreDropped) {
    using Kind = ConsoleInputRecord::Kind;
    for (Kind kind : {Kind::WindowBufferSize, Kind::Menu, Kind::Focus})
        EXPECT_FALSE(toInputEvent(otherRecord(kind)));
}

// Waits (without a time limit of its own; ctest bounds the test) until the
// queue holds `count` records.
void waitForQueue(const InputQueue& queue, size_t count) {
    while (queue.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(InputReaderLoop, QueuesKeyAndMouseRecordsInOrderAndEndsWhenWoken) {
    VirtualDevice device;
    InputQueue queue;
    std::atomic<bool> quit{false}, stop{false};
    // More than one batch, with records of other kinds in between.
    std::vector<ConsoleInputRecord> records;
    // The x coordinate doubles as a sequence number for the order check below. Focus records go in
    // at i = 0, 50, ..., 250, so 307 records are pushed in total: 300 mouse, 6 focus and 1 key.
    for (int i = 0; i < 300; ++i) {
        records.push_back(mouseRecord(int16_t(i), 0, 0));
        if (i % 50 == 0) records.push_back(otherRecord(ConsoleInputRecord::Kind::Focus));
    }
    records.push_back(keyRecord(true, 65, 'a'));
    device.pushInput(records);

    // std::thread copies its arguments, so the shared objects go in by reference wrapper; they
    // must outlive the join. The flags are passed as const, which leaves setting them to the test.
    std::thread reader(readInputLoop, std::ref(device), VirtualDevice::kInputHandle,
                       std::ref(queue), std::cref(quit), std::cref(stop));
    // 301 is the 300 mouse records plus the key; the 6 focus records produce no event and must not
    // be counted.
    waitForQueue(queue, 301);
    // The flag is set before the wake. The other way round, the reader could wake, still see false
    // and go back to waiting, and the join would hang.
    quit = true;
    device.wakeReader();
    reader.join();

    for (int i = 0; i < 300; ++i) {
        auto event = queue.tryPop();
        ASSERT_TRUE(event);
        ASSERT_EQ(event->type, InputEvent::Type::Mouse);
        ASSERT_EQ(event->mouse.x, i);
    }
    auto last = queue.tryPop();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->type, InputEvent::Type::Keyboard);
    EXPECT_FALSE(queue.tryPop());
}

// Ctrl+C behind a backlog: the records queued before its key press are
// dropped, so the engine sees it at its next turn; what follows it stays.
TEST(InputReaderLoop, CtrlCDropsTheRecordsQueuedBeforeIt) {
    // Ctrl+C may arrive as the control character 3 or as a plain 'c' with the Ctrl flag set; both
    // forms must trigger the drop.
    for (char ch : {'\x03', 'c'}) {
        VirtualDevice device;
        InputQueue queue;
        std::atomic<bool> quit{false}, stop{false};
        std::vector<ConsoleInputRecord> records;
        // Builds a backlog of 600 records. With the three pushed after it, 603 go in and 3 should
        // be left.
        for (int i = 0; i < 300; ++i) {
            records.push_back(keyRecord(true, 65, 'a'));
            records.push_back(keyRecord(false, 65, 'a'));
        }
        records.push_back(keyRecord(true, 67, ch, kLeftCtrlPressed));
        records.push_back(keyRecord(false, 67, ch, kLeftCtrlPressed));
        records.push_back(mouseRecord(4, 5, 0));
        device.pushInput(records);
        std::thread reader(readInputLoop, std::ref(device), VirtualDevice::kInputHandle,
                           std::ref(queue), std::cref(quit), std::cref(stop));
        // Until everything is read and queued (bounded: without the drop the
        // queue never gets down to three).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Both conditions are needed. The device can be drained while the last batch is not queued
        // yet, and the queue can pass through a size of three while the backlog is still arriving.
        while ((device.pendingInput() > 0 || queue.size() != 3) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Ends the loop through `stop`, where the previous test uses `quit`.
        stop = true;
        device.wakeReader();
        reader.join();

        // Checked only after the join: a failing ASSERT returns from the test, and destroying a
        // thread that is still joinable would terminate the whole program.
        ASSERT_EQ(queue.size(), 3u);
        auto down = queue.tryPop();
        EXPECT_EQ(down->keyboard.eventType, KeyboardEventType::KeyDown);
        EXPECT_TRUE(isCtrlC(down->keyboard));
        // The release carries the same character and Ctrl flag as the press. If it triggered the
        // drop too, the press would be gone and the size would be 2.
        auto up = queue.tryPop();
        EXPECT_EQ(up->keyboard.eventType, KeyboardEventType::KeyUp);
        EXPECT_EQ(queue.tryPop()->type, InputEvent::Type::Mouse);
    }
}

TEST(InputRecordConversion, PasteRecordsKeepTheirText) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Paste;
    // Seven bytes: a, CR, LF, b, 0x03 and a two-byte UTF-8 character. Line ends and the 0x03 byte
    // must stay plain text inside a paste.
    record.text = std::string("a\r\nb\x03\xc3\xa9", 7);
    auto event = toInputEvent(record);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, InputEvent::Type::Paste);
    EXPECT_EQ(event->text, record.text);
}

TEST(InputReaderLoop, ReaderStartedAfterQuitReadsNothing) {
    VirtualDevice device;
    InputQueue queue;
    std::atomic<bool> quit{true}, stop{false};
    device.pushInput({keyRecord(true, 65, 'a')});
    // Runs on the test's own thread, since a loop that finds `quit` already set returns at once.
    // The record stays with the device, as the pending count of 1 shows.
    readInputLoop(device, VirtualDevice::kInputHandle, queue, quit, stop);
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(device.pendingInput(), 1u);
}

bool sameRecord(const InputEvent& a, const InputEvent& b) {
    if (a.type != b.type || a.text != b.text) return false;
    const KeyboardEvent &x = a.keyboard, &y = b.keyboard;
    const MouseEvent &m = a.mouse, &n = b.mouse;
    return x.ctrlPressed == y.ctrlPressed && x.altPressed == y.altPressed &&
           x.shiftPressed == y.shiftPressed && x.keyChar == y.keyChar &&
           x.virtualKeyCode == y.virtualKeyCode && x.eventType == y.eventType && m.x == n.x &&
           m.y == n.y && m.leftButtonPressed == n.leftButtonPressed &&
           m.rightButtonPressed == n.rightButtonPressed && m.eventType == n.eventType;
}

// Typed text waits in the queue as its bytes; what comes out is record for
// record what the parser made of the terminal's bytes, whatever they were.
TEST(InputQueueText, TypedBytesComeOutAsTheRecordsTheParserMade) {
    std::mt19937 random(7);
    const std::string pieces[] = {"a",    "Z",      " ",     "\r",   "\t",       "\x7f",
                                  "\x1b", "\x1b[A", "\x1bx", "\x01", "\xc3\xa9", "\x1b[<0;3;4M",
                                  "~",    "\x00"};
    std::string bytes;
    for (int i = 0; i < 4000; ++i) bytes += pieces[random() % std::size(pieces)];
    InputParser parser;
    std::vector<ConsoleInputRecord> records;
    const auto now = InputParser::Clock::now();
    parser.feed(bytes, now, records);
    parser.flush(now + std::chrono::seconds(5), records);

    InputQueue queue;
    for (size_t at = 0; at < records.size(); at += kInputBatchSize)
        queueRecords(records.data() + at, std::min(kInputBatchSize, records.size() - at), queue);
    std::vector<InputEvent> expected;
    for (const ConsoleInputRecord& record : records) expected.push_back(*toInputEvent(record));
    ASSERT_EQ(queue.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        auto got = queue.tryPop();
        ASSERT_TRUE(got.has_value()) << i;
        ASSERT_TRUE(sameRecord(*got, expected[i])) << "record " << i;
    }
    EXPECT_FALSE(queue.tryPop().has_value());
}

TEST(InputQueueText, CtrlCDropsTextQueuedOrPutBackBeforeIt) {
    InputQueue queue;
    queue.pushTyped("abc");
    ASSERT_EQ(queue.size(), 6u);
    ASSERT_TRUE(queue.tryPop().has_value());
    InputEvent ctrlC;
    ctrlC.type = InputEvent::Type::Keyboard;
    ctrlC.keyboard.ctrlPressed = true;
    ctrlC.keyboard.keyChar = 3;
    queue.pushDroppingBacklog(ctrlC);
    // Text a record taken before the Ctrl+C turns into goes with the backlog.
    queue.pushFrontTyped("pasted");
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.tryPop()->keyboard.keyChar, 3);
    // Put back after a record taken since, it comes first.
    queue.pushTyped("z");
    queue.pushFrontTyped("p");
    EXPECT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue.tryPop()->keyboard.keyChar, 'p');
}

}  // namespace
}  // namespace vellum

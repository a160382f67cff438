// ctest-labels: threads
// A running engine flooded with input: the reader thread and the main loop
// both run for real (frames paced by the real clock) on an in-memory console
// into which one burst of records is dropped at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "console/virtual_device.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "widgets/label.h"
#include "widgets/terminal_window.h"
#include "widgets/widget.h"

namespace {

// Bytes held by live heap blocks, and the most ever held at once. Each block
// carries its size in a header of its own, so the count needs nothing from
// the C runtime beyond malloc and free.
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    const int64_t now =
        liveBytes.fetch_add(int64_t(size), std::memory_order_relaxed) + int64_t(size);
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return block + kHeader;
}

void release(void* p) noexcept {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    liveBytes.fetch_sub(int64_t(size), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace vellum {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kMouseMoves = 100000;
constexpr int kKeys = 10000;
constexpr char kKeyChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";

int64_t nanosecondsNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               SteadyClock::now().time_since_epoch())
        .count();
}

ConsoleInputRecord keyRecord(bool down, char ch) {
    ConsoleInputRecord r;
    r.kind = ConsoleInputRecord::Kind::Key;
    const uint16_t vk = (ch >= 'a' && ch <= 'z') ? uint16_t(ch - 'a' + 'A') : uint16_t(ch);
    r.key = {down, vk, ch, 0};
    return r;
}

ConsoleInputRecord mouseRecord(int16_t x, int16_t y, uint32_t buttons, uint32_t flags) {
    ConsoleInputRecord r;
    r.kind = ConsoleInputRecord::Kind::Mouse;
    r.mouse = {x, y, buttons, flags};
    return r;
}

// Bytes the engine's key log keeps on purpose: its text and the label that
// shows it. Both grow with every key press, by design.
size_t keyLogCapacity(Tui& tui) {
    TerminalWindow& window = TuiProbe::debugTerminal(tui)->window();
    size_t bytes = window.getOutputText().capacity();
    std::vector<Widget*> pending{&window};
    while (!pending.empty()) {
        Widget* w = pending.back();
        pending.pop_back();
        if (auto* label = dynamic_cast<Label*>(w)) bytes += label->getText().capacity();
        for (Widget* child : w->getChildren()) pending.push_back(child);
    }
    return bytes;
}

// The focused widget: keeps every key press in order. The key-up of the
// marker key and of the burst's last key are the two moments the heap is
// measured, both inside event delivery on the engine's thread.
class KeySink : public Widget {
public:
    explicit KeySink(Tui& tui) : tui_(tui) { pressed.reserve(kKeys + 1); }

    void draw() override {
        Widget::draw();
        frames.fetch_add(1);
    }

    EventProcessResult keyboardEvent(const KeyboardEvent& event) override {
        if (event.eventType == KeyboardEventType::KeyDown) {
            pressed.push_back(event.keyChar);
        } else if (event.eventType == KeyboardEventType::KeyUp) {
            const int released = releases.fetch_add(1) + 1;
            if (released == 1 || released == kKeys + 1) {
                Snapshot& s = released == 1 ? before : after;
                s.live = liveBytes.load();
                s.keyLog = keyLogCapacity(tui_);
                s.queued = TuiProbe::queuedInput(tui_);
                s.when = nanosecondsNow();
                measured.fetch_add(1);
            }
        }
        return EventProcessResult::Finished;
    }

    struct Snapshot {
        int64_t live = 0;
        size_t keyLog = 0;
        size_t queued = 0;
        int64_t when = 0;
    };

    std::atomic<int> frames{0};
    std::atomic<int> releases{0};
    std::atomic<int> measured{0};
    std::vector<char> pressed;
    Snapshot before, after;

private:
    Tui& tui_;
};

// Ends the loop when clicked.
class QuitButton : public Widget {
public:
    explicit QuitButton(Tui& tui) : tui_(tui) {}
    EventProcessResult mouseEvent(const MouseEvent& event) override {
        if (event.eventType == MouseEventType::Click) {
            clickedAt.store(nanosecondsNow());
            tui_.quit();
        }
        return EventProcessResult::Finished;
    }
    std::atomic<int64_t> clickedAt{0};

private:
    Tui& tui_;
};

template <typename Predicate>
bool waitUntil(Predicate ready) {
    // Guards against a hang only; the figures are reported, not judged.
    const auto giveUp = SteadyClock::now() + std::chrono::minutes(3);
    while (!ready()) {
        if (SteadyClock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(InputFlood, EveryKeyArrivesInOrderMemoryComesBackAndAClickLandsAfter) {
    auto owned = std::make_unique<VirtualDevice>(80, 24);
    VirtualDevice& device = *owned;
    device.setKeepWrites(false);
    Tui tui(std::move(owned));
    tui.init();

    // Away from the debug terminal, which the loop shows at (30, 0) 50 x 20.
    KeySink sink(tui);
    sink.setGeometry(Rect(0, 0, 20, 5));
    sink.show();
    QuitButton button(tui);
    button.setGeometry(Rect(0, 21, 10, 2));
    button.show();
    tui.focusWidget(&sink);

    std::vector<ConsoleInputRecord> burst;
    std::string sent;
    burst.reserve(size_t(kMouseMoves) + 2 * size_t(kKeys));
    for (int i = 0; i < kMouseMoves; ++i) {
        burst.push_back(mouseRecord(int16_t(i % 80), int16_t((i / 80) % 24), 0, kMouseMoved));
        if (i % (kMouseMoves / kKeys) == kMouseMoves / kKeys - 1) {
            const char ch = kKeyChars[sent.size() % (sizeof kKeyChars - 1)];
            sent.push_back(ch);
            burst.push_back(keyRecord(true, ch));
            burst.push_back(keyRecord(false, ch));
        }
    }
    ASSERT_EQ(sent.size(), size_t(kKeys));
    // The burst ends with the last key, so its key-up finds the queue empty.
    ASSERT_EQ(burst.back().kind, ConsoleInputRecord::Kind::Key);

    int64_t burstStart = 0;
    bool drained = false;
    std::thread driver([&] {
        // A few frames first, so buffers that live from frame to frame exist
        // before the baseline is taken.
        if (!waitUntil([&] { return sink.frames.load() >= 5; })) return tui.quit();
        device.pushInput({keyRecord(true, 'm'), keyRecord(false, 'm')});
        if (!waitUntil([&] { return sink.measured.load() >= 1; })) return tui.quit();
        const int frames = sink.frames.load();
        if (!waitUntil([&] { return sink.frames.load() >= frames + 3; })) return tui.quit();
        burstStart = nanosecondsNow();
        device.pushInput(burst);
        drained = waitUntil([&] { return sink.measured.load() >= 2; });
        if (!drained) return tui.quit();
        device.pushInput({mouseRecord(3, 22, 0, kMouseMoved),
                          mouseRecord(3, 22, kFromLeft1stButtonPressed, 0),
                          mouseRecord(3, 22, 0, 0)});
    });
    peakBytes.store(liveBytes.load());
    tui.loop();
    driver.join();

    ASSERT_TRUE(drained) << "the burst was not taken in";
    EXPECT_EQ(std::string(sink.pressed.begin(), sink.pressed.end()), "m" + sent);
    EXPECT_EQ(sink.after.queued, 0u);
    ASSERT_NE(button.clickedAt.load(), 0) << "the click after the burst did not land";

    // Everything the burst brought in is gone again, apart from the key
    // log's own growth and the frame buffers, which are sized by what is on
    // the screen (the key log's rows instead of an empty log).
    const int64_t keyLogGrowth = int64_t(sink.after.keyLog) - int64_t(sink.before.keyLog);
    const int64_t residue = sink.after.live - sink.before.live - keyLogGrowth;
    EXPECT_LE(residue, 16 * 1024) << "bytes left behind by the burst";

    const double drainMs = double(sink.after.when - burstStart) / 1e6;
    const double clickMs = double(button.clickedAt.load() - sink.after.when) / 1e6;
    std::cout << "flood: " << kMouseMoves << " mouse moves + " << kKeys << " keys\n"
              << "  heap before " << sink.before.live << " B, peak " << peakBytes.load()
              << " B, after " << sink.after.live << " B (key log grew " << keyLogGrowth
              << " B, residue " << residue << " B)\n"
              << "  drained in " << drainMs << " ms; click landed " << clickMs
              << " ms after the drain\n";
}

}  // namespace
}  // namespace vellum

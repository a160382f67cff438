// ctest-labels: threads
// The engine's turns: what one takes of the queued input (a backed-up queue
// behind a slow handler), the one thread that runs them, and how a paste is
// delivered.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/virtual_device.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "widgets/line_text_input.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

const char* const kOtherThread =
    "the engine is running a turn (loop or processEvents) on another thread; "
    "its turns run on one thread at a time";

// Counts the characters it is given; each one takes `cost` milliseconds of
// the harness's clock, like a slow handler.
class SlowSink : public Widget {
public:
    SlowSink(ScreenHarness& h, int64_t cost) : h_(h), cost_(cost) {}
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override {
        if (event.eventType == KeyboardEventType::CharInput) {
            typed.push_back(event.keyChar);
            h_.advanceClock(cost_);
        }
        return EventProcessResult::Finished;
    }
    std::string typed;

private:
    ScreenHarness& h_;
    int64_t cost_;
};

// A turn handles what was queued when it began, up to its input budget, then
// draws; the rest waits for the next turns, in order, none lost.
TEST(TurnBudget, ABackedUpQueueStillGetsFramesAndLosesNothing) {
    ScreenHarness h(30, 10);
    SlowSink sink(h, 30);
    sink.setGeometry(Rect(0, 7, 5, 1));
    sink.show();
    h.tui().focusWidget(&sink);
    h.type("abcdefghij");
    const int framesBefore = TuiProbe::framesDrawn(h.tui());
    std::vector<size_t> handledPerFrame;
    while (sink.typed.size() < 10 && handledPerFrame.size() < 20) {
        h.pump();
        handledPerFrame.push_back(sink.typed.size());
    }
    // 30 ms a key against a 50 ms budget: two keys a turn, a frame after each two.
    EXPECT_EQ(handledPerFrame, (std::vector<size_t>{2, 4, 6, 8, 10}));
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()) - framesBefore, 5);
    EXPECT_EQ(sink.typed, "abcdefghij");
}

// A handler that queues another key for each one it gets: records that
// arrive while a turn runs wait for the next turn, so the turn ends.
TEST(TurnBudget, RecordsQueuedDuringATurnWaitForTheNext) {
    ScreenHarness h(30, 10);
    struct Refiller : Widget {
        ScreenHarness* h = nullptr;
        int handled = 0;
        EventProcessResult keyboardEvent(const KeyboardEvent& event) override {
            if (event.eventType == KeyboardEventType::CharInput && ++handled < 100) h->type("x");
            return EventProcessResult::Finished;
        }
    } refiller;
    refiller.h = &h;
    refiller.setGeometry(Rect(0, 7, 5, 1));
    refiller.show();
    h.tui().focusWidget(&refiller);
    h.type("a");
    h.pump();
    EXPECT_EQ(refiller.handled, 1);
    h.pump();
    EXPECT_EQ(refiller.handled, 2);
}

// One thread at a time runs the engine's turns; another thread's call is
// refused with a clear error while a turn runs, and allowed between turns.
TEST(OneThreadTurns, AnotherThreadIsRefusedWhileATurnRuns) {
    ScreenHarness h(30, 10);
    struct Prober : Widget {
        Tui* tui = nullptr;
        std::vector<std::string> errors;
        void draw() override {
            std::thread other([this] {
                for (auto call : {&Tui::processEvents, &Tui::loop}) {
                    try {
                        (tui->*call)();
                        errors.push_back("no error");
                    } catch (const std::runtime_error& error) {
                        errors.push_back(error.what());
                    }
                }
            });
            other.join();
        }
    } prober;
    prober.tui = &h.tui();
    prober.setGeometry(Rect(0, 7, 3, 1));
    prober.show();
    h.pump();
    EXPECT_EQ(prober.errors, (std::vector<std::string>{kOtherThread, kOtherThread}));
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), 1);

    // Between turns another thread may run one.
    prober.hide();
    std::thread([&h] { h.tui().processEvents(); }).join();
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), 2);
    // And turns still nest on one thread, as a message box's loop does.
    h.pump();
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), 3);
}

// Remembers every text-changed notification.
struct Field {
    LineTextInput input;
    std::vector<std::string> notified;
    Field() {
        input.setGeometry(Rect(0, 8, 20, 1));
        input.addEventListener("textChanged",
                               LineTextInput::TextChangedCallback(
                                   [this](const std::string& t) { notified.push_back(t); }));
        input.show();
    }
};

void postPaste(ScreenHarness& h, std::string text) {
    InputEvent paste;
    paste.type = InputEvent::Type::Paste;
    paste.text = std::move(text);
    h.tui().postInputEvent(paste);
}

TEST(Paste, AFocusedFieldTakesItAsOneEditWithOneNotification) {
    ScreenHarness h(30, 12);
    Field field;
    h.tui().focusWidget(&field.input);
    h.type("[]");
    h.key(37);  // Left: the cursor between the brackets
    h.pump();
    field.notified.clear();
    postPaste(h, std::string("one\r\ntwo\nthree\rfour\tfive\x01\x7f caf\xc3\xa9"));
    h.pump();
    const std::string expected = "[one two three four five caf\xc3\xa9]";
    EXPECT_EQ(field.notified, std::vector<std::string>{expected});
    EXPECT_EQ(field.input.getText(), expected);
    EXPECT_EQ(field.input.getCursor(), int(field.input.getChars().size()) - 1);
}

TEST(Paste, AMegabyteIsOneNotification) {
    ScreenHarness h(30, 12);
    Field field;
    h.tui().focusWidget(&field.input);
    std::string big(1 << 20, 'x');
    for (size_t i = 100; i < big.size(); i += 100) big[i] = '\n';
    postPaste(h, big);
    h.pump();
    ASSERT_EQ(field.notified.size(), 1u);
    EXPECT_EQ(field.notified[0].size(), big.size());
    EXPECT_EQ(field.notified[0].find('\n'), std::string::npos);
}

// Any other focused widget gets the paste typed, key by key, ahead of what
// came after it; with nothing focused, the paste reaches nobody.
TEST(Paste, OtherWidgetsGetTheKeysInOrder) {
    ScreenHarness h(30, 12);
    SlowSink sink(h, 0);
    sink.setGeometry(Rect(0, 7, 5, 1));
    sink.show();
    postPaste(h, "lost");
    h.pump();
    h.tui().focusWidget(&sink);
    postPaste(h, "ab\rc");
    h.type("d");
    // Each turn takes as many records as were queued when it began.
    for (int turn = 0; turn < 5; ++turn) h.pump();
    EXPECT_EQ(sink.typed, "ab\ncd");
}

}  // namespace
}  // namespace vellum

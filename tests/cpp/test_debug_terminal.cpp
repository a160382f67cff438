// ctest-labels: threads
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tui_probe.h"
#include "support/screen_harness.h"
#include "widgets/terminal_window.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using Widgets = std::vector<Widget*>;

TerminalWindow& debugWindow(ScreenHarness& h) {
    return TuiProbe::debugTerminal(h.tui())->window();
}

ConsoleInputRecord keyRecord(bool down, uint16_t vk, char ch) {
    ConsoleInputRecord r;
    r.kind = ConsoleInputRecord::Kind::Key;
    r.key = {down, vk, ch, 0};
    return r;
}

TEST(DebugTerminal, ExistsWithTheEngineHiddenAndOutsideTheRootList) {
    ScreenHarness h(80, 24);
    TerminalWindow& window = debugWindow(h);
    EXPECT_EQ(window.geometry(), Rect(30, 0, 50, 20));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(h.tui().getRootWidgets().empty());
    h.pump();
    EXPECT_EQ(h.region(30, 0, 8, 1), (Rows{"        "})) << "not drawn outside the loop";
}

TEST(DebugTerminal, LogsEveryKeyPressDeliveredToAFocusedWidget) {
    ScreenHarness h(80, 24);
    h.type("a");  // nothing has the focus yet: nothing is logged
    h.pump();
    EXPECT_EQ(debugWindow(h).getOutputText(), "");

    Widget target;
    target.setGeometry(Rect(0, 8, 5, 1));
    target.show();
    h.tui().focusWidget(&target);
    h.type("a\n");
    h.type("\xE4");  // a byte from 128 up comes out negative
    h.keyDown(37);   // the left arrow: no character
    h.pump();
    EXPECT_EQ(debugWindow(h).getOutputText(),
              "KeyDown: char=97, vkCode=65\n"
              "KeyDown: char=10, vkCode=13\n"
              "KeyDown: char=-28, vkCode=0\n"
              "KeyDown: char=0, vkCode=37\n");
}

class DebugTerminalLoop : public ::testing::Test {
protected:
    // The loop takes its input from the reader thread, so frames sleep for real.
    DebugTerminalLoop() { TuiProbe::clock(h.tui()).sleep = EngineClock::sleepMilliseconds; }

    ScreenHarness h{80, 24};
};

TEST_F(DebugTerminalLoop, IsOnTopWhileTheLoopRunsAndGoneAfterIt) {
    Widget target;
    target.setGeometry(Rect(0, 8, 5, 1));
    target.show();
    h.tui().focusWidget(&target);
    Widget later;
    later.setGeometry(Rect(0, 10, 5, 1));

    Widgets rootsDuringLoop;
    Widgets rootsAfterLaterShown;
    target.addEventListener("keyboardEvent",
                            std::function<void(const KeyboardEvent&)>([&](const KeyboardEvent& e) {
                                if (e.eventType != KeyboardEventType::KeyUp) return;
                                rootsDuringLoop = h.tui().getRootWidgets();
                                later.show();
                                rootsAfterLaterShown = h.tui().getRootWidgets();
                                h.tui().quit();
                            }));
    h.device().pushInput({keyRecord(true, 65, 'a'), keyRecord(false, 65, 'a')});
    h.tui().loop();

    Widget* debug = &debugWindow(h);
    EXPECT_EQ(rootsDuringLoop, (Widgets{&target, debug}));
    // A root shown after the loop started is drawn above the debug window.
    EXPECT_EQ(rootsAfterLaterShown, (Widgets{&target, debug, &later}));
    EXPECT_EQ(h.tui().getRootWidgets(), (Widgets{&target, &later}));
    EXPECT_FALSE(debug->isVisible());

    // The last frame of the loop showed the window with its title and the log.
    EXPECT_EQ(h.region(30, 0, 12, 2), (Rows{"调试终端    ", "KeyDown: cha"}));
    EXPECT_EQ(h.region(30, 1, 27, 1), (Rows{"KeyDown: char=97, vkCode=65"}));
}

TEST_F(DebugTerminalLoop, AFocusedDebugWindowLosesTheFocusWhenHidden) {
    Widget* debug = &debugWindow(h);
    bool focusedDuringLoop = false;
    debug->addEventListener("keyboardEvent",
                            std::function<void(const KeyboardEvent&)>([&](const KeyboardEvent&) {
                                focusedDuringLoop = h.tui().getFocusedWidget() == debug;
                                h.tui().quit();
                            }));
    ConsoleInputRecord press;
    press.kind = ConsoleInputRecord::Kind::Mouse;
    press.mouse = {35, 0, kFromLeft1stButtonPressed, 0};  // its title
    ConsoleInputRecord release = press;
    release.mouse.buttonState = 0;
    h.device().pushInput({press, release, keyRecord(true, 65, 'a')});
    h.tui().loop();
    EXPECT_TRUE(focusedDuringLoop);
    EXPECT_EQ(h.tui().getFocusedWidget(), nullptr);
}

TEST(DebugTerminalLifetime, DestroyedWithTheEngineEvenAfterAnotherEngineBecameCurrent) {
    auto first = std::make_unique<ScreenHarness>(40, 12);
    debugWindow(*first).show();  // listed by the current engine, the first
    first->tui().deinit();       // a new engine is made only while none holds the console
    auto second = std::make_unique<ScreenHarness>(40, 12);
    debugWindow(*first).hide();
    debugWindow(*first).show();  // now listed by the second
    first.reset();
    // Nothing of the destroyed window is left in the second engine.
    const Widgets& roots = second->tui().getRootWidgets();
    EXPECT_TRUE(roots.empty());
    second->pump();
}

}  // namespace
}  // namespace vellum

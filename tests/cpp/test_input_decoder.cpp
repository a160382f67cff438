/*
 * Drives the engine with synthetic mouse and key input and checks which widget hears what, in
 * which order and in whose coordinates. A test queues input on a ScreenHarness and pumps a frame.
 * The logging widgets then append their events to one shared log, which the test compares with an
 * exact list. The harness's Tui is asked for focus, hover, root order and the quit flag, which the
 * log does not show. Later tests cover hit testing against clipped children and widgets destroyed
 * while events are on their way to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_decoder.h"
#include "support/event_log.h"
#include "support/screen_harness.h"
#include "widgets/placement.h"
#include "widgets/scroll_widget.h"

namespace vellum {
namespace {

using Log = std::vector<std::string>;

// Two roots below the statistics overlay:
//   P at (2, 8) 5 x 4 with its child W at (1, 1) 3 x 2, so W covers x 3-5, y 9-10;
//   V at (8, 8) 6 x 3, shown after P, so it starts on top.
class Routing : public ::testing::Test {
protected:
    // The order of the show calls sets the stacking. getRootWidgets lists the topmost root last,
    // so the tests start from {&p, &v}; W is a child of P and does not appear there.
    Routing() {
        p.setGeometry(Rect(2, 8, 5, 4));
        w.setGeometry(Rect(1, 1, 3, 2));
        v.setGeometry(Rect(8, 8, 6, 3));
        p.show();
        w.show();
        v.show();
    }

    // Runs one frame over the queued input and hands back what was delivered.
    Log events() {
        // Input only becomes events inside pump, so it has to run before the log is read. The swap
        // leaves the shared log empty, and the next call returns only what came after this one.
        h.pump();
        Log out;
        out.swap(log);
        return out;
    }

    // Puts the pointer on (x, y) and forgets the events that caused.
    void rest(int16_t x, int16_t y) {
        // With the pointer already in place, a following press on the same cell logs no Move of
        // its own, which keeps the expected lists short.
        h.move(x, y);
        events();
    }

    // Members are destroyed in reverse order: the widgets go first, W before its parent P, then
    // the log they write to, and the harness with its Tui last. Keep this order when adding
    // members.
    ScreenHarness h{40, 16};
    Log log;
    LoggingWidget p{log, "P"};
    LoggingWidget w{log, "W", &p};
    LoggingWidget v{log, "V"};
};

// The press alone raises the root, here P, although the widget hit is its child W. Focus waits for
// the release that completes the click. Screen (4, 9) minus W's origin (3, 9) gives the 1,0 in the
// log.
TEST_F(Routing, PressRaisesTheRootAndReleaseClicksAndFocuses) {
    rest(4, 9);
    EXPECT_EQ(h.tui().getRootWidgets(), (std::vector<Widget*>{&p, &v}));
    h.press(4, 9);
    EXPECT_EQ(events(), (Log{"W LeftButtonDown 1,0", "W All 1,0"}));
    EXPECT_EQ(h.tui().getRootWidgets(), (std::vector<Widget*>{&v, &p}));
    EXPECT_EQ(h.tui().getFocusedWidget(), nullptr);

    h.release(4, 9);
    // Click is delivered ahead of LeftButtonUp, and All closes the list for the release.
    EXPECT_EQ(events(), (Log{"W Click 1,0", "W LeftButtonUp 1,0", "W All 1,0"}));
    EXPECT_EQ(h.tui().getFocusedWidget(), &w);
}

TEST_F(Routing, AFocusChangeMadeByTheClickHandlerIsKept) {
    // A handler that sends the focus elsewhere, or clears it, keeps its
    // choice; one that leaves it alone sees the clicked widget focused.
    Widget target;
    target.setGeometry(Rect(20, 2, 4, 2));
    target.show();
    struct Case {
        Widget* chosen;
        bool handlerActs;
        Widget* expected;
    };
    // In the third case the handler does nothing, so its chosen widget is ignored and the click's
    // own focusing of target must show.
    for (const Case& c :
         {Case{&v, true, &v}, Case{nullptr, true, nullptr}, Case{&v, false, &target}}) {
        // P is not the expected result of any case, so a click that failed to change the focus
        // could not pass unnoticed.
        h.tui().focusWidget(&p);
        // The lambda captures c by reference, so it must not outlive this round of the loop.
        const int32_t id = target.addEventListener(
            "mouseClicked", std::function<void(const MouseEvent&)>([&](const MouseEvent&) {
                if (c.handlerActs) h.tui().focusWidget(c.chosen);
            }));
        h.click(21, 3);
        events();
        EXPECT_EQ(h.tui().getFocusedWidget(), c.expected);
        // Without the removal, this case's handler would also run during the next case's click.
        target.removeEventListener("mouseClicked", id);
    }
}

// An advance of exactly 500 still pairs the clicks; the next test shows that 501 does not.
TEST_F(Routing, DoubleClicksPairUpWithinTheInterval) {
    rest(4, 9);
    h.click(4, 9);
    events();
    h.advanceClock(500);
    // Marks where the second click's events begin. Counting from here, 0 is LeftButtonDown, 1 All,
    // 2 Click and 3 DoubleClick, so before + 3 below picks the double click. It is sent on the
    // release, when the button is already up.
    const size_t before = w.mouseEvents.size();
    h.click(4, 9);
    EXPECT_EQ(events(), (Log{"W LeftButtonDown 1,0", "W All 1,0", "W Click 1,0",
                             "W DoubleClick 1,0", "W LeftButtonUp 1,0", "W All 1,0"}));
    EXPECT_FALSE(w.mouseEvents[before + 3].leftButtonPressed);
    // A third click starts a new pair.
    h.click(4, 9);
    // The clock has not moved since the pair, so the missing DoubleClick comes from the pair being
    // used up, not from the interval.
    EXPECT_EQ(events(), (Log{"W LeftButtonDown 1,0", "W All 1,0", "W Click 1,0",
                             "W LeftButtonUp 1,0", "W All 1,0"}));
}

TEST_F(Routing, ClicksFurtherApartThanTheIntervalStaySingle) {
    rest(4, 9);
    h.click(4, 9);
    events();
    h.advanceClock(501);
    h.click(4, 9);
    const Log second = events();
    // Only the counts matter here: the second click is still a Click, just not half of a pair.
    EXPECT_EQ(std::count(second.begin(), second.end(), "W DoubleClick 1,0"), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), "W Click 1,0"), 1);
}

// A release may drift one column from the press and still click, but not one row. Pressed at (3,
// 9), the release at (4, 9) clicks and focuses W, while the one at (3, 10) gives only
// LeftButtonUp, Move and All.
TEST_F(Routing, ReleaseOneColumnAwayStillClicksOneRowAwayDoesNot) {
    rest(3, 9);
    h.press(3, 9);
    events();
    h.release(4, 9);
    EXPECT_EQ(events(), (Log{"W Click 1,0", "W LeftButtonUp 1,0", "W Move 1,0", "W All 1,0"}));
    EXPECT_EQ(h.tui().getFocusedWidget(), &w);

    // Takes the focus off W, so that an unwanted click in the second half would show as a focus
    // change.
    h.tui().focusWidget(&v);
    rest(3, 9);
    h.press(3, 9);
    events();
    h.release(3, 10);
    EXPECT_EQ(events(), (Log{"W LeftButtonUp 0,1", "W Move 0,1", "W All 0,1"}));
    EXPECT_EQ(h.tui().getFocusedWidget(), &v);
}

// A drag stays with the widget that was pressed, even outside its rectangle, while the widget
// under the pointer hears Move and All. At (9, 9) W is told 6,0, counted from its origin (3, 9),
// and V is told 1,1, counted from (8, 8).
TEST_F(Routing, DragGoesToThePressedWidgetInItsOwnCoordinates) {
    rest(4, 9);
    h.press(4, 9);
    events();
    h.move(9, 9);
    EXPECT_EQ(events(),
              (Log{"W Drag 6,0 last=1,0 begin=1,0", "V Move 1,1", "W Leave 6,0", "V All 1,1"}));
    // The last position follows the pointer from step to step, now 6,0, while begin stays at the
    // press, 1,0. W's Leave is not repeated.
    h.move(10, 10);
    EXPECT_EQ(events(), (Log{"W Drag 7,1 last=6,0 begin=1,0", "V Move 2,2", "V All 2,2"}));
    // Both the pressed widget and the one under the pointer hear the button go up, and neither
    // gets a Click.
    h.release(10, 10);
    EXPECT_EQ(events(), (Log{"W LeftButtonUp 7,1", "V LeftButtonUp 2,2", "V All 2,2"}));
}

// The press hit no widget, so there is no drag target. Moving onto W with the button still held is
// an ordinary Move for it.
TEST_F(Routing, DragFromEmptyScreenDeliversNoDrag) {
    rest(30, 14);
    h.press(30, 14);
    EXPECT_EQ(events(), Log{});
    h.move(4, 9);
    EXPECT_EQ(events(), (Log{"W Move 1,0", "W All 1,0"}));
}

// A click that hits no widget leaves the focus on V instead of clearing it.
TEST_F(Routing, ClickOnEmptyScreenLeavesTheFocus) {
    h.tui().focusWidget(&v);
    rest(30, 14);
    h.click(30, 14);
    EXPECT_EQ(events(), Log{});
    EXPECT_EQ(h.tui().getFocusedWidget(), &v);
}

// An event passed down reaches the parent before the next kind of event starts. P's coordinates
// are W's plus W's position in P: 1,0 plus (1, 1) gives 2,1.
TEST_F(Routing, PassDownBubblesToTheParentInItsCoordinates) {
    w.result = EventProcessResult::PassDown;
    rest(4, 9);
    h.click(4, 9);
    EXPECT_EQ(events(), (Log{"W LeftButtonDown 1,0", "P LeftButtonDown 2,1", "W All 1,0",
                             "P All 2,1", "W Click 1,0", "P Click 2,1", "W LeftButtonUp 1,0",
                             "P LeftButtonUp 2,1", "W All 1,0", "P All 2,1"}));
}

TEST_F(Routing, WheelRightButtonAndLeave) {
    rest(4, 9);
    h.wheel(4, 9, true);
    h.wheel(4, 9, false);
    EXPECT_EQ(events(), (Log{"W WheelUp 1,0", "W All 1,0", "W WheelDown 1,0", "W All 1,0"}));
    h.rightClick(4, 9);
    EXPECT_EQ(events(),
              (Log{"W RightButtonDown 1,0", "W All 1,0", "W RightButtonUp 1,0", "W All 1,0"}));
    // Leave is given in the coordinates of the widget being left, so it can be negative: (2, 8)
    // minus W's origin (3, 9) is -1,-1.
    h.move(2, 8);  // onto P outside W
    EXPECT_EQ(events(), (Log{"P Move 0,0", "W Leave -1,-1", "P All 0,0"}));
    EXPECT_TRUE(h.tui().isMouseHoverWidget(&p));
    EXPECT_FALSE(h.tui().isMouseHoverWidget(&w));
}

TEST_F(Routing, HoverIsTheDeepestWidgetOnly) {
    rest(4, 9);
    EXPECT_TRUE(h.tui().isMouseHoverWidget(&w));
    EXPECT_FALSE(h.tui().isMouseHoverWidget(&p));
}

// One key stroke makes three events: KeyDown, then either CharInput or SpecialInput, then KeyUp,
// with the same character and key code in all three.
TEST_F(Routing, KeysGoToTheFocusedWidgetAsKeyDownThenCharOrSpecial) {
    h.tui().focusWidget(&w);
    struct Case {
        uint16_t vk;
        char ch;
        const char* kind;
        int keyChar;
    };
    // The character can differ from the byte sent: '\r' arrives as 10. Tab, Escape, 127 and keys
    // without a character count as special, while Backspace is a character. The byte 0xe4 must
    // arrive as 228, not as a negative char.
    const Case cases[] = {
        {65, 'a', "CharInput", 97},     {13, '\r', "CharInput", 10},    {8, '\b', "CharInput", 8},
        {9, '\t', "SpecialInput", 9},   {27, 27, "SpecialInput", 27},   {37, 0, "SpecialInput", 0},
        {46, 127, "SpecialInput", 127}, {0, '\xe4', "CharInput", 0xe4},
    };
    for (const Case& c : cases) {
        h.key(c.vk, c.ch);
        const std::string tail =
            " key=" + std::to_string(c.keyChar) + " vk=" + std::to_string(c.vk);
        EXPECT_EQ(events(),
                  (Log{"W KeyDown" + tail, std::string("W ") + c.kind + tail, "W KeyUp" + tail}));
    }
}

// The modifier state is kept by the Tui itself, so it follows the keys even when no widget has the
// focus to hear them.
TEST_F(Routing, KeysWithoutFocusReachNobodyButSetTheModifiers) {
    h.keyDown(16, 0, ScreenHarness::Shift);
    EXPECT_EQ(events(), Log{});
    EXPECT_TRUE(h.tui().isShiftPressed());
    h.keyUp(16, 0);
    events();
    EXPECT_FALSE(h.tui().isShiftPressed());
}

TEST_F(Routing, ModifiersTravelWithTheEvent) {
    h.tui().focusWidget(&w);
    h.keyDown(65, 'A', ScreenHarness::Shift | ScreenHarness::Alt);
    events();
    // Without a key-up there are two events, KeyDown and CharInput; index 1 below is the
    // CharInput.
    ASSERT_EQ(w.keyboardEvents.size(), 2u);
    EXPECT_TRUE(w.keyboardEvents[1].shiftPressed);
    EXPECT_TRUE(w.keyboardEvents[1].altPressed);
    EXPECT_FALSE(w.keyboardEvents[1].ctrlPressed);
    EXPECT_TRUE(h.tui().isAltPressed());
}

// Quitting needs the Ctrl modifier together with 'c', 'C' or the byte 3; the byte 3 without the
// modifier does not quit. In both outcomes the focused widget gets its two events.
TEST(CtrlC, QuitsAndStillReachesTheFocusedWidget) {
    struct Case {
        char ch;
        unsigned mods;
        bool quits;
    };
    // The byte 3 is how a terminal sends Ctrl+C.
    const Case cases[] = {{'c', ScreenHarness::Ctrl, true},
                          {'C', ScreenHarness::Ctrl | ScreenHarness::Shift, true},
                          {3, ScreenHarness::Ctrl, true},
                          {'c', ScreenHarness::NoMods, false},
                          {3, ScreenHarness::NoMods, false}};
    for (const Case& c : cases) {
        // Cast to int so that the byte 3 shows up as a readable number in a failure message.
        SCOPED_TRACE(int(c.ch));
        ScreenHarness h(40, 12);
        Log log;
        LoggingWidget w(log, "W");
        w.setGeometry(Rect(0, 8, 4, 2));
        w.show();
        h.tui().focusWidget(&w);
        h.keyDown(67, c.ch, c.mods);
        // Capturing starts right before the frame, because the quit message is printed while the
        // queued key is handled. The cases that do not quit must print nothing.
        testing::internal::CaptureStdout();
        h.pump();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  c.quits ? "Ctrl+C 被按下，退出程序。\n" : "");
        EXPECT_EQ(h.tui().isEventLoopShouldQuit(), c.quits);
        EXPECT_EQ(log.size(), 2u);
    }
}

TEST(CtrlC, WithoutFocusStillQuits) {
    ScreenHarness h(40, 12);
    h.keyDown(67, 'c', ScreenHarness::Ctrl);
    testing::internal::CaptureStdout();
    h.pump();
    // Ends the capture, which GoogleTest requires before another one can start, and keeps the
    // message out of the test output.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(h.tui().isEventLoopShouldQuit());
}

// A container that places its children one column right and two rows down.
class Inset : public LoggingWidget {
public:
    using LoggingWidget::LoggingWidget;
    // For the 12 x 6 container in the test below this is Rect(1, 2, 10, 3). With the container at
    // (2, 7), children are drawn in x 3-12, y 9-11.
    Rect getChildDrawableArea(Widget*) const override {
        const Rect g = geometry();
        return Rect(1, 2, int16_t(g.width - 2), int16_t(g.height - 3));
    }
};

TEST(HitTest, FollowsTheDrawableAreaAndItsClip) {
    ScreenHarness h(40, 16);
    Log log;
    Inset c(log, "C");
    LoggingWidget k(log, "K", &c);
    c.setGeometry(Rect(2, 7, 12, 6));
    k.setGeometry(Rect(0, 0, 3, 1));
    c.show();
    k.show();
    EXPECT_EQ(absoluteGeometry(&k), Rect(3, 9, 3, 1));
    EXPECT_EQ(hitTest(3, 9), &k);
    EXPECT_EQ(hitTest(2, 7), &c);
    // Given a container, hitTest takes coordinates relative to it and looks only at what lies
    // inside. Hence (1, 2) finds K, and (0, 0) finds nothing rather than C itself.
    EXPECT_EQ(hitTest(1, 2, &c), &k);
    EXPECT_EQ(hitTest(0, 0, &c), nullptr);
    // A child below the area's last row is not drawn there, so the container
    // is what a click there reaches.
    k.setGeometry(Rect(0, 3, 3, 1));
    EXPECT_EQ(hitTest(3, 12), &c);
    EXPECT_EQ(hitTest(39, 15), nullptr);

    h.move(4, 12);
    h.click(4, 12);
    h.pump();
    EXPECT_EQ(log, (Log{"C Move 2,5", "C All 2,5", "C LeftButtonDown 2,5", "C All 2,5",
                        "C Click 2,5", "C LeftButtonUp 2,5", "C All 2,5"}));
}

// Clicks where a child's rectangle reaches but its drawing is cut away: the
// click goes to what is drawn there (a scroll bar, the widget beside), and
// the child hears nothing.
TEST(HitTest, ClicksOnClippedChildrenReachWhatIsDrawnThere) {
    // O at (0, 8) 14 x 7 holds the scroll widget at (4, 8) 10 x 5: content in
    // x 4-11, y 8-11; the vertical bar in x 12-13 (down arrow on row 12), the
    // horizontal bar on row 12 (left arrow in x 4-5).
    struct Case {
        const char* what;
        int horizontalOffset;
        Rect child;  // in the scroll widget's content
        int16_t x, y;
        const char* heard;                 // the logging widget the click reached, or ""
        std::pair<int, int> offsetsAfter;  // (vertical, horizontal)
    };
    // In the first case the child's rectangle spans x 4-23, y 8-15 and so includes (12, 12), yet
    // the arrow takes the click and the vertical offset goes from 0 to 3. In the fourth, offset 2
    // puts the child at x 2-5, of which only 4-5 is drawn, so x 5 still hits K.
    const Case cases[] = {
        {"down arrow over a wider child", 0, Rect(0, 0, 20, 8), 12, 12, "", {3, 0}},
        {"the same child where it is drawn", 0, Rect(0, 0, 20, 8), 6, 9, "K", {0, 0}},
        {"beside a child scrolled past the left edge", 6, Rect(0, 1, 4, 1), 2, 9, "O", {0, 6}},
        {"the drawn rest of a child scrolled left", 2, Rect(0, 1, 4, 1), 5, 9, "K", {0, 0}},
        {"left arrow over a child in the bar row", 2, Rect(0, 4, 4, 1), 5, 12, "", {0, 0}},
    };
    for (const Case& c : cases) {
        ScreenHarness h(40, 20);
        Log log;
        LoggingWidget outer(log, "O");
        outer.setGeometry(Rect(0, 8, 14, 7));
        ScrollWidget scroller(&outer);
        scroller.setGeometry(Rect(4, 0, 10, 5));
        Widget filler(&scroller);  // content to scroll over
        filler.setGeometry(Rect(0, 0, 30, 20));
        LoggingWidget child(log, "K", &scroller);
        child.setGeometry(c.child);
        outer.show();
        scroller.show();
        filler.show();
        child.show();
        scroller.setScrollable(true, true);
        // The vertical offset comes first, the same order as in offsetsAfter.
        scroller.setOffsets(0, c.horizontalOffset);
        h.pump();
        h.click(c.x, c.y);
        h.pump();
        // The click itself reached `heard` alone (the scroll widget passes
        // other events on to O); the child heard nothing unless it was hit.
        std::vector<std::string> clickedBy;
        bool childHeard = false;
        for (const std::string& event : log) {
            // The spaces around Click keep DoubleClick lines from matching. Widget names here are
            // one letter long, so the first character is the name.
            if (event.find(" Click ") != std::string::npos) clickedBy.push_back(event.substr(0, 1));
            childHeard = childHeard || event.rfind("K ", 0) == 0;
        }
        const std::string heard = c.heard;
        EXPECT_EQ(clickedBy, heard.empty() ? std::vector<std::string>{} : std::vector{heard})
            << c.what;
        EXPECT_EQ(childHeard, heard == "K") << c.what;
        EXPECT_EQ(h.tui().getFocusedWidget() == &child, std::string(c.heard) == "K") << c.what;
        EXPECT_EQ(scroller.getOffsets(), c.offsetsAfter) << c.what;
    }
}

// A widget that destroys itself when it receives a chosen kind of event and
// passes the event on.
class SelfDestructing : public LoggingWidget {
public:
    SelfDestructing(Log& log, MouseEventType trigger, Widget* parent)
        : LoggingWidget(log, "S", parent), trigger_(trigger) {}
    // The event is logged before the object can go. After delete this no member may be touched, so
    // only a constant is returned. Instances must come from new.
    EventProcessResult mouseEvent(const MouseEvent& event) override {
        LoggingWidget::mouseEvent(event);
        if (event.eventType == trigger_) delete this;
        return EventProcessResult::PassDown;
    }

private:
    MouseEventType trigger_;
};

// The first click's handler destroys S, so its LeftButtonUp is not delivered, it is not focused,
// and the second click of the pair lands on empty screen.
TEST_F(Routing, WidgetDestroyedByItsOwnHandlerGetsNothingMore) {
    auto* s = new SelfDestructing(log, MouseEventType::Click, nullptr);
    s->setGeometry(Rect(20, 8, 4, 2));
    s->show();
    rest(21, 8);
    h.doubleClick(21, 8);
    EXPECT_EQ(events(), (Log{"S LeftButtonDown 1,0", "S All 1,0", "S Click 1,0"}));
    EXPECT_EQ(h.tui().getFocusedWidget(), nullptr);
    EXPECT_EQ(h.tui().getRootWidgets(), (std::vector<Widget*>{&p, &v}));
}

// S asks to pass the press on, but V does not hear LeftButtonDown because the sender is gone. The
// All that follows goes to V, by then the widget under the pointer.
TEST_F(Routing, ChildDestroyedWhileBubblingStopsTheBubble) {
    auto* s = new SelfDestructing(log, MouseEventType::LeftButtonDown, &v);
    s->setGeometry(Rect(0, 0, 2, 1));
    s->show();
    rest(8, 8);
    h.press(8, 8);
    EXPECT_EQ(events(), (Log{"S LeftButtonDown 0,0", "V All 0,0"}));
}

// S is deleted between two frames while it is the drag target. The held button then yields no
// Drag, and the release over W is no Click, since the press was not on W.
TEST_F(Routing, DragTargetDestroyedMidDragIsDropped) {
    auto* s = new LoggingWidget(log, "S");
    s->setGeometry(Rect(20, 8, 4, 2));
    s->show();
    rest(21, 8);
    h.press(21, 8);
    h.move(22, 8);
    EXPECT_EQ(events(), (Log{"S LeftButtonDown 1,0", "S All 1,0", "S Drag 2,0 last=1,0 begin=1,0",
                             "S Move 2,0", "S All 2,0"}));
    delete s;
    h.move(4, 9);
    h.release(4, 9);
    EXPECT_EQ(events(), (Log{"W Move 1,0", "W All 1,0", "W LeftButtonUp 1,0", "W All 1,0"}));
}

TEST_F(Routing, FocusedWidgetDestroyedTakesTheKeyboardFocusWithIt) {
    auto* s = new LoggingWidget(log, "S");
    s->show();
    h.tui().focusWidget(s);
    // Deleting the widget must clear the Tui's focus at once, before another frame runs; otherwise
    // the key below would go to a dead widget.
    delete s;
    EXPECT_EQ(h.tui().getFocusedWidget(), nullptr);
    h.key(65, 'a');
    EXPECT_EQ(events(), Log{});
}

}  // namespace
}  // namespace vellum

// ctest-labels: threads
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/virtual_device.h"
#include "core/utf8.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "support/event_log.h"
#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using Log = std::vector<std::string>;
// Both processEvents() and loop() are expected to throw this same text when called on an engine
// that has not been initialised.
const char* const kScreenInfoError = "无法获取控制台屏幕缓冲区信息";

// Fills itself with a background and writes its text; counts its draws.
class TextWidget : public Widget {
public:
    TextWidget(std::string text, Rect rect, Color bg = Color(0, 0, 128)) : text_(std::move(text)) {
        setGeometry(rect);
        setBackgroundColor(bg);
    }
    // Counts the call and records the canvas before it can throw, so a failed draw still leaves
    // both behind. The base draw comes before the text because the background fill would otherwise
    // cover it. The painter works in widget coordinates, hence a rectangle starting at (0, 0)
    // wherever the widget sits on screen.
    void draw() override {
        ++draws;
        if (Tui* tui = Tui::instance()) canvasSeen = tui->getCanvas();
        if (throwOnDraw) throw std::runtime_error("draw failed");
        Widget::draw();
        Painter painter(*this);
        const Rect g = geometry();
        painter.drawText(Rect(0, 0, g.width, g.height), text_, Color(255, 255, 0));
    }

    int draws = 0;
    // Not owned, and stale once the frame ends: compare it with null, do not dereference it after
    // drawing.
    Canvas* canvasSeen = nullptr;
    bool throwOnDraw = false;

private:
    std::string text_;
};

TEST(TuiInstance, LatestEngineIsTheInstanceUntilAnyIsDestroyed) {
    EXPECT_EQ(Tui::instance(), nullptr);
    auto first = std::make_unique<Tui>(std::make_unique<VirtualDevice>());
    EXPECT_EQ(Tui::instance(), first.get());
    auto second = std::make_unique<Tui>(std::make_unique<VirtualDevice>());
    EXPECT_EQ(Tui::instance(), second.get());
    // The engine destroyed here is not the current one, yet the instance still becomes null while
    // `second` is alive. There is no fallback to a surviving engine.
    first.reset();
    EXPECT_EQ(Tui::instance(), nullptr);
    second.reset();
    EXPECT_EQ(Tui::instance(), nullptr);
}

TEST(TuiInstance, MeasuredGlyphWidthsArePublishedUntilTheEngineGoes) {
    {
        // The measured widths live outside the engine, where the free function getPrintWidth()
        // reads them. The inner scope destroys the harness so that the checks after it see the
        // widths back at 0.
        ScreenHarness h(40, 10, {.radioWidth = 2, .arrowWidth = 1});
        EXPECT_EQ(h.tui().getRadioBtnPrintWidth(), 2);
        EXPECT_EQ(h.tui().getArrowBtnPrintWidth(), 1);
        EXPECT_EQ(getPrintWidth(RADIO_BTN_CHECKED), 2);
        EXPECT_EQ(getPrintWidth(ARROW_UP), 1);
    }
    EXPECT_EQ(getPrintWidth(RADIO_BTN_CHECKED), 0);
    EXPECT_EQ(getPrintWidth(ARROW_UP), 0);
}

TEST(TuiLifecycle, NothingRunsBeforeInit) {
    ScreenHarness h(40, 10, {.init = false});
    EXPECT_EQ(h.tui().width(), 0);
    EXPECT_EQ(h.tui().height(), 0);
    EXPECT_THROW_MESSAGE(h.tui().processEvents(), std::runtime_error, kScreenInfoError);
    // A loop that cannot start must not leave a reader thread behind, and the same engine must
    // still be usable once init() is called.
    EXPECT_THROW_MESSAGE(h.tui().loop(), std::runtime_error, kScreenInfoError);
    EXPECT_FALSE(TuiProbe::readerRunning(h.tui()));
    h.tui().init();
    h.pump();
    EXPECT_EQ(h.tui().width(), 40);
    EXPECT_EQ(h.tui().height(), 10);
}

TEST(TuiLifecycle, DestructionGivesTheConsoleBack) {
    auto device = std::make_unique<VirtualDevice>();
    // Taken before the device moves into the engine; the reference is valid only as long as `tui`
    // lives.
    VirtualDevice& console = *device;
    // Set before init() so the engine finds modes it did not choose itself; deinit() has to put
    // back exactly these values.
    console.setInitialModes(0x1F7, 0x3);
    {
        Tui tui(std::move(device));
        tui.init();
        EXPECT_FALSE(console.cursorVisible());
        // The engine owns the device; what it recorded is checked before it goes.
        tui.processEvents();
        tui.deinit();
        EXPECT_TRUE(console.cursorVisible());
        EXPECT_EQ(console.mode(VirtualDevice::kInputHandle), 0x1F7u);
        EXPECT_EQ(console.mode(VirtualDevice::kOutputHandle), 0x3u);
        // Initialises a second time so that the destructor also runs on an engine that currently
        // holds the console.
        tui.init();
    }
}

TEST(TuiFrames, OverlayAndColourRampsOnAnEmptyScreen) {
    ScreenHarness h(40, 8);
    const Rows rows = h.frame();
    EXPECT_EQ(h.region(0, 0, 24, 3), (Rows{"frameCnt: 1, FPS: 0.00  ", "Cursor: (0, 0)          ",
                                           "40x8                    "}));
    // Each ramp adds 10 per column and is capped: column 25 gives 250, column 26 would give 260
    // and becomes 255. Column 27 is black again, so a ramp is 27 columns wide.
    for (int i : {0, 1, 25, 26}) {
        const auto c = uint8_t(std::min(10 * i, 255));
        EXPECT_EQ(h.cell(i, 3).bg, Color(c, 0, 0)) << i;
        EXPECT_EQ(h.cell(i, 4).bg, Color(0, c, 0)) << i;
        EXPECT_EQ(h.cell(i, 5).bg, Color(0, 0, c)) << i;
    }
    EXPECT_EQ(h.cell(0, 0).fg, Color(255, 255, 255));
    EXPECT_EQ(h.cell(27, 3).bg, Color(0, 0, 0));
    EXPECT_EQ(rows[6], std::string(40, ' '));
}

TEST(TuiFrames, NoOverlayWhenTurnedOffInBothPresentingModes) {
    for (bool efficient : {false, true}) {
        ScreenHarness::Options options;
        options.engine.statisticsOverlay = false;
        options.engine.efficient = efficient;
        ScreenHarness h(40, 8, options);
        // Moves the cursor and lets a second pass so that the overlay, if it were drawn, would
        // have a position and a frame rate to show. Column 5 of the red ramp would be (50, 0, 0)
        // instead of black.
        h.move(7, 2);
        h.pump();
        h.advanceClock(1000);
        const Rows rows = h.frame();
        for (int y = 0; y < 8; ++y) EXPECT_EQ(rows[size_t(y)], std::string(40, ' ')) << y;
        EXPECT_EQ(h.cell(5, 3).bg, Color(0, 0, 0)) << efficient;
    }
}

TEST(TuiFrames, FramesPerSecondAfterASecond) {
    ScreenHarness h(40, 8);
    h.pump();
    h.pump();
    h.pump();
    // Three frames are done when the second passes, so the fourth frame reports 3.00. Before a
    // full second has gone by the rate reads 0.00, as on a first frame.
    h.advanceClock(1000);
    h.move(7, 2);
    h.pump();
    EXPECT_EQ(h.region(0, 0, 22, 2), (Rows{"frameCnt: 4, FPS: 3.00", "Cursor: (7, 2)        "}));
}

TEST(TuiFrames, EachFrameIsHomeThenOneWrite) {
    ScreenHarness h(20, 7);
    for (int i = 0; i < 6; ++i) h.pump();  // past the clearing frames
    // The count is taken after the warm-up, so the two writes that follow belong to a single
    // frame: cursor home, then the whole picture in one piece.
    const size_t before = h.device().writes().size();
    h.pump();
    const auto& writes = h.device().writes();
    ASSERT_EQ(writes.size(), before + 2);
    EXPECT_EQ(writes[before], "\x1b[H");
    // rfind with position 0 is a starts-with test. The write after it must not contain the
    // sequence that erases the scrollback, which belongs to the clearing frames.
    EXPECT_EQ(writes[before + 1].rfind("\x1b[1;1H\x1b[48;2;0;0;0;38;2;0;0;0m", 0), 0u);
    EXPECT_EQ(writes[before + 1].find("\x1b[3J"), std::string::npos);
}

TEST(TuiFrames, RootsDrawBottomToTopOverTheOverlay) {
    ScreenHarness h(30, 10);
    TextWidget a("AAAAAA", Rect(0, 0, 6, 1), Color(0, 0, 128));
    TextWidget b("BBB", Rect(3, 0, 3, 1), Color(128, 0, 0));
    a.show();
    b.show();
    h.pump();
    // Showing a widget puts it above those shown earlier, so `b` covers columns 3 to 5 of `a`. The
    // "nt" is what remains visible of the overlay's "frameCnt" at columns 6 and 7.
    EXPECT_EQ(h.region(0, 0, 8, 1), Rows{"AAABBBnt"});
    EXPECT_EQ(h.cell(3, 0).bg, Color(128, 0, 0));
    EXPECT_EQ(h.cell(3, 0).fg, Color(255, 255, 0));
    h.tui().raiseRootWidget(&a);
    h.pump();
    EXPECT_EQ(h.region(0, 0, 8, 1), Rows{"AAAAAAnt"});
}

TEST(TuiFrames, WideAndNarrowNonAsciiTextKeepsColumnsAligned) {
    ScreenHarness h(30, 10);
    // Row 7 is below the overlay text and ramps, which take rows 0 to 5. On the canvas the first
    // character takes columns 0 and 1, the second 2 and 3, and "|" column 4.
    TextWidget t("中é|", Rect(0, 7, 10, 1));
    t.show();
    h.pump();
    // The canvas gives é two columns; the terminal draws it in one and the
    // padding space keeps "|" in the column the canvas put it.
    EXPECT_EQ(h.region(0, 7, 5, 1), Rows{"中é |"});
    EXPECT_EQ(h.cell(4, 7).text, "|");
}

TEST(TuiFrames, CanvasExistsOnlyWhileDrawing) {
    ScreenHarness h(30, 10);
    TextWidget t("x", Rect(0, 7, 1, 1));
    t.show();
    EXPECT_EQ(h.tui().getCanvas(), nullptr);
    h.pump();
    EXPECT_NE(t.canvasSeen, nullptr);
    EXPECT_EQ(h.tui().getCanvas(), nullptr);
}

TEST(TuiFrames, DrawFailureSkipsTheFrameWrite) {
    ScreenHarness h(30, 10);
    TextWidget t("x", Rect(0, 7, 1, 1));
    t.show();
    t.throwOnDraw = true;
    const size_t before = h.device().writes().size();
    EXPECT_THROW(h.tui().processEvents(), std::runtime_error);
    // The canvas pointer has to be cleared on the exception path too, or later code would see a
    // canvas outside drawing.
    EXPECT_EQ(h.tui().getCanvas(), nullptr);
    // Other writes, such as the cursor home, may still have gone out. What must be absent is a
    // write that starts like a frame's picture.
    for (size_t i = before; i < h.device().writes().size(); ++i)
        EXPECT_NE(h.device().writes()[i].rfind("\x1b[1;1H", 0), 0u);
}

TEST(TuiRoots, ListedTwiceDrawsTwiceAndRemoveTakesTheFirst) {
    ScreenHarness h(30, 10);
    TextWidget a("a", Rect(0, 7, 1, 1));
    TextWidget b("b", Rect(1, 7, 1, 1));
    a.show();
    b.show();
    // show() has already listed `a`, so the roots are now a, b, a. Removing the first match leaves
    // b, a, which shows that the order of the remaining entries is kept.
    h.tui().addRootWidget(&a);
    h.pump();
    EXPECT_EQ(a.draws, 2);
    h.tui().removeRootWidget(&a);
    EXPECT_EQ(h.tui().getRootWidgets(), (std::vector<Widget*>{&b, &a}));
    h.tui().removeRootWidget(&a);
    h.tui().removeRootWidget(&a);  // absent: nothing
    EXPECT_EQ(h.tui().getRootWidgets(), (std::vector<Widget*>{&b}));
}

TEST(TuiRoots, FocusRaisesRootsOnly) {
    ScreenHarness h(30, 10);
    Widget a, b, c;
    Widget child(&a);
    a.show();
    b.show();
    c.show();
    child.show();
    Tui& tui = h.tui();
    tui.focusWidget(&a);
    EXPECT_TRUE(tui.isFocusedWidget(&a));
    EXPECT_EQ(tui.getRootWidgets(), (std::vector<Widget*>{&b, &c, &a}));
    tui.raiseRootWidget(&b);
    // Had focusing raised `a` again, the order would be c, b, a. The early exit leaves `b` on top.
    tui.focusWidget(&a);  // already focused: no change at all
    EXPECT_EQ(tui.getRootWidgets(), (std::vector<Widget*>{&c, &a, &b}));
    // A child is not in the root list, and focusing it does not raise its parent `a` either.
    tui.focusWidget(&child);
    EXPECT_EQ(tui.getFocusedWidget(), &child);
    EXPECT_EQ(tui.getRootWidgets(), (std::vector<Widget*>{&c, &a, &b}));
    tui.focusWidget(nullptr);
    EXPECT_EQ(tui.getFocusedWidget(), nullptr);
}

TEST(TuiRoots, RemovedFocusedRootKeepsTheKeyboard) {
    ScreenHarness h(30, 10);
    Log log;
    LoggingWidget w(log, "W");
    w.show();
    h.tui().focusWidget(&w);
    h.tui().removeRootWidget(&w);
    EXPECT_TRUE(h.tui().isFocusedWidget(&w));
    h.key(65, 'a');
    h.pump();
    // One key press arrives as three events: KeyDown, CharInput and KeyUp. Leaving the root list
    // does not take the focus away.
    EXPECT_EQ(log.size(), 3u);
}

TEST(TuiRoots, KeptOnScreen) {
    ScreenHarness h(80, 24);
    Widget right, above, partly, gone, far, narrow;
    // Off the right or bottom, the top-left corner is pulled back to the last cell: 500 becomes 79
    // of 80 columns and 30 becomes 23 of 24 rows.
    right.setGeometry(Rect(500, 30, 5, 5));
    above.setGeometry(Rect(3, -3, 5, 5));
    // Partly visible on the left: stays. Wholly off the left (right edge at
    // or left of column 0): brought back until min(width, 8) columns show.
    partly.setGeometry(Rect(-10, 4, 30, 5));
    // The right edge is -30 + 30 = 0, so nothing shows; the new left edge is 8 - 30 = -22. `far`
    // lands on the same place, as the distance does not matter. `narrow` has 5 columns, fewer than
    // 8, so it is shown whole at 0.
    gone.setGeometry(Rect(-30, 4, 30, 5));
    far.setGeometry(Rect(-9877, 4, 30, 5));
    narrow.setGeometry(Rect(-10, 4, 5, 5));
    for (Widget* w : {&right, &above, &partly, &gone, &far, &narrow}) w->show();
    h.pump();
    EXPECT_EQ(right.geometry(), Rect(79, 23, 5, 5));
    EXPECT_EQ(above.geometry(), Rect(3, 0, 5, 5));
    EXPECT_EQ(partly.geometry(), Rect(-10, 4, 30, 5));
    EXPECT_EQ(gone.geometry(), Rect(-22, 4, 30, 5));
    EXPECT_EQ(far.geometry(), Rect(-22, 4, 30, 5));
    EXPECT_EQ(narrow.geometry(), Rect(0, 4, 5, 5));
}

TEST(TuiRoots, ShrinkMovesRootsWhoseCentreFellOff) {
    ScreenHarness h(120, 30);
    Widget far, near, low;
    far.setGeometry(Rect(100, 10, 20, 4));
    near.setGeometry(Rect(50, 10, 20, 4));
    low.setGeometry(Rect(100, 25, 20, 4));
    far.show();
    near.show();
    low.show();
    h.pump();
    h.device().setWindow(80, 30);
    h.pump();
    EXPECT_EQ(far.geometry(), Rect(63, 10, 20, 4));  // trunc(110 * 80/120) - 10
    // Its centre is at column 60, still inside 80 columns, so it is left alone although the screen
    // shrank.
    EXPECT_EQ(near.geometry(), Rect(50, 10, 20, 4));
    // The centre row 27 is still inside 30 rows and the height did not change, so only the column
    // moves.
    EXPECT_EQ(low.geometry(), Rect(63, 25, 20, 4));
    h.device().setWindow(40, 15);
    h.pump();
    // Both axes shrank by half: centre (73, 27) goes to (36, 13).
    EXPECT_EQ(low.geometry(), Rect(26, 11, 20, 4));
}

// The proportional move never takes a left or top edge below 0: a window
// whose centre fell off but which fits stays reachable by its title.
TEST(TuiRoots, ShrinkNeverMovesARootPastTheLeftOrTopEdge) {
    ScreenHarness h(120, 36);
    Widget window;
    // The centre is (17, 15). Column 17 still fits in 40 columns but row 15 is outside 12 rows,
    // and one axis falling off is enough to scale both. That is why the left edge changes as well.
    window.setGeometry(Rect(2, 10, 30, 10));
    window.show();
    h.pump();
    h.device().setWindow(40, 12);
    h.pump();
    EXPECT_EQ(window.geometry(), Rect(0, 0, 30, 10));  // trunc(17 / 3) - 15 would be -10
    h.device().setWindow(1, 1);
    h.pump();
    EXPECT_EQ(window.geometry(), Rect(0, 0, 30, 10));
}

TEST(TuiLoop, FramesArePacedToSixteenMilliseconds) {
    ScreenHarness h(30, 10);
    h.pump();
    h.advanceClock(10);
    h.pump();
    h.advanceClock(30);
    h.pump();
    // With no time elapsed the first turn waits the full 16 ms, after 10 ms the second waits the
    // other 6, and after 30 ms the third does not sleep at all.
    EXPECT_EQ(h.sleeps(), (std::vector<int64_t>{16, 6}));
}

// A loop needs the reader thread to deliver console input, so these tests
// sleep for real between frames.
void useRealSleep(ScreenHarness& h) {
    TuiProbe::clock(h.tui()).sleep = EngineClock::sleepMilliseconds;
}

ConsoleInputRecord ctrlKey(char ch) {
    ConsoleInputRecord r;
    r.kind = ConsoleInputRecord::Kind::Key;
    r.key = {true, 67, ch, kLeftCtrlPressed};
    return r;
}

TEST(TuiLoop, QuitBeforeLoopRunsOneTurn) {
    ScreenHarness h(30, 10);
    // The quit flag is checked after a turn, not before it, and loop() does not reset it. Each
    // later loop() therefore also draws one frame and returns.
    h.tui().quit();
    h.tui().loop();
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), 1);
    h.tui().loop();
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), 2);
    EXPECT_FALSE(TuiProbe::readerRunning(h.tui()));
}

TEST(TuiLoop, CtrlCFromTheConsoleEndsTheLoop) {
    // Ctrl+C may come as the letter with the Ctrl state set or as the control character 3; both
    // must end the loop.
    for (char ch : {'c', '\x03'}) {
        ScreenHarness h(30, 10);
        useRealSleep(h);
        h.device().pushInput({ctrlKey(ch)});
        testing::internal::CaptureStdout();
        h.tui().loop();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ctrl+C 被按下，退出程序。\n");
        EXPECT_TRUE(h.tui().isEventLoopShouldQuit());
        EXPECT_FALSE(TuiProbe::readerRunning(h.tui()));
    }
}

TEST(TuiLoop, LeftByAnExceptionLeavesNoReaderAndCanRunAgain) {
    ScreenHarness h(30, 10);
    useRealSleep(h);
    TextWidget t("x", Rect(0, 7, 1, 1));
    t.show();
    t.throwOnDraw = true;
    EXPECT_THROW(h.tui().loop(), std::runtime_error);
    EXPECT_FALSE(TuiProbe::readerRunning(h.tui()));

    t.throwOnDraw = false;
    h.device().pushInput({ctrlKey('c')});
    testing::internal::CaptureStdout();
    h.tui().loop();
    // Ends the capture and drops the exit message, which is not what this test looks at.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(h.tui().isEventLoopShouldQuit());
}

TEST(TuiLoop, EngineDestroyedAfterAFailedLoopEndsCleanly) {
    auto h = std::make_unique<ScreenHarness>(30, 10);
    useRealSleep(*h);
    TextWidget t("x", Rect(0, 7, 1, 1));
    t.show();
    t.throwOnDraw = true;
    EXPECT_THROW(h->tui().loop(), std::runtime_error);
    // Destroys the engine while `t` is still alive and listed as a root. Left to scope order, `t`
    // would go first and this path would not be exercised.
    h.reset();
}

// Runs a callback when it is clicked.
class ClickAction : public LoggingWidget {
public:
    ClickAction(Log& log, std::string name, std::function<void()> action)
        : LoggingWidget(log, std::move(name)), action_(std::move(action)) {}
    // Logs before running the action, so the log shows the click ahead of whatever a nested turn
    // adds. An exception from the action passes straight through to the caller.
    EventProcessResult mouseEvent(const MouseEvent& event) override {
        LoggingWidget::mouseEvent(event);
        if (event.eventType == MouseEventType::Click) action_();
        return EventProcessResult::Finished;
    }

private:
    std::function<void()> action_;
};

TEST(TuiLoop, NestedTurnsShareTheQueueAndTheDecoder) {
    ScreenHarness h(30, 12);
    Log log;
    ClickAction a(log, "A", [&] {
        log.push_back("inner turn");
        h.tui().processEvents();
        log.push_back("inner turn done");
    });
    LoggingWidget b(log, "B");
    a.setGeometry(Rect(0, 7, 3, 1));
    b.setGeometry(Rect(5, 7, 3, 1));
    a.show();
    b.show();
    h.move(1, 7);
    h.pump();
    // Drops the entries from moving onto `a`, so the expected log starts with the press.
    log.clear();
    h.click(1, 7);
    // Queued behind the click, so the inner turn picks it up while the outer one is still inside
    // the Click callback. The outer turn's remaining LeftButtonUp is delivered after the inner
    // turn returns.
    h.move(6, 7);
    h.pump();
    EXPECT_EQ(log, (Log{"A LeftButtonDown 1,0", "A All 1,0", "A Click 1,0", "inner turn",
                        "B Move 1,0", "A Leave 6,0", "B All 1,0", "inner turn done",
                        "A LeftButtonUp 1,0", "A All 1,0"}));
    // One frame from the first pump, one from the inner turn and one from the outer.
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), 3);
}

TEST(TuiLoop, LoopEnteredFromACallbackSharesTheReader) {
    ScreenHarness h(30, 12);
    useRealSleep(h);
    Log log;
    ClickAction a(log, "A", [&] { h.tui().loop(); });
    a.setGeometry(Rect(0, 7, 3, 1));
    a.show();
    ConsoleInputRecord press;
    press.kind = ConsoleInputRecord::Kind::Mouse;
    press.mouse = {1, 7, kFromLeft1stButtonPressed, 0};
    ConsoleInputRecord release = press;
    release.mouse.buttonState = 0;
    // The click enters the inner loop, which then receives Ctrl+C. The quit flag stays set, so the
    // outer loop ends too, and the reader must be gone once both have returned.
    h.device().pushInput({press, release, ctrlKey('c')});
    testing::internal::CaptureStdout();
    h.tui().loop();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(h.tui().isEventLoopShouldQuit());
    EXPECT_FALSE(TuiProbe::readerRunning(h.tui()));
}

TEST(TuiLoop, HandlerExceptionLeavesTheRestOfTheQueue) {
    ScreenHarness h(30, 12);
    Log log;
    ClickAction a(log, "A", [] { throw std::runtime_error("callback failed"); });
    a.setGeometry(Rect(0, 7, 3, 1));
    a.show();
    // Keys go to the focused widget, so the key queued after the click will show up in this log.
    h.tui().focusWidget(&a);
    h.move(1, 7);
    h.pump();
    h.click(1, 7);
    h.key(65, 'a');
    EXPECT_THROW(h.tui().processEvents(), std::runtime_error);
    log.clear();
    h.pump();
    // The failing record's remaining steps are dropped; the records after it are not.
    EXPECT_EQ(log,
              (Log{"A KeyDown key=97 vk=65", "A CharInput key=97 vk=65", "A KeyUp key=97 vk=65"}));
}

TEST(TuiForget, DestroyedWidgetLeavesNoReferenceBehind) {
    ScreenHarness h(30, 12);
    auto* w = new Widget;
    w->show();
    // Builds duplicates on purpose: two root entries, two delete requests by different routes, and
    // the focus. Destroying the widget has to clear them all, or the pump at the end would reach
    // freed memory.
    h.tui().addRootWidget(w);
    h.tui().deleteWidgetLater(w);
    w->deleteLater();
    h.tui().focusWidget(w);
    delete w;
    const Scene& scene = h.tui().scene();
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_TRUE(scene.pendingDeletes().empty());
    EXPECT_EQ(scene.focused(), nullptr);
    h.pump();
}

// A newer engine destroyed before the widget leaves no engine current, yet
// the older one still lists the widget as root, focus, pending delete and
// drag target.
TEST(TuiForget, WidgetDestroyedWhileNoEngineIsCurrentIsForgottenByTheOlderOne) {
    ScreenHarness older(30, 12);
    auto* w = new Widget;
    w->setGeometry(Rect(2, 7, 6, 2));
    w->show();
    w->deleteLater();
    older.tui().focusWidget(w);
    // The press falls inside the widget, which covers rows 7 and 8, and is not released, so a drag
    // is still open when the widget is destroyed.
    older.press(3, 8);
    older.pump();
    // A new engine is made only while no engine holds the console.
    older.tui().deinit();
    // Created and destroyed at once: the newer engine takes over as the instance and its end sets
    // it to null, while `older` lives on.
    std::make_unique<ScreenHarness>(30, 12).reset();
    ASSERT_EQ(Tui::instance(), nullptr);
    older.tui().init();
    delete w;
    const Scene& scene = older.tui().scene();
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_TRUE(scene.pendingDeletes().empty());
    EXPECT_EQ(scene.focused(), nullptr);
    // Moving and releasing would continue the open drag, so a drag target that was still
    // remembered would be used after its deletion here.
    older.move(4, 8);
    older.release(4, 8);
    older.pump();
}

}  // namespace
}  // namespace vellum

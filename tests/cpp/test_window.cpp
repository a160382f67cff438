/*
 * Drives Window and its resize handles through clicks, drags and direct calls, and checks the
 * outcome in the reported geometry and in the cells drawn. Input sent through the harness takes
 * screen coordinates, and a frame draws the result before cells are read; events handed straight
 * to mouseEvent skip that route. The expectations share one layout: the title is in the window's
 * first row, whose last six columns hold the resize toggle, the maximise button and the close
 * button at two columns each, with the client area below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "support/widget_test_util.h"
#include "widgets/window.h"
#include "widgets/window_resize_handle.h"

using namespace vellum;
using vellum::testing::backgroundPicture;
using vellum::testing::ColorKey;
using vellum::testing::dragAlong;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;

namespace {

const Color kWhite{255, 255, 255};
const Color kBlack{0, 0, 0};
const Color kClient{50, 50, 50};
const Color kRed{255, 0, 0};
const Color kBlue{0, 162, 232};
const Color kToggleOff{127, 127, 127};
const Color kToggleOn{0, 200, 0};
const Color kHandle{0, 255, 0};

// Maps a cell's background colour to one letter, so that a screen region can be compared as rows
// of text. In the title row gg or GG is the toggle, bb the maximise button and rr the close
// button.
const std::vector<ColorKey> kWindowColors = {{'W', kWhite},  {'.', kClient},    {'r', kRed},
                                             {'b', kBlue},   {'g', kToggleOff}, {'G', kToggleOn},
                                             {'#', kHandle}, {' ', kBlack}};

// Exposes the handles the window owns; being a subclass it also shows that the
// handles still belong to the window when the window class is extended.
class ExposedWindow : public Window {
public:
    using Window::Window;
    // i must be 0 to 4, which stand for left, bottom left, bottom, bottom right and right. The
    // cases in EachHandleMovesItsOwnEdges rely on this order.
    WindowResizeHandle& handle(int i) { return resizeHandles[i]; }
    bool isMaximized() const { return maximized; }
};

bool isRoot(ScreenHarness& h, Widget* w) {
    const auto& roots = h.tui().getRootWidgets();
    return std::find(roots.begin(), roots.end(), w) != roots.end();
}

// Builds a single drag step with the left button held. The start of the drag and the last position
// are the same point, so the step equals the whole drag whichever pair the receiver subtracts.
MouseEvent dragEvent(int16_t fromX, int16_t fromY, int16_t toX, int16_t toY) {
    MouseEvent e;
    e.eventType = MouseEventType::Drag;
    e.leftButtonPressed = true;
    e.x = toX;
    e.y = toY;
    e.drag_lastX = fromX;
    e.drag_lastY = fromY;
    e.drag_beginX = fromX;
    e.drag_beginY = fromY;
    return e;
}

}  // namespace

TEST(WindowTest, NewWindowShowsTitleButtonsAndGreyClientArea) {
    TestHost h(40, 14);
    Window w;
    w.setGeometry({4, 8, 30, 4});
    w.show();
    h.draw();

    // The region is one column wider than the window on each side, so the blank margins show that
    // nothing is drawn outside columns 4 to 33.
    EXPECT_EQ(h.rows(3, 8, 32, 4), (Rows{
                                       " Default Window Title           ",
                                       "                                ",
                                       "                                ",
                                       "                                ",
                                   }));
    EXPECT_EQ(h.backgroundPicture(3, 8, 32, 4, kWindowColors),
              (Rows{
                  " WWWWWWWWWWWWWWWWWWWWWWWWggbbrr ",
                  " .............................. ",
                  " .............................. ",
                  " .............................. ",
              }));
    EXPECT_EQ(h.cell(4, 8).fg, kBlack);
}

TEST(WindowTest, TitleIsCutAtTheWindowEdgeUnderTheButtons) {
    TestHost h(40, 14);
    Window w;
    w.setTitle("A rather long title");
    w.setTitleColor(Color(1, 2, 3), Color(200, 200, 0));
    w.setGeometry({2, 8, 12, 2});
    w.show();
    h.draw();
    // Twelve columns less six for the buttons leave six for the title, so "A rath" stays and the
    // rest is hidden.
    EXPECT_EQ(h.rows(2, 8, 13, 1), (Rows{"A rath       "}));
    EXPECT_EQ(h.backgroundPicture(2, 8, 13, 1,
                                  {{'Y', Color(200, 200, 0)},
                                   {'g', kToggleOff},
                                   {'b', kBlue},
                                   {'r', kRed},
                                   {' ', kBlack}}),
              (Rows{"YYYYYYggbbrr "}));
    EXPECT_EQ(h.cell(2, 8).fg, Color(1, 2, 3));
}

TEST(WindowTest, ChildrenLiveBelowTheTitleRow) {
    TestHost h(40, 14);
    Window w;
    w.setGeometry({2, 7, 20, 10});
    // The area is relative to the window: the title takes row 0, so 10 rows leave 9 for children.
    EXPECT_EQ(w.getChildDrawableArea(nullptr), Rect(0, 1, 20, 9));

    Widget child(&w);
    // Row 0 of the child is row 1 of the window, hence screen row 8, and its column 1 is screen
    // column 3.
    child.setGeometry({1, 0, 3, 1});
    child.setBackgroundColor(kRed);
    child.show();
    w.show();
    h.draw();
    EXPECT_EQ(h.backgroundPicture(2, 7, 6, 3, kWindowColors), (Rows{
                                                                  "WWWWWW",
                                                                  ".rrr..",
                                                                  "......",
                                                              }));
}

TEST(WindowTest, MaximiseButtonFillsTheScreenAndRestoresTheOldRectangle) {
    ScreenHarness h(40, 16);
    Window w;
    w.setGeometry({5, 8, 20, 5});
    w.show();
    h.frame();

    // The window ends at column 24, so its maximise button covers columns 21 and 22; this hits the
    // right one.
    h.click(5 + 20 - 3, 8);
    h.frame();
    EXPECT_EQ(w.geometry(), Rect(0, 0, 40, 16));
    EXPECT_EQ(backgroundPicture(h, 0, 0, 40, 2, kWindowColors),
              (Rows{"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWggbbrr",
                    "........................................"}));
    EXPECT_EQ(h.region(0, 0, 20, 1), (Rows{"Default Window Title"}));

    // Moving the clock on keeps the next click from counting as the second half of a double click.
    h.advanceClock(1000);
    // The buttons follow the right edge, so in the 40 column window the same button is at column
    // 37 of row 0.
    h.click(40 - 3, 0);
    h.frame();
    EXPECT_EQ(w.geometry(), Rect(5, 8, 20, 5));
    EXPECT_EQ(backgroundPicture(h, 4, 8, 22, 1, kWindowColors), (Rows{" WWWWWWWWWWWWWWggbbrr "}));
}

TEST(WindowTest, MaximisedChildWindowFillsItsParentsClientArea) {
    ScreenHarness h(40, 16);
    Window outer;
    outer.setGeometry({2, 7, 30, 8});
    ExposedWindow inner(&outer);
    inner.setGeometry({3, 2, 10, 4});
    inner.setTitle("in");
    inner.setTitleColor(kWhite, kRed);
    inner.show();
    outer.show();

    inner.maximizeWindow();
    // The parent is 8 rows high and its title takes one, so the maximised child reports 30 x 7 in
    // client coordinates and leaves the parent's title uncovered.
    EXPECT_EQ(inner.geometry(), Rect(0, 0, 30, 7));
    h.frame();
    EXPECT_EQ(h.region(2, 8, 4, 1), (Rows{"in  "}));
    EXPECT_EQ(h.cell(2, 8).bg, kRed);

    // While maximised the stored rectangle is not what the window reports;
    // restoring brings back the one saved when it was maximised.
    inner.setGeometry({1, 1, 12, 3});
    EXPECT_EQ(inner.geometry(), Rect(0, 0, 30, 7));
    inner.unmaximizeWindow();
    EXPECT_EQ(inner.geometry(), Rect(3, 2, 10, 4));
}

TEST(WindowTest, RestoreAndRepeatedMaximiseRules) {
    ScreenHarness h(40, 16);
    h.frame();  // the engine learns the screen size
    Window never;
    never.setGeometry({3, 4, 10, 5});
    // No earlier maximise has saved a rectangle, so restoring replaces the geometry with an empty
    // one.
    never.unmaximizeWindow();
    EXPECT_EQ(never.geometry(), Rect(0, 0, 0, 0));

    Window twice;
    twice.setGeometry({3, 4, 10, 5});
    twice.maximizeWindow();
    // The second call saves the rectangle reported at that moment, already 40 x 16, over the
    // original 10 x 5, so restoring keeps the full screen size.
    twice.maximizeWindow();
    twice.unmaximizeWindow();
    EXPECT_EQ(twice.geometry(), Rect(0, 0, 40, 16));
}

TEST(WindowTest, DoubleClickOnTitleMaximisesAndNeverRestores) {
    ScreenHarness h(40, 16);
    ExposedWindow w;
    w.setGeometry({5, 8, 20, 5});
    w.show();
    h.frame();

    h.doubleClick(8, 8);
    h.frame();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(w.geometry(), Rect(0, 0, 40, 16));

    h.advanceClock(1000);
    // Once maximised, the window has its title in screen row 0.
    h.doubleClick(8, 0);
    h.frame();
    EXPECT_TRUE(w.isMaximized());
    // The second double click saved the full screen as the size to restore.
    h.advanceClock(1000);
    h.click(40 - 3, 0);
    h.frame();
    // The flag and the size are separate: restoring clears the flag, yet the window still covers
    // the screen because that is the rectangle it had saved.
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.geometry(), Rect(0, 0, 40, 16));
}

TEST(WindowTest, DoubleClickOnTheButtonsDoesNotMaximise) {
    ScreenHarness h(40, 16);
    ExposedWindow w;
    w.setGeometry({5, 8, 20, 5});
    w.show();
    h.frame();
    // Two clicks on the toggle button: resize mode on and off again.
    h.doubleClick(5 + 20 - 6, 8);
    h.frame();
    EXPECT_FALSE(w.isMaximized());
    // Handles are children only while resize mode is on, so an empty list shows that the mode
    // ended switched off.
    EXPECT_EQ(w.getChildren().size(), 0u);
}

TEST(WindowTest, DraggingTheTitleMovesTheWindow) {
    ScreenHarness h(40, 16);
    Window w;
    w.setGeometry({5, 8, 20, 5});
    w.show();
    h.frame();

    // The steps add up to 6 columns and 3 rows, from (10, 8) to (16, 11), which takes the window's
    // corner from (5, 8) to (11, 11).
    dragAlong(h, 10, 8, {{14, 10}, {16, 11}});
    EXPECT_EQ(w.geometry(), Rect(11, 11, 20, 5));
    h.frame();
    EXPECT_EQ(h.region(11, 11, 20, 1), (Rows{"Default Window      "}));
    // The cell where the window used to start must be blank again after the move.
    EXPECT_EQ(h.cell(5, 8).bg, kBlack);

    // A drag that starts in the client area does not move it.
    h.advanceClock(1000);
    // Row 13 is two rows below the title, which now lies in row 11.
    dragAlong(h, 14, 13, {{20, 14}});
    EXPECT_EQ(w.geometry(), Rect(11, 11, 20, 5));
}

TEST(WindowTest, DraggingAMaximisedWindowRestoresItUnderThePointer) {
    ScreenHarness h(80, 24);
    ExposedWindow w;
    w.setGeometry({10, 8, 20, 5});
    w.show();
    w.maximizeWindow();
    h.frame();

    h.press(40, 0);
    h.pump();
    h.move(40, 2);
    h.pump();
    EXPECT_FALSE(w.isMaximized());
    // The pointer keeps its relative place in the title: column 40 of 80 is half way, half of the
    // restored 20 columns is 10, so the left edge lands at 40 - 10 = 30. The title row goes to the
    // pointer's row.
    EXPECT_EQ(w.geometry(), Rect(30, 2, 20, 5));

    // The drag goes on as an ordinary move.
    h.move(43, 3);
    h.pump();
    h.release(43, 3);
    h.frame();
    EXPECT_EQ(w.geometry(), Rect(33, 3, 20, 5));
    EXPECT_EQ(h.region(33, 3, 20, 1), (Rows{"Default Window      "}));
}

TEST(WindowTest, ProportionalRestoreTruncatesTowardZero) {
    ScreenHarness h(80, 24);
    h.frame();
    ExposedWindow w;
    w.setGeometry({0, 0, 30, 6});
    w.maximizeWindow();
    // 41 / 80 * 30 = 15.375: the window starts 15 columns left of the pointer.
    w.mouseEvent(dragEvent(40, 0, 41, 1));
    // Truncation applies to the offset, not to the final column: 41 - 15 = 26, whereas cutting 41
    // - 15.375 = 25.625 would give 25.
    EXPECT_EQ(w.geometry(), Rect(26, 1, 30, 6));
}

TEST(WindowTest, CloseButtonHidesTheWindowBeforeCallingItsCallbacks) {
    ScreenHarness h(40, 16);
    Window w;
    w.setGeometry({5, 8, 20, 5});
    w.show();
    h.frame();

    std::vector<std::string> log;
    // Each callback notes the state it finds when it is called. The name is copied because the
    // returned function outlives the call to record, while h and w are looked at through
    // references at that later time.
    auto record = [&](const std::string& name) {
        return std::function<void()>([&, name] {
            log.push_back(name + (w.isVisible() ? " visible" : " hidden") +
                          (isRoot(h, &w) ? " root" : " gone"));
        });
    };
    EXPECT_EQ(w.addEventListener("windowClose", record("first")), 1);
    EXPECT_EQ(w.addEventListener("windowClose", record("second")), 2);

    h.click(5 + 20 - 1, 8);
    h.frame();
    // By the time either callback runs the window is already hidden and off the root list, and the
    // callbacks run in the order they were added.
    EXPECT_EQ(log, (Rows{"first hidden gone", "second hidden gone"}));
    EXPECT_EQ(h.region(5, 8, 20, 1), (Rows{std::string(20, ' ')}));

    // Closing hides the window but does not end its life: show brings it back, and the log stays
    // at two entries because the callbacks belong to closing alone.
    w.show();
    h.frame();
    EXPECT_EQ(h.region(5, 8, 20, 1), (Rows{"Default Window      "}));
    EXPECT_EQ(log.size(), 2u);
}

TEST(WindowTest, CloseCallbackMayDestroyTheWindow) {
    ScreenHarness h(40, 16);
    auto w = std::make_unique<Window>();
    w->setGeometry({5, 8, 20, 5});
    w->show();
    int calls = 0;
    w->addEventListener("windowClose", std::function<void()>([&] {
                            ++calls;
                            // Destroys the window from inside its own close handling, so the
                            // window's code must not touch its members once this callback has run.
                            w.reset();
                        }));
    h.frame();
    h.click(5 + 20 - 1, 8);
    h.frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w, nullptr);
    EXPECT_TRUE(h.tui().getRootWidgets().empty());
}

TEST(WindowTest, MouseListenerMayDestroyTheWindow) {
    ScreenHarness h(40, 16);
    auto w = std::make_unique<Window>();
    w->setGeometry({5, 8, 20, 5});
    w->show();
    int closes = 0;
    w->addEventListener("windowClose", std::function<void()>([&] { ++closes; }));
    // This listener runs before the window acts on the click. Once it has destroyed the window the
    // close must not go ahead, hence closes stays 0 although the click lands on the close button.
    w->addEventListener("mouseClicked",
                        std::function<void(const MouseEvent&)>([&](auto&) { w.reset(); }));
    h.frame();
    h.click(5 + 20 - 1, 8);
    h.frame();
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(closes, 0);
}

TEST(WindowTest, CloseListenerErrors) {
    ScreenHarness h(40, 16);
    Window w;
    // The callback has to be a std::function<void()>: another signature and an empty std::any both
    // throw. Neither failure uses up an id, so the first valid callback still gets 1.
    EXPECT_THROW_MESSAGE(w.addEventListener("windowClose", std::function<void(int)>()),
                         std::invalid_argument, "Invalid callback type for windowClose event");
    EXPECT_THROW_MESSAGE(w.addEventListener("windowClose", std::any()), std::invalid_argument,
                         "Invalid callback type for windowClose event");
    EXPECT_EQ(w.addEventListener("windowClose", std::function<void()>([] {})), 1);
    // A windowClose callback cannot be taken off again: even the id just handed out is refused.
    EXPECT_THROW_MESSAGE(w.removeEventListener("windowClose", 1), std::invalid_argument,
                         "不支持的事件类型");
    // Other names go to the base lists, which count their own ids.
    EXPECT_EQ(w.addEventListener("mouseClicked", std::function<void(const MouseEvent&)>()), 1);
}

TEST(WindowTest, ToggleButtonShowsAndHidesTheFiveHandles) {
    ScreenHarness h(40, 16);
    ExposedWindow w;
    w.setGeometry({2, 7, 20, 9});
    w.show();
    h.frame();

    h.click(2 + 20 - 5, 7);
    h.frame();
    ASSERT_EQ(w.getChildren().size(), 5u);
    // The handles join the list of children in index order.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.getChildren()[i], &w.handle(i));
    // Client area 20 x 8: handles at (0,3) 2x2, (0,7) 2x1, (8,7) 4x1, (18,7) 2x1, (18,3) 2x2.
    EXPECT_EQ(backgroundPicture(h, 2, 7, 20, 9, kWindowColors), (Rows{
                                                                    "WWWWWWWWWWWWWWGGbbrr",
                                                                    "....................",
                                                                    "....................",
                                                                    "....................",
                                                                    "##................##",
                                                                    "##................##",
                                                                    "....................",
                                                                    "....................",
                                                                    "##......####......##",
                                                                }));

    h.advanceClock(1000);
    // The first click used the toggle's right column and this one uses its left, so both halves of
    // the button are covered.
    h.click(2 + 20 - 6, 7);
    h.frame();
    EXPECT_TRUE(w.getChildren().empty());
    // Row 15 is the window's last row, where three of the handles had been drawn; the client
    // colour must be back there.
    EXPECT_EQ(backgroundPicture(h, 2, 15, 20, 1, kWindowColors), (Rows{std::string(20, '.')}));
    EXPECT_EQ(h.cell(2 + 20 - 6, 7).bg, kToggleOff);
}

TEST(WindowTest, DraggingTheRightHandleStopsAtEightColumns) {
    ScreenHarness h(40, 16);
    ExposedWindow w;
    w.setGeometry({2, 7, 12, 6});
    w.show();
    h.frame();
    h.click(2 + 12 - 6, 7);
    h.frame();
    // Client height 5: the right handle covers client rows 1-2, screen rows 9-10.
    ASSERT_EQ(h.cell(2 + 11, 9).bg, kHandle);

    h.advanceClock(1000);
    h.press(13, 9);
    h.pump();
    // Pairs of pointer column and expected width. The window spans columns 2 to 13: with the
    // pointer at 11 it has lost 2 of its 12 columns, at 9 it has lost 4 and reached the minimum of
    // 8. Going on to 8 or 6 would make it narrower still, so the width stays.
    const std::vector<std::pair<int16_t, int>> steps = {{11, 10}, {9, 8}, {8, 8}, {6, 8}};
    for (const auto& [x, width] : steps) {
        h.move(x, 9);
        h.pump();
        EXPECT_EQ(w.geometry().width, width) << "pointer at column " << x;
    }
    h.release(6, 9);
    h.frame();
    EXPECT_EQ(w.geometry(), Rect(2, 7, 8, 6));
    // Eight columns leave two for the title beside the six that the buttons take.
    EXPECT_EQ(backgroundPicture(h, 2, 7, 9, 1, kWindowColors), (Rows{"WWGGbbrr "}));
}

// One drag of one handle: dx and dy are the pointer's travel, expected is the window's rectangle
// afterwards.
struct HandleCase {
    int handle;
    int dx, dy;
    Rect expected;
};

TEST(WindowTest, EachHandleMovesItsOwnEdges) {
    ScreenHarness h(40, 16);
    const Rect start(10, 8, 20, 6);
    // Handles 0 and 1 move the left edge, 3 and 4 the right, and 1, 2 and 3 the bottom; travel
    // along an axis a handle does not serve is ignored. Width may fall to 8 and height to 2.
    // Handle 0 with dx 12 turns 20 columns into 8 and moves x from 10 to 22, while dx 13 would
    // leave 7 and changes nothing. A step is taken whole or not at all: handle 1 with dx 13 and dy
    // 1 also drops the change in height.
    const std::vector<HandleCase> cases = {
        {0, 3, 2, {13, 8, 17, 6}}, {1, 3, 2, {13, 8, 17, 8}},  {2, 3, 2, {10, 8, 20, 8}},
        {3, 3, 2, {10, 8, 23, 8}}, {4, 3, 2, {10, 8, 23, 6}},  {0, 12, 0, {22, 8, 8, 6}},
        {0, 13, 0, start},         {1, 0, -4, {10, 8, 20, 2}}, {1, 0, -5, start},
        {1, 13, 1, start},         {2, 0, -5, start},          {3, -13, 0, start},
        {3, 0, -5, start},         {4, -12, 0, {10, 8, 8, 6}}, {4, -13, 0, start},
    };
    for (const HandleCase& c : cases) {
        // A new window for each case keeps one result from becoming the next case's start. Its
        // handles answer drags even though resize mode is off.
        ExposedWindow w;
        w.setGeometry(start);
        // The handle reports Finished for a step that the size limits refuse as well as for one
        // that is applied.
        EXPECT_EQ(
            w.handle(c.handle).mouseEvent(dragEvent(5, 5, int16_t(5 + c.dx), int16_t(5 + c.dy))),
            EventProcessResult::Finished);
        EXPECT_EQ(w.geometry(), c.expected)
            << "handle " << c.handle << " dx " << c.dx << " dy " << c.dy;
    }
}

TEST(WindowTest, HandlesIgnoreAllButDragsAndSkipTheirListeners) {
    ScreenHarness h(40, 16);
    ExposedWindow w;
    w.setGeometry({10, 8, 20, 6});
    int heard = 0;
    w.handle(4).addEventListener("mouseEvent",
                                 std::function<void(const MouseEvent&)>([&](auto&) { ++heard; }));
    // The same travel as the drag below, but sent as a click it must leave the window alone.
    MouseEvent click = dragEvent(5, 5, 9, 9);
    click.eventType = MouseEventType::Click;
    EXPECT_EQ(w.handle(4).mouseEvent(click), EventProcessResult::Finished);
    EXPECT_EQ(w.handle(4).mouseEvent(dragEvent(5, 5, 9, 9)), EventProcessResult::Finished);
    // Handle 4 takes the 4 columns and ignores the 4 rows: 20 + 4 = 24 wide, still 6 high. The
    // click before it added nothing.
    EXPECT_EQ(w.geometry(), Rect(10, 8, 24, 6));
    // A listener registered on a handle stays silent, because the handle deals with mouse events
    // without passing them on to its listeners.
    EXPECT_EQ(heard, 0);
}

TEST(WindowTest, ForeignHandlesAreRefused) {
    ScreenHarness h(40, 16);
    ExposedWindow w;
    w.setGeometry({10, 8, 20, 6});
    ExposedWindow other;

    // Having the window as parent is not enough: the handle must be one of the window's own five.
    WindowResizeHandle stray(&w);
    EXPECT_THROW_MESSAGE(stray.mouseEvent(dragEvent(0, 0, 1, 1)), std::invalid_argument,
                         "Invalid resize handle");
    EXPECT_THROW_MESSAGE(w.resizeByHandle(&other.handle(4), dragEvent(0, 0, 1, 1)),
                         std::invalid_argument, "Invalid resize handle");
    EXPECT_EQ(w.geometry(), Rect(10, 8, 20, 6));

    WindowResizeHandle orphan;
    Widget plain;
    WindowResizeHandle underPlain(&plain);
    MouseEvent move = dragEvent(0, 0, 1, 1);
    move.eventType = MouseEventType::Move;
    // With no parent, or one that is a plain Widget, a handle still answers a move with Finished;
    // the missing window matters only when a drag arrives.
    for (WindowResizeHandle* handle : {&orphan, &underPlain}) {
        EXPECT_EQ(handle->mouseEvent(move), EventProcessResult::Finished);
        EXPECT_THROW_MESSAGE(handle->mouseEvent(dragEvent(0, 0, 1, 1)), std::invalid_argument,
                             "Invalid resize handle");
    }
}

TEST(WindowTest, DestructionInAnyOrderLeavesNoDanglingReference) {
    ScreenHarness h(40, 16);
    // A window in resize mode, inside another window, with children of its own.
    auto outer = std::make_unique<Window>();
    outer->setGeometry({1, 7, 36, 9});
    auto inner = std::make_unique<ExposedWindow>(outer.get());
    inner->setGeometry({1, 1, 20, 6});
    auto child = std::make_unique<Widget>(inner.get());
    child->setGeometry({0, 0, 4, 1});
    child->setBackgroundColor(kRed);
    child->show();
    inner->show();
    outer->show();
    // A click given in the window's own coordinates: column 15 of 20 is the right half of the
    // toggle, so this turns resize mode on. The five handles then join the child already there,
    // which makes six.
    inner->mouseEvent([] {
        MouseEvent e;
        e.eventType = MouseEventType::Click;
        e.x = 20 - 5;
        return e;
    }());
    ASSERT_EQ(inner->getChildren().size(), 6u);
    h.frame();

    inner.reset();  // children and handles outlive nothing they point to
    EXPECT_TRUE(outer->getChildren().empty());
    // The test owns the child, so it outlives its parent and its parent pointer has to be cleared.
    EXPECT_EQ(child->getParent(), nullptr);
    // Drawing after each destruction makes the engine go through its widgets again, where a
    // pointer left behind would be used.
    h.frame();
    child.reset();
    h.frame();

    // The other way round: the child goes first, then a window whose handles are shown.
    auto lone = std::make_unique<ExposedWindow>();
    lone->setGeometry({2, 8, 20, 6});
    auto kid = std::make_unique<Widget>(lone.get());
    kid->show();
    lone->show();
    lone->mouseEvent([] {
        MouseEvent e;
        e.eventType = MouseEventType::Click;
        e.x = 20 - 5;
        return e;
    }());
    kid.reset();
    // The handles alone remain: removing the child must not disturb their entries in the list.
    EXPECT_EQ(lone->getChildren().size(), 5u);
    h.frame();
    // The window goes while visible and in resize mode, with no hide before it, and the root list
    // must still end up empty.
    lone.reset();
    outer.reset();
    EXPECT_TRUE(h.tui().getRootWidgets().empty());
    h.frame();
}

/*
 * Checks a scroll area's bars, offset limits, clipping and input handling. A fixture templated on
 * its host places one coloured child, after which a test sets offsets or sends input, renders a
 * frame and compares offsets, text or a letter picture of the background colours. Drawing tests
 * use the bare canvas; clicks, wheel and drags go through the engine. Bar input needs a rendered
 * frame first, since drawing is what positions the thumbs. The expected numbers follow from the
 * area's size less two columns for a vertical bar and one row for a horizontal one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "support/event_log.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "support/widget_test_util.h"
#include "widgets/label.h"
#include "widgets/scroll_widget.h"
#include "widgets/vertical_layout_widget.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using testing::backgroundPicture;
using testing::ColorKey;
using testing::dragAlong;
using testing::TestHost;

const Color kChildBlue(0, 0, 150);
// Letters for the pictures: C is the child, T the track, H the thumb and a dot bare black. Arrows
// have the track's background, so they also show as T.
const std::vector<ColorKey> kKeys{{'C', kChildBlue},
                                  {'T', Color(100, 100, 100)},
                                  {'H', Color(200, 200, 200)},
                                  {'.', Color(0, 0, 0)}};

// Vertical comes first, in the same order as the arguments of setOffsets.
struct Offsets {
    int vertical;
    int horizontal;
    bool operator==(const Offsets&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print both values when a
// comparison fails.
void PrintTo(const Offsets& o, std::ostream* os) {
    *os << "{v " << o.vertical << ", h " << o.horizontal << "}";
}

// A scroll area holding one coloured child, placed below where the engine's
// statistics overlay would be. Drawing tests run it on the test host's bare
// canvas (ScrollDrawing); tests that send input run it in an engine on an
// in-memory console (ScrollTest).
template <typename Host>
class ScrollFixture : public ::testing::Test {
protected:
    static constexpr int16_t kX = 2;
    static constexpr int16_t kY = 6;

    ScrollFixture() : ScrollFixture(typename Host::Options{}) {}
    explicit ScrollFixture(typename Host::Options options) : h(40, 20, options) {}

    // Sizes the area, chooses its bars and places the child relative to it. An empty child
    // rectangle adds nothing to the content size, for tests that bring their own children.
    void place(int16_t width, int16_t height, bool vertical, bool horizontal, Rect child) {
        area.setGeometry(Rect(kX, kY, width, height));
        area.setScrollable(vertical, horizontal);
        area.show();
        content.setGeometry(child);
        content.setBackgroundColor(kChildBlue);
        content.show();
    }

    Offsets offsets() const { return {area.getVerticalOffset(), area.getHorizontalOffset()}; }

    // One frame.
    void render() {
        // The branch for the other host is discarded at compile time, so each host needs only its
        // own way of producing a frame.
        if constexpr (std::is_same_v<Host, TestHost>) {
            h.draw();
        } else {
            h.pump();
        }
    }
    Rows region(int x, int y, int width, int height) {
        if constexpr (std::is_same_v<Host, TestHost>) {
            return h.rows(x, y, width, height);
        } else {
            return h.region(x, y, width, height);
        }
    }
    Rows picture(int x, int y, int width, int height) {
        if constexpr (std::is_same_v<Host, TestHost>) {
            return h.backgroundPicture(x, y, width, height, kKeys);
        } else {
            return backgroundPicture(h, x, y, width, height, kKeys);
        }
    }
    Rows picture() { return picture(kX, kY, area.geometry().width, area.geometry().height); }

    // Declaration order matters: content is destroyed before the area that is its parent, and the
    // host goes last.
    Host h;
    ScrollWidget area;
    Widget content{&area};
};

using ScrollTest = ScrollFixture<ScreenHarness>;
using ScrollDrawing = ScrollFixture<TestHost>;

TEST_F(ScrollDrawing, BothBarsWithProportionalThumbsFollowTheOffsets) {
    place(20, 10, true, true, Rect(0, 0, 30, 25));
    // 20 columns less 2 for the right bar, and 10 rows less 1 for the bottom bar.
    EXPECT_EQ(area.getChildDrawableArea(&content), Rect(0, 0, 18, 9));
    // Offsets beyond the end are clamped to content minus visible size: 25 - 9 = 16 rows and 30 -
    // 18 = 12 columns.
    area.setOffsets(100, 100);
    EXPECT_EQ(offsets(), (Offsets{16, 12}));
    area.setOffsets(0, 0);

    // The vertical track is 10 rows less one arrow at each end, 8. The horizontal bar ends at the
    // right bar, so its track is 18 columns less two arrows of 2, 14.
    render();
    // Track 8 rows, content 25: a 2-row thumb; track 14 columns, content 30: 6 columns.
    // clang-format off
    EXPECT_EQ(picture(), (Rows{"CCCCCCCCCCCCCCCCCCTT",
                               "CCCCCCCCCCCCCCCCCCHH",
                               "CCCCCCCCCCCCCCCCCCHH",
                               "CCCCCCCCCCCCCCCCCCTT",
                               "CCCCCCCCCCCCCCCCCCTT",
                               "CCCCCCCCCCCCCCCCCCTT",
                               "CCCCCCCCCCCCCCCCCCTT",
                               "CCCCCCCCCCCCCCCCCCTT",
                               "CCCCCCCCCCCCCCCCCCTT",
                               "TTHHHHHHTTTTTTTTTTTT"}));
    // clang-format on

    area.scrollToBottom();
    // Only the vertical offset moves; the horizontal one keeps its value.
    EXPECT_EQ(offsets(), (Offsets{16, 0}));
    // Scrolling moves the origin up by the offset and adds it to the height, 9 + 16 = 25, so the
    // lower edge stays at row 9.
    EXPECT_EQ(area.getChildDrawableArea(&content), Rect(0, -16, 18, 25));
    render();
    // At the largest offset the 2-row thumb has used its 8 - 2 = 6 free rows and covers rows 7 and
    // 8, right above the down arrow.
    EXPECT_EQ(picture()[6], "CCCCCCCCCCCCCCCCCCTT");
    EXPECT_EQ(picture()[7], "CCCCCCCCCCCCCCCCCCHH");
    EXPECT_EQ(picture()[8], "CCCCCCCCCCCCCCCCCCHH");
}

TEST_F(ScrollDrawing, ScrolledChildrenAreShiftedAndClippedAtTheBars) {
    place(12, 6, true, true, Rect(0, 0, 0, 0));
    Label text(
        "abcdefghijklmn\nABCDEFGHIJKLMN\n0123456789!@#$\nnopqrstuvwxyz.\n"
        "NOPQRSTUVWXYZ,\n9876543210;:<>\nzyxwvutsrqponm",
        &area);
    // Without wrapping, the label resizes itself to its 14 by 7 text. The visible part is 10 by 5,
    // which limits the offsets to 7 - 5 = 2 and 14 - 10 = 4.
    text.setWordWrap(false);
    text.setAutoResize(true);
    text.show();
    area.setOffsets(100, 100);
    EXPECT_EQ(offsets(), (Offsets{2, 4}));
    area.setOffsets(1, 2);
    render();
    // One row down and two columns right: the first visible line is the second text line, starting
    // at its third letter.
    EXPECT_EQ(region(kX, kY, 10, 5),
              (Rows{"CDEFGHIJKL", "23456789!@", "pqrstuvwxy", "PQRSTUVWXY", "76543210;:"}));
    // The bars are drawn over the children; track 4, content 7 rows: thumb 2
    // rows at (4 - 2) * 1 / (7 - 5) = 1.
    EXPECT_EQ(picture(kX + 9, kY, 3, 6), (Rows{".TT", ".TT", ".HH", ".HH", ".TT", "TTT"}));
}

// A child away from the child area's corner, scrolled both ways, is drawn
// where the offsets put it and clipped there, not where an unscrolled one
// would be.
TEST_F(ScrollDrawing, ScrolledChildAwayFromTheCornerIsDrawnWhereItLies) {
    place(12, 6, true, true, Rect(0, 0, 30, 25));
    Label mark("X", &area);
    mark.setGeometry(Rect(3, 2, 1, 1));
    mark.show();
    Label wide("wxyz", &area);
    wide.setGeometry(Rect(6, 4, 4, 1));
    wide.show();
    area.setOffsets(1, 2);
    render();
    // Each position is reduced by the offsets: X moves from (3, 2) to (1, 1), and the wide label
    // from (6, 4) to (4, 3).
    EXPECT_EQ(region(kX, kY, 9, 4), (Rows{"         ", " X       ", "         ", "    wxyz "}));

    // Scrolled past its left edge: only the part still inside the area shows.
    area.setOffsets(1, 8);
    render();
    // The wide label now starts at column 6 - 8 = -2, so its first two letters are cut off. X
    // would be at column -5 and is gone.
    EXPECT_EQ(region(kX, kY, 4, 4), (Rows{"    ", "    ", "    ", "yz  "}));
}

// Grandchildren of scrolled contents: a column of labels in a layout, scrolled
// down, shows exactly its rows that the offset brings into view.
TEST_F(ScrollDrawing, LayoutOfLabelsScrolledDownShowsItsLowerRows) {
    place(12, 5, true, false, Rect(0, 0, 0, 0));
    VerticalLayoutWidget column(&area);
    column.setGeometry(Rect(0, 0, 8, 8));
    column.show();
    // Declared after column, so the labels are destroyed before the layout that is their parent.
    std::vector<std::unique_ptr<Label>> rows;
    for (int i = 0; i < 8; ++i) {
        rows.push_back(std::make_unique<Label>("row" + std::to_string(i), &column));
        // All labels get the same rectangle; giving each its own row is left to the layout.
        rows.back()->setGeometry(Rect(0, 0, 8, 1));
        rows.back()->show();
    }
    // 8 rows of content in 5 visible rows make 3 the largest offset.
    area.setOffsets(3, 0);
    ASSERT_EQ(offsets(), (Offsets{3, 0}));
    render();
    // The sixth row read here lies below the area and must stay blank.
    EXPECT_EQ(region(kX, kY, 6, 6),
              (Rows{"row3  ", "row4  ", "row5  ", "row6  ", "row7  ", "      "}));
}

TEST_F(ScrollDrawing, FittingContentAndSwitchedOffBarsKeepOffsetsAtZero) {
    place(20, 10, true, true, Rect(0, 0, 5, 5));
    // The 5 by 5 child fits into the visible 18 by 9, so both limits are 0.
    area.setOffsets(100, 100);
    EXPECT_EQ(offsets(), (Offsets{0, 0}));

    content.setGeometry(Rect(0, 0, 30, 25));
    area.setOffsets(5, 5);
    area.setScrollable(false, true);
    // Switching a direction off resets its offset to 0, while the other direction keeps its 5.
    EXPECT_EQ(offsets(), (Offsets{0, 5}));
    // The full 20 columns are visible without the right bar, plus the offset of 5. The bottom bar
    // still takes its row.
    EXPECT_EQ(area.getChildDrawableArea(&content), Rect(-5, 0, 25, 9));
    // Without the right bar the largest offset grows by its two columns.
    area.setOffsets(0, 100);
    EXPECT_EQ(offsets(), (Offsets{0, 10}));
}

TEST_F(ScrollTest, ArrowPageAndThumbClicksMoveByTheirSteps) {
    place(20, 10, true, true, Rect(0, 0, 30, 25));
    // The outer of the right bar's two columns; a click there must count as well as one on the
    // inner column.
    const int16_t right = kX + 19;
    const int16_t bottom = kY + 9;
    // One click: the offsets set before it, the clicked cell and the offsets expected afterwards.
    struct Case {
        const char* what;
        Offsets start;
        int16_t x, y;
        Offsets expected;
    };
    // Arrows move by 3 and a vertical page by 8, both stopped at the limits: 15 + 3 ends at 16,
    // and 1 - 3 at 0. At offset 10 the thumb has moved down to row 4, so a click on row 1 is above
    // it.
    const Case cases[] = {
        {"up arrow, not below 0", {2, 0}, right, kY, {0, 0}},
        {"down arrow", {2, 0}, right, bottom, {5, 0}},
        {"down arrow at the end", {15, 0}, right, bottom, {16, 0}},
        {"thumb", {0, 0}, right, kY + 1, {0, 0}},
        {"page below the thumb", {0, 0}, right, kY + 5, {8, 0}},
        {"page above the thumb", {10, 0}, right, kY + 1, {2, 0}},
        {"left arrow, not below 0", {0, 1}, kX, bottom, {0, 0}},
        {"right arrow", {0, 1}, kX + 16, bottom, {0, 3}},
        {"horizontal thumb", {0, 0}, kX + 4, bottom, {0, 0}},
        {"page right of the thumb", {0, 0}, kX + 12, bottom, {0, 12}},
        {"page left of the thumb", {0, 12}, kX + 3, bottom, {0, 0}},
        {"content, not a bar", {3, 3}, kX + 5, kY + 5, {3, 3}},
    };
    for (const Case& c : cases) {
        area.setOffsets(c.start.vertical, c.start.horizontal);
        h.pump();  // the thumbs are placed by drawing
        h.click(c.x, c.y);
        h.pump();
        EXPECT_EQ(offsets(), c.expected) << c.what;
        h.advanceClock(1000);  // keep clicks from pairing into double clicks
    }
}

TEST_F(ScrollTest, TheWheelScrollsRowsOrWithAltColumns) {
    place(20, 10, true, true, Rect(0, 0, 30, 25));
    h.pump();
    for (int i = 0; i < 3; ++i) h.wheel(kX + 5, kY + 5, false);
    h.pump();
    // Each wheel step scrolls 3 rows.
    EXPECT_EQ(offsets(), (Offsets{9, 0}));

    // Alt stays held until the keyUp below, so the wheel steps in between scroll columns.
    h.keyDown(18, 0, ScreenHarness::Alt);
    for (int i = 0; i < 3; ++i) h.wheel(kX + 5, kY + 5, false);
    h.pump();
    // Three steps run into the limit of 12. The single step back lands on 5, which shows a step of
    // 7 columns.
    EXPECT_EQ(offsets(), (Offsets{9, 12}));
    h.wheel(kX + 5, kY + 5, true);
    h.pump();
    EXPECT_EQ(offsets(), (Offsets{9, 5}));

    h.keyUp(18, 0);
    h.wheel(kX + 5, kY + 5, true);
    h.wheel(kX + 5, kY + 5, true);
    h.wheel(kX + 5, kY + 5, true);
    h.wheel(kX + 5, kY + 5, true);
    h.pump();
    // Four steps up would be 12 rows from offset 9, so the offset stops at 0, and the columns no
    // longer move.
    EXPECT_EQ(offsets(), (Offsets{0, 5}));
}

TEST_F(ScrollTest, DraggingAThumbScrollsInProportion) {
    place(20, 10, true, true, Rect(0, 0, 30, 25));
    h.pump();
    // Vertical thumb rows 1-2 moved 3 rows down: 16 * 3 / (8 - 2) = 8.
    dragAlong(h, kX + 18, kY + 1, {{kX + 18, kY + 3}, {kX + 19, kY + 4}});
    EXPECT_EQ(offsets(), (Offsets{8, 0}));
    h.pump();
    // The thumb follows the pointer: offset 8 of 16 puts it 3 of its 6 free rows down, on rows 4
    // and 5.
    EXPECT_EQ(picture()[4], "CCCCCCCCCCCCCCCCCCHH");

    // Horizontal thumb columns 2-7 moved 3 right: 12 * 3 / (14 - 6) = 4.
    dragAlong(h, kX + 3, kY + 9, {{kX + 6, kY + 9}});
    // Dragging the horizontal thumb must leave the vertical offset at 8.
    EXPECT_EQ(offsets(), (Offsets{8, 4}));

    // A drag that starts off the thumbs scrolls nothing.
    dragAlong(h, kX + 5, kY + 5, {{kX + 5, kY + 8}});
    EXPECT_EQ(offsets(), (Offsets{8, 4}));
}

TEST_F(ScrollTest, AThumbAsLongAsItsTrackMovesToEitherEnd) {
    // One row of track: the thumb fills it and its free track is 0.
    place(10, 3, true, false, Rect(0, 0, 5, 10));
    h.pump();
    h.press(kX + 9, kY + 1);
    // The proportional rule would divide by the free track of 0 here. Moving one row down from the
    // press goes straight to the end instead, 10 - 3 = 7.
    h.move(kX + 9, kY + 2);
    h.pump();
    EXPECT_EQ(offsets(), (Offsets{7, 0}));
    // Back on the row of the press, the offset returns to where the drag began.
    h.move(kX + 9, kY + 1);
    h.pump();
    EXPECT_EQ(offsets(), (Offsets{0, 0}));
    h.release(kX + 9, kY + 1);
    h.pump();

    // Two columns of horizontal track.
    area.setGeometry(Rect(kX, kY, 6, 5));
    // With the right bar off, all 6 columns are visible and two arrows leave 2 columns of track.
    // The largest offset is 20 - 6 = 14.
    area.setScrollable(false, true);
    content.setGeometry(Rect(0, 0, 20, 3));
    // A fresh frame puts the thumb where the new geometry needs it before the drag grabs it.
    h.pump();
    dragAlong(h, kX + 2, kY + 4, {{kX + 4, kY + 4}});
    EXPECT_EQ(offsets(), (Offsets{0, 14}));
}

// Runs the drawing fixture once per measured arrow width, which is the test parameter.
class ScrollArrowTest : public ScrollDrawing, public ::testing::WithParamInterface<int16_t> {
protected:
    // Static because it is called while the base class is still waiting to be constructed.
    static TestHost::Options withArrowWidth(int16_t width) {
        TestHost::Options options;
        options.arrowWidth = width;
        return options;
    }
    ScrollArrowTest() : ScrollDrawing(withArrowWidth(GetParam())) {}
};

TEST_P(ScrollArrowTest, ArrowsCoverTwoColumnsWhateverTheGlyphWidth) {
    // The 3 by 3 child fits, yet both bars and their arrows are still drawn.
    place(10, 5, true, true, Rect(0, 0, 3, 3));
    render();
    // A glyph one column wide is followed by a space; a wide one's right half reads as nothing.
    std::string pad = GetParam() == 2 ? "" : " ";
    EXPECT_EQ(region(kX + 8, kY, 2, 1), (Rows{"\xE2\x86\x91" + pad}));
    EXPECT_EQ(region(kX + 8, kY + 4, 2, 1), (Rows{"\xE2\x86\x93" + pad}));
    EXPECT_EQ(region(kX, kY + 4, 2, 1), (Rows{"\xE2\x86\x90" + pad}));
    // The right arrow stands at columns 6-7, since the right bar takes 8-9.
    EXPECT_EQ(region(kX + 6, kY + 4, 2, 1), (Rows{"\xE2\x86\x92" + pad}));
    EXPECT_EQ(h.cell(kX + 6, kY + 4).fg, Color(255, 255, 255));
    EXPECT_EQ(h.cell(kX + 6, kY + 4).bg, Color(100, 100, 100));
}

INSTANTIATE_TEST_SUITE_P(MeasuredArrowWidths, ScrollArrowTest, ::testing::Values(1, 2));

TEST(ScrollKeyboard, KeysPassThroughToTheParentWithoutRunningListeners) {
    ScreenHarness h(40, 20);
    std::vector<std::string> log;
    // The parent records the keys that reach it, which shows that the scroll area passed them on.
    LoggingWidget parent(log, "parent");
    parent.setGeometry(Rect(2, 6, 20, 10));
    parent.show();
    ScrollWidget area(&parent);
    area.setGeometry(Rect(0, 0, 20, 10));
    area.show();
    int listenerCalls = 0;
    area.addEventListener("keyboardEvent", std::function<void(const KeyboardEvent&)>(
                                               [&](const KeyboardEvent&) { ++listenerCalls; }));
    // Focus sends the keys to the scroll area first, so the parent can only get them from there.
    h.tui().focusWidget(&area);
    h.type("a");
    h.pump();
    EXPECT_EQ(listenerCalls, 0);
    // One typed letter arrives as three events, in this order: key down, character, key up.
    EXPECT_EQ(log, (Rows{"parent KeyDown key=97 vk=65", "parent CharInput key=97 vk=65",
                         "parent KeyUp key=97 vk=65"}));
}

}  // namespace
}  // namespace vellum

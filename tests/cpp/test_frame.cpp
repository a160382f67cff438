// Frames, window borders and table grids: each border style's corners and
// edges, titles placed and cut to the width, children kept inside, and the
// focused colour while the focus is inside.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/theme.h"
#include "core/utf8.h"
#include "support/test_host.h"
#include "widgets/button.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/table_widget.h"
#include "widgets/window.h"

namespace vellum {
namespace {

using testing::TestHost;
using Rows = std::vector<std::string>;

// Box drawing takes one column by the Unicode rule; the tests draw by it and
// put the default back after.
class UnicodeRule {
public:
    UnicodeRule() { setWidthRule(WidthRule::Unicode); }
    // Sets fixed values, not whatever was active before, and puts the classic theme back as well,
    // so a test may call setCurrentTheme freely. The tests declare the guard first, so it is
    // destroyed last, after the host and the widgets have gone.
    ~UnicodeRule() {
        setWidthRule(WidthRule::Fixed);
        setCurrentTheme(Theme::classic());
    }
};

struct StyleCase {
    BorderStyle style;
    // Rows from top to bottom, as read from a frame 5 columns wide and 3 rows high.
    Rows picture;
};

TEST(Frame, EachStyleDrawsItsCornersAndEdges) {
    UnicodeRule rule;
    const std::vector<StyleCase> cases = {
        {BorderStyle::Single, {"┌───┐", "│   │", "└───┘"}},
        {BorderStyle::Double, {"╔═══╗", "║   ║", "╚═══╝"}},
        {BorderStyle::Rounded, {"╭───╮", "│   │", "╰───╯"}},
        {BorderStyle::Heavy, {"┏━━━┓", "┃   ┃", "┗━━━┛"}},
        {BorderStyle::Ascii, {"+---+", "|   |", "+---+"}},
        {BorderStyle::NoBorder, {"     ", "     ", "     "}},
    };
    for (const StyleCase& c : cases) {
        TestHost host(5, 3);
        Frame frame;
        frame.setGeometry(Rect(0, 0, 5, 3));
        frame.setBorder(c.style);
        frame.show();
        host.draw();
        // The style is streamed as a number so that a failure tells which pass of the loop it came
        // from.
        EXPECT_EQ(host.rows(0, 0, 5, 3), c.picture) << int(c.style);
        EXPECT_EQ(frame.getBorder(), c.style);
        frame.hide();
    }
}

// With a height or width of one there is no room for corners, so the frame comes out as a plain
// run of its edge character.
TEST(Frame, ThinFramesDrawJustTheLine) {
    UnicodeRule rule;
    TestHost host(6, 3);
    Frame flat;
    flat.setBorder(BorderStyle::Single);
    flat.setGeometry(Rect(0, 0, 4, 1));
    flat.show();
    Frame narrow;
    narrow.setBorder(BorderStyle::Single);
    narrow.setGeometry(Rect(5, 0, 1, 3));
    narrow.show();
    host.draw();
    // The flat frame covers columns 0 to 3 and the narrow one column 5, so the blank in column 4
    // shows that neither draws outside its rectangle.
    EXPECT_EQ(host.rows(0, 0, 6, 3), (Rows{"──── │", "     │", "     │"}));
    narrow.hide();
    flat.hide();
}

TEST(Frame, TitlesArePlacedAndCutToTheWidth) {
    UnicodeRule rule;
    struct TitleCase {
        int width;
        Align align;
        std::string title;
        std::string top;
    };
    // The corners and a blank on either side of the title take four columns. Width 12 leaves 8:
    // "Files" uses 5, and the 3 left over are line, split 1 and 2 when centred. Width 9 leaves 5,
    // hence "Setti"; width 4 leaves none, so the blanks go too and the line is unbroken. The cut
    // counts columns, not characters: width 8 leaves 4, which holds two of the three wide
    // characters.
    const std::vector<TitleCase> cases = {
        {12, Align::Start, "Files", "╭ Files ───╮"}, {12, Align::Center, "Files", "╭─ Files ──╮"},
        {12, Align::End, "Files", "╭─── Files ╮"},   {12, Align::Stretch, "Files", "╭ Files ───╮"},
        {9, Align::Start, "Settings", "╭ Setti ╮"},  {5, Align::Start, "Settings", "╭ S ╮"},
        {4, Align::Start, "Settings", "╭──╮"},       {8, Align::Center, "日本語", "╭ 日本 ╮"},
    };
    for (const TitleCase& c : cases) {
        TestHost host(int16_t(c.width), 3);
        // No border is set, so the rounded corners expected above also pin the default style.
        Frame frame;
        frame.setGeometry(Rect(0, 0, int16_t(c.width), 3));
        frame.setTitle(c.title);
        frame.setTitleAlignment(c.align);
        frame.show();
        host.draw();
        EXPECT_EQ(host.rows(0, 0, c.width, 1).front(), c.top) << c.title << " in " << c.width;
        frame.hide();
    }
}

TEST(Frame, ChildrenStayInsideTheBorderAndPadding) {
    UnicodeRule rule;
    TestHost host(10, 6);
    Frame frame;
    frame.setBorder(BorderStyle::Single);
    frame.setGeometry(Rect(0, 0, 10, 6));
    // The order is top, right, bottom, left. Inside the border lies (1, 1, 8, 4); taking off 1, 1,
    // 0 and 2 gives the (3, 2, 5, 3) expected below.
    frame.setPadding(1, 1, 0, 2);
    frame.show();
    Label wide("abcdefghijklmnop\n2\n3\n4\n5\n6", &frame);
    wide.setWordWrap(false);
    // Positions count from the inside of the frame, so x = -1 puts the label's first column under
    // the left padding. The "a" is lost, five columns from "b" on remain, and the one-character
    // lines below vanish entirely.
    wide.setGeometry(Rect(-1, 0, 16, 6));
    wide.show();
    host.draw();
    EXPECT_EQ(frame.getChildDrawableArea(&wide), Rect(3, 2, 5, 3));
    EXPECT_EQ(host.rows(0, 0, 10, 6), (Rows{"┌────────┐", "│        │", "│  bcdef │", "│        │",
                                            "│        │", "└────────┘"}));
    EXPECT_THROW(frame.setPadding(-1, 0, 0, 0), std::invalid_argument);
    // The rejected call must leave the earlier padding in force.
    EXPECT_EQ(frame.getChildDrawableArea(&wide), Rect(3, 2, 5, 3));

    // An Expanding child is stretched over the inside.
    Label fill("x", &frame);
    fill.setHorizontalSizePolicy(SizePolicy::Expanding);
    fill.setVerticalSizePolicy(SizePolicy::Expanding);
    fill.show();
    host.draw();
    // Read after a draw, and relative to the inside: the origin is (0, 0), not (3, 2).
    EXPECT_EQ(fill.geometry(), Rect(0, 0, 5, 3));
    // Border, padding and the widest child's minimum (the long label).
    EXPECT_EQ(frame.getMinimumSize().width, 2 + 3 + 16);
    fill.hide();
    wide.hide();
    frame.hide();
}

TEST(Frame, BorderTakesTheFocusedColourWhileTheFocusIsInside) {
    UnicodeRule rule;
    for (const Theme& theme : {Theme::classic(), Theme::dark()}) {
        setCurrentTheme(theme);
        TestHost host(12, 5);
        Frame frame;
        frame.setGeometry(Rect(0, 0, 12, 5));
        frame.setTitle("T");
        frame.show();
        Button button("b", &frame);
        button.setGeometry(Rect(0, 0, 4, 1));
        button.show();
        host.draw();
        // Cell (0, 4) is the bottom left corner. Cell (2, 0) is the "T", which follows the top
        // corner and one blank.
        EXPECT_EQ(host.cell(0, 4).fg, theme.slot(ThemeSlot::Border)) << theme.name();
        EXPECT_EQ(host.cell(2, 0).fg, theme.slot(ThemeSlot::FrameTitle)) << theme.name();
        host.scene().focus(&button);
        host.draw();
        EXPECT_EQ(host.cell(0, 4).fg, theme.slot(ThemeSlot::BorderFocused)) << theme.name();
        // The button still has the focus here, so this shows that a colour set by hand wins over
        // the focused one.
        frame.setBorderColor(Color(1, 2, 3));
        host.draw();
        EXPECT_EQ(host.cell(11, 2).fg, Color(1, 2, 3)) << theme.name();
        host.scene().focus(nullptr);
        button.hide();
        frame.hide();
    }
}

TEST(WindowBorder, NoneInClassicOneInModernThemesOrAsSet) {
    UnicodeRule rule;
    TestHost host(12, 4);
    Window window;
    window.setGeometry(Rect(0, 0, 12, 4));
    window.setTitle("W");
    window.show();
    EXPECT_EQ(window.getBorder(), BorderStyle::NoBorder);
    // Row 0 belongs to the title even without a border, so children start at row 1.
    EXPECT_EQ(window.getChildDrawableArea(nullptr), Rect(0, 1, 12, 3));
    setCurrentTheme(Theme::dark());
    EXPECT_EQ(window.getBorder(), BorderStyle::Single);
    // The title row stands in for the top edge: the border costs a column on either side and one
    // row at the bottom, but no further row at the top.
    EXPECT_EQ(window.getChildDrawableArea(nullptr), Rect(1, 1, 10, 2));
    host.draw();
    EXPECT_EQ(host.rows(0, 1, 12, 3), (Rows{"│          │", "│          │", "└──────────┘"}));
    EXPECT_EQ(host.rows(0, 0, 2, 1), (Rows{" W"}));
    // A border set by hand overrides the theme in both directions: none under dark here, double
    // under classic below.
    window.setBorder(BorderStyle::NoBorder);
    EXPECT_EQ(window.getChildDrawableArea(nullptr), Rect(0, 1, 12, 3));
    setCurrentTheme(Theme::classic());
    window.setBorder(BorderStyle::Double);
    host.draw();
    EXPECT_EQ(host.rows(0, 3, 12, 1), (Rows{"╚══════════╝"}));
    window.hide();
}

TEST(TableBorder, BoxDrawingGridAndRowSeparators) {
    UnicodeRule rule;
    TestHost host(20, 9);
    TableWidget table;
    table.setSize(3, 2);
    table.setCell(0, 0, "A");
    table.setCell(0, 1, "B");
    table.setCell(1, 0, "1");
    table.setCell(1, 1, "2");
    table.setCell(2, 0, "3");
    table.setCell(2, 1, "4");
    // Three rows and four rules make 7 lines. The grid is 9 columns wide, but only the first 7 are
    // compared, so the expected rows stop before the right edge.
    table.setGeometry(Rect(0, 0, 9, 7));
    table.show();
    host.draw();
    EXPECT_EQ(table.getBorder(), BorderStyle::Ascii);
    EXPECT_EQ(host.rows(0, 0, 7, 7),
              (Rows{"+---+--", "| A | B", "+---+--", "| 1 | 2", "+---+--", "| 3 | 4", "+---+--"}));
    table.setBorder(BorderStyle::Single);
    host.draw();
    EXPECT_EQ(host.rows(0, 0, 7, 7),
              (Rows{"┌───┬──", "│ A │ B", "├───┼──", "│ 1 │ 2", "├───┼──", "│ 3 │ 4", "└───┴──"}));
    table.setRowSeparators(false);
    host.draw();
    EXPECT_FALSE(table.getRowSeparators());
    // The header's rule stays; the records follow one another.
    EXPECT_EQ(host.rows(0, 0, 7, 6),
              (Rows{"┌───┬──", "│ A │ B", "├───┼──", "│ 1 │ 2", "│ 3 │ 4", "└───┴──"}));
    EXPECT_EQ(table.geometry().height, 6 + 1);  // the text's final line feed counts a row
    table.setBorder(BorderStyle::NoBorder);
    host.draw();
    // Without a border the outer edges go and "A" moves from column 2 to column 1, while the line
    // between the columns becomes a blank. The header keeps a rule of dashes, and the separators
    // are still off from above.
    EXPECT_EQ(host.rows(0, 0, 7, 4), (Rows{" A   B ", "-------", " 1   2 ", " 3   4 "}));
    table.hide();
}

}  // namespace
}  // namespace vellum

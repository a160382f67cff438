#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_harness.h"
#include "support/test_host.h"
#include "support/widget_test_util.h"
#include "widgets/list_view.h"
#include "widgets/scroll_widget.h"
#include "widgets/text_area.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using testing::backgroundPicture;
using testing::ColorKey;
using ::testing::Message;
using testing::TestHost;

const std::vector<ColorKey> kKeys{
    {'T', Color(100, 100, 100)}, {'H', Color(200, 200, 200)}, {'F', Color(90, 160, 255)}};

enum class Kind { Scroll, List, Text };

// The vertical bar in the two right columns of a 6-column widget `height`
// rows high over 3 × height + 2 rows of content, scrolled to the start, the
// middle or the end: per row the marks of the bar's colours, then its text.
std::string barOf(Kind kind, int16_t height, int where) {
    TestHost host(8, 12);
    const int total = 3 * height + 2;
    ScrollWidget scroll;
    Widget content(&scroll);
    ListView list;
    TextArea area;
    std::vector<std::string> lines;
    for (int i = 0; i < total; ++i) lines.push_back("line " + std::to_string(i));
    const int target = where == 0 ? 0 : where == 1 ? total / 2 : total - 1;
    if (kind == Kind::Scroll) {
        scroll.setGeometry(Rect(0, 0, 6, height));
        scroll.setScrollable(true, false);
        content.setGeometry(Rect(0, 0, 4, int16_t(total)));
        content.show();
        scroll.setOffsets(target, 0);
        scroll.show();
    } else if (kind == Kind::List) {
        list.setGeometry(Rect(0, 0, 6, height));
        list.setItems(lines);
        list.setSelectedIndex(target);
        list.show();
    } else {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        area.setGeometry(Rect(0, 0, 6, height));
        area.setText(text);
        area.setCursorPosition(target, 0);
        area.show();
    }
    host.draw();
    const Rows marks = host.backgroundPicture(4, 0, 2, height, kKeys);
    const Rows text = host.rows(4, 0, 2, height);
    std::string out;
    for (size_t y = 0; y < marks.size(); ++y) out += (y ? "|" : "") + marks[y] + text[y];
    return out;
}

// The bars of the scroll widget, the list view and the text area, cell for
// cell, at heights from one row (no room for the arrows) up: T the track,
// H the thumb, then the bar's text. A scroll widget's thumb is as long as the
// square of the track over the content and may cover an arrow when there is
// no track; a list's or a text area's is the track times the visible share,
// and shows only on a track.
TEST(ScrollBarDraw, EachWidgetsBarCellForCell) {
    struct Case {
        Kind kind;
        int16_t height;
        int where;  // 0 the start, 1 the middle, 2 the end
        std::string bar;
    };
    const std::vector<Case> cases = {
        {Kind::Scroll, 1, 0, "TT↓ "},
        {Kind::Scroll, 1, 1, "HH  "},
        {Kind::Scroll, 1, 2, "HH  "},
        {Kind::Scroll, 2, 0, "TT↑ |HH  "},
        {Kind::Scroll, 2, 1, "TT↑ |HH  "},
        {Kind::Scroll, 2, 2, "HH  |TT↓ "},
        {Kind::Scroll, 3, 0, "TT↑ |HH  |TT↓ "},
        {Kind::Scroll, 3, 1, "TT↑ |HH  |TT↓ "},
        {Kind::Scroll, 3, 2, "TT↑ |HH  |TT↓ "},
        {Kind::Scroll, 4, 0, "TT↑ |HH  |TT  |TT↓ "},
        {Kind::Scroll, 4, 1, "TT↑ |HH  |TT  |TT↓ "},
        {Kind::Scroll, 4, 2, "TT↑ |TT  |HH  |TT↓ "},
        {Kind::Scroll, 5, 0, "TT↑ |HH  |TT  |TT  |TT↓ "},
        {Kind::Scroll, 5, 1, "TT↑ |TT  |HH  |TT  |TT↓ "},
        {Kind::Scroll, 5, 2, "TT↑ |TT  |TT  |HH  |TT↓ "},
        {Kind::Scroll, 9, 0, "TT↑ |HH  |TT  |TT  |TT  |TT  |TT  |TT  |TT↓ "},
        {Kind::Scroll, 9, 1, "TT↑ |TT  |TT  |TT  |TT  |HH  |TT  |TT  |TT↓ "},
        {Kind::Scroll, 9, 2, "TT↑ |TT  |TT  |TT  |TT  |TT  |TT  |HH  |TT↓ "},
        {Kind::List, 1, 0, "TT↓ "},
        {Kind::List, 1, 1, "TT↓ "},
        {Kind::List, 1, 2, "TT↓ "},
        {Kind::List, 2, 0, "TT↑ |TT↓ "},
        {Kind::List, 2, 1, "TT↑ |TT↓ "},
        {Kind::List, 2, 2, "TT↑ |TT↓ "},
        {Kind::List, 3, 0, "TT↑ |HH  |TT↓ "},
        {Kind::List, 3, 1, "TT↑ |HH  |TT↓ "},
        {Kind::List, 3, 2, "TT↑ |HH  |TT↓ "},
        {Kind::List, 4, 0, "TT↑ |HH  |TT  |TT↓ "},
        {Kind::List, 4, 1, "TT↑ |HH  |TT  |TT↓ "},
        {Kind::List, 4, 2, "TT↑ |TT  |HH  |TT↓ "},
        {Kind::List, 5, 0, "TT↑ |HH  |TT  |TT  |TT↓ "},
        {Kind::List, 5, 1, "TT↑ |HH  |TT  |TT  |TT↓ "},
        {Kind::List, 5, 2, "TT↑ |TT  |TT  |HH  |TT↓ "},
        {Kind::List, 9, 0, "TT↑ |HH  |HH  |TT  |TT  |TT  |TT  |TT  |TT↓ "},
        {Kind::List, 9, 1, "TT↑ |TT  |HH  |HH  |TT  |TT  |TT  |TT  |TT↓ "},
        {Kind::List, 9, 2, "TT↑ |TT  |TT  |TT  |TT  |TT  |HH  |HH  |TT↓ "},
        {Kind::Text, 1, 0, "TT↓ "},
        {Kind::Text, 1, 1, "TT↓ "},
        {Kind::Text, 1, 2, "TT↓ "},
        {Kind::Text, 2, 0, "TT↑ |TT↓ "},
        {Kind::Text, 2, 1, "TT↑ |TT↓ "},
        {Kind::Text, 2, 2, "TT↑ |TT↓ "},
        {Kind::Text, 3, 0, "TT↑ |HH  |TT↓ "},
        {Kind::Text, 3, 1, "TT↑ |HH  |TT↓ "},
        {Kind::Text, 3, 2, "TT↑ |HH  |TT↓ "},
        {Kind::Text, 4, 0, "TT↑ |HH  |TT  |TT↓ "},
        {Kind::Text, 4, 1, "TT↑ |HH  |TT  |TT↓ "},
        {Kind::Text, 4, 2, "TT↑ |HH  |TT  |TT↓ "},
        {Kind::Text, 5, 0, "TT↑ |HH  |TT  |TT  |TT↓ "},
        {Kind::Text, 5, 1, "TT↑ |HH  |TT  |TT  |TT↓ "},
        {Kind::Text, 5, 2, "TT↑ |TT  |HH  |TT  |TT↓ "},
        {Kind::Text, 9, 0, "TT↑ |HH  |TT  |TT  |TT  |TT  |TT  |TT  |TT↓ "},
        {Kind::Text, 9, 1, "TT↑ |TT  |TT  |HH  |TT  |TT  |TT  |TT  |TT↓ "},
        {Kind::Text, 9, 2, "TT↑ |TT  |TT  |TT  |TT  |TT  |HH  |TT  |TT↓ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Message() << "kind " << int(c.kind) << " height " << c.height << " at "
                               << c.where);
        EXPECT_EQ(barOf(c.kind, c.height, c.where), c.bar);
    }
}

// A click on a list's or a text area's bar: the arrows step, the track pages
// towards the click from the thumb (as on the scroll widget), the thumb
// itself does nothing.
TEST(ScrollBarMouse, TrackClicksPageTowardsTheClickFromTheThumb) {
    struct Case {
        const char* name;
        bool list;
        int lines;
        int row;  // the item selected, or the line the cursor is put on
        int16_t clickedRow;
        int after;  // the selected item, or the first row in view
    };
    const std::vector<Case> cases = {
        // 8 rows: a list of 100 at its end has its thumb in row 6.
        {"list, above a low thumb", true, 100, 99, 5, 92},
        {"list, on the thumb", true, 100, 99, 6, 99},
        {"list, the down arrow", true, 100, 50, 7, 51},
        // 40 lines at the top: a 1-row thumb in row 1.
        {"text, below a high thumb", false, 40, 0, 3, 7},
        {"text, on the thumb", false, 40, 0, 1, 0},
        {"text, the down arrow", false, 40, 0, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h(30, 12);
        ListView list;
        TextArea area;
        std::vector<std::string> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back("line " + std::to_string(i));
        Widget& shown = c.list ? static_cast<Widget&>(list) : area;
        shown.setGeometry(Rect(0, 2, 12, 8));
        if (c.list) {
            list.setItems(lines);
            list.setSelectedIndex(c.row);
        } else {
            std::string text;
            for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
            area.setText(text);
            area.setCursorPosition(c.row, 0);
        }
        shown.show();
        h.frame();
        h.click(10, int16_t(2 + c.clickedRow));
        h.frame();
        EXPECT_EQ(c.list ? list.getSelectedIndex() : area.getTopRow(), c.after);
    }
}

// The bar a list view or a text area draws at its right edge: arrows in its
// first and last rows, the track between them, and a thumb as long as the
// visible share, placed for the first visible row. T is the track, H the thumb.
TEST(ScrollBarDraw, ListViewAndTextAreaPlaceTheThumbForTheirView) {
    const std::vector<vellum::testing::ColorKey> keys = {{'T', Color(100, 100, 100)},
                                                         {'H', Color(200, 200, 200)}};
    struct Case {
        const char* name;
        bool list;
        int lines;  // items, or lines of text
        int row;    // the item selected, or the line the cursor is put on
        int top;    // the first row in view that follows
        Rows bar;
    };
    const std::vector<Case> cases = {
        // 8 rows high, a 6-row track: 100 items give a 1-row thumb.
        {"list at the top", true, 100, 0, 0, {"TT", "HH", "TT", "TT", "TT", "TT", "TT", "TT"}},
        {"list in the middle", true, 100, 53, 46, {"TT", "TT", "TT", "HH", "TT", "TT", "TT", "TT"}},
        {"list at the end", true, 100, 99, 92, {"TT", "TT", "TT", "TT", "TT", "TT", "HH", "TT"}},
        // 12 lines in 8 rows: a 4-row thumb with 2 rows to move in.
        {"text at the top", false, 12, 0, 0, {"TT", "HH", "HH", "HH", "HH", "TT", "TT", "TT"}},
        {"text at the end", false, 12, 11, 4, {"TT", "TT", "TT", "HH", "HH", "HH", "HH", "TT"}},
        // Every line in view: the bar stays, with no thumb.
        {"short text", false, 3, 0, 0, {"TT", "TT", "TT", "TT", "TT", "TT", "TT", "TT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h(30, 12);
        ListView list;
        TextArea area;
        std::vector<std::string> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back("line " + std::to_string(i));
        int top = -1;
        if (c.list) {
            list.setGeometry(Rect(0, 2, 12, 8));
            list.setItems(lines);
            list.setSelectedIndex(c.row);
            list.show();
            h.frame();
            top = list.getTopIndex();
        } else {
            std::string text;
            for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
            area.setGeometry(Rect(0, 2, 12, 8));
            area.setText(text);
            area.setCursorPosition(c.row, 0);
            area.show();
            h.frame();
            top = area.getTopRow();
        }
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(backgroundPicture(h, 10, 2, 2, 8, keys), c.bar);
        EXPECT_EQ(h.region(10, 2, 2, 1), (Rows{"↑ "}));
        EXPECT_EQ(h.region(10, 9, 2, 1), (Rows{"↓ "}));
        EXPECT_EQ(h.cell(10, 2).fg, Color(255, 255, 255));
    }
}

}  // namespace
}  // namespace vellum

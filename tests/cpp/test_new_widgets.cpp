#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "support/screen_harness.h"
#include "support/widget_test_util.h"
#include "widgets/check_box.h"
#include "widgets/list_view.h"
#include "widgets/progress_bar.h"
#include "widgets/text_area.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using vellum::testing::backgroundPicture;

const Color kFill(0, 150, 70);
const Color kTrack(60, 60, 60);

// Puts the width rule back to the default whatever a test does.
class WidthRuleGuard {
public:
    ~WidthRuleGuard() { setWidthRule(WidthRule::Fixed); }
};

TEST(ProgressBarDraw, WholeCellsUnderTheFixedRuleEighthsUnderUnicode) {
    WidthRuleGuard guard;
    ScreenHarness h(30, 10);
    ProgressBar bar;
    bar.setGeometry(Rect(0, 8, 20, 1));
    bar.setValue(33);  // 6.6 of 20 cells: 6 whole and 4 eighths
    bar.show();
    h.frame();
    const std::vector<vellum::testing::ColorKey> keys = {{'#', kFill}, {'.', kTrack}};
    EXPECT_EQ(backgroundPicture(h, 0, 8, 20, 1, keys), (Rows{"######.............."}));
    EXPECT_EQ(h.region(0, 8, 20, 1), (Rows{"                    "}));

    setWidthRule(WidthRule::Unicode);
    h.frame();
    EXPECT_EQ(h.region(0, 8, 20, 1), (Rows{"      ▌             "}));
    EXPECT_EQ(h.cell(6, 8).fg, kFill);
    EXPECT_EQ(h.cell(6, 8).bg, kTrack);

    bar.setFormat("{percent}% of {maximum}");
    h.frame();
    EXPECT_EQ(h.region(0, 8, 20, 1), (Rows{"     33% of 100     "}));
    bar.setValue(100);
    h.frame();
    EXPECT_EQ(backgroundPicture(h, 0, 8, 20, 1, keys), (Rows{"####################"}));
}

TEST(CheckBoxDraw, ClickTogglesAndDraws) {
    ScreenHarness h(30, 10);
    CheckBox box("Keep", nullptr);
    box.setGeometry(Rect(0, 8, 10, 1));
    box.show();
    std::vector<bool> seen;
    box.addEventListener("checkedChanged",
                         std::function<void(bool)>([&](bool on) { seen.push_back(on); }));
    h.frame();
    EXPECT_EQ(h.region(0, 8, 10, 1), (Rows{"[ ] Keep  "}));
    h.click(5, 8);
    h.frame();
    EXPECT_EQ(h.region(0, 8, 10, 1), (Rows{"[x] Keep  "}));
    h.click(5, 8);
    h.pump();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(ListViewDraw, RowsInViewScrollBarAndClicks) {
    ScreenHarness h(30, 12);
    ListView list;
    list.setGeometry(Rect(0, 7, 12, 4));
    std::vector<std::string> items;
    for (int i = 0; i < 1000; ++i) items.push_back("row " + std::to_string(i) + "\nhidden");
    list.setItems(items);
    list.show();
    std::vector<int> activated;
    list.addEventListener("itemActivated",
                          std::function<void(int32_t)>([&](int32_t i) { activated.push_back(i); }));
    h.frame();
    // Only the first line of each item; the bar's arrows take two columns.
    EXPECT_EQ(h.region(0, 7, 12, 4),
              (Rows{"row 0     ↑ ", "row 1       ", "row 2       ", "row 3     ↓ "}));
    h.click(1, 9);
    h.frame();
    EXPECT_EQ(list.getSelectedIndex(), 2);
    EXPECT_EQ(h.cell(8, 9).bg, Color(80, 80, 80));
    h.doubleClick(1, 9);
    h.pump();
    EXPECT_EQ(activated, (std::vector<int>{2}));
    // The bar's lower arrow steps the selection; the view follows.
    list.setSelectedIndex(3);
    h.click(10, 10);
    h.frame();
    EXPECT_EQ(list.getSelectedIndex(), 4);
    EXPECT_EQ(list.getTopIndex(), 1);
    EXPECT_EQ(h.region(0, 7, 6, 1), (Rows{"row 1 "}));
}

TEST(TextAreaDraw, WrapsAtWordsOrScrollsSideways) {
    ScreenHarness h(30, 12);
    TextArea area;
    area.setGeometry(Rect(0, 7, 12, 3));  // ten columns of text beside the bar
    area.setText("alpha beta gamma\nxy");
    area.show();
    h.frame();
    EXPECT_EQ(h.region(0, 7, 10, 3), (Rows{"alpha     ", "beta gamma", "xy        "}));
    area.setWordWrap(false);
    area.setCursorPosition(0, 16);
    h.frame();
    // The view follows the cursor to the end of the long line.
    EXPECT_EQ(h.region(0, 7, 10, 1), (Rows{"eta gamma "}));
    area.setCursorPosition(0, 0);
    h.frame();
    EXPECT_EQ(h.region(0, 7, 10, 1), (Rows{"alpha beta"}));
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

TEST(TextAreaKeys, MultiByteCharactersArriveWholeAndEditsReportOnce) {
    ScreenHarness h(30, 12);
    TextArea area;
    area.setGeometry(Rect(0, 7, 20, 3));
    area.show();
    std::vector<std::string> seen;
    area.addEventListener("textChanged",
                          std::function<void(const std::string&)>(
                              [&](const std::string& text) { seen.push_back(text); }));
    h.tui().focusWidget(&area);
    h.type("aé");
    h.pump();
    // Two reports: the 'a' and the whole 'é', never half of it.
    EXPECT_EQ(seen, (Rows{"a", "aé"}));
    h.type("\nb");
    h.key(37);  // Left
    h.key(37);  // Left, to the end of the first line
    h.key(46);  // Delete joins the lines
    h.pump();
    EXPECT_EQ(area.getText(), "aéb");
    EXPECT_EQ(seen.back(), "aéb");
    EXPECT_EQ(seen.size(), 5u);
}

TEST(TextAreaPaste, OneEditWithLineBreaksKeptAndControlsDropped) {
    TextArea area;
    std::vector<std::string> seen;
    area.addEventListener("textChanged",
                          std::function<void(const std::string&)>(
                              [&](const std::string& text) { seen.push_back(text); }));
    area.setText("<>");
    area.setCursorPosition(0, 1);
    seen.clear();
    // CR LF and a lone CR are one break each, a tab a space; an escape, a
    // stray continuation byte and a cut-off character are not text.
    area.pasteText("a\r\nb\rc\td\x1b[31m\x80\xc3\xa9\xe4");
    EXPECT_EQ(area.getText(), "<a\nb\nc d[31m\xc3\xa9>");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(area.getCursorPosition(), (std::pair<int32_t, int32_t>{2, 8}));
}

}  // namespace
}  // namespace vellum

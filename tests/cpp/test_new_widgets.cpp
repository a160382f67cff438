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

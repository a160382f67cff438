/*
 * Checks how a Label measures its text and how it draws it. The measuring tests work on a bare
 * Label and compare its minimum size or geometry, including text that is appended piece by piece.
 * The drawing tests use LabelScreen, which puts a label on a test host and reads back the cells it
 * covers, with word wrap, cutting, centring and colours varied between construction and drawing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/test_host.h"
#include "widgets/label.h"

using namespace vellum;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;

namespace {

const Color kBlue{0, 0, 200};
const Color kRed{200, 0, 0};
const Color kBlack{0, 0, 0};
const Color kWhite{255, 255, 255};

// Draws one label at (2, 8) on a blue widget background and returns its cells.
struct LabelScreen {
    // Declared before the label so that the host exists before the label is built and outlives it.
    TestHost h{24, 14};
    Label label;

    LabelScreen(const std::string& text, int16_t width, int16_t height) : label(text, nullptr) {
        label.setGeometry({2, 8, width, height});
        label.setBackgroundColor(kBlue);
        label.show();
    }
    // Draws first, then reads an area of the label's current size, so a label resized after
    // construction is compared at its new size.
    Rows shown() {
        h.draw();
        return h.rows(2, 8, label.geometry().width, label.geometry().height);
    }
};

}  // namespace

TEST(LabelTest, MinimumSizeCountsRowsAndTheWidestRow) {
    struct Case {
        std::string text;
        int width, height;
    };
    // A trailing line feed opens one more row: three line feeds give 4 rows. Width is in columns,
    // so two wide characters count as 4.
    for (const Case& c : {Case{"", 0, 1}, Case{"ab\n", 2, 2}, Case{"abc\nhello", 5, 2},
                          Case{"你好\nx\n\n", 4, 4}}) {
        Label l(c.text, nullptr);
        l.setWordWrap(false);
        EXPECT_EQ(l.getMinimumSize().width, c.width) << c.text;
        EXPECT_EQ(l.getMinimumSize().height, c.height) << c.text;
        // A larger minimum set by hand must not show in the result, which still follows the text.
        l.setMinimumSize({40, 40});
        l.setWordWrap(true);
        EXPECT_EQ(l.getMinimumSize().width, c.width) << c.text;
    }
}

TEST(LabelTest, AutoResizeKeepsThePositionAndFitsTheText) {
    Label l("ignored at construction", nullptr);
    l.setGeometry({3, 4, 1, 1});
    EXPECT_EQ(l.geometry(), Rect(3, 4, 1, 1));
    l.setAutoResize(true);
    // Switching auto-resize on measures the existing text at once: 23 characters in one row.
    EXPECT_EQ(l.geometry(), Rect(3, 4, 23, 1));
    l.setText("abc\nhello");
    EXPECT_EQ(l.geometry(), Rect(3, 4, 5, 2));
    l.setAutoResize(false);
    // With auto-resize off again the label keeps its last size and does not shrink to the new
    // text.
    l.setText("a");
    EXPECT_EQ(l.geometry(), Rect(3, 4, 5, 2));

    Label bad("", nullptr);
    bad.setAutoResize(true);
    // The byte 0x80 can only continue a UTF-8 character, so on its own it is malformed and setText
    // throws.
    EXPECT_THROW_MESSAGE(bad.setText("\x80"), std::invalid_argument, "不正确的UTF-8序列");
}

TEST(LabelTest, AppendingMeasuresLikeSettingTheWholeText) {
    // Pieces that split rows, characters and line feeds every which way; the
    // size after each must be the size of the whole text set at once.
    const std::vector<std::string> pieces = {
        "", "ab", "c\n", "\n", "你", "好\nxy", "z", "\n\nlonger row here", "", "\nq\n", "é"};
    Label appended("", nullptr);
    appended.setGeometry({3, 4, 1, 1});
    appended.setAutoResize(true);
    std::string whole;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i == 5) {
            // A text set in between starts the measurement afresh.
            whole = "reset\n";
            appended.setText(whole);
        }
        whole += pieces[i];
        appended.appendText(pieces[i]);
        // A fresh label given the whole text in one go is the reference for the label that grew by
        // pieces.
        Label set(whole, nullptr);
        set.setGeometry({3, 4, 1, 1});
        set.setAutoResize(true);
        EXPECT_EQ(appended.getText(), whole);
        EXPECT_EQ(appended.geometry(), set.geometry()) << i;
    }

    // Appended while auto-resize was off, then switched on: measured whole.
    appended.setAutoResize(false);
    appended.appendText("\na much wider row than any before");
    // The append added an eighth row, but with auto-resize off the height stays at the 7 rows
    // measured before.
    EXPECT_EQ(appended.geometry().height, 7);
    appended.setAutoResize(true);
    appended.appendText("!");
    // The new row has 32 columns and the exclamation mark makes it 33. This fails if the row
    // appended while auto-resize was off is left out of the measurement.
    EXPECT_EQ(appended.geometry(), Rect(3, 4, 33, 8));

    Label bad("", nullptr);
    bad.setAutoResize(true);
    EXPECT_THROW_MESSAGE(bad.appendText("ok\n\x80"), std::invalid_argument, "不正确的UTF-8序列");
}

TEST(LabelTest, WrapContinuesOnTheNextRowWhileCutDropsTheRest) {
    LabelScreen wrap("abcdefghij", 6, 2);
    EXPECT_EQ(wrap.shown(), (Rows{"abcdef", "ghij  "}));

    LabelScreen cut("abcdefghij", 6, 2);
    cut.label.setWordWrap(false);
    EXPECT_EQ(cut.shown(), (Rows{"abcdef", "      "}));

    // Two rows of 6 hold 12 of the 17 characters; the rest is dropped and the label does not grow.
    LabelScreen overflow("abcdefghijklmnopq", 6, 2);
    EXPECT_EQ(overflow.shown(), (Rows{"abcdef", "ghijkl"}));

    // In cut mode each line loses its own overrun, here ij, and the next line still starts on its
    // own row. The third line has no row left.
    LabelScreen rows("ab\ncdefghij\nxy", 6, 2);
    rows.label.setWordWrap(false);
    EXPECT_EQ(rows.shown(), (Rows{"ab    ", "cdefgh"}));

    LabelScreen wide("a你b你", 3, 2);
    wide.label.setWordWrap(false);
    EXPECT_EQ(wide.shown(), (Rows{"a你", "   "}));
    wide.label.setWordWrap(true);
    EXPECT_EQ(wide.shown(), (Rows{"a你", "b你"}));
}

// A line that fills its row exactly ends there: the line feed after it opens
// no empty row, so a label sized to its text shows every line.
TEST(LabelTest, ALineFillingItsRowIsFollowedByTheNextLine) {
    struct Case {
        const char* name;
        std::string text;
        int16_t width, height;  // 0: sized to the text
        Rows shown;
    };
    // In the last case the wide character needs two columns but one is left beside the a, so it
    // moves down whole and leaves a blank. In the wrapped case eight letters fill two rows of 4,
    // and xy follows directly on the third.
    const std::vector<Case> cases = {
        {"widest line first",
         "City: Rome\nAge: 36\nName: Ada",
         0,
         0,
         {"City: Rome", "Age: 36   ", "Name: Ada "}},
        {"widest line last", "Age: 36\nCity: Rome", 0, 0, {"Age: 36   ", "City: Rome"}},
        {"wide characters filling the row", "你好\nab", 0, 0, {"你好", "ab  "}},
        {"a wrapped line filling its last row", "abcdefgh\nxy", 4, 3, {"abcd", "efgh", "xy  "}},
        {"an empty line stays a row", "ab\n\ncd", 2, 3, {"ab", "  ", "cd"}},
        {"a wide character moved to the next row", "a你\nb", 2, 3, {"a ", "你", "b "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelScreen s(c.text, c.width, c.height);
        // Has to come before shown(), which takes the area to read from the label's geometry.
        if (c.width == 0) s.label.setAutoResize(true);
        EXPECT_EQ(s.shown(), c.shown);
    }
}

TEST(LabelTest, CentringUsesOneOffsetForTheWholeBlock) {
    // The widest line has 4 columns, so both lines start at (10 - 4) / 2 = 3, and the shorter one
    // is not centred by itself.
    LabelScreen cut("ab\ncdef", 10, 2);
    cut.label.setWordWrap(false);
    cut.label.alignTextToRowCenter(true);
    EXPECT_EQ(cut.shown(), (Rows{"   ab     ", "   cdef   "}));

    // In wrap mode the width is that of the whole text, line feeds counting one
    // column each: "ab\ncd" is 5 wide, so it starts at (10 - 5) / 2 = 2.
    LabelScreen wrap("ab\ncd", 10, 2);
    wrap.label.alignTextToRowCenter(true);
    EXPECT_EQ(wrap.shown(), (Rows{"  ab      ", "  cd      "}));

    // Twelve columns do not fit in ten, so the text starts at column 0 and wraps as usual.
    LabelScreen tooWide("abcdefghijkl", 10, 2);
    tooWide.label.alignTextToRowCenter(true);
    EXPECT_EQ(tooWide.shown(), (Rows{"abcdefghij", "kl        "}));
}

TEST(LabelTest, TextBackgroundCoversOnlyTheCharacters) {
    LabelScreen s("ab\nc", 5, 2);
    s.label.setTextColor(kRed);
    s.label.setTextBackgroundColor(kWhite);
    const std::vector<vellum::testing::ColorKey> keys = {
        {'B', kBlue}, {'W', kWhite}, {'R', kRed}, {' ', kBlack}};
    for (bool wrap : {true, false}) {
        s.label.setWordWrap(wrap);
        // Called for its drawing alone; the colours are read from the host's cells afterwards.
        s.shown();
        // The text background ends with each line's last character, so the remaining cells of the
        // row show the label's own blue.
        EXPECT_EQ(s.h.backgroundPicture(2, 8, 5, 2, keys), (Rows{"WWBBB", "WBBBB"})) << wrap;
        EXPECT_EQ(s.h.cell(2, 8).fg, kRed);
    }

    s.label.disableTextBackgroundColor();
    s.shown();
    EXPECT_EQ(s.h.backgroundPicture(2, 8, 5, 2, keys), (Rows{"BBBBB", "BBBBB"}));
    // Turning off the text background leaves the text colour in place.
    EXPECT_EQ(s.h.foregroundPicture(2, 8, 2, 1, keys), (Rows{"RR"}));
}

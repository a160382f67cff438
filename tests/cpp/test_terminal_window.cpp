#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "support/widget_test_util.h"
#include "widgets/terminal_window.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using testing::backgroundPicture;
using testing::ColorKey;
using testing::TestHost;

const std::vector<ColorKey> kKeys{{'.', Color(0, 0, 0)},       {'T', Color(100, 100, 100)},
                                  {'H', Color(200, 200, 200)}, {'W', Color(255, 255, 255)},
                                  {'r', Color(255, 0, 0)},     {'b', Color(0, 162, 232)},
                                  {'g', Color(127, 127, 127)}};

// A 20 x 8 terminal window at (2, 6): its view is 20 x 7 below the title,
// 18 x 6 of it left to the text beside and above the scroll bars.
class TerminalWindowTest : public ::testing::Test {
protected:
    static constexpr int16_t kX = 2;
    static constexpr int16_t kY = 6;

    TerminalWindowTest() {
        term.setGeometry(Rect(kX, kY, 20, 8));
        term.show();
    }

    Rows textRows(int rows) { return h.region(kX, kY + 1, 18, rows); }

    ScreenHarness h{40, 20};
    TerminalWindow term;
};

// The same window drawn by the test host on a bare canvas, for the tests that
// only look at cells.
class TerminalWindowDrawing : public ::testing::Test {
protected:
    static constexpr int16_t kX = 2;
    static constexpr int16_t kY = 6;

    TerminalWindowDrawing() {
        term.setGeometry(Rect(kX, kY, 20, 8));
        term.show();
    }

    Rows textRows(int rows) { return h.rows(kX, kY + 1, 18, rows); }

    TestHost h{40, 20};
    TerminalWindow term;
};

TEST_F(TerminalWindowDrawing, StartsTitledWithAnEmptyBlackView) {
    h.draw();
    EXPECT_EQ(h.rows(kX, kY, 20, 1), (Rows{"终端窗口            "}));
    EXPECT_EQ(term.getOutputText(), "");
    // clang-format off
    EXPECT_EQ(h.backgroundPicture(kX, kY, 20, 8, kKeys),
              (Rows{"WWWWWWWWWWWWWWggbbrr",
                    "..................TT",
                    "..................TT",
                    "..................TT",
                    "..................TT",
                    "..................TT",
                    "..................TT",
                    "TTTTTTTTTTTTTTTTTTTT"}));
    // clang-format on
}

TEST_F(TerminalWindowDrawing, PiecesWithoutALineFeedContinueTheRow) {
    term.write("ab");
    term.write("cd\nef");
    h.draw();
    EXPECT_EQ(term.getOutputText(), "abcd\nef");
    EXPECT_EQ(textRows(2), (Rows{"abcd              ", "ef                "}));
}

TEST_F(TerminalWindowDrawing, WritingMoreRowsThanFitShowsTheLastAtTheBottom) {
    // Written before the window has ever been drawn: the view is measured
    // against the window all the same.
    for (int i = 0; i < 10; ++i) term.write("line" + std::to_string(i) + (i < 9 ? "\n" : ""));
    h.draw();
    EXPECT_EQ(textRows(6),
              (Rows{"line4             ", "line5             ", "line6             ",
                    "line7             ", "line8             ", "line9             "}));
    // Track 5 rows, 10 rows of text: a 2-row thumb at the end of the track.
    EXPECT_EQ(h.backgroundPicture(kX + 18, kY + 1, 2, 7, kKeys),
              (Rows{"TT", "TT", "TT", "TT", "HH", "HH", "TT"}));

    term.write("\nline10");
    h.draw();
    EXPECT_EQ(textRows(6).back(), "line10            ");
}

TEST_F(TerminalWindowTest, AWideRowIsNotWrappedAndWritingKeepsTheHorizontalOffset) {
    term.write("0123456789abcdefghijklmnopqrst");
    h.pump();
    EXPECT_EQ(textRows(2), (Rows{"0123456789abcdefgh", "                  "}));
    h.click(kX + 16, kY + 7);  // right arrow: two columns on
    h.pump();
    EXPECT_EQ(textRows(1), (Rows{"23456789abcdefghij"}));
    term.write("\nnext");
    h.pump();
    EXPECT_EQ(textRows(2), (Rows{"23456789abcdefghij", "xt                "}));
}

TEST_F(TerminalWindowTest, TextThatIsNotUtf8IsKeptButRejectedByTheMeasurement) {
    term.write("ok");
    EXPECT_THROW_MESSAGE(term.write("\x80"), std::invalid_argument, "不正确的UTF-8序列");
    EXPECT_EQ(term.getOutputText(), "ok\x80");
}

TEST_F(TerminalWindowTest, ClosingHidesItLikeAnyWindow) {
    h.pump();
    h.click(kX + 19, kY);
    h.pump();
    EXPECT_FALSE(term.isVisible());
    EXPECT_TRUE(h.tui().getRootWidgets().empty());
}

}  // namespace
}  // namespace vellum

/*
 * Draws one 20-cell progress bar through a screen harness and compares colours and text after each
 * change. The steps share the bar and the width rule, so each builds on the last, and every change
 * needs a new frame before the screen is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"
#include "support/screen_harness.h"
#include "support/widget_test_util.h"
#include "widgets/progress_bar.h"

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
    // The left-over 0.6 of a cell is 4.8 eighths, cut to 4: a half block.
    EXPECT_EQ(h.region(0, 8, 20, 1), (Rows{"      ▌             "}));
    EXPECT_EQ(h.cell(6, 8).fg, kFill);
    EXPECT_EQ(h.cell(6, 8).bg, kTrack);

    bar.setFormat("{percent}% of {maximum}");
    h.frame();
    // Ten characters leave five blanks on each side; the text replaces the half block in column 6.
    EXPECT_EQ(h.region(0, 8, 20, 1), (Rows{"     33% of 100     "}));
    bar.setValue(100);
    h.frame();
    EXPECT_EQ(backgroundPicture(h, 0, 8, 20, 1, keys), (Rows{"####################"}));
}

}  // namespace
}  // namespace vellum

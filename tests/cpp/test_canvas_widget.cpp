/*
 * Draws a CanvasWidget through a TestHost and compares the characters and background colours that
 * reach the screen. The canvas has a size of its own, set apart from the widget's geometry, and
 * pixel coordinates count from the widget's top-left corner. After each round of edits the tests
 * call h.draw() before they read the screen again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_host.h"
#include "widgets/canvas_widget.h"

using namespace vellum;
using vellum::testing::ColorKey;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;

namespace {

const Color kBlack{0, 0, 0};
const Color kBlue{0, 0, 200};
const Color kRed{200, 0, 0};
const Color kGreen{0, 200, 0};
// Gives each background colour its letter in the expected pictures; black, the bare screen, reads
// as a space.
const std::vector<ColorKey> kKeys = {{' ', kBlack}, {'b', kBlue}, {'r', kRed}, {'g', kGreen}};

Pixel pixel(char ch, const Color& bg) {
    return Pixel(Color(255, 255, 0), bg, Utf8Char(ch));
}

}  // namespace

TEST(CanvasWidgetTest, DrawsOnlyTheCellsThatWereSet) {
    TestHost h(20, 12);
    CanvasWidget canvas;
    EXPECT_EQ(canvas.getMinimumSize().width, 0);
    EXPECT_EQ(canvas.getMinimumSize().height, 0);
    canvas.setGeometry({2, 8, 4, 2});
    canvas.show();
    h.draw();
    EXPECT_EQ(h.backgroundPicture(2, 8, 4, 2, kKeys), (Rows{"    ", "    "}));

    canvas.setSize(4, 2);
    EXPECT_EQ(canvas.getMinimumSize().width, 4);
    EXPECT_EQ(canvas.getMinimumSize().height, 2);
    // With the widget at (2, 8), canvas cell (3, 1) is screen cell (2 + 3, 8 + 1) = (5, 9).
    canvas.setPixel(3, 1, pixel('x', kRed));
    h.draw();
    EXPECT_EQ(h.rows(2, 8, 4, 2), (Rows{"    ", "   x"}));
    EXPECT_EQ(h.backgroundPicture(2, 8, 4, 2, kKeys), (Rows{"    ", "   r"}));
    EXPECT_EQ(h.cell(5, 9).fg, Color(255, 255, 0));

    canvas.clearPixel(3, 1);
    h.draw();
    EXPECT_EQ(h.rows(2, 8, 4, 2), (Rows{"    ", "    "}));
    canvas.setPixel(3, 1, pixel('y', kGreen));
    canvas.setPixel(0, 0, pixel('z', kBlue));
    h.draw();
    EXPECT_EQ(h.rows(2, 8, 4, 2), (Rows{"z   ", "   y"}));
    EXPECT_EQ(h.backgroundPicture(2, 8, 4, 2, kKeys), (Rows{"b   ", "   g"}));

    canvas.clear();
    h.draw();
    EXPECT_EQ(h.rows(2, 8, 4, 2), (Rows{"    ", "    "}));
}

TEST(CanvasWidgetTest, CoordinatesAndSizesAreSixteenBitAndBounded) {
    CanvasWidget canvas;
    canvas.setSize(-3, 5);
    EXPECT_EQ(canvas.canvasWidth(), 0);
    EXPECT_EQ(canvas.canvasHeight(), 5);
    // Only the low 16 bits count: 65539 becomes 3.
    canvas.setSize(65536 + 3, 2);
    EXPECT_EQ(canvas.canvasWidth(), 3);
    canvas.setSize(40000, 1);  // -25536 as a 16-bit number
    EXPECT_EQ(canvas.canvasWidth(), 0);

    TestHost h(20, 12);
    canvas.setSize(4, 1);
    canvas.setGeometry({2, 8, 4, 1});
    canvas.show();
    // Column 4 and row 1 are each one past the last cell of a 4 x 1 canvas.
    canvas.setPixel(4, 0, pixel('o', kRed));
    canvas.setPixel(-1, 0, pixel('o', kRed));
    canvas.setPixel(0, 1, pixel('o', kRed));
    canvas.setPixel(65536 + 1, 0, pixel('w', kRed));  // column 1
    canvas.clearPixel(-65536 + 9, 0);                 // outside: nothing happens
    h.draw();
    // The region reaches one column past the widget on both sides, so a stray 'o' would show. The
    // 'w' is at screen column 2 + 1 = 3, the region's third.
    EXPECT_EQ(h.rows(1, 8, 6, 1), (Rows{"  w   "}));
}

TEST(CanvasWidgetTest, LargerCanvasIsClippedAtTheWidgetsEdges) {
    TestHost h(20, 12);
    CanvasWidget canvas;
    canvas.setGeometry({2, 8, 3, 2});
    canvas.setBackgroundColor(kBlue);
    canvas.setSize(8, 4);
    // A checkerboard whose characters are column digits: row 0 sets 0, 2, 4, 6 and row 1 sets 1,
    // 3, 5, 7, so a 3 x 2 widget has room for 0, 2 and 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 0) canvas.setPixel(x, y, pixel(char('0' + x), kRed));
    canvas.show();
    h.draw();
    // Unset cells show the widget's own background; nothing passes its edges.
    EXPECT_EQ(h.rows(2, 8, 4, 3), (Rows{"0 2 ", " 1  ", "    "}));
    EXPECT_EQ(h.backgroundPicture(2, 8, 4, 3, kKeys), (Rows{"rbr ", "brb ", "    "}));

    // Without a background of its own, unset cells leave what lies beneath.
    canvas.disableBackgroundColor();
    h.draw();
    EXPECT_EQ(h.backgroundPicture(2, 8, 4, 2, kKeys), (Rows{"r r ", " r  "}));
}

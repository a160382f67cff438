#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_harness.h"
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

namespace {

// A canvas widget's row of cells set from texts ("" is the empty right half
// of a wide character), drawn at (0, 8) of an engine presenting whole frames
// or only the cells that changed.
std::vector<std::string> presented(bool changeOnly, const std::vector<Rows>& frames) {
    ScreenHarness::Options options;
    options.engine.efficient = changeOnly;
    options.engine.debugWindow = false;
    ScreenHarness h(16, 10, options);
    CanvasWidget canvas;
    canvas.setGeometry({0, 8, 12, 1});
    canvas.setSize(12, 1);
    canvas.show();
    std::vector<std::string> screens;
    for (const Rows& cells : frames) {
        for (size_t x = 0; x < cells.size(); ++x) {
            Utf8Char ch;
            for (size_t i = 0; i < cells[x].size() && i < 4; ++i) ch.bytes[i] = cells[x][i];
            if (cells[x] != "-") canvas.setPixel(int(x), 0, Pixel(kBlack, kBlue, ch));
        }
        h.pump();
        screens.push_back(h.region(0, 8, 12, 1)[0]);
    }
    return screens;
}

}  // namespace

// An empty half belongs to the character before it. One after another empty
// half, or at the start of a row, is a blank, so the rest of the row keeps its
// columns and both ways of presenting show the same screen. "-" leaves a cell
// as the frame before set it.
TEST(CanvasWidgetTest, HalvesOfWideCharactersLeaveNoCellOrphaned) {
    struct Case {
        const char* name;
        std::vector<Rows> frames;
        Rows shown;
    };
    const std::vector<Case> cases = {
        {"a pair", {{"中", "", "b"}}, {"中b         "}},
        {"two halves after a pair", {{"中", "", "", "b"}}, {"中 b        "}},
        {"two halves after a letter", {{"a", "", "", "b"}}, {"a  b        "}},
        {"a half at the start", {{"", "b"}}, {" b          "}},
        {"a pair written over its half",
         {{"中", "", "x", "y"}, {"-", "中", "", "-"}},
         {"中xy        ", " 中y        "}},
        {"a half written before a half",
         {{"a", "-", "", "b"}, {"-", "", "-", "-"}},
         {"a  b        ", "a  b        "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(presented(false, c.frames), c.shown);
        EXPECT_EQ(presented(true, c.frames), c.shown);
    }
}

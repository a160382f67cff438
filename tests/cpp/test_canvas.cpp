/*
 * Draws into small canvases and compares the outcome as short text pictures, covering checked
 * pixel access, clipped fills, wrapped text, moves and the cluster tails kept beside the cells.
 * Characters are pictured by canvasRows, where "_" stands for the empty right half of a wide
 * character, and backgrounds by a local helper with one letter per cell. Glyph widths and the
 * width rule are set through free functions and not on a canvas, so the fixtures put them back
 * around each test; a test that changes them must run under one of these fixtures.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/utf8.h"
#include "support/canvas_picture.h"
#include "support/expect_error.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using testing::canvasRows;

// Const and non-const reads and writes must all fail with this one text, so a new wording in
// Canvas has to be repeated here.
constexpr const char* kOutOfRange = "像素坐标超出范围";

// White on black is also what a new cell holds, so these two tell untouched cells from written
// ones.
const Color kWhite(255, 255, 255);
const Color kBlack(0, 0, 0);
const Color kRed(255, 0, 0);
const Color kGreen(0, 255, 0);
const Color kBlue(0, 0, 255);

// Measured widths would outlive the test that set them and change how later ones lay out text.
// Both are therefore reset to 0, meaning unmeasured, before and after each test.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { setMeasuredGlyphWidths(0, 0); }
    void TearDown() override { setMeasuredGlyphWidths(0, 0); }
};

// Background colours as a picture: one letter per cell.
Rows backgrounds(const Canvas& canvas) {
    Rows rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            const Color& c = canvas.at(x, y).backgroundColor;
            // Black shows as '.', so an untouched cell is easy to tell from a filled one; a colour
            // without a letter, white included, shows as '?'.
            row += c == kBlack ? '.' : c == kRed ? 'R' : c == kGreen ? 'G' : c == kBlue ? 'B' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(CanvasTest, SizeIsHeightFirstAndNewCellsAreDefault) {
    Canvas canvas(3, 2);
    // The constructor takes the width first but getSize gives the height first, so Canvas(3, 2)
    // reports (2, 3).
    EXPECT_EQ(canvas.getSize(), (std::pair<uint16_t, uint16_t>(2, 3)));
    EXPECT_EQ(canvas.width(), 3);
    EXPECT_EQ(canvas.height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Pixel& p = canvas.getPixel(int16_t(x), int16_t(y));
            EXPECT_EQ(p.foregroundColor, kWhite);
            EXPECT_EQ(p.backgroundColor, kBlack);
            EXPECT_EQ(p.character, Utf8Char(' '));
        }
    }
    // Cells are stored row by row.
    EXPECT_EQ(&canvas.getPixel(1, 1), canvas.data() + 1 + 1 * 3);
}

TEST_F(CanvasTest, PixelAccessOutsideTheGridThrowsAndChangesNothing) {
    Canvas canvas(3, 2);
    const Canvas& constant = canvas;
    const Pixel marked(kRed, kBlue, Utf8Char('#'));
    // Points just past each edge, then the ends of the 16-bit range. (3, 0) matters most: its flat
    // index 3 + 0 * 3 is that of cell (0, 1), so a check of the index alone would let it through.
    const std::pair<int16_t, int16_t> outside[] = {{3, 0},      {0, -1},    {0, 2},    {-1, 0},
                                                   {-32768, 0}, {32767, 1}, {2, 32767}};
    for (auto [x, y] : outside) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_THROW_MESSAGE(canvas.getPixel(x, y), std::out_of_range, kOutOfRange);
        EXPECT_THROW_MESSAGE(constant.getPixel(x, y), std::out_of_range, kOutOfRange);
        EXPECT_THROW_MESSAGE(canvas.setPixel(x, y, marked), std::out_of_range, kOutOfRange);
    }
    // Still blank, so no refused setPixel left its '#' in another cell.
    EXPECT_EQ(canvasRows(canvas), (Rows{"   ", "   "}));

    // With no cells at all, even (0, 0) lies outside.
    Canvas none(0, 0);
    EXPECT_EQ(none.getSize(), (std::pair<uint16_t, uint16_t>(0, 0)));
    EXPECT_THROW_MESSAGE(none.getPixel(0, 0), std::out_of_range, kOutOfRange);
}

TEST_F(CanvasTest, SetPixelReplacesTheWholeCellAndGetPixelIsTheCellItself) {
    Canvas canvas(3, 2);
    canvas.setPixel(2, 1, Pixel(kRed, kBlue, Utf8Char('x')));
    const Pixel& p = canvas.getPixel(2, 1);
    EXPECT_EQ(p.foregroundColor, kRed);
    EXPECT_EQ(p.backgroundColor, kBlue);
    EXPECT_EQ(p.character, Utf8Char('x'));
    // getPixel hands out a reference, so this assignment changes the canvas without a setPixel
    // call.
    canvas.getPixel(0, 0).character = Utf8Char('y');
    EXPECT_EQ(canvasRows(canvas), (Rows{"y  ", "  x"}));
}

TEST_F(CanvasTest, FillWithColourClipsAtRightAndBottom) {
    Canvas canvas(4, 3);
    canvas.fill(Rect(1, 1, 100, 100), kBlue);
    EXPECT_EQ(backgrounds(canvas), (Rows{"....", ".BBB", ".BBB"}));
    // A colour fill changes more than the background: the filled corner's foreground turns from
    // white to black, while column 0, left of the rectangle, keeps its white.
    EXPECT_EQ(canvas.getPixel(3, 2).foregroundColor, kBlack);
    EXPECT_EQ(canvas.getPixel(0, 2).foregroundColor, kWhite);
    EXPECT_EQ(canvas.getPixel(3, 2).character, Utf8Char(' '));
}

TEST_F(CanvasTest, FillWithPixelCopiesItIntoTheRectangle) {
    Canvas canvas(4, 3);
    canvas.fill(Rect(0, 1, 2, 1), Pixel(kRed, kGreen, Utf8Char('*')));
    EXPECT_EQ(canvasRows(canvas), (Rows{"    ", "**  ", "    "}));
    EXPECT_EQ(backgrounds(canvas), (Rows{"....", "GG..", "...."}));
    EXPECT_EQ(canvas.getPixel(1, 1).foregroundColor, kRed);
}

TEST_F(CanvasTest, FillOfEmptyOrOutsideRectanglesChangesNothing) {
    // Besides empty sizes, these touch the grid's edges without entering it: Rect(0, -4, 2, 4)
    // ends exactly where row 0 begins. In the last row of the list, 32767 + 32767 is 65534, too
    // large for a signed 16-bit number, so an edge computed in that width would wrap round and
    // could seem to lie inside.
    const Rect rects[] = {
        Rect(5, 0, 2, 2),         Rect(4, 0, 1, 1),
        Rect(0, 3, 1, 1),         Rect(0, 0, 0, 3),
        Rect(0, 0, 3, 0),         Rect(0, 0, -1, 2),
        Rect(-5, 0, 3, 1),        Rect(0, -4, 2, 4),
        Rect(32767, 0, 32767, 1), Rect(-32768, -32768, 32767, 32767),
    };
    for (const Rect& rect : rects) {
        SCOPED_TRACE(rect.toString());
        Canvas canvas(4, 3);
        // Both fills and the text go to the same canvas before it is compared, so a single stray
        // cell from one of the three shows up in the pictures below.
        canvas.fill(rect, Pixel(kRed, kGreen, Utf8Char('*')));
        canvas.fill(rect, kBlue);
        canvas.drawText(rect, "abcdefghijkl", kRed, kGreen);
        EXPECT_EQ(canvasRows(canvas), (Rows{"    ", "    ", "    "}));
        EXPECT_EQ(backgrounds(canvas), (Rows{"....", "....", "...."}));
    }
}

TEST_F(CanvasTest, RectanglesWithNegativeOriginAreClippedAtLeftAndTop) {
    struct Case {
        Rect rect;
        Rows fillPicture;
        Rows textPicture;  // text flows through the visible part only
    };
    // Clipping comes before wrapping. Rect(-2, -1, 4, 3) leaves columns 0 and 1 of rows 0 and 1,
    // so the text breaks after two characters, "ab" then "cd", and not after the rectangle's own
    // four; no letters are lost to the hidden part.
    const Case cases[] = {
        {Rect(-2, -1, 4, 3), {"**  ", "**  ", "    "}, {"ab  ", "cd  ", "    "}},
        {Rect(-1, 1, 3, 5), {"    ", "**  ", "**  "}, {"    ", "ab  ", "cd  "}},
        {Rect(2, -2, 5, 3), {"  **", "    ", "    "}, {"  ab", "    ", "    "}},
        {Rect(-100, -100, 32767, 32767), {"****", "****", "****"}, {"abcd", "efgh", "ijkl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.toString());
        Canvas filled(4, 3);
        filled.fill(c.rect, Pixel(kRed, kGreen, Utf8Char('*')));
        EXPECT_EQ(canvasRows(filled), c.fillPicture);

        Canvas written(4, 3);
        written.drawText(c.rect, "abcdefghijklmnop");
        EXPECT_EQ(canvasRows(written), c.textPicture);
    }
}

TEST_F(CanvasTest, TextWrapsAtTheRectangleWidth) {
    struct Case {
        Rect rect;
        std::string text;
        Rows picture;
    };
    // Widths are counted in columns: in a rectangle 3 wide, "a你" takes 1 + 2 and fills the row, so
    // "b" moves down. Rect(1, 1, 10, 10) is first cut to 3 columns and 2 rows, which hold "abc"
    // and "def"; the "g" left over is dropped.
    const Case cases[] = {
        {Rect(0, 0, 3, 2), "abcdef", {"abc ", "def ", "    "}},
        {Rect(0, 0, 3, 1), "abcdef", {"abc ", "    ", "    "}},
        {Rect(0, 0, 3, 2), "a你b", {"a你_ ", "b   ", "    "}},
        // A wide character that does not fit the rest of the row moves down.
        {Rect(0, 0, 2, 3), "a你b", {"a   ", "你_  ", "b   "}},
        // Wider than the rectangle: the chunk is empty and no row is written.
        {Rect(0, 0, 1, 3), "你a", {"    ", "    ", "    "}},
        {Rect(1, 1, 10, 10), "abcdefg", {"    ", " abc", " def"}},
        {Rect(0, 0, 4, 3), "", {"    ", "    ", "    "}},
        // Line feeds and tabs are characters like any other.
        {Rect(0, 0, 4, 1), "a\nb\t", {"a\nb\t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.toString() + " " + c.text);
        // The picture also gives the canvas its height, so a case needs as many strings as it
        // wants rows.
        Canvas canvas(4, uint16_t(c.picture.size()));
        canvas.drawText(c.rect, c.text);
        EXPECT_EQ(canvasRows(canvas), c.picture);
    }
}

TEST_F(CanvasTest, LineFeedIsStoredInACellOfItsOwn) {
    Canvas canvas(3, 2);
    // The line feed fills a column and does not end the row: "a", the line feed and "b" make up
    // the 3 columns, and "cd" wraps.
    canvas.drawText(Rect(0, 0, 3, 2), "a\nbcd");
    EXPECT_EQ(canvas.getPixel(1, 0).character, Utf8Char('\n'));
    EXPECT_EQ(canvas.getPixel(2, 0).character, Utf8Char('b'));
    EXPECT_EQ(canvas.getPixel(0, 1).character, Utf8Char('c'));
}

TEST_F(CanvasTest, MeasuredNarrowGlyphsLeaveRowsShorterNeverLonger) {
    // The cut counts ○ as 2 columns, so only one fits in 3; drawn 1 wide, it
    // leaves the next cell alone.
    setMeasuredGlyphWidths(1, 1);
    Canvas narrow(3, 2);
    narrow.drawText(Rect(0, 0, 3, 2), "○○", kRed);
    EXPECT_EQ(canvasRows(narrow), (Rows{"○  ", "○  "}));

    // Unmeasured, the circle is drawn 2 wide and the cell after it becomes its empty half. The
    // rows break in the same place as above, so measuring alters what is drawn but not the cut.
    setMeasuredGlyphWidths(0, 0);
    Canvas unmeasured(3, 2);
    unmeasured.drawText(Rect(0, 0, 3, 2), "○○", kRed);
    EXPECT_EQ(canvasRows(unmeasured), (Rows{"○_ ", "○_ "}));
}

TEST_F(CanvasTest, TextOverloadsChooseWhichColoursChange) {
    Canvas canvas(4, 3);
    canvas.fill(Rect(0, 0, 4, 3), Pixel(kWhite, kRed, Utf8Char('.')));

    // With two colours both change, with one only the foreground, with none neither. Each text is
    // 3 columns wide, so the '.' of the fill survives in column 3.
    canvas.drawText(Rect(0, 0, 4, 1), "a你", kGreen, kBlue);
    canvas.drawText(Rect(0, 1, 4, 1), "b你", kGreen);
    canvas.drawText(Rect(0, 2, 4, 1), "c你");
    EXPECT_EQ(canvasRows(canvas), (Rows{"a你_.", "b你_.", "c你_."}));
    // The empty half keeps its colours; only written cells change.
    EXPECT_EQ(backgrounds(canvas), (Rows{"BBRR", "RRRR", "RRRR"}));
    EXPECT_EQ(canvas.getPixel(1, 0).foregroundColor, kGreen);
    EXPECT_EQ(canvas.getPixel(2, 0).foregroundColor, kWhite);
    EXPECT_EQ(canvas.getPixel(1, 1).foregroundColor, kGreen);
    EXPECT_EQ(canvas.getPixel(0, 2).foregroundColor, kWhite);
}

TEST_F(CanvasTest, InvalidTextThrowsAfterTheRowsBeforeItAreWritten) {
    Canvas canvas(3, 3);
    // The text is checked as it is laid out, row by row: "abc" is already on the canvas when the
    // second row meets the stray byte 0x80, and the "d" before that byte is not written.
    EXPECT_THROW_MESSAGE(canvas.drawText(Rect(0, 0, 3, 3), "abcd\x80", kRed), std::invalid_argument,
                         "不正确的UTF-8序列");
    EXPECT_EQ(canvasRows(canvas), (Rows{"abc", "   ", "   "}));

    // A character cut short by the end of the text is refused too.
    Canvas cut(3, 1);
    // The character has 3 bytes in UTF-8 and the view holds 2 of them, so its first row fails and
    // the canvas stays blank.
    EXPECT_THROW_MESSAGE(cut.drawText(Rect(0, 0, 3, 1), std::string_view("你", 2)),
                         std::invalid_argument, "不正确的UTF-8序列");
    EXPECT_EQ(canvasRows(cut), (Rows{"   "}));
}

TEST_F(CanvasTest, MovedFromCanvasIsEmptyAndStillChecked) {
    Canvas source(2, 1);
    source.drawText(Rect(0, 0, 2, 1), "ok");
    Canvas target(std::move(source));
    EXPECT_EQ(canvasRows(target), (Rows{"ok"}));
    // Reading the source after the move is intended: it must be a valid canvas of size 0 by 0, not
    // one that keeps its old size without cells.
    EXPECT_EQ(source.getSize(), (std::pair<uint16_t, uint16_t>(0, 0)));
    EXPECT_THROW_MESSAGE(source.getPixel(0, 0), std::out_of_range, kOutOfRange);
    // A fill clips where pixel access throws, so on the emptied canvas it must simply do nothing.
    source.fill(Rect(0, 0, 5, 5), kRed);

    Canvas other(1, 1);
    // Assignment replaces the size along with the cells: the 1 by 1 canvas becomes 2 wide and 1
    // high.
    other = std::move(target);
    EXPECT_EQ(other.getSize(), (std::pair<uint16_t, uint16_t>(1, 2)));
    EXPECT_EQ(canvasRows(other), (Rows{"ok"}));
}

// Texts spelt out, so each case shows which characters form one cluster.
const std::string kAcute = "e\xCC\x81";                           // e + U+0301
// Three code points of 3 bytes each that form one syllable, 2 columns wide.
const std::string kHan = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";  // 한 in jamo
// Three people joined by U+200D: 18 bytes, of which the first 4 go in the cell and the other 14
// are its tail.
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
    "\xF0\x9F\x91\xA7";                                           // 👨‍👩‍👧
// U+2764 followed by the variation selector U+FE0F; the cases below expect the pair to take 2
// columns.
const std::string kHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";            // ❤️
// A flag is a pair of regional indicators, so two flags in a row are four such characters that
// must be split two and two.
const std::string kFrance = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";   // 🇫🇷
const std::string kGermany = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // 🇩🇪

// Adds the Unicode rule to the base fixture's reset and undoes both in reverse order. Going back
// to Fixed here also covers a test that switches the rule itself.
class CanvasClusterTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        setWidthRule(WidthRule::Unicode);
    }
    void TearDown() override {
        setWidthRule(WidthRule::Fixed);
        CanvasTest::TearDown();
    }
};

// Under Unicode a cluster is one cell of its width: the first character in
// the cell, the rest its tail; rows wrap before a cluster, never inside one.
TEST_F(CanvasClusterTest, TextIsDrawnByClusters) {
    struct Case {
        Rect rect;
        std::string text;
        Rows picture;
    };
    // In 3 columns the first flag takes 2, and the 1 left is too few for the second, which moves
    // down whole. The family after "ab" moves down for the same reason.
    const Case cases[] = {
        {Rect(0, 0, 4, 1), kAcute + "x", {kAcute + "x  "}},
        {Rect(0, 0, 4, 1), kHan + "x", {kHan + "_x "}},
        {Rect(0, 0, 4, 1), kFamily + "x", {kFamily + "_x "}},
        {Rect(0, 0, 4, 1), kHeart + "x", {kHeart + "_x "}},
        {Rect(0, 0, 3, 2), kFrance + kGermany, {kFrance + "_ ", kGermany + "_ "}},
        {Rect(0, 0, 3, 2), "ab" + kFamily, {"ab ", kFamily + "_ "}},
        // A mark with no letter before it takes no cell.
        {Rect(0, 0, 4, 1), "\xCC\x81" "ab", {"ab  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Canvas canvas(c.rect.width, uint16_t(c.picture.size()));
        canvas.drawText(c.rect, c.text);
        EXPECT_EQ(canvasRows(canvas), c.picture);
    }
}

TEST_F(CanvasClusterTest, UnderFixedEveryCharacterKeepsACellOfItsOwn) {
    // Overrides the fixture's rule. The accent now counts as a character 2 columns wide, so "e",
    // the accent, its empty half and "x" take 4 of the 6 columns.
    setWidthRule(WidthRule::Fixed);
    Canvas canvas(6, 1);
    canvas.drawText(Rect(0, 0, 6, 1), kAcute + "x");
    EXPECT_EQ(canvasRows(canvas), (Rows{"e\xCC\x81_x  "}));
    EXPECT_FALSE(canvas.hasClusterTails());
}

// Whatever writes a cell drops its tail; a cell given another character
// directly shows no stale tail either.
TEST_F(CanvasClusterTest, WritingACellDropsItsTail) {
    // Fills all four cells with a letter and its tail, so that each cell can then be overwritten
    // in a different way.
    const auto drawn = [] {
        Canvas canvas(4, 1);
        canvas.drawText(Rect(0, 0, 4, 1), kAcute + kAcute + kAcute + kAcute);
        return canvas;
    };
    Canvas canvas = drawn();
    // These writes put back the same "e" the cell already held, so the character alone could not
    // reveal a tail left behind.
    canvas.setPixel(0, 0, Pixel(kWhite, kBlack, Utf8Char('e')));
    canvas.fill(Rect(1, 0, 1, 1), Pixel(kWhite, kBlack, Utf8Char('e')));
    canvas.drawText(Rect(2, 0, 1, 1), "e");
    // Writing through the reference bypasses the canvas, which cannot drop the tail. The tail is
    // shown only while the cell holds the character it was drawn with, so it is hidden here and
    // returns with the "e" below.
    canvas.getPixel(3, 0).character = Utf8Char('o');
    EXPECT_EQ(canvasRows(canvas), (Rows{"eeeo"}));
    canvas.getPixel(3, 0).character = Utf8Char('e');  // the same character again
    EXPECT_EQ(canvasRows(canvas), (Rows{"eee" + kAcute}));

    Canvas cleared = drawn();
    cleared.clear();
    EXPECT_EQ(canvasRows(cleared), (Rows{"    "}));
    EXPECT_FALSE(cleared.hasClusterTails());
}

// A program's canvas drawn over and over keeps a table the size of what it
// shows, and every cell keeps its own cluster.
TEST_F(CanvasClusterTest, RedrawingKeepsTheTableSmall) {
    Canvas canvas(8, 2);
    for (int i = 0; i < 2000; ++i) {
        // The order alternates so that the tails in columns 0 and 2 change on each pass. The last
        // pass, 1999, is odd, so the family comes first and the digit is 9.
        canvas.drawText(Rect(0, 0, 8, 1), i % 2 ? kFamily + kHeart : kHeart + kFamily);
        canvas.drawText(Rect(0, 1, 8, 1), kAcute + std::to_string(i % 10));
    }
    EXPECT_EQ(canvasRows(canvas), (Rows{kFamily + "_" + kHeart + "_    ", kAcute + "9      "}));
    // The limit is 200 * (18 + 6) = 4800 bytes. Each pass draws tails of 14, 3 and 2 bytes, so a
    // table that only grew would reach 38000.
    EXPECT_LT(canvas.clusterTailBytes(), 200u * (kFamily.size() + kHeart.size()));
}

TEST_F(CanvasClusterTest, TailsKeepOnlyWhatMaySafelyBeSent) {
    Canvas canvas(2, 1);
    std::string longTail;
    while (longTail.size() < 100) longTail += "\xCC\x81";
    // The tail is cut at the first unfit character and all after it goes too, even the printable
    // "[2J". 0xE4 opens a 3-byte sequence that 0x41 cannot continue; 0xC2 0x85 is valid UTF-8 but
    // encodes the control U+0085.
    const struct {
        std::string tail;
        std::string kept;
    } cases[] = {
        {"\xCC\x81\x1b[2J", "\xCC\x81"},   // a control character ends it
        {"\xCC\x81\xE4\x41", "\xCC\x81"},  // so does a broken sequence
        {"\xC2\x85", ""},                  // and a C1 control
        {longTail, longTail.substr(0, Canvas::kMaxClusterTail)},
    };
    for (const auto& c : cases) {
        // The same cell serves each case, so a call must replace the earlier tail, also when
        // nothing of the new one is kept.
        canvas.setClusterTail(0, 0, c.tail);
        EXPECT_EQ(canvas.clusterTail(0, 0), c.kept);
    }
    canvas.setClusterTail(5, 5, "\xCC\x81");  // outside: nothing
    EXPECT_EQ(canvas.clusterTail(5, 5), "");
}

TEST_F(CanvasClusterTest, MovedCanvasTakesItsTails) {
    Canvas source(3, 1);
    source.drawText(Rect(0, 0, 3, 1), kFamily);
    Canvas target(std::move(source));
    EXPECT_EQ(canvasRows(target), (Rows{kFamily + "_ "}));
    EXPECT_FALSE(source.hasClusterTails());
    // Cell (0, 0) no longer exists in the emptied source; asking for its tail gives an empty text,
    // where getPixel would throw.
    EXPECT_EQ(source.clusterTail(0, 0), "");
}

}  // namespace
}  // namespace vellum

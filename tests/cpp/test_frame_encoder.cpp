#include <gtest/gtest.h>

#include <string>

#include "bench/allocation_count.h"
#include "console/frame_encoder.h"
#include "console/screen_model.h"
#include "console/virtual_device.h"
#include "core/canvas.h"
#include "core/utf8.h"
#include "engine/frame_renderer.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "support/canvas_picture.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

const Color kBlack(0, 0, 0);
const Color kWhite(255, 255, 255);
const Color kRed(255, 0, 0);

// Cursor position sequence: row before column, both counted from 1, so pos(1, 1) is the top left
// cell.
std::string pos(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// One sequence sets both colours, background first: colors(kBlack, kRed) is
// ESC[48;2;0;0;0;38;2;255;0;0m. Pixel and put() take the foreground first, so the argument order
// flips between the two helpers.
std::string colors(const Color& bg, const Color& fg) {
    return "\x1b[48;2;" + std::to_string(bg.red) + ";" + std::to_string(bg.green) + ";" +
           std::to_string(bg.blue) + ";38;2;" + std::to_string(fg.red) + ";" +
           std::to_string(fg.green) + ";" + std::to_string(fg.blue) + "m";
}

// Setting black on black up front gives the encoder a known colour pair to compare the first cell
// with. An origin other than 0, 0 changes the position part, so such tests spell the start out.
const std::string kFrameStart = pos(1, 1) + colors(kBlack, kBlack);

// A fresh encoder per call keeps colours and widths from leaking between cases, and the result is
// copied out while that encoder still exists.
std::string encode(const Canvas& canvas, int originX = 0, int originY = 0) {
    FrameEncoder encoder;
    return std::string(encoder.encode(canvas, originX, originY));
}

void put(Canvas& canvas, int x, int y, Utf8Char ch, Color fg = kWhite, Color bg = kBlack) {
    canvas.setPixel(int16_t(x), int16_t(y), Pixel(fg, bg, ch));
}

TEST(FrameEncoder, TwoCellExample) {
    Canvas canvas(2, 1);
    put(canvas, 0, 0, 'a', kWhite);
    put(canvas, 1, 0, 'b', kRed);
    // The two foregrounds differ, so each letter gets its own pair; the frame ends with the cursor
    // on the row below the last.
    EXPECT_EQ(encode(canvas), pos(1, 1) + colors(kBlack, kBlack) + colors(kBlack, kWhite) + "a" +
                                  colors(kBlack, kRed) + "b" + pos(2, 1));
}

TEST(FrameEncoder, ColourSequencesOnlyWhereThePairChanges) {
    // Identical rows: the colour set for the first row carries over the row end.
    Canvas canvas(3, 2);
    EXPECT_EQ(encode(canvas),
              kFrameStart + colors(kBlack, kWhite) + "   " + pos(2, 1) + "   " + pos(3, 1));

    // Black on black at the frame start needs no sequence; a change of the
    // background alone still emits the pair.
    Canvas dark(3, 1);
    dark.fill(Rect(0, 0, 3, 1), kBlack);
    put(dark, 2, 0, 'x', kBlack, Color(0, 0, 9));
    EXPECT_EQ(encode(dark), kFrameStart + "  " + colors(Color(0, 0, 9), kBlack) + "x" + pos(2, 1));
}

TEST(FrameEncoder, WideCharacterWrittenOnceOverItsTwoCells) {
    Canvas canvas(3, 1);
    canvas.drawText(Rect(0, 0, 3, 1), "中a", kWhite);
    // The second cell of the wide character adds no bytes: two columns for it and one for the
    // letter fill the three cells.
    EXPECT_EQ(encode(canvas), kFrameStart + colors(kBlack, kWhite) + "中a" + pos(2, 1));
}

TEST(FrameEncoder, EmptyCanvasAndOrigin) {
    EXPECT_EQ(encode(Canvas(5, 0)), kFrameStart);
    Canvas canvas(1, 2);
    // Origins count from 0 and terminal positions from 1, so origin 3, 7 starts at row 8, column
    // 4; the second row is 9 and the closing position 10, all in column 4.
    EXPECT_EQ(encode(canvas, 3, 7), pos(8, 4) + colors(kBlack, kBlack) + colors(kBlack, kWhite) +
                                        " " + pos(9, 4) + " " + pos(10, 4));
}

// What one cell holding `ch` comes out as, alone (one column) and followed by
// its empty half (two columns).
struct CellCase {
    // Shown on failure and also turned into the test's name, so it must stay unique after
    // punctuation becomes underscores.
    const char* what;
    Utf8Char ch;
    const char* oneColumn;
    const char* twoColumns;
};

class EncodedCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(EncodedCell, TerminalReceivesOnlyWhatKeepsTheRowAligned) {
    const CellCase& c = GetParam();
    Canvas one(2, 1);
    put(one, 0, 0, c.ch);
    // The bar must land right after the tested cell: if that cell took too many or too few
    // columns, everything to its right would shift.
    put(one, 1, 0, '|');
    EXPECT_EQ(encode(one), kFrameStart + colors(kBlack, kWhite) + c.oneColumn + "|" + pos(2, 1))
        << c.what;

    Canvas two(3, 1);
    put(two, 0, 0, c.ch);
    put(two, 1, 0, Utf8Char());
    put(two, 2, 0, '|');
    EXPECT_EQ(encode(two), kFrameStart + colors(kBlack, kWhite) + c.twoColumns + "|" + pos(2, 1))
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, EncodedCell,
    ::testing::Values(
        CellCase{"ascii letter", 'a', "a", "a "}, CellCase{"escape", '\x1b', " ", "  "},
        CellCase{"line feed", '\n', " ", "  "}, CellCase{"tab", '\t', " ", "  "},
        CellCase{"DEL", '\x7f', " ", "  "},
        CellCase{"C1 NEL U+0085", Utf8Char('\xc2', '\x85'), " ", "  "},
        CellCase{"C1 CSI U+009B", Utf8Char('\xc2', '\x9b'), " ", "  "},
        CellCase{"lone continuation byte", Utf8Char('\x80'), " ", "  "},
        CellCase{"invalid lead byte", Utf8Char('\xff'), " ", "  "},
        CellCase{"sequence cut short", Utf8Char('\xe4', '\xb8'), " ", "  "},
        CellCase{"overlong slash", Utf8Char('\xc0', '\xaf'), " ", "  "},
        CellCase{"surrogate", Utf8Char('\xed', '\xa0', '\x80'), " ", "  "},
        CellCase{"past U+10FFFF", Utf8Char('\xf4', '\x90', '\x80', '\x80'), " ", "  "},
        CellCase{"two characters in one cell", Utf8Char('a', 'b'), " ", "  "},
        CellCase{"accented letter, one column", Utf8Char('\xc3', '\xa9'), "\xc3\xa9", "\xc3\xa9 "},
        CellCase{"box drawing, one column", Utf8Char('\xe2', '\x94', '\x80'), "\xe2\x94\x80",
                 "\xe2\x94\x80 "},
        CellCase{"CJK, two columns", Utf8Char('\xe4', '\xb8', '\xad'), " ", "\xe4\xb8\xad"},
        CellCase{"combining accent, no column", Utf8Char('\xcc', '\x81'), " ", "  "}),
    [](const ::testing::TestParamInfo<CellCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "C1 NEL U+0085" becomes
        // C1_NEL_U_0085. The cast matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(FrameEncoder, MeasuredGlyphWidthsDecideThePadding) {
    Canvas canvas(3, 1);
    put(canvas, 0, 0, RADIO_BTN_CHECKED);
    put(canvas, 1, 0, Utf8Char());
    put(canvas, 2, 0, ARROW_UP);
    FrameEncoder encoder;
    // At width 1 the button needs a padding space for its second cell: 1 + 1 + 1 for the arrow
    // makes three columns. At width 2 it fills both cells itself, and the arrow's single cell
    // becomes a space: 2 + 1.
    encoder.cellWidth().setGlyphWidths(1, 1);
    EXPECT_EQ(encoder.encode(canvas, 0, 0),
              kFrameStart + colors(kBlack, kWhite) + "\xe2\x97\x8f \xe2\x86\x91" + pos(2, 1));
    encoder.cellWidth().setGlyphWidths(2, 2);
    // A glyph the console draws two columns wide cannot sit in one column.
    EXPECT_EQ(encoder.encode(canvas, 0, 0),
              kFrameStart + colors(kBlack, kWhite) + "\xe2\x97\x8f " + pos(2, 1));
}

// Clusters of several characters, drawn under the Unicode rule.
class ClusterFrames : public ::testing::Test {
protected:
    void SetUp() override { setWidthRule(WidthRule::Unicode); }
    void TearDown() override { setWidthRule(WidthRule::Fixed); }

    static constexpr const char* kAcute = "e\xCC\x81";
    static constexpr const char* kFamily =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    static constexpr const char* kFamilyWithBoy =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA6";
    static constexpr const char* kHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";
};

// A cluster goes out whole, after its columns are blanked, and the cursor is
// placed after it: a terminal that draws it wider or narrower than one cell
// of its width still puts the next cell where the canvas has it.
TEST_F(ClusterFrames, AClusterIsWrittenWholeAndTheNextCellPlaced) {
    Canvas canvas(5, 1);
    canvas.drawText(Rect(0, 0, 5, 1), std::string(kAcute) + kHeart + "x");
    EXPECT_EQ(encode(canvas), kFrameStart + colors(kBlack, kWhite) + " " + pos(1, 1) + kAcute +
                                  pos(1, 2) + "  " + pos(1, 2) + kHeart + pos(1, 4) + "x " +
                                  pos(2, 1));
}

// What a terminal that knows clusters shows after a whole frame, and after
// the changes to the next one, is each canvas cell for cell, a change of a
// cluster's tail alone (the same first character) included.
TEST_F(ClusterFrames, TheScreenShowsTheCanvasAfterWholeAndChangedFrames) {
    Canvas before(12, 2);
    before.drawText(Rect(0, 0, 12, 2), std::string("a") + kFamily + kAcute + kHeart + "b" + kAcute +
                                           kAcute + kFamily + "end");
    Canvas after(12, 2);
    after.drawText(Rect(0, 0, 12, 2), std::string("a") + kFamilyWithBoy + kAcute + kHeart + "b" +
                                          "e" + kAcute + kFamily + "end");
    FrameEncoder encoder;
    ScreenModel screen(12, 2);
    screen.feed(encoder.encode(before, 0, 0));
    EXPECT_EQ(screen.rows(), testing::canvasRows(before, ""));
    bool outside = false;
    const std::string changes(encoder.encodeChanges(after, before, Rect(0, 0, 0, 0), outside));
    EXPECT_TRUE(outside);
    screen.feed(changes);
    EXPECT_EQ(screen.rows(), testing::canvasRows(after, ""));
    // Nothing changed, nothing sent, clusters or not.
    EXPECT_EQ(encoder.encodeChanges(after, after, Rect(0, 0, 0, 0), outside), "");
}

TEST_F(ClusterFrames, ASteadyFrameWithClustersAllocatesNothing) {
    Canvas canvas(40, 4);
    for (int16_t y = 0; y < 4; ++y)
        canvas.drawText(Rect(0, y, 40, 1), std::string(kFamily) + kAcute + kHeart + "text");
    FrameEncoder encoder;
    const std::string first(encoder.encode(canvas, 0, 0));
    const long before = vellum::bench::allocationsSoFar();
    const std::string_view second = encoder.encode(canvas, 0, 0);
    EXPECT_EQ(vellum::bench::allocationsSoFar(), before);
    EXPECT_EQ(second, first);
}

TEST(FrameEncoder, SteadyFramesAllocateNothing) {
    Canvas canvas(120, 40);
    // Neighbouring cells differ in colour, so nearly every cell needs its own sequence, which
    // makes the frame long for its size.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            put(canvas, x, y, Utf8Char(char('a' + (x + y) % 26)), Color(uint8_t(x), 200, 0),
                Color(0, uint8_t(y), 255));
    canvas.drawText(Rect(0, 0, 120, 1), "中文 é ─ ●", kWhite);
    FrameEncoder encoder;
    // The first pass lets the encoder's storage grow, and the copy is made before the counter is
    // read; the second result stays a view so that holding it allocates nothing.
    std::string first(encoder.encode(canvas, 0, 0));
    const long before = vellum::bench::allocationsSoFar();
    std::string_view second = encoder.encode(canvas, 0, 0);
    EXPECT_EQ(vellum::bench::allocationsSoFar(), before);
    EXPECT_EQ(second, first);
}

TEST(FrameRenderer, ASteadyFrameAllocatesNothing) {
    auto device = std::make_unique<VirtualDevice>(200, 60);
    device->setKeepWrites(false);
    Tui tui(std::move(device));
    TuiProbe::clock(tui).sleep = [](int64_t) {};
    tui.init();
    for (int i = 0; i < 6; ++i) tui.processEvents();  // past the clearing frames
    const long before = vellum::bench::allocationsSoFar();
    renderFrame(tui);
    EXPECT_EQ(vellum::bench::allocationsSoFar() - before, 0);
}

// Draws a mark if told to and records the canvas it drew on; told to nest,
// renders a whole frame (without the mark) from inside its drawing and checks
// that its own canvas came through untouched.
struct MarkWidget : Widget {
    void draw() override {
        Canvas* mine = Tui::instance()->getCanvas();
        canvas = mine;
        if (mark) mine->setPixel(55, 10, Pixel(kWhite, kRed, Utf8Char('#')));
        if (nested) {
            // Both flags are cleared before the inner frame, which calls this same draw(): with
            // nested still set it would recurse without end, and with mark set it would draw the
            // mark that the check below must find only on the outer canvas.
            nested = false;
            mark = false;
            renderFrame(*Tui::instance());
            mark = true;
            // The inner draw() has overwritten the canvas field, while the local still holds the
            // outer frame's pointer.
            innerHadItsOwn = canvas != mine;
            outerKeptTheMark = mine->at(55, 10).character == Utf8Char('#');
        }
    }
    Canvas* canvas = nullptr;
    bool mark = true;
    bool nested = false;
    bool innerHadItsOwn = false;
    bool outerKeptTheMark = false;
};

// Frames of one size alternate between the two canvases of the double
// buffer (one drawn while the other is what the screen shows), yet every
// frame starts blank; a frame rendered inside another gets storage of its own.
TEST(FrameRenderer, EachFrameStartsBlankOnReusedStorage) {
    auto owned = std::make_unique<VirtualDevice>(60, 20);
    VirtualDevice& device = *owned;
    Tui tui(std::move(owned));
    TuiProbe::clock(tui).sleep = [](int64_t) {};
    tui.init();
    MarkWidget w;
    w.show();
    tui.processEvents();
    Canvas* first = w.canvas;
    EXPECT_EQ(first->at(55, 10).character, Utf8Char('#'));

    tui.processEvents();
    Canvas* second = w.canvas;
    EXPECT_NE(second, first);
    w.mark = false;
    tui.processEvents();
    EXPECT_EQ(w.canvas, first);
    tui.processEvents();
    EXPECT_EQ(w.canvas, second);
    const Pixel blank;
    EXPECT_EQ(w.canvas->at(55, 10).character, blank.character);
    EXPECT_EQ(w.canvas->at(55, 10).backgroundColor, blank.backgroundColor);

    device.setWindow(70, 20);
    tui.processEvents();
    EXPECT_EQ(w.canvas->width(), 70);

    w.mark = true;
    w.nested = true;
    tui.processEvents();
    EXPECT_TRUE(w.innerHadItsOwn);
    EXPECT_TRUE(w.outerKeptTheMark);
    EXPECT_EQ(tui.getCanvas(), nullptr);
}

}  // namespace
}  // namespace vellum

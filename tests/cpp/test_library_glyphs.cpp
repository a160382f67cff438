// The library's own glyphs (box drawing, blocks, braille, theme symbols)
// take one cell under both width rules when the library draws them, while a
// program's own text keeps the rule in force; read back from the bytes the
// engine writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/library_glyphs.h"
#include "core/unicode_width.h"
#include "core/utf8.h"
#include "support/screen_harness.h"
#include "widgets/painter.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;

const Color kWhite(255, 255, 255);
const Color kBlue(0, 0, 200);

// Paints its border (and anything else) before its children are drawn.
struct PaintWidget : Widget {
    explicit PaintWidget(Rect g, Widget* parent = nullptr) : Widget(parent) { setGeometry(g); }
    void draw() override {
        {
            Painter painter(*this);
            paint(painter);
        }
        Widget::draw();
    }
    std::function<void(Painter&)> paint = [](Painter&) {};
};

void border(Painter& p, int width, int height) {
    std::string edge;
    for (int i = 2; i < width; ++i) edge += "─";
    p.drawGlyphs(Rect(0, 0, int16_t(width), 1), "┌" + edge + "┐", kWhite);
    for (int y = 1; y + 1 < height; ++y) {
        p.drawGlyphs(Rect(0, int16_t(y), 1, 1), "│", kWhite);
        p.drawGlyphs(Rect(int16_t(width - 1), int16_t(y), 1, 1), "│", kWhite);
    }
    p.drawGlyphs(Rect(0, int16_t(height - 1), int16_t(width), 1), "└" + edge + "┘", kWhite);
}

class BothRules : public ::testing::TestWithParam<WidthRule> {
protected:
    void SetUp() override { setWidthRule(GetParam()); }
    void TearDown() override { setWidthRule(WidthRule::Fixed); }
};

TEST_P(BothRules, GlyphsTakeOneCellEachWithNoGaps) {
    ScreenHarness h(30, 10);
    PaintWidget w(Rect(2, 5, 10, 4));
    w.paint = [](Painter& p) {
        border(p, 10, 4);
        p.drawGlyphs(Rect(1, 1, 8, 1), "×□•▸⣿▒█", kWhite);
        // Text among glyphs: the glyphs narrow, a wide character still wide.
        p.drawGlyphs(Rect(1, 2, 8, 1), "─你─a…", kWhite);
    };
    w.show();
    h.frame();
    EXPECT_EQ(h.region(2, 5, 10, 4),
              (Rows{"┌────────┐", "│×□•▸⣿▒█ │", "│─你─a…  │", "└────────┘"}));
    EXPECT_EQ(getGlyphTextWidth("┌─ Café ─┐"), GetParam() == WidthRule::Fixed ? 11 : 10);
}

TEST_P(BothRules, AChildsBackgroundAndAnOverwriteLeaveNeighbouringGlyphs) {
    ScreenHarness h(30, 10);
    PaintWidget frame(Rect(2, 5, 8, 3));
    frame.paint = [](Painter& p) { border(p, 8, 3); };
    // A child filling the inside up to the border on both sides.
    Widget inside(&frame);
    inside.setGeometry(Rect(1, 1, 6, 1));
    inside.setBackgroundColor(kBlue);
    PaintWidget over(Rect(3, 7, 3, 1));
    over.paint = [](Painter& p) {
        p.drawText(Rect(1, 0, 1, 1), "x", kWhite);  // over the bottom edge's middle
        p.reverseFgBgColor(0, 0);
    };
    frame.show();
    over.show();
    h.frame();
    EXPECT_EQ(h.region(2, 5, 8, 3), (Rows{"┌──────┐", "│      │", "└─x────┘"}));
    EXPECT_EQ(h.cell(3, 7).bg, kWhite);  // the reversed glyph, alone in its cell
    EXPECT_EQ(h.cell(5, 7).bg, Color(0, 0, 0));
}

TEST_P(BothRules, AProgramsOwnTextKeepsTheRule) {
    ScreenHarness h(30, 10);
    PaintWidget w(Rect(2, 5, 10, 1));
    w.paint = [](Painter& p) { p.drawText(Rect(0, 0, 10, 1), "┌──┐", kWhite); };
    w.show();
    h.frame();
    const bool fixed = GetParam() == WidthRule::Fixed;
    EXPECT_EQ(h.region(2, 5, 8, 1), Rows{fixed ? "┌ ─ ─ ┐ " : "┌──┐    "});
    EXPECT_EQ(getPrintWidth("┌──┐"), fixed ? 8 : 4);
}

INSTANTIATE_TEST_SUITE_P(Rules, BothRules, ::testing::Values(WidthRule::Fixed, WidthRule::Unicode),
                         [](const auto& info) {
                             return info.param == WidthRule::Fixed ? "Fixed" : "Unicode";
                         });

TEST(LibraryGlyphs, ExactlyTheRangesAndSymbolsAllOneColumnOnATerminal) {
    auto utf8 = [](char32_t cp) {
        Utf8Char ch;
        if (cp < 0x80) {
            ch.bytes[0] = char(cp);
        } else if (cp < 0x800) {
            ch.bytes[0] = char(0xC0 | (cp >> 6));
            ch.bytes[1] = char(0x80 | (cp & 0x3F));
        } else {
            ch.bytes[0] = char(0xE0 | (cp >> 12));
            ch.bytes[1] = char(0x80 | ((cp >> 6) & 0x3F));
            ch.bytes[2] = char(0x80 | (cp & 0x3F));
        }
        return ch;
    };
    int glyphs = 0;
    for (char32_t cp = 0x20; cp < 0x3000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        if (!isLibraryGlyph(utf8(cp))) continue;
        ++glyphs;
        // The terminal gives every one of them one column, which is what
        // drawing them in one cell relies on.
        EXPECT_EQ(unicodeColumns(cp), 1) << std::hex << uint32_t(cp);
    }
    EXPECT_EQ(glyphs, 0xA0 + 0x100 + 14);
    EXPECT_FALSE(isLibraryGlyph(utf8(0x25CF)));  // ● keeps its measured width
    EXPECT_FALSE(isLibraryGlyph(utf8(0x4F60)));  // 你
    EXPECT_FALSE(isLibraryGlyph(Utf8Char('-')));
}

}  // namespace
}  // namespace vellum

/*
 * Paints box borders cell by cell. drawBorder rejects empty rectangles and NoBorder, takes a glyph
 * set from borderGlyphs, and sends the edges and corners through drawGlyph, which hands the
 * painter a one-cell rectangle. The glyph sets are function statics, so the returned references
 * stay valid between calls and no other state is kept.
 */
#include "widgets/border.h"

#include "widgets/painter.h"

namespace vellum {

const BorderGlyphs& borderGlyphs(BorderStyle style) {
    static const BorderGlyphs kNone{" ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " "};
    static const BorderGlyphs kSingle{"─", "│", "┌", "┐", "└", "┘", "┬", "┴", "├", "┤", "┼"};
    static const BorderGlyphs kDouble{"═", "║", "╔", "╗", "╚", "╝", "╦", "╩", "╠", "╣", "╬"};
    static const BorderGlyphs kRounded{"─", "│", "╭", "╮", "╰", "╯", "┬", "┴", "├", "┤", "┼"};
    static const BorderGlyphs kHeavy{"━", "┃", "┏", "┓", "┗", "┛", "┳", "┻", "┣", "┫", "╋"};
    static const BorderGlyphs kAscii{"-", "|", "+", "+", "+", "+", "+", "+", "+", "+", "+"};
    switch (style) {
        case BorderStyle::Single:
            return kSingle;
        case BorderStyle::Double:
            return kDouble;
        case BorderStyle::Rounded:
            return kRounded;
        case BorderStyle::Heavy:
            return kHeavy;
        case BorderStyle::Ascii:
            return kAscii;
        case BorderStyle::NoBorder:
            break;
    }
    // Reached by NoBorder and by a value outside the enum, so the caller gets a complete set in
    // either case.
    return kNone;
}

void drawGlyph(Painter& painter, int16_t x, int16_t y, std::string_view glyph, const Color& color) {
    painter.drawGlyphs(Rect(x, y, 1, 1), glyph, color);
}

void drawBorder(Painter& painter, const Rect& rect, BorderStyle style, const Color& color) {
    if (style == BorderStyle::NoBorder || rect.width <= 0 || rect.height <= 0) return;
    const BorderGlyphs& g = borderGlyphs(style);
    const int left = rect.x;
    const int top = rect.y;
    // The far edges are inclusive, hence the minus one: x = 2 with width 5 gives left 2 and right
    // 6, and the horizontal loop then fills 3 to 5.
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    for (int x = left + 1; x < right; ++x) {
        drawGlyph(painter, int16_t(x), int16_t(top), g.horizontal, color);
        if (bottom != top) drawGlyph(painter, int16_t(x), int16_t(bottom), g.horizontal, color);
    }
    for (int y = top + 1; y < bottom; ++y) {
        drawGlyph(painter, int16_t(left), int16_t(y), g.vertical, color);
        if (right != left) drawGlyph(painter, int16_t(right), int16_t(y), g.vertical, color);
    }
    // A single row has no corners, and the loop above skipped both end cells, so they get the line
    // glyph here. This test comes before the width test, so a 1 by 1 rectangle shows the
    // horizontal glyph.
    if (rect.height == 1) {
        drawGlyph(painter, int16_t(left), int16_t(top), g.horizontal, color);
        if (right != left) drawGlyph(painter, int16_t(right), int16_t(top), g.horizontal, color);
        return;
    }
    if (rect.width == 1) {
        drawGlyph(painter, int16_t(left), int16_t(top), g.vertical, color);
        drawGlyph(painter, int16_t(left), int16_t(bottom), g.vertical, color);
        return;
    }
    drawGlyph(painter, int16_t(left), int16_t(top), g.topLeft, color);
    drawGlyph(painter, int16_t(right), int16_t(top), g.topRight, color);
    drawGlyph(painter, int16_t(left), int16_t(bottom), g.bottomLeft, color);
    drawGlyph(painter, int16_t(right), int16_t(bottom), g.bottomRight, color);
}

}  // namespace vellum

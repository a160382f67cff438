#pragma once

#include <cstdint>
#include <string_view>

#include "core/color.h"
#include "core/look_options.h"
#include "core/rect.h"

namespace vellum {

class Painter;

// The glyphs of one border style: the lines, the corners, and the joints a
// grid needs (tees from each side and the cross).
struct BorderGlyphs {
    std::string_view horizontal, vertical;
    std::string_view topLeft, topRight, bottomLeft, bottomRight;
    std::string_view teeDown, teeUp, teeRight, teeLeft, cross;
};

// The glyphs of `style`; NoBorder gives spaces.
const BorderGlyphs& borderGlyphs(BorderStyle style);

// A border along the edges of `rect` (in the painter's widget), in `color`
// over the cells' own background. A rectangle of one row or column draws
// just the line. Cells are drawn one by one, so the lines stay whole
// whatever the width rule.
void drawBorder(Painter& painter, const Rect& rect, BorderStyle style, const Color& color);

// One glyph in one cell at (x, y).
void drawGlyph(Painter& painter, int16_t x, int16_t y, std::string_view glyph, const Color& color);

}  // namespace vellum

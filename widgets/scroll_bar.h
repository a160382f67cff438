#pragma once

#include <cstdint>
#include <string>

#include "core/color.h"
#include "core/utf8_char.h"

namespace vellum {

class Painter;

// The look every scroll bar shares: the scroll widget's bars and the bar a
// list view or a text area draws at its right edge. A bar is two columns
// wide (as wide as its arrow buttons), and the wheel moves three rows.
namespace scroll_bar {

// The bar's colours in the theme in force.
Color trackColor();
Color thumbColor();
// The thumbs of a scroll widget focused from the keyboard.
Color focusThumbColor();
Color arrowColor();
constexpr int kWidth = 2;
constexpr int kWheelStep = 3;

// An arrow button's text: a glyph the terminal draws one column wide is
// followed by a space, so every arrow covers two columns.
std::string arrowText(const Utf8Char& glyph);

// The parts of a vertical bar, from its top row down.
enum class Part { UpArrow, AboveThumb, Thumb, BelowThumb, DownArrow };

// Where a vertical bar's parts lie, the one layout both drawing and the mouse
// follow: the up arrow in the top row, the down arrow in the bottom one, the
// track between them, and on the track a thumb.
struct VerticalBar {
    int32_t height = 0;    // rows of the bar, the arrows included
    int64_t thumbPos = 0;  // the thumb's first row counted on the track (bar row 1 is 0)
    int64_t thumbLen = 0;  // 0: no thumb

    // The part drawn in row y of the bar (0 to height − 1); the arrows are
    // found first, so a thumb with no track to lie on never hides them.
    Part partAt(int64_t y) const;
};

// A thumb for a view that can take `range` + 1 places over `total` rows, now
// at `offset`: track × span / total rows long (at least one) and placed in
// proportion, on a track of height − 2 rows. Each widget chooses its span and
// range: a list or a text area the rows it shows and the rows it can scroll,
// a scroll widget the track itself and its content's rows beyond the view.
VerticalBar verticalBar(int32_t height, int64_t span, int64_t total, int64_t offset, int64_t range);

// Draws the bar in the columns from x: the track, the arrows, then the thumb.
void drawVertical(Painter& painter, int16_t x, const VerticalBar& bar, const Color& thumbColor);
// The same with the theme's thumb colour.
void drawVertical(Painter& painter, int16_t x, const VerticalBar& bar);

// The bar of a list or a text area whose view shows `height` rows of `total`
// from `top`: without room for a track, or with every row visible, no thumb.
VerticalBar viewBar(int32_t height, int64_t total, int64_t top);

}  // namespace scroll_bar

}  // namespace vellum

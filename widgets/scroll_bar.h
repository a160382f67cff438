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

inline const Color kTrackColor(100, 100, 100);
inline const Color kThumbColor(200, 200, 200);
// The thumbs of a scroll widget focused from the keyboard.
inline const Color kFocusThumbColor(90, 160, 255);
inline const Color kArrowColor(255, 255, 255);
constexpr int kWidth = 2;
constexpr int kWheelStep = 3;

// An arrow button's text: a glyph the terminal draws one column wide is
// followed by a space, so every arrow covers two columns.
std::string arrowText(const Utf8Char& glyph);

// A vertical bar in the columns from x: the up arrow in the top row, the down
// arrow in the bottom one, the track between them, and on the track a thumb
// as long as the visible share of `total` rows, placed for `top` (the first
// visible row). Without room for a track, or with every row visible, no thumb.
void drawVertical(Painter& painter, int16_t x, int32_t height, int64_t total, int64_t top);

}  // namespace scroll_bar

}  // namespace vellum

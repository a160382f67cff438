/*
 * Pads arrow glyphs to the bar's width and paints a vertical bar whose thumb is sized and placed
 * by integer division, rounding down.
 */
#include "widgets/scroll_bar.h"

#include <algorithm>

#include "core/utf8.h"
#include "widgets/painter.h"

namespace vellum::scroll_bar {

std::string arrowText(const Utf8Char& glyph) {
    std::string text(glyph.bytes, size_t(glyph.length()));
    if (measuredArrowGlyphWidth() != 2) text += ' ';
    return text;
}

void drawVertical(Painter& painter, int16_t x, int32_t height, int64_t total, int64_t top) {
    if (height < 1) return;
    painter.fill(Rect(x, 1, kWidth, int16_t(std::max(height - 2, 0))), kTrackColor);
    painter.drawText(Rect(x, 0, kWidth, 1), arrowText(ARROW_UP), kArrowColor, kTrackColor);
    painter.drawText(Rect(x, int16_t(height - 1), kWidth, 1), arrowText(ARROW_DOWN), kArrowColor,
                     kTrackColor);
    const int64_t track = height - 2;
    if (track <= 0 || total <= height) return;
    // For height 12, total 50 and top 20 the track is 10, the thumb 10 * 12 / 50 = 2 rows and its
    // position 8 * 20 / 38 = 4. The return above keeps both divisors positive.
    const int64_t thumbLen = std::max<int64_t>(1, track * height / total);
    const int64_t thumbPos = (track - thumbLen) * top / (total - height);
    painter.fill(Rect(x, int16_t(thumbPos + 1), kWidth, int16_t(thumbLen)), kThumbColor);
}

}  // namespace vellum::scroll_bar

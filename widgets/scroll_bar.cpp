/*
 * Works out where a vertical bar's thumb lies and paints the bar from that result. The numbers
 * travel in a VerticalBar, which drawVertical paints and partAt tests, so a click is matched to
 * the same rows that were painted.
 */
#include "widgets/scroll_bar.h"

#include <algorithm>

#include "core/narrow.h"
#include "core/theme.h"
#include "core/utf8.h"
#include "widgets/painter.h"

namespace vellum::scroll_bar {

Color trackColor() {
    return currentTheme()->slot(ThemeSlot::ScrollTrack);
}

Color thumbColor() {
    return currentTheme()->slot(ThemeSlot::ScrollThumb);
}

Color focusThumbColor() {
    return currentTheme()->slot(ThemeSlot::ScrollThumbFocused);
}

Color arrowColor() {
    return currentTheme()->slot(ThemeSlot::ScrollArrow);
}

std::string arrowText(const Utf8Char& glyph) {
    std::string text(glyph.bytes, size_t(glyph.length()));
    if (measuredArrowGlyphWidth() != 2) text += ' ';
    return text;
}

Part VerticalBar::partAt(int64_t y) const {
    // Rows outside the bar count as arrows too, so callers check the range first if that matters.
    if (y <= 0) return Part::UpArrow;
    if (y >= height - 1) return Part::DownArrow;
    // thumbPos counts from bar row 1, hence the + 1: position 2 with length 3 covers rows 3 to 5.
    if (thumbLen > 0 && y >= thumbPos + 1 && y <= thumbPos + thumbLen) return Part::Thumb;
    return y < thumbPos + 1 ? Part::AboveThumb : Part::BelowThumb;
}

VerticalBar verticalBar(int32_t height, int64_t span, int64_t total, int64_t offset,
                        int64_t range) {
    // total and range must not be zero, as both are divisors. Height 10, span 10, total 40, offset
    // 15 and range 30 give a track of 8, a thumb of 8 * 10 / 40 = 2 and a position of 6 * 15 / 30
    // = 3.
    const int64_t track = int64_t(height) - 2;
    const int64_t thumbLen = std::max<int64_t>(1, track * span / total);
    return VerticalBar{height, (track - thumbLen) * offset / range, thumbLen};
}

VerticalBar viewBar(int32_t height, int64_t total, int64_t top) {
    // Returning early here also keeps the range passed below, total - height, above zero.
    if (height - 2 <= 0 || total <= height) return VerticalBar{height, 0, 0};
    return verticalBar(height, height, total, top, total - height);
}

void drawVertical(Painter& painter, int16_t x, const VerticalBar& bar, const Color& thumbColor) {
    const int32_t height = bar.height;
    const Color kTrackColor = trackColor();
    const Color kArrowColor = arrowColor();
    painter.fill(Rect(x, 1, kWidth, saturate16(height - 2LL)), kTrackColor);
    painter.drawText(Rect(x, 0, kWidth, 1), arrowText(ARROW_UP), kArrowColor, kTrackColor);
    painter.drawText(Rect(x, saturate16(height - 1LL), kWidth, 1), arrowText(ARROW_DOWN),
                     kArrowColor, kTrackColor);
    if (bar.thumbLen <= 0) return;
    painter.fill(Rect(x, saturate16(bar.thumbPos + 1), kWidth, saturate16(bar.thumbLen)),
                 thumbColor);
}

void drawVertical(Painter& painter, int16_t x, const VerticalBar& bar) {
    drawVertical(painter, x, bar, thumbColor());
}

}  // namespace vellum::scroll_bar

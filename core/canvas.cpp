#include "core/canvas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/utf8.h"

namespace vellum {

namespace {

// The part of a rectangle that lies inside a width x height grid, in 32-bit
// arithmetic so that no origin or extent can wrap. A rectangle with a negative
// origin loses its columns and rows left of or above the grid, exactly as one
// reaching past the right or bottom edge loses those: drawing works on the
// visible part only, and text wraps at the visible part's width.
struct Clip {
    int32_t x, y, columns, rows;
    bool empty() const { return columns <= 0 || rows <= 0; }
};

Clip clipToGrid(const Rect& rect, int32_t width, int32_t height) {
    const int32_t left = std::max<int32_t>(rect.x, 0);
    const int32_t top = std::max<int32_t>(rect.y, 0);
    const int32_t right = std::min<int32_t>(int32_t(rect.x) + rect.width, width);
    const int32_t bottom = std::min<int32_t>(int32_t(rect.y) + rect.height, height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

Canvas::Canvas(uint16_t width, uint16_t height)
    : canvasWidth(width), canvasHeight(height), cells(new Pixel[size_t(width) * height]) {}

Canvas::Canvas(Canvas&& other) noexcept
    : canvasWidth(other.canvasWidth),
      canvasHeight(other.canvasHeight),
      cells(std::move(other.cells)) {
    other.canvasWidth = 0;
    other.canvasHeight = 0;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        canvasWidth = other.canvasWidth;
        canvasHeight = other.canvasHeight;
        cells = std::move(other.cells);
        other.canvasWidth = 0;
        other.canvasHeight = 0;
    }
    return *this;
}

void Canvas::checkBounds(int16_t x, int16_t y) const {
    if (x < 0 || x >= canvasWidth || y < 0 || y >= canvasHeight) {
        throw std::out_of_range("像素坐标超出范围");
    }
}

Pixel& Canvas::getPixel(int16_t x, int16_t y) {
    checkBounds(x, y);
    return at(x, y);
}

const Pixel& Canvas::getPixel(int16_t x, int16_t y) const {
    checkBounds(x, y);
    return at(x, y);
}

void Canvas::setPixel(int16_t x, int16_t y, const Pixel& pixel) {
    checkBounds(x, y);
    at(x, y) = pixel;
}

void Canvas::fill(const Rect& rect, const Pixel& pixel) {
    const Clip clip = clipToGrid(rect, canvasWidth, canvasHeight);
    if (clip.empty()) return;
    for (int32_t row = clip.y; row < clip.y + clip.rows; ++row) {
        Pixel* first = &at(clip.x, row);
        std::fill(first, first + clip.columns, pixel);
    }
}

void Canvas::clear() {
    if (canvasWidth == 0 || canvasHeight == 0) return;
    // One row cell by cell, the others as block copies of it.
    Pixel* first = cells.get();
    std::fill(first, first + canvasWidth, Pixel());
    for (size_t row = 1; row < canvasHeight; ++row) {
        std::memcpy(first + row * canvasWidth, first, canvasWidth * sizeof(Pixel));
    }
}

void Canvas::fill(const Rect& rect, const Color& bgColor, Attr attributes) {
    fill(rect, Pixel(Color(0, 0, 0), bgColor, Utf8Char(' '), attributes));
}

void Canvas::drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                      const Color& bgColor, Attr attributes) {
    drawTextImpl(rect, text, TextColors::Both, fgColor, bgColor, attributes);
}

void Canvas::drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                      Attr attributes) {
    drawTextImpl(rect, text, TextColors::Foreground, fgColor, fgColor, attributes);
}

void Canvas::drawText(const Rect& rect, std::string_view text, Attr attributes) {
    drawTextImpl(rect, text, TextColors::None, Color(), Color(), attributes);
}

void Canvas::drawTextImpl(const Rect& rect, std::string_view text, TextColors colors,
                          const Color& fgColor, const Color& bgColor, Attr attributes) {
    const Clip clip = clipToGrid(rect, canvasWidth, canvasHeight);
    if (clip.empty()) return;
    size_t p = 0;
    // Read once per call, so one text is never laid out by two rules.
    const WidthRule rule = getWidthRule();
    const bool unicode = rule == WidthRule::Unicode;
    const int32_t rowEnd = clip.x + clip.columns;
    for (int32_t row = clip.y; row < clip.y + clip.rows; ++row) {
        const std::string_view chunk = limitStrPrintWidth(text, uint32_t(clip.columns), p, rule);
        // An empty chunk means the text is used up or its next character is
        // wider than a row: every later row would get the same empty chunk.
        if (chunk.empty()) return;
        int32_t column = clip.x;
        // Under Fixed the chunk was counted with every non-ASCII character as 2
        // columns, and under Unicode with the widths used here, so the cell
        // after a wide character always lies inside the row.
        for (size_t pos = 0; pos < chunk.size();) {
            const size_t len =
                std::min<size_t>(utf8CharLength(chunk, pos), sizeof(Utf8Char::bytes));
            Utf8Char u8c;
            for (size_t i = 0; i < len; ++i) u8c.bytes[i] = chunk[pos + i];
            pos += len;

            const uint8_t width = getPrintWidth(u8c, rule);
            // Under Unicode a zero-width character (a combining mark) is not
            // drawn: it has no cell of its own, and a cell holds one character.
            if (unicode && width == 0) continue;
            // Glyph widths measured anew while drawing could disagree with the
            // chunk's; the row's end holds regardless.
            if (column + (width == 1 ? 1 : 2) > rowEnd) break;
            Pixel& cell = at(column, row);
            cell.character = u8c;
            cell.attributes = attributes;
            if (colors != TextColors::None) cell.foregroundColor = fgColor;
            if (colors == TextColors::Both) cell.backgroundColor = bgColor;
            if (width == 1) {
                column += 1;
            } else {
                at(column + 1, row).character = Utf8Char();
                column += 2;
            }
        }
        p += chunk.size();
    }
}

}  // namespace vellum

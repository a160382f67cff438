#include "core/canvas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/unicode_width.h"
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
      cells(std::move(other.cells)),
      tailOf_(std::move(other.tailOf_)),
      tails_(std::move(other.tails_)),
      pool_(std::move(other.pool_)),
      liveTails_(other.liveTails_) {
    other.canvasWidth = 0;
    other.canvasHeight = 0;
    other.resetTails_();
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        canvasWidth = other.canvasWidth;
        canvasHeight = other.canvasHeight;
        cells = std::move(other.cells);
        tailOf_ = std::move(other.tailOf_);
        tails_ = std::move(other.tails_);
        pool_ = std::move(other.pool_);
        liveTails_ = other.liveTails_;
        other.canvasWidth = 0;
        other.canvasHeight = 0;
        other.resetTails_();
    }
    return *this;
}

void Canvas::resetTails_() {
    tailOf_.reset();
    tails_.clear();
    pool_.clear();
    liveTails_ = 0;
}

void Canvas::dropTail_(size_t cell) {
    uint32_t& entry = tailOf_[cell];
    if (entry == 0) return;
    entry = 0;
    --liveTails_;
}

void Canvas::compactTails_() {
    std::vector<Tail> tails;
    std::string pool;
    const size_t count = size_t(canvasWidth) * canvasHeight;
    for (size_t cell = 0; cell < count; ++cell) {
        if (tailOf_[cell] == 0) continue;
        const std::string_view tail = tailAt_(cell);
        if (tail.empty()) {
            tailOf_[cell] = 0;  // its cell was written directly since
            continue;
        }
        tails.push_back({uint32_t(pool.size()), uint32_t(tail.size()), cells[cell].character});
        pool.append(tail);
        tailOf_[cell] = uint32_t(tails.size());
    }
    tails_ = std::move(tails);
    pool_ = std::move(pool);
    liveTails_ = tails_.size();
}

void Canvas::setClusterTail(int x, int y, std::string_view tail) {
    if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) return;
    const size_t cell = size_t(y) * canvasWidth + size_t(x);
    // Only what the frame encoder may send: whole, well-formed characters
    // that are not control characters, as many as fit.
    size_t kept = 0;
    while (kept < tail.size()) {
        const auto lead = static_cast<unsigned char>(tail[kept]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (kept + len > tail.size() || kept + len > kMaxClusterTail) break;
        Utf8Char ch;
        for (size_t i = 0; i < len; ++i) ch.bytes[i] = tail[kept + i];
        const int32_t cp = decodeUtf8Char(ch);
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) break;
        kept += len;
    }
    if (!tails_.empty()) dropTail_(cell);
    if (kept == 0 || canvasWidth == 0) return;
    const size_t count = size_t(canvasWidth) * canvasHeight;
    if (!tailOf_) tailOf_.reset(new uint32_t[count]());
    // Tails drawn over keep their place until most of the table is dead.
    if (tails_.size() >= 2 * liveTails_ + 64) compactTails_();
    if (tails_.size() >= UINT32_MAX - 1 || pool_.size() + kept > UINT32_MAX) return;
    tails_.push_back({uint32_t(pool_.size()), uint32_t(kept), cells[cell].character});
    pool_.append(tail.substr(0, kept));
    tailOf_[cell] = uint32_t(tails_.size());
    ++liveTails_;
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
    dropClusterTail(x, y);
}

void Canvas::fill(const Rect& rect, const Pixel& pixel) {
    const Clip clip = clipToGrid(rect, canvasWidth, canvasHeight);
    if (clip.empty()) return;
    for (int32_t row = clip.y; row < clip.y + clip.rows; ++row) {
        Pixel* first = &at(clip.x, row);
        std::fill(first, first + clip.columns, pixel);
        if (!tails_.empty()) {
            for (int32_t column = clip.x; column < clip.x + clip.columns; ++column)
                dropTail_(size_t(row) * canvasWidth + size_t(column));
        }
    }
}

void Canvas::clear() {
    if (!tails_.empty()) {
        std::memset(tailOf_.get(), 0, size_t(canvasWidth) * canvasHeight * sizeof(uint32_t));
        tails_.clear();
        pool_.clear();
        liveTails_ = 0;
    }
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
            // Under Unicode a whole cluster goes into one cell: its first
            // character in the cell, the rest as the cell's tail.
            const size_t first =
                std::min<size_t>(utf8CharLength(chunk, pos), sizeof(Utf8Char::bytes));
            const size_t len = unicode ? graphemeCellLength(chunk, pos) : first;
            Utf8Char u8c;
            for (size_t i = 0; i < first; ++i) u8c.bytes[i] = chunk[pos + i];
            const std::string_view tail = chunk.substr(pos + first, len - first);
            pos += len;

            const uint8_t width =
                tail.empty() ? getPrintWidth(u8c, rule) : getGraphemePrintWidth(u8c, tail);
            // Under Unicode a zero-width cluster (a combining mark with no
            // letter before it) is not drawn: it has no cell of its own.
            if (unicode && width == 0) continue;
            // Glyph widths measured anew while drawing could disagree with the
            // chunk's; the row's end holds regardless.
            if (column + (width == 1 ? 1 : 2) > rowEnd) break;
            Pixel& cell = at(column, row);
            cell.character = u8c;
            cell.attributes = attributes;
            if (colors != TextColors::None) cell.foregroundColor = fgColor;
            if (colors == TextColors::Both) cell.backgroundColor = bgColor;
            if (tail.empty()) {
                dropClusterTail(column, row);
            } else {
                setClusterTail(column, row, tail);
            }
            if (width == 1) {
                column += 1;
            } else {
                at(column + 1, row).character = Utf8Char();
                dropClusterTail(column + 1, row);
                column += 2;
            }
        }
        p += chunk.size();
    }
}

}  // namespace vellum

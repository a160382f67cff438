#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/color.h"
#include "core/pixel.h"
#include "core/rect.h"

namespace vellum {

// The grid of cells one frame is drawn into, row by row. Clips only at its own
// edges: fill and drawText work on the part of the rectangle inside the grid,
// on all four sides, so rectangles with a negative origin are safe.
//
// A cell holds one character, as Pixel does. A grapheme cluster of several
// characters (an accented letter spelt with a combining mark, a ZWJ emoji
// sequence, a flag; drawn under WidthRule::Unicode) keeps its first character
// in the cell and the rest, its tail, in a table of the canvas's own: a
// lazily made index per cell into a pool of bytes. A canvas that never held
// a cluster has no table, so ASCII frames cost what they did.
class Canvas {
public:
    // One allocation, filled with default cells in one pass.
    Canvas(uint16_t width, uint16_t height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // A moved-from canvas is 0 x 0, so its bounds checks still hold.
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    // (height, width): rows first.
    std::pair<uint16_t, uint16_t> getSize() const { return {canvasHeight, canvasWidth}; }
    uint16_t width() const { return canvasWidth; }
    uint16_t height() const { return canvasHeight; }

    // Bounds-checked; throw std::out_of_range "像素坐标超出范围".
    Pixel& getPixel(int16_t x, int16_t y);
    const Pixel& getPixel(int16_t x, int16_t y) const;
    void setPixel(int16_t x, int16_t y, const Pixel& pixel);

    // Unchecked access for the engine's hot paths; callers guarantee the bounds.
    Pixel& at(int x, int y) { return cells[size_t(y) * canvasWidth + size_t(x)]; }
    const Pixel& at(int x, int y) const { return cells[size_t(y) * canvasWidth + size_t(x)]; }
    Pixel* data() { return cells.get(); }
    const Pixel* data() const { return cells.get(); }

    void fill(const Rect& rect, const Pixel& pixel);
    void fill(const Rect& rect, const Color& bgColor, Attr attributes = Attr::None);
    // Every cell back to the default cell, as a new canvas has them.
    void clear();

    // Every cell written takes `attributes`, none unless given.
    void drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                  const Color& bgColor, Attr attributes = Attr::None);
    void drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                  Attr attributes = Attr::None);
    void drawText(const Rect& rect, std::string_view text, Attr attributes = Attr::None);

    // The longest tail kept: more than the longest emoji sequence (35 bytes)
    // and than the marks any script stacks on a letter. A longer cluster
    // keeps the whole characters that fit.
    static constexpr size_t kMaxClusterTail = 60;

    // The rest of the cluster drawn at (x, y) after the cell's character;
    // empty for a cell that holds one character. A tail holds only while the
    // cell keeps the character it was drawn with, so a cell written directly
    // (through getPixel, at or data) with another character loses it. Cells
    // outside the grid have none.
    std::string_view clusterTail(int x, int y) const {
        if (tails_.empty() || x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) return {};
        return tailAt_(size_t(y) * canvasWidth + size_t(x));
    }
    // The same for a cell given by its place in data().
    std::string_view clusterTail(const Pixel* cell) const {
        if (tails_.empty()) return {};
        return tailAt_(size_t(cell - cells.get()));
    }
    // Gives the cell at (x, y) a tail after its current character (for the
    // drawing code; an empty tail drops it). The tail is kept only if it is
    // well-formed UTF-8 with no control character, cut to kMaxClusterTail.
    void setClusterTail(int x, int y, std::string_view tail);
    // Forgets the cell's tail: the drawing code calls it for every cell it
    // writes, at the cost of one test while the canvas has no clusters.
    void dropClusterTail(int x, int y) {
        if (!tails_.empty()) dropTail_(size_t(y) * canvasWidth + size_t(x));
    }
    // The same for a cell given by its place in data().
    void dropClusterTail(const Pixel* cell) {
        if (!tails_.empty()) dropTail_(size_t(cell - cells.get()));
    }
    bool hasClusterTails() const { return !tails_.empty(); }
    // An upper bound of the tail bytes and of the cells with a tail: room the
    // frame encoder reserves.
    size_t clusterTailBytes() const { return pool_.size(); }
    size_t clusterTailCells() const { return tails_.size(); }

private:
    enum class TextColors { Both, Foreground, None };
    void drawTextImpl(const Rect& rect, std::string_view text, TextColors colors,
                      const Color& fgColor, const Color& bgColor, Attr attributes);
    void checkBounds(int16_t x, int16_t y) const;

    // One tail: where its bytes lie in the pool and the character of the
    // cell it was drawn after.
    struct Tail {
        uint32_t offset;
        uint32_t length;
        Utf8Char first;
    };
    std::string_view tailAt_(size_t cell) const {
        const uint32_t entry = tailOf_[cell];
        if (entry == 0) return {};
        const Tail& tail = tails_[entry - 1];
        if (!(tail.first == cells[cell].character)) return {};
        return std::string_view(pool_).substr(tail.offset, tail.length);
    }
    void dropTail_(size_t cell);
    void compactTails_();
    void resetTails_();

    uint16_t canvasWidth;
    uint16_t canvasHeight;
    std::unique_ptr<Pixel[]> cells;
    // Cluster tails: per cell 0 or 1 + an index into tails_, made with the
    // first tail and kept (as the pool's room is) when the canvas is cleared
    // for the next frame; the entries and the pool grow with each tail drawn
    // and are compacted when mostly dead.
    std::unique_ptr<uint32_t[]> tailOf_;
    std::vector<Tail> tails_;
    std::string pool_;
    size_t liveTails_ = 0;
};

}  // namespace vellum

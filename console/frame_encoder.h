#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/cell_width.h"
#include "core/canvas.h"
#include "core/color_depth.h"
#include "core/rect.h"

namespace vellum {

// Turns a canvas into the byte string of one frame: a cursor position, the
// black-on-black colour sequence, then row by row the cells' text with a
// style sequence wherever the colour pair or the attributes change and a
// cursor position after each row; a frame that ends with attributes on
// resets them. Colours are written in the depth set (24-bit unless told
// otherwise; the nearest palette entry at 256 or 16 colours, none at all in
// Monochrome). The text sent never contains control characters or broken
// UTF-8, and a cell the terminal draws narrower than the canvas assumed is
// padded so the next cell starts where the canvas says; a cell holding a
// grapheme cluster is written whole and followed by a cursor position, since
// terminals disagree on how wide clusters are.
class FrameEncoder {
public:
    // The frame for `canvas` with its top-left cell at screen column
    // `originX`, row `originY` (0-based). The view stays valid until the next
    // call; the buffer behind it is reused from frame to frame.
    std::string_view encode(const Canvas& canvas, int originX, int originY);

    // Only what differs from `previous`, the frame the screen shows now (the
    // same size, at the top-left of the screen): the cells that changed or
    // whose neighbour's wide-character half did, each run after a cursor
    // movement, colours where they change. Empty when nothing differs. Cells
    // read exactly as encode would write them, so the screen ends up as
    // after a whole frame. `changedOutsideQuiet` tells whether any of them
    // lies outside `quiet` (the statistics overlay, which changes every
    // frame). A canvas of another size is encoded whole.
    std::string_view encodeChanges(const Canvas& canvas, const Canvas& previous, const Rect& quiet,
                                   bool& changedOutsideQuiet);

    CellWidth& cellWidth() { return widths_; }

    // TrueColor, Colors256, Colors16 or Monochrome; anything else throws
    // std::invalid_argument "unknown colour depth".
    void setColorDepth(ColorDepth depth);
    ColorDepth colorDepth() const { return cache_.depth; }

    // The palette entries 24-bit colours were mapped to, kept from frame to
    // frame in a fixed table: a steady screen maps each of its few colours
    // once and allocates nothing.
    struct ColorCache {
        ColorCache();
        uint8_t index(const Color& color);

        // 4096 slots (16 KB): room for a screen of gradients without slots
        // taking each other's place every frame.
        static constexpr int kSlotBits = 12;
        // No colour is stored as this: white is never mapped to entry 255.
        static constexpr uint32_t kEmptySlot = 0xFFFFFFFF;
        ColorDepth depth = ColorDepth::TrueColor;
        std::array<uint32_t, size_t(1) << kSlotBits> slots;
    };

private:
    // Room for the largest frame a canvas of `cells` cells in `rows` rows can
    // give, allocated once and kept: steady frames write into memory that
    // earlier frames already touched, without any check per byte.
    char* reserve(size_t cells, size_t rows, const Canvas& canvas);
    char* reserveChanges(size_t cells, size_t rows, const Canvas& canvas);

    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    CellWidth widths_;
    ColorCache cache_;
};

}  // namespace vellum

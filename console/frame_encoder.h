#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/cell_width.h"
#include "core/canvas.h"
#include "core/rect.h"

namespace vellum {

// Turns a canvas into the byte string of one frame: a cursor position, the
// black-on-black colour sequence, then row by row the cells' text with a
// colour sequence wherever the colour pair changes and a cursor position
// after each row. The text sent never contains control characters or broken
// UTF-8, and a cell the terminal draws narrower than the canvas assumed is
// padded so the next cell starts where the canvas says.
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

private:
    // Room for the largest frame a canvas of `cells` cells in `rows` rows can
    // give, allocated once and kept: steady frames write into memory that
    // earlier frames already touched, without any check per byte.
    char* reserve(size_t cells, size_t rows);
    char* reserveChanges(size_t cells, size_t rows);

    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    CellWidth widths_;
};

}  // namespace vellum

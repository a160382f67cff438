#pragma once

#include <string>
#include <string_view>

#include "console/cell_width.h"
#include "core/canvas.h"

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

    CellWidth& cellWidth() { return widths_; }

private:
    void appendCursorPosition(int row, int column);
    void appendColors(const Color& bg, const Color& fg);

    std::string buffer_;
    CellWidth widths_;
};

}  // namespace vellum

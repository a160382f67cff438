#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/color.h"

namespace vellum::testing {

// A letter standing for one colour in a colour picture.
struct ColorKey {
    char mark;
    Color color;
};

// `width` x `height` cells from (x, y) as rows of marks, one per cell: the
// mark of the key whose colour colorAt(column, row) gives, or '?' for a colour
// the keys do not name. Lets a test state which cells carry which colour as a
// short picture.
std::vector<std::string> colorPicture(int x, int y, int width, int height,
                                      const std::vector<ColorKey>& keys,
                                      const std::function<Color(int, int)>& colorAt);

// The canvas as rows of text, one string per row, for comparing screens as
// short pictures. Each cell contributes its character's bytes and its cluster
// tail (the whole cluster the cell holds); the empty right
// half of a wide character shows as emptyMark so that pairing stays visible.
std::vector<std::string> canvasRows(const Canvas& canvas, const std::string& emptyMark = "_");

}  // namespace vellum::testing

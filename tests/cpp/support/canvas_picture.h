#pragma once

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

// The canvas as rows of text, one string per row, for comparing screens as
// short pictures. Each cell contributes its character's bytes; the empty right
// half of a wide character shows as emptyMark so that pairing stays visible.
std::vector<std::string> canvasRows(const Canvas& canvas, const std::string& emptyMark = "_");

}  // namespace vellum::testing

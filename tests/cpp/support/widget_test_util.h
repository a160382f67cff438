#pragma once

#include <string>
#include <vector>

#include "core/color.h"
#include "support/canvas_picture.h"
#include "support/screen_harness.h"

namespace vellum::testing {

// The region's cells as rows of marks, one per cell, by background or by
// foreground colour; '?' marks a colour the keys do not name. Lets a test
// state which cells carry which colour as a short picture.
std::vector<std::string> backgroundPicture(ScreenHarness& h, int x, int y, int width, int height,
                                           const std::vector<ColorKey>& keys);
std::vector<std::string> foregroundPicture(ScreenHarness& h, int x, int y, int width, int height,
                                           const std::vector<ColorKey>& keys);

// Presses the left button at `from`, moves with it held through each point of
// `path` (one frame per step, so the screen follows the pointer as it would
// for a person) and releases at the last point.
void dragAlong(ScreenHarness& h, int16_t fromX, int16_t fromY,
               const std::vector<std::pair<int16_t, int16_t>>& path);

}  // namespace vellum::testing

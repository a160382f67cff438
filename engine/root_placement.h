#pragma once

#include <cstdint>
#include <vector>

namespace vellum {

class Widget;

// After the console shrank, moves each root widget whose centre fell off the
// screen back in proportion to the shrink; widgets whose centre is still
// visible stay where they are. No widget is moved past the left or top edge.
void relocateRootWidgets(const std::vector<Widget*>& roots, int32_t oldWidth, int32_t oldHeight,
                         int32_t newWidth, int32_t newHeight);

// Pulls root widgets whose top-left corner lies right of or below the screen
// onto its last column or row, any above the screen down to row 0, and any
// wholly left of the screen back until min(width, 8) of its columns show.
// Gives roots set to fill the screen its whole size and moves roots set
// centred to its middle; the others are left alone.
void followScreen(const std::vector<Widget*>& roots, int32_t screenWidth, int32_t screenHeight);

void keepRootWidgetsOnScreen(const std::vector<Widget*>& roots, int32_t screenWidth,
                             int32_t screenHeight);

}  // namespace vellum

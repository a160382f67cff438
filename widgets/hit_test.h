#pragma once

#include <cstdint>
#include <vector>

#include "core/rect.h"
#include "widgets/placement.h"

namespace vellum {

class Widget;

// The widgets under a point, from a root down to the deepest one drawn there,
// each with the placement drawing gives it (its origin on the screen and the
// part of the screen it may appear in). Made once for an input record, it
// lets every event made from that record reach its widgets without placing
// them again, for as long as the tree is as it was (Widget::treeGeneration).
struct HitPath {
    struct Level {
        Widget* widget;
        Placement placement;
    };
    std::vector<Level> levels;  // root first
    uint64_t generation = 0;

    Widget* target() const { return levels.empty() ? nullptr : levels.back().widget; }
    bool current() const;
};

// Walks down from `root` placed at `rootPlacement`: at each level the
// top-most shown child whose drawn part (its rectangle cut by every area
// above it, as drawing cuts it) holds the point. A disabled widget is hit
// but not entered. Empty when the root's own drawn part misses the point.
HitPath hitPathFrom(Widget& root, const Placement& rootPlacement, int16_t x, int16_t y);

// The same from a root's own geometry, in screen cells.
HitPath hitPathFromRoot(Widget& root, int16_t x, int16_t y);

}  // namespace vellum

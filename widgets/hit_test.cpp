/*
 * Finds the widgets under a point by walking down the tree with the placements that drawing uses.
 * The walk ends when no child holds the point, the widget is disabled or the depth limit is
 * reached. The generation is read before the walk, so a tree change that moves it on meanwhile
 * leaves current() false.
 */
#include "widgets/hit_test.h"

#include "widgets/widget.h"

namespace vellum {

namespace {

// The right and bottom edges lie outside: x 5 with width 3 holds 5, 6 and 7, and a width of 0
// holds nothing.
bool holds(const Rect& r, int32_t x, int32_t y) {
    return r.x <= x && x < int32_t(r.x) + r.width && r.y <= y && y < int32_t(r.y) + r.height;
}

}  // namespace

bool HitPath::current() const {
    return generation == Widget::treeGeneration();
}

HitPath hitPathFrom(Widget& root, const Placement& rootPlacement, int16_t x, int16_t y) {
    HitPath path;
    path.generation = Widget::treeGeneration();
    if (!holds(rootPlacement.area, x, y)) return path;
    path.levels.push_back({&root, rootPlacement});
    Widget* container = &root;
    Placement here = rootPlacement;
    for (int depth = 0; depth < kMaxTreeDepth && container->isEnabled(); ++depth) {
        // Searched from last to first, since later children are drawn over earlier ones.
        const std::vector<Widget*>& children = container->getChildren();
        Widget* found = nullptr;
        Placement foundAt{};
        // By index, reading the size again each step: geometry() may be a
        // program's override that changes the tree.
        for (size_t i = children.size(); i-- > 0;) {
            if (i >= children.size()) continue;
            Widget* child = children[i];
            const Rect g = child->geometry();
            const Placement pl = placeChild(here, container->getChildDrawableArea(child), g);
            if (holds(pl.area, x, y)) {
                found = child;
                foundAt = pl;
                break;
            }
        }
        if (found == nullptr) break;
        path.levels.push_back({found, foundAt});
        container = found;
        here = foundAt;
    }
    return path;
}

HitPath hitPathFromRoot(Widget& root, int16_t x, int16_t y) {
    const Rect g = root.geometry();
    return hitPathFrom(root, Placement{g.x, g.y, g}, x, y);
}

}  // namespace vellum

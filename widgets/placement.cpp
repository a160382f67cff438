#include "widgets/placement.h"

#include <algorithm>
#include <climits>

#include "widgets/widget.h"

namespace vellum {

namespace {

Placement placeAt(Widget& widget, int depth) {
    const Rect g = widget.geometry();
    Widget* parent = widget.getParent();
    if (parent == nullptr || depth > kMaxTreeDepth) return {g.x, g.y, g};
    const Placement up = placeAt(*parent, depth + 1);
    return placeChild(up, parent->getChildDrawableArea(&widget), g);
}

}  // namespace

// Origins wrap in 16 bits like every stored coordinate. The child may appear
// only where three rectangles meet: its own at its origin, the parent's area,
// and the child area at the place the parent's origin and its offset put it.
// A scrolled child area starts left of or above the parent, so the child
// moves with it and the parent's area cuts it.
Placement placeChild(const Placement& up, const Rect& ca, const Rect& g) {
    Placement pl;
    pl.originX = int16_t(up.originX + ca.x + g.x);
    pl.originY = int16_t(up.originY + ca.y + g.y);
    const int32_t caX = int32_t(up.originX) + ca.x;
    const int32_t caY = int32_t(up.originY) + ca.y;
    const int32_t left = std::max({int32_t(pl.originX), int32_t(up.area.x), caX});
    const int32_t top = std::max({int32_t(pl.originY), int32_t(up.area.y), caY});
    const int32_t right = std::min(
        {int32_t(pl.originX) + g.width, int32_t(up.area.x) + up.area.width, caX + ca.width});
    const int32_t bottom = std::min(
        {int32_t(pl.originY) + g.height, int32_t(up.area.y) + up.area.height, caY + ca.height});
    constexpr int32_t kMax = INT16_MAX;
    const int32_t x = std::min(left, kMax);
    const int32_t y = std::min(top, kMax);
    pl.area = Rect(int16_t(x), int16_t(y), int16_t(std::clamp(right - x, 0, kMax - x)),
                   int16_t(std::clamp(bottom - y, 0, kMax - y)));
    return pl;
}

Placement placeWidget(Widget& widget) {
    return placeAt(widget, 0);
}

Rect centredIn(const Rect& g, int32_t areaWidth, int32_t areaHeight) {
    const int32_t x = std::max((areaWidth - g.width) / 2, 0);
    const int32_t y = std::max((areaHeight - g.height) / 2, 0);
    return Rect(int16_t(std::min(x, int32_t(INT16_MAX))), int16_t(std::min(y, int32_t(INT16_MAX))),
                g.width, g.height);
}

Rect absoluteGeometry(Widget* widget) {
    const Placement pl = placeWidget(*widget);
    const Rect g = widget->geometry();
    return Rect(pl.originX, pl.originY, g.width, g.height);
}

}  // namespace vellum

#pragma once

#include <cstdint>

#include "core/rect.h"

namespace vellum {

class Widget;

// Bounds every walk up or down the widget tree, so that a parent cycle made
// by a program can never recurse without end.
inline constexpr int kMaxTreeDepth = 1024;

// Where a widget's local (0, 0) lies on the screen, and the part of the
// screen it may appear in (its real drawable area). The one rule for a
// widget's absolute place: drawing and input both follow it.
struct Placement {
    int16_t originX;
    int16_t originY;
    Rect area;
};

// A child's placement from its parent's placement, the area the parent gives
// it and its own geometry.
Placement placeChild(const Placement& parent, const Rect& childArea, const Rect& geometry);

// One walk up the parent chain; each level asks its widget once for its
// geometry and its parent once for the child area. Past kMaxTreeDepth levels
// a widget is placed as if it had no parent.
Placement placeWidget(Widget& widget);

// `g` moved to the middle of an area of the given size, never above or left
// of it, so that a window's title stays reachable.
Rect centredIn(const Rect& g, int32_t areaWidth, int32_t areaHeight);

// The widget's rectangle in screen cells.
Rect absoluteGeometry(Widget* widget);

}  // namespace vellum

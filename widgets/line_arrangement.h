#pragma once

#include "core/size.h"

namespace vellum {

class Widget;

// The arithmetic shared by the vertical and the horizontal layout: children
// placed one after another along the main axis, the room left over shared
// among the expanding ones, each child sized or centred across.
enum class LayoutAxis { Vertical, Horizontal };

void arrangeInLine(Widget& container, LayoutAxis axis);
Size lineMinimumSize(const Widget& container, LayoutAxis axis);

}  // namespace vellum

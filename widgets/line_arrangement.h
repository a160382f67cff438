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

class LayoutWidget;

// A line layout's arranging at its draw: the size-policy arithmetic above
// when the program uses the policies alone (at every draw), else the
// content-sized rules (each child its sizeHint inside its limits, or shares by
// its stretch; spacing, padding, alignment; everything cut to the layout),
// which run again only after a change.
void arrangeLine(LayoutWidget& container, LayoutAxis axis);
// The content size of a line layout: the children's along, the largest across.
Size lineSizeHint(const LayoutWidget& container, LayoutAxis axis);

}  // namespace vellum

#pragma once

#include "widgets/layout_widget.h"

namespace vellum {

// Puts its shown children side by side from left to right, sharing the columns left
// over among the children that expand horizontally.
// Children whose sizes the program chose by policy or geometry are arranged
// afresh at every draw; the others by their content sizes and stretch, again
// only after a change. Reports a minimum size from its children.
class HorizontalLayoutWidget : public LayoutWidget {
public:
    explicit HorizontalLayoutWidget(Widget* parent = nullptr) : LayoutWidget(parent) {}
    ~HorizontalLayoutWidget() override = default;

    void draw() override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;
};

}  // namespace vellum

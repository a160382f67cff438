#pragma once

#include "widgets/layout_widget.h"

namespace vellum {

// Stacks its shown children from top to bottom, sharing the rows left over among the
// children that expand vertically.
// Children whose sizes the program chose by policy or geometry are arranged
// afresh at every draw; the others by their content sizes and stretch, again
// only after a change. Reports a minimum size from its children.
class VerticalLayoutWidget : public LayoutWidget {
public:
    explicit VerticalLayoutWidget(Widget* parent = nullptr) : LayoutWidget(parent) {}
    ~VerticalLayoutWidget() override = default;

    void draw() override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;
};

}  // namespace vellum

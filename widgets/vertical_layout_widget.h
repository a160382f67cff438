#pragma once

#include "widgets/widget.h"

namespace vellum {

// Stacks its shown children from top to bottom, sharing the rows left over among the
// children that expand vertically.
// Arranged afresh at every draw; reports a minimum size from its children.
class VerticalLayoutWidget : public Widget {
public:
    explicit VerticalLayoutWidget(Widget* parent = nullptr) : Widget(parent) {}
    ~VerticalLayoutWidget() override = default;

    void draw() override;
    Size getMinimumSize() const override;
};

}  // namespace vellum

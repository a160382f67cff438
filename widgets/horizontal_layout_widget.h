#pragma once

#include "widgets/widget.h"

namespace vellum {

// Puts its shown children side by side from left to right, sharing the columns left
// over among the children that expand horizontally.
// Arranged afresh at every draw; reports a minimum size from its children.
class HorizontalLayoutWidget : public Widget {
public:
    explicit HorizontalLayoutWidget(Widget* parent = nullptr) : Widget(parent) {}
    ~HorizontalLayoutWidget() override = default;

    void draw() override;
    Size getMinimumSize() const override;
};

}  // namespace vellum

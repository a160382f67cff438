#pragma once

#include <cstdint>

#include "widgets/widget.h"

namespace vellum {

// Makes itself as large as the area its parent gives it and gives that size to
// its first child; either direction can be left to its own size instead.
class MaximizeContainerWidget : public Widget {
public:
    explicit MaximizeContainerWidget(Widget* parent = nullptr) : Widget(parent) {}
    ~MaximizeContainerWidget() override = default;

    void draw() override;
    // Its first child's: the container itself only passes its area on.
    Size sizeHint() const override;

    void setMaximize(bool width, bool height);
    void setWidth(int16_t width);
    void setHeight(int16_t height);

protected:
    bool maximizeWidth = true;
    bool maximizeHeight = true;
};

}  // namespace vellum

#pragma once

#include <cstdint>

#include "widgets/widget.h"

namespace vellum {

// Keeps a margin on each side and stretches its first child over the rest.
class MarginContainerWidget : public Widget {
public:
    explicit MarginContainerWidget(Widget* parent = nullptr) : Widget(parent) {}
    ~MarginContainerWidget() override = default;

    void draw() override;
    Rect getChildDrawableArea(Widget* childWidget) const override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    void setMargin(int16_t top, int16_t right, int16_t bottom, int16_t left);

protected:
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    int16_t left = 0;
};

}  // namespace vellum

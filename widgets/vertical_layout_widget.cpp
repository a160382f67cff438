#include "widgets/vertical_layout_widget.h"

#include "widgets/line_arrangement.h"

namespace vellum {

void VerticalLayoutWidget::draw() {
    // The children's overrides run while arranging and may destroy this layout.
    LifeGuard guard(*this);
    arrangeLine(*this, LayoutAxis::Vertical);
    if (guard.alive()) Widget::draw();
}

Size VerticalLayoutWidget::getMinimumSize() const {
    return lineMinimumSize(*this, LayoutAxis::Vertical);
}

Size VerticalLayoutWidget::sizeHint() const {
    return lineSizeHint(*this, LayoutAxis::Vertical);
}

}  // namespace vellum

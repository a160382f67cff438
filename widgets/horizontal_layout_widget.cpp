#include "widgets/horizontal_layout_widget.h"

#include "widgets/line_arrangement.h"

namespace vellum {

void HorizontalLayoutWidget::draw() {
    // The children's overrides run while arranging and may destroy this layout.
    LifeGuard guard(*this);
    arrangeLine(*this, LayoutAxis::Horizontal);
    if (guard.alive()) Widget::draw();
}

Size HorizontalLayoutWidget::getMinimumSize() const {
    return lineMinimumSize(*this, LayoutAxis::Horizontal);
}

Size HorizontalLayoutWidget::sizeHint() const {
    return lineSizeHint(*this, LayoutAxis::Horizontal);
}

}  // namespace vellum

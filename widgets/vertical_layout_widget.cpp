#include "widgets/vertical_layout_widget.h"

#include "widgets/line_arrangement.h"

namespace vellum {

void VerticalLayoutWidget::draw() {
    arrangeInLine(*this, LayoutAxis::Vertical);
    Widget::draw();
}

Size VerticalLayoutWidget::getMinimumSize() const {
    return lineMinimumSize(*this, LayoutAxis::Vertical);
}

}  // namespace vellum

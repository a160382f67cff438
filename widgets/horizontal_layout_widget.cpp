#include "widgets/horizontal_layout_widget.h"

#include "widgets/line_arrangement.h"

namespace vellum {

void HorizontalLayoutWidget::draw() {
    arrangeInLine(*this, LayoutAxis::Horizontal);
    Widget::draw();
}

Size HorizontalLayoutWidget::getMinimumSize() const {
    return lineMinimumSize(*this, LayoutAxis::Horizontal);
}

}  // namespace vellum

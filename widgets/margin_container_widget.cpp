/*
 * Insets the first child by four margins: draw gives the child the size left after subtracting
 * them, getChildDrawableArea places that same space at the left and top margins, and both size
 * queries add the margins back to what the child asks for.
 */
#include "widgets/margin_container_widget.h"

namespace vellum {

void MarginContainerWidget::setMargin(int16_t top_, int16_t right_, int16_t bottom_,
                                      int16_t left_) {
    changed();
    top = top_;
    right = right_;
    bottom = bottom_;
    left = left_;
    updateGeometry();
}

Rect MarginContainerWidget::getChildDrawableArea(Widget* /*childWidget*/) const {
    const Rect g = geometry();
    return Rect(left, top, static_cast<int16_t>(g.width - left - right),
                static_cast<int16_t>(g.height - top - bottom));
}

void MarginContainerWidget::draw() {
    if (!visible) return;
    LifeGuard guard(*this);
    if (!children.empty()) {
        const Rect g = geometry();
        LibraryPlacing placing;
        // The origin stays at 0, 0 because getChildDrawableArea already holds the offset. With
        // margins of 1 on each side, a 20 by 10 container gives its child 18 by 8.
        children.front()->setGeometry(Rect(0, 0, static_cast<int16_t>(g.width - left - right),
                                           static_cast<int16_t>(g.height - top - bottom)));
    }
    if (guard.alive()) Widget::draw();
}

Size MarginContainerWidget::sizeHint() const {
    Size content;
    if (!children.empty()) content = children.front()->sizeHint();
    return Size(content.width + left + right, content.height + top + bottom);
}

Size MarginContainerWidget::getMinimumSize() const {
    Size content;
    if (!children.empty()) content = children.front()->getMinimumSize();
    return Size(content.width + left + right, content.height + top + bottom);
}

}  // namespace vellum

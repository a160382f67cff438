/*
 * Fits itself to its parent's drawable area on each draw, in the directions the two flags allow,
 * then hands the resulting size to its first child before the base class draws.
 */
#include "widgets/maximize_container_widget.h"

namespace vellum {

void MaximizeContainerWidget::setMaximize(bool width, bool height) {
    changed();
    maximizeWidth = width;
    maximizeHeight = height;
}

void MaximizeContainerWidget::setWidth(int16_t width) {
    changed();
    const Rect g = geometry();
    setGeometry(Rect(g.x, g.y, width, g.height));
}

void MaximizeContainerWidget::setHeight(int16_t height) {
    changed();
    const Rect g = geometry();
    setGeometry(Rect(g.x, g.y, g.width, height));
}

Size MaximizeContainerWidget::sizeHint() const {
    if (children.empty()) return layoutMinimumSize();
    return children.front()->sizeHint();
}

void MaximizeContainerWidget::draw() {
    LifeGuard guard(*this);
    const Rect current = geometry();
    Rect target;
    if (parent != nullptr) {
        const Rect area = parent->getChildDrawableArea(this);
        // A direction that is not maximized keeps its present size. With a 40 by 10 area, a height
        // of 3 and only the width maximized, the target is 40 by 3.
        target = Rect(0, 0, maximizeWidth ? area.width : current.width,
                      maximizeHeight ? area.height : current.height);
        LibraryPlacing placing;
        setGeometry(target);
    } else {
        // A root container has no parent area to fill: it keeps its own
        // rectangle and its child still fills it.
        target = Rect(0, 0, current.width, current.height);
    }
    // Tested before children is read, since that is a member of this object.
    if (!guard.alive()) return;
    if (!children.empty()) {
        LibraryPlacing placing;
        children.front()->setGeometry(target);
    }
    if (guard.alive()) Widget::draw();
}

}  // namespace vellum

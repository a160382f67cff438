/*
 * Draws a four-column box and its text on one row, and leaves click handling to pressOnClick of
 * the base class. The box width also sets the minimum size and where the text and the focus mark
 * start, so these move together.
 */
#include "widgets/check_box.h"

#include <algorithm>

#include "core/utf8.h"
#include "widgets/painter.h"

namespace vellum {

namespace {

// "[x] ": the box and the space before the text.
constexpr int16_t kBoxWidth = 4;

}  // namespace

CheckBox::CheckBox(Widget* parent) : ToggleWidget("", parent) {}

CheckBox::CheckBox(const std::string& text_, Widget* parent) : ToggleWidget(text_, parent) {}

Size CheckBox::getMinimumSize() const {
    return {getPrintWidth(text) + kBoxWidth, 1};
}

Size CheckBox::sizeHint() const {
    return getMinimumSize();
}

EventProcessResult CheckBox::mouseEvent(const MouseEvent& event) {
    return pressOnClick(event);
}

void CheckBox::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible) return;
    Painter painter(*this);
    const Rect g = geometry();
    const Color white = textColor_ ? *textColor_ : currentTheme()->slot(ThemeSlot::ToggleText);
    // Both strings fill kBoxWidth columns, so toggling overwrites the whole box and the text does
    // not shift.
    painter.drawText(Rect(0, 0, kBoxWidth, 1), checked ? "[x] " : "[ ] ", white);
    // A widget narrower than the box would give a negative text width, so it is raised to 0.
    const auto textWidth = static_cast<int16_t>(std::max(g.width - kBoxWidth, 0));
    painter.drawText(Rect(kBoxWidth, 0, textWidth, 1), text, white);
    drawFocusMark(painter, kBoxWidth, g.width);
}

}  // namespace vellum

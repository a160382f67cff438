/*
 * Draws a one-row option and turns a click into setChecked(true). The button knows nothing of
 * exclusivity: a group listening for its state change unchecks the others. On destruction it has
 * its groups drop it, so none is left with a dangling pointer.
 */
#include "widgets/radio_button.h"

#include <algorithm>

#include "core/utf8.h"
#include "widgets/painter.h"
#include "widgets/radio_button_group.h"

namespace vellum {

RadioButton::RadioButton(Widget* parent) : ToggleWidget("", parent) {}

RadioButton::RadioButton(const std::string& text_, Widget* parent) : ToggleWidget(text_, parent) {}

RadioButton::~RadioButton() {
    // Copy first: each group erases its own entries from groups_ as it forgets us.
    auto groups = groups_;
    for (RadioButtonGroup* group : groups) group->forgetButton_(this);
}

Size RadioButton::getMinimumSize() const {
    // Three columns go to the glyph and spacing: a text five columns wide asks for 8 by 1.
    return {getPrintWidth(text) + 3, 1};
}

Size RadioButton::sizeHint() const {
    return getMinimumSize();
}

EventProcessResult RadioButton::mouseEvent(const MouseEvent& event) {
    if (event.eventType != MouseEventType::Click) return EventProcessResult::PassDown;
    setChecked(true);
    return EventProcessResult::Finished;
}

void RadioButton::draw() {
    Painter painter(*this);
    Rect g = geometry();
    // The text starts where the measured glyph ends, so a wide circle does not cover the first
    // letter.
    int16_t r = static_cast<int16_t>(measuredRadioGlyphWidth());
    const Color white = textColor_ ? *textColor_ : currentTheme()->slot(ThemeSlot::ToggleText);
    std::vector<Utf8Char> glyph{checked ? RADIO_BTN_CHECKED : RADIO_BTN_UNCHECKED};
    painter.drawText(Rect(0, 0, r, 1), glyph, white);
    painter.drawText(Rect(r, 0, static_cast<int16_t>(g.width - r), g.height), text, white);
    drawFocusMark(painter, r, g.width);
}

}  // namespace vellum

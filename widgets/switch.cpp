#include "widgets/switch.h"

#include <algorithm>

#include "core/utf8.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

// "[■ ]": the track with its knob, four cells; a space follows when there is
// a text.
constexpr int16_t kTrackWidth = 4;

}  // namespace

Switch::Switch(Widget* parent) : ToggleWidget("", parent) {}

Switch::Switch(const std::string& text_, Widget* parent) : ToggleWidget(text_, parent) {}

Size Switch::getMinimumSize() const {
    const int32_t textWidth = getPrintWidth(text);
    return {kTrackWidth + (textWidth > 0 ? textWidth + 1 : 0), 1};
}

Size Switch::sizeHint() const {
    return getMinimumSize();
}

EventProcessResult Switch::mouseEvent(const MouseEvent& event) {
    return pressOnClick(event);
}

void Switch::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible) return;
    Painter painter(*this);
    const Rect g = geometry();
    const std::shared_ptr<const Theme> theme = currentTheme();
    const Color textColor = textColor_ ? *textColor_ : theme->slot(ThemeSlot::ToggleText);
    // The knob's side tells the state without colour (16-colour terminals,
    // colour-blind users); the colour repeats it.
    const Color track = checked ? theme->slot(ThemeSlot::Success) : theme->slot(ThemeSlot::Border);
    const Color knob = checked ? theme->slot(ThemeSlot::Success) : textColor;
    painter.drawGlyphs(Rect(0, 0, 1, 1), "[", track);
    painter.drawGlyphs(Rect(1, 0, 2, 1), checked ? " ■" : "■ ", knob);
    painter.drawGlyphs(Rect(3, 0, 1, 1), "]", track);
    if (text.empty()) {
        // With no text to reverse, the knob carries the keyboard's focus mark.
        WidgetHost* host = WidgetHost::current();
        if (host != nullptr && host->scene().hasFocusMark(this))
            painter.reverseFgBgColor(checked ? 2 : 1, 0);
        return;
    }
    const auto textWidth = static_cast<int16_t>(std::max(g.width - kTrackWidth - 1, 0));
    painter.drawText(Rect(kTrackWidth + 1, 0, textWidth, 1), text, textColor);
    drawFocusMark(painter, kTrackWidth + 1, g.width);
}

}  // namespace vellum

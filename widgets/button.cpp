/*
 * Draws a centred label over a filled face and turns clicks and key presses into calls of one
 * listener list. mouseEvent keeps the pressed flag that draw reads to pick the held colour, while
 * setVariant and setColors store choices that draw resolves against the current theme. The draw
 * and event overrides run the base class first under a LifeGuard and stop if the button is gone
 * afterwards.
 */
#include "widgets/button.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/key.h"
#include "core/utf8.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum {

void Button::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible) return;

    const Rect g = geometry();
    const int32_t w = g.width;
    const int32_t h = g.height;
    WidgetHost* host = WidgetHost::current();
    // The pressed flag alone is not enough: the pointer must also be over the button, and without
    // a host the button never looks held.
    const bool held = pressed && host != nullptr && host->isMouseHoverWidget(this);
    const std::shared_ptr<const Theme> theme = currentTheme();
    // An own colour comes before the variant's slot, and that before the plain button slot. The
    // held colour is applied afterwards, so it replaces even a face given to setColors.
    Color face =
        ownFace ? *ownFace : theme->slot(variantFace ? *variantFace : ThemeSlot::ButtonFace);
    if (held) face = theme->slot(ThemeSlot::ButtonPressed);
    const Color fg =
        ownText ? *ownText
                : theme->slot(variantFace ? ThemeSlot::VariantText : ThemeSlot::ButtonText);
    const Color mark = theme->slot(ThemeSlot::ButtonFocusMark);

    Painter painter(*this);
    painter.fill(Rect(0, 0, g.width, g.height), face);

    const std::string_view shown = limitStrPrintWidth(text, static_cast<uint32_t>(std::max(w, 0)));
    const int32_t tw = getPrintWidth(shown);
    // Integer division puts an odd spare column on the right: w = 10 with 5 columns shown gives x
    // = 2 and leaves 3 columns after the text.
    const int32_t x = (w - tw) / 2;
    const int32_t y = h / 2;
    const bool marked = host != nullptr && host->scene().hasFocusMark(this);
    painter.drawText(Rect(static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(w - x), static_cast<int16_t>(h - y)),
                     shown, fg, marked ? theme->focusAttributes() : Attr::None);
    // The brackets are drawn after the text, so they cover the end cells of a label that fills the
    // width. In a single column both would land on the same cell, so they are left out.
    if (marked && w >= 2) {
        painter.drawText(Rect(0, static_cast<int16_t>(y), 1, 1), "[", mark);
        painter.drawText(Rect(static_cast<int16_t>(w - 1), static_cast<int16_t>(y), 1, 1), "]",
                         mark);
    }
}

// Default empties variantFace so that draw falls back to the button slots. An unknown value throws
// before any member is written, so the button keeps its earlier look.
void Button::setVariant(ButtonVariant variant) {
    switch (variant) {
        case ButtonVariant::Default:
            variantFace.reset();
            break;
        case ButtonVariant::Primary:
            variantFace = ThemeSlot::Primary;
            break;
        case ButtonVariant::Success:
            variantFace = ThemeSlot::Success;
            break;
        case ButtonVariant::Warning:
            variantFace = ThemeSlot::Warning;
            break;
        case ButtonVariant::Error:
            variantFace = ThemeSlot::Error;
            break;
        default:
            throw std::invalid_argument("invalid button variant");
    }
    variant_ = variant;
    changed();
}

// Both colours are replaced together: leaving out textColor drops a text colour set earlier, and
// draw goes back to the theme's.
void Button::setColors(const Color& face, std::optional<Color> textColor) {
    ownFace = face;
    ownText = textColor;
    changed();
}

// Enter and Space press a focused button: the click listeners run once, on
// the key-down delivery, so the character delivery after it does nothing.
bool isPressKey(const KeyboardEvent& event) {
    if (event.eventType != KeyboardEventType::KeyDown || event.ctrlPressed || event.altPressed)
        return false;
    return isKey(event.virtualKeyCode, Key::Enter) || isKey(event.virtualKeyCode, Key::Space);
}

EventProcessResult Button::keyboardEvent(const KeyboardEvent& event) {
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    if (!isPressKey(event)) return EventProcessResult::PassDown;
    clickListeners.call();
    return EventProcessResult::Finished;
}

int32_t Button::addEventListener(const std::string& eventName, std::any callback) {
    if (eventName == "buttonClicked") {
        // The pointer form of any_cast matches the stored type exactly, so a bare lambda put in
        // the std::any gives null and throws; it has to be wrapped in std::function<void()> first.
        auto* fn = std::any_cast<std::function<void()>>(&callback);
        if (fn == nullptr)
            throw std::invalid_argument("回调函数类型错误，期望 std::function<void(void)>");
        return clickListeners.add(std::move(*fn));
    }
    return Widget::addEventListener(eventName, std::move(callback));
}

EventProcessResult Button::mouseEvent(const MouseEvent& event) {
    LifeGuard guard(*this);
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    switch (event.eventType) {
        case MouseEventType::LeftButtonUp:
            pressed = false;
            return EventProcessResult::Finished;
        case MouseEventType::Click:
            // Safe even if a callback destroys this button.
            clickListeners.call();
            return EventProcessResult::Finished;
        default: {
            const Rect g = geometry();
            // Every event other than a release or a click recomputes the flag, so dragging out of
            // the button with the left button down clears it and dragging back sets it. The bounds
            // are half open: width 10 accepts x from 0 to 9.
            pressed = event.leftButtonPressed && event.x >= 0 && event.x < g.width &&
                      event.y >= 0 && event.y < g.height;
            return EventProcessResult::PassDown;
        }
    }
}

Size Button::getMinimumSize() const {
    // A dimension of -1 means no override, and each is judged separately: {20, -1} gives 20 by 1.
    // The two extra columns match the brackets that draw puts at the ends.
    const int32_t width =
        minimumSizeOverride.width != -1 ? minimumSizeOverride.width : getPrintWidth(text) + 2;
    const int32_t height = minimumSizeOverride.height != -1 ? minimumSizeOverride.height : 1;
    return Size(width, height);
}

// The text with two columns of room on each side, one row.
Size Button::sizeHint() const {
    const Size minimum = getMinimumSize();
    // A 5-column text without an override has a minimum of 7 and a hint of 9; an override of 20
    // raises the hint to 20.
    return Size(std::max(minimum.width, getPrintWidth(text) + 4), minimum.height);
}

void Button::setMinimumSize(const Size& newMinSize) {
    changed();
    minimumSizeOverride = newMinSize;
    Widget::setMinimumSize(newMinSize);
}

}  // namespace vellum

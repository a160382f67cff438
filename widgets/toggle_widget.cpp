/*
 * Keeps an on/off state and turns a key press or a click into a call of press(), which the derived
 * class defines. Both input paths hand the event to the base Widget first and call press() only if
 * this object outlived that. A change made through setChecked is stored, then told to the
 * "checkedChanged" callbacks.
 */
#include "widgets/toggle_widget.h"

#include <stdexcept>
#include <utility>

#include "core/utf8.h"
#include "widgets/button.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum {

ToggleWidget::ToggleWidget(std::string text_, Widget* parent)
    : Widget(parent), text(std::move(text_)) {
    focusable = true;
}

void ToggleWidget::setChecked(bool newChecked) {
    // Setting the state it already has tells no one, so a callback may repeat the value without
    // looping.
    if (newChecked == checked) return;
    checked = newChecked;
    changed();
    // Called after the store, so isChecked() gives the new state inside a callback.
    checkedListeners.call(newChecked);
}

int32_t ToggleWidget::addEventListener(const std::string& eventName, std::any callback) {
    if (eventName != "checkedChanged")
        return Widget::addEventListener(eventName, std::move(callback));
    // The any must hold exactly std::function<void(bool)>; a bare lambda yields null here and
    // throws.
    auto* fn = std::any_cast<CheckedChangedCallback>(&callback);
    if (fn == nullptr)
        throw std::invalid_argument("回调函数类型错误，应该为 std::function<void(bool)>");
    return checkedListeners.add(std::move(*fn));
}

void ToggleWidget::removeEventListener(const std::string& eventName, int32_t listenerId) {
    if (eventName != "checkedChanged") {
        Widget::removeEventListener(eventName, listenerId);
        return;
    }
    checkedListeners.remove(listenerId);
}

EventProcessResult ToggleWidget::keyboardEvent(const KeyboardEvent& event) {
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    // Handling the event may have destroyed this widget, so no member is touched past this point.
    if (!guard.alive()) return EventProcessResult::Finished;
    if (!isPressKey(event)) return EventProcessResult::PassDown;
    press();
    return EventProcessResult::Finished;
}

void ToggleWidget::drawFocusMark(Painter& painter, int32_t x, int32_t width) {
    WidgetHost* host = WidgetHost::current();
    if (host == nullptr || !host->scene().hasFocusMark(this)) return;
    // Per cell (a character, or under Unicode a cluster): reversing a wide
    // one reverses both its halves.
    const WidthRule rule = getWidthRule();
    // With x = 4 and width = 7, two-column characters are marked at 4 and 6; x is then 8 and the
    // loop ends.
    for (size_t pos = 0; pos < text.size();) {
        if (x >= width) break;
        uint8_t columns;
        pos += textCellLength(text, pos, rule, columns);
        painter.reverseFgBgColor(static_cast<int16_t>(x), 0);
        x += columns;
    }
}

EventProcessResult ToggleWidget::pressOnClick(const MouseEvent& event) {
    LifeGuard guard(*this);
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    if (event.eventType != MouseEventType::Click) return EventProcessResult::PassDown;
    press();
    return EventProcessResult::Finished;
}

}  // namespace vellum

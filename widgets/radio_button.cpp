#include "widgets/radio_button.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/utf8.h"
#include "widgets/button.h"
#include "widgets/painter.h"
#include "widgets/radio_button_group.h"
#include "widgets/widget_host.h"

namespace vellum {

RadioButton::RadioButton(Widget* parent) : Widget(parent) {
    focusable = true;
}

RadioButton::RadioButton(const std::string& text_, Widget* parent) : Widget(parent), text(text_) {
    focusable = true;
}

RadioButton::~RadioButton() {
    // Copy first: each group erases its own entries from groups_ as it forgets us.
    auto groups = groups_;
    for (RadioButtonGroup* group : groups) group->forgetButton_(this);
}

Size RadioButton::getMinimumSize() const {
    return {getPrintWidth(text) + 3, 1};
}

Size RadioButton::sizeHint() const {
    return getMinimumSize();
}

void RadioButton::setChecked(bool newChecked) {
    if (newChecked == checked) return;
    checked = newChecked;
    checkedListeners.call(newChecked);
}

int32_t RadioButton::addEventListener(const std::string& eventName, std::any callback) {
    if (eventName != "checkedChanged") {
        return Widget::addEventListener(eventName, std::move(callback));
    }
    auto* fn = std::any_cast<CheckedChangedCallback>(&callback);
    if (fn == nullptr) {
        throw std::invalid_argument("回调函数类型错误，应该为 std::function<void(bool)>");
    }
    return checkedListeners.add(std::move(*fn));
}

void RadioButton::removeEventListener(const std::string& eventName, int32_t listenerId) {
    if (eventName != "checkedChanged") {
        Widget::removeEventListener(eventName, listenerId);
        return;
    }
    checkedListeners.remove(listenerId);
}

EventProcessResult RadioButton::mouseEvent(const MouseEvent& event) {
    if (event.eventType != MouseEventType::Click) return EventProcessResult::PassDown;
    if (!checked) {
        checked = true;
        checkedListeners.call(true);
    }
    return EventProcessResult::Finished;
}

EventProcessResult RadioButton::keyboardEvent(const KeyboardEvent& event) {
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    if (!isPressKey(event)) return EventProcessResult::PassDown;
    if (!checked) {
        checked = true;
        checkedListeners.call(true);
    }
    return EventProcessResult::Finished;
}

void RadioButton::draw() {
    Painter painter(*this);
    Rect g = geometry();
    int16_t r = static_cast<int16_t>(measuredRadioGlyphWidth());
    const Color white(255, 255, 255);
    std::vector<Utf8Char> glyph{checked ? RADIO_BTN_CHECKED : RADIO_BTN_UNCHECKED};
    painter.drawText(Rect(0, 0, r, 1), glyph, white);
    painter.drawText(Rect(r, 0, static_cast<int16_t>(g.width - r), g.height), text, white);
    if ((WidgetHost::current() != nullptr && WidgetHost::current()->hasFocusMark(this))) {
        // Per character: reversing a wide character reverses both its halves.
        int32_t x = r;
        for (const Utf8Char& c : getUtf8Chars(text)) {
            if (x >= g.width) break;
            painter.reverseFgBgColor(static_cast<int16_t>(x), 0);
            x += getPrintWidth(c);
        }
    }
}

}  // namespace vellum

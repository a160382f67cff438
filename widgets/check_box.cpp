#include "widgets/check_box.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/utf8.h"
#include "widgets/button.h"
#include "widgets/painter.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

// "[x] ": the box and the space before the text.
constexpr int16_t kBoxWidth = 4;

}  // namespace

CheckBox::CheckBox(Widget* parent) : Widget(parent) {
    focusable = true;
}

CheckBox::CheckBox(const std::string& text_, Widget* parent) : Widget(parent), text(text_) {
    focusable = true;
}

Size CheckBox::getMinimumSize() const {
    return {getPrintWidth(text) + kBoxWidth, 1};
}

Size CheckBox::sizeHint() const {
    return getMinimumSize();
}

void CheckBox::setChecked(bool newChecked) {
    if (newChecked == checked) return;
    checked = newChecked;
    checkedListeners.call(newChecked);
}

int32_t CheckBox::addEventListener(const std::string& eventName, std::any callback) {
    if (eventName != "checkedChanged")
        return Widget::addEventListener(eventName, std::move(callback));
    auto* fn = std::any_cast<CheckedChangedCallback>(&callback);
    if (fn == nullptr)
        throw std::invalid_argument("回调函数类型错误，应该为 std::function<void(bool)>");
    return checkedListeners.add(std::move(*fn));
}

void CheckBox::removeEventListener(const std::string& eventName, int32_t listenerId) {
    if (eventName != "checkedChanged") {
        Widget::removeEventListener(eventName, listenerId);
        return;
    }
    checkedListeners.remove(listenerId);
}

EventProcessResult CheckBox::mouseEvent(const MouseEvent& event) {
    LifeGuard guard(*this);
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    if (event.eventType != MouseEventType::Click) return EventProcessResult::PassDown;
    toggle();
    return EventProcessResult::Finished;
}

EventProcessResult CheckBox::keyboardEvent(const KeyboardEvent& event) {
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    if (!isPressKey(event)) return EventProcessResult::PassDown;
    toggle();
    return EventProcessResult::Finished;
}

void CheckBox::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible) return;
    Painter painter(*this);
    const Rect g = geometry();
    const Color white(255, 255, 255);
    painter.drawText(Rect(0, 0, kBoxWidth, 1), checked ? "[x] " : "[ ] ", white);
    const auto textWidth = static_cast<int16_t>(std::max(g.width - kBoxWidth, 0));
    painter.drawText(Rect(kBoxWidth, 0, textWidth, 1), text, white);
    WidgetHost* host = WidgetHost::current();
    if (host == nullptr || !host->hasFocusMark(this)) return;
    // Per character: reversing a wide character reverses both its halves.
    int32_t x = kBoxWidth;
    for (const Utf8Char& c : getUtf8Chars(text)) {
        if (x >= g.width) break;
        painter.reverseFgBgColor(static_cast<int16_t>(x), 0);
        x += getPrintWidth(c);
    }
}

}  // namespace vellum

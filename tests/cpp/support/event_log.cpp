/*
 * Records the events a test widget receives, both as copies and as lines of text. The handlers
 * build each line with the name functions here and return the preset result without calling
 * Widget's own handling.
 */
#include "support/event_log.h"

namespace vellum {

const char* mouseEventName(MouseEventType type) {
    // Entries are looked up by enumerator value, so their order must follow the enum's. A value
    // past the end gives "?".
    static const char* const names[] = {
        "Move",           "Click",        "DoubleClick",     "Drag",
        "LeftButtonDown", "LeftButtonUp", "RightButtonDown", "RightButtonUp",
        "WheelUp",        "WheelDown",    "Leave",           "All"};
    auto index = static_cast<size_t>(type);
    return index < std::size(names) ? names[index] : "?";
}

const char* keyboardEventName(KeyboardEventType type) {
    static const char* const names[] = {"KeyDown", "KeyUp", "CharInput", "SpecialInput", "All"};
    auto index = static_cast<size_t>(type);
    return index < std::size(names) ? names[index] : "?";
}

EventProcessResult LoggingWidget::mouseEvent(const MouseEvent& event) {
    mouseEvents.push_back(event);
    // A widget named "w" dragged from 1,2 through 4,2 to 5,2 logs "w Drag 5,2 last=4,2 begin=1,2".
    std::string line = name_ + " " + mouseEventName(event.eventType) + " " +
                       std::to_string(event.x) + "," + std::to_string(event.y);
    if (event.eventType == MouseEventType::Drag) {
        line += " last=" + std::to_string(event.drag_lastX) + "," +
                std::to_string(event.drag_lastY) + " begin=" + std::to_string(event.drag_beginX) +
                "," + std::to_string(event.drag_beginY);
    }
    log_.push_back(line);
    return result;
}

EventProcessResult LoggingWidget::keyboardEvent(const KeyboardEvent& event) {
    keyboardEvents.push_back(event);
    // Going through unsigned char keeps high bytes positive where char is signed: 0xE4 logs as
    // 228, not -28.
    log_.push_back(name_ + " " + keyboardEventName(event.eventType) +
                   " key=" + std::to_string(int(static_cast<unsigned char>(event.keyChar))) +
                   " vk=" + std::to_string(event.virtualKeyCode));
    return result;
}

}  // namespace vellum

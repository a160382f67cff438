#pragma once

#include <string>
#include <vector>

#include "core/events.h"
#include "widgets/widget.h"

namespace vellum {

// Text forms for readable event logs in tests.
const char* mouseEventName(MouseEventType type);
const char* keyboardEventName(KeyboardEventType type);

// A widget that writes every event it receives into a shared log as
// "name Kind x,y" (mouse; Drag adds " last=x,y begin=x,y") or
// "name Kind key=<keyChar> vk=<code>" (keyboard), and answers with `result`.
class LoggingWidget : public Widget {
public:
    LoggingWidget(std::vector<std::string>& log, std::string name, Widget* parent = nullptr)
        : Widget(parent), log_(log), name_(std::move(name)) {}

    EventProcessResult mouseEvent(const MouseEvent& event) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;

    EventProcessResult result = EventProcessResult::Finished;
    std::vector<MouseEvent> mouseEvents;
    std::vector<KeyboardEvent> keyboardEvents;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

}  // namespace vellum

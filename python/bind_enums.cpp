#include "core/events.h"
#include "python/bindings.h"

namespace vellum::python {

// Classic bound enumerations whose members are also exported into the module.
// The export order matters: `All` and the input-event names are exported more
// than once and the last export wins.
void registerEnums(py::module_& m) {
    py::enum_<MouseEventType>(m, "MouseEventType")
        .value("Move", MouseEventType::Move)
        .value("Click", MouseEventType::Click)
        .value("DoubleClick", MouseEventType::DoubleClick)
        .value("Drag", MouseEventType::Drag)
        .value("LeftButtonDown", MouseEventType::LeftButtonDown)
        .value("LeftButtonUp", MouseEventType::LeftButtonUp)
        .value("RightButtonDown", MouseEventType::RightButtonDown)
        .value("RightButtonUp", MouseEventType::RightButtonUp)
        .value("WheelUp", MouseEventType::WheelUp)
        .value("WheelDown", MouseEventType::WheelDown)
        .value("Leave", MouseEventType::Leave)
        .value("All", MouseEventType::All)
        .export_values();

    py::enum_<KeyboardEventType>(m, "KeyboardEventType")
        .value("KeyDown", KeyboardEventType::KeyDown)
        .value("KeyUp", KeyboardEventType::KeyUp)
        .value("CharInput", KeyboardEventType::CharInput)
        .value("SpecialInput", KeyboardEventType::SpecialInput)
        .value("All", KeyboardEventType::All)
        .export_values();

    py::enum_<EventProcessResult>(m, "EventProcessResult")
        .value("PassDown", EventProcessResult::PassDown)
        .value("Finished", EventProcessResult::Finished)
        .export_values();

    py::enum_<SizePolicy>(m, "SizePolicy")
        .value("Fixed", SizePolicy::Fixed)
        .value("Expanding", SizePolicy::Expanding)
        .value("Shrink", SizePolicy::Shrink)
        .export_values();

    py::enum_<InputEvent::Type>(m, "InputEventType")
        .value("Mouse", InputEvent::Type::Mouse)
        .value("Keyboard", InputEvent::Type::Keyboard)
        .export_values();

    // Unscoped in the engine, so its members also compare equal to ints.
    py::enum_<SpecialVirtualKeyCode::Code>(m, "SpecialVirtualKeyCode")
        .value("LeftArrow", SpecialVirtualKeyCode::LeftArrow)
        .value("UpArrow", SpecialVirtualKeyCode::UpArrow)
        .value("RightArrow", SpecialVirtualKeyCode::RightArrow)
        .value("DownArrow", SpecialVirtualKeyCode::DownArrow)
        .export_values();
}

}  // namespace vellum::python

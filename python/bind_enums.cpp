/*
 * Publishes the engine's enumerations to Python in two styles. The classic py::enum_ types also
 * copy their members into the module, where a later export silently replaces an earlier one of the
 * same name. The native_enum types become real Python enum classes, created only when finalize()
 * runs, and their members stay inside the class. Other bindings that use these enums as default
 * arguments depend on this function having run first.
 */
#include <pybind11/native_enum.h>

#include "core/color_depth.h"
#include "core/events.h"
#include "core/key.h"
#include "core/look_options.h"
#include "core/text_attributes.h"
#include "python/bindings.h"

namespace vellum::python {

// Classic bound enumerations whose members are also exported into the module.
// The export order matters: `All` and the input-event names are exported more
// than once and the last export wins.
void registerEnums(py::module_& m) {
    // Exporting puts short names such as Move, Click and Leave directly in the module, so a new
    // member here can hide an existing module-level name. All is exported here first but replaced
    // by the keyboard enumeration below, so the mouse value has to be written MouseEventType.All.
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

    // Exported after the mouse types, so of these two the module-level All is
    // KeyboardEventType.All; swapping the blocks would change what existing scripts get. One key
    // press can reach a widget twice, as KeyDown and then as CharInput or SpecialInput, so a
    // handler should check the type before acting on it.
    py::enum_<KeyboardEventType>(m, "KeyboardEventType")
        .value("KeyDown", KeyboardEventType::KeyDown)
        .value("KeyUp", KeyboardEventType::KeyUp)
        .value("CharInput", KeyboardEventType::CharInput)
        .value("SpecialInput", KeyboardEventType::SpecialInput)
        .value("All", KeyboardEventType::All)
        .export_values();

    // Both members are exported, so a Python event handler can write Finished or PassDown without
    // the class name.
    py::enum_<EventProcessResult>(m, "EventProcessResult")
        .value("PassDown", EventProcessResult::PassDown)
        .value("Finished", EventProcessResult::Finished)
        .export_values();

    // Fixed, Expanding and Shrink also become module-level names. That is why another enumeration
    // with a member called Fixed should not be exported after this one without checking which
    // value scripts expect.
    py::enum_<SizePolicy>(m, "SizePolicy")
        .value("Fixed", SizePolicy::Fixed)
        .value("Expanding", SizePolicy::Expanding)
        .value("Shrink", SizePolicy::Shrink)
        .export_values();

    // The nested C++ type InputEvent::Type appears in Python under the flat name InputEventType.
    // Its exported members claim the module-level names Mouse and Keyboard.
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

    // A Python IntEnum, so key codes (plain ints) compare equal to its members.
    // Its members stay inside the class: the module already has names such as
    // LeftArrow, and Key.A next to a module-level A would invite mistakes.
    py::native_enum<Key>(m, "Key", "enum.IntEnum",
                         "Names of the virtual key codes in KeyboardEvent.virtualKeyCode")
        .value("Backspace", Key::Backspace)
        .value("Tab", Key::Tab)
        .value("Enter", Key::Enter)
        .value("Escape", Key::Escape)
        .value("Space", Key::Space)
        .value("PageUp", Key::PageUp)
        .value("PageDown", Key::PageDown)
        .value("End", Key::End)
        .value("Home", Key::Home)
        .value("Left", Key::Left)
        .value("Up", Key::Up)
        .value("Right", Key::Right)
        .value("Down", Key::Down)
        .value("Insert", Key::Insert)
        .value("Delete", Key::Delete)
        .value("Digit0", Key::Digit0)
        .value("Digit1", Key::Digit1)
        .value("Digit2", Key::Digit2)
        .value("Digit3", Key::Digit3)
        .value("Digit4", Key::Digit4)
        .value("Digit5", Key::Digit5)
        .value("Digit6", Key::Digit6)
        .value("Digit7", Key::Digit7)
        .value("Digit8", Key::Digit8)
        .value("Digit9", Key::Digit9)
        .value("A", Key::A)
        .value("B", Key::B)
        .value("C", Key::C)
        .value("D", Key::D)
        .value("E", Key::E)
        .value("F", Key::F)
        .value("G", Key::G)
        .value("H", Key::H)
        .value("I", Key::I)
        .value("J", Key::J)
        .value("K", Key::K)
        .value("L", Key::L)
        .value("M", Key::M)
        .value("N", Key::N)
        .value("O", Key::O)
        .value("P", Key::P)
        .value("Q", Key::Q)
        .value("R", Key::R)
        .value("S", Key::S)
        .value("T", Key::T)
        .value("U", Key::U)
        .value("V", Key::V)
        .value("W", Key::W)
        .value("X", Key::X)
        .value("Y", Key::Y)
        .value("Z", Key::Z)
        .value("F1", Key::F1)
        .value("F2", Key::F2)
        .value("F3", Key::F3)
        .value("F4", Key::F4)
        .value("F5", Key::F5)
        .value("F6", Key::F6)
        .value("F7", Key::F7)
        .value("F8", Key::F8)
        .value("F9", Key::F9)
        .value("F10", Key::F10)
        .value("F11", Key::F11)
        .value("F12", Key::F12)
        .value("F13", Key::F13)
        .value("F14", Key::F14)
        .value("F15", Key::F15)
        .value("F16", Key::F16)
        .value("F17", Key::F17)
        .value("F18", Key::F18)
        .value("F19", Key::F19)
        .value("F20", Key::F20)
        .value("Semicolon", Key::Semicolon)
        .value("Equals", Key::Equals)
        .value("Comma", Key::Comma)
        .value("Minus", Key::Minus)
        .value("Period", Key::Period)
        .value("Slash", Key::Slash)
        .value("Backquote", Key::Backquote)
        .value("LeftBracket", Key::LeftBracket)
        .value("Backslash", Key::Backslash)
        .value("RightBracket", Key::RightBracket)
        .value("Quote", Key::Quote)
        .finalize();

    // The enumerations of the look (attributes, colour depth, variants,
    // borders, alignment) are scoped like Key: their short member names
    // (Default, Single, Start, Auto...) would clash at module scope.
    // Attributes combine, so they are a Python IntFlag: Attr.Bold | Attr.Italic.
    py::native_enum<Attr>(m, "Attr", "enum.IntFlag",
                          "Text attributes of a cell; combine them with |")
        .value("Bold", Attr::Bold)
        .value("Dim", Attr::Dim)
        .value("Italic", Attr::Italic)
        .value("Underline", Attr::Underline)
        .value("Strikethrough", Attr::Strikethrough)
        .value("Reverse", Attr::Reverse)
        .value("DoubleUnderline", Attr::DoubleUnderline)
        .value("Overline", Attr::Overline)
        .finalize();

    // Being an IntEnum makes members compare equal to integers in Python, but it does not loosen
    // calls into C++: a bound parameter of this type accepts a member and rejects a plain int with
    // TypeError.
    py::native_enum<ColorDepth>(m, "ColorDepth", "enum.IntEnum",
                                "How many colours the engine writes in")
        .value("Auto", ColorDepth::Auto)
        .value("TrueColor", ColorDepth::TrueColor)
        .value("Colors256", ColorDepth::Colors256)
        .value("Colors16", ColorDepth::Colors16)
        .value("Monochrome", ColorDepth::Monochrome)
        .finalize();

    // These are the values Button.setVariant takes and getVariant returns. A value coming from C++
    // is looked up among the members listed here, so an enumerator added to the engine must be
    // added here too, or returning it raises ValueError.
    py::native_enum<ButtonVariant>(m, "ButtonVariant", "enum.IntEnum",
                                   "The colour role a button takes its background from")
        .value("Default", ButtonVariant::Default)
        .value("Primary", ButtonVariant::Primary)
        .value("Success", ButtonVariant::Success)
        .value("Warning", ButtonVariant::Warning)
        .value("Error", ButtonVariant::Error)
        .finalize();

    // NoBorder can be written as BorderStyle.NoBorder, whereas a member called None could not,
    // because None is a Python keyword. The same applies to Attr::None, which has no member above:
    // Python writes Attr(0), which an IntFlag accepts without a named member.
    py::native_enum<BorderStyle>(m, "BorderStyle", "enum.IntEnum",
                                 "The lines a border is drawn with")
        .value("NoBorder", BorderStyle::NoBorder)
        .value("Single", BorderStyle::Single)
        .value("Double", BorderStyle::Double)
        .value("Rounded", BorderStyle::Rounded)
        .value("Heavy", BorderStyle::Heavy)
        .value("Ascii", BorderStyle::Ascii)
        .finalize();

    // Kept inside its class because End is also a member of Key: Align.End and Key.End can then
    // exist side by side, while exporting both would leave only the last one at module scope.
    py::native_enum<Align>(m, "Align", "enum.IntEnum",
                           "Where something sits in the space it is given")
        .value("Start", Align::Start)
        .value("Center", Align::Center)
        .value("End", Align::End)
        .value("Stretch", Align::Stretch)
        .finalize();
}

}  // namespace vellum::python

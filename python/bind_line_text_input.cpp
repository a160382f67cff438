/*
 * Binds the single-line text field to Python, with its text, colours, cursor and change
 * notification. Calls from Python go straight to LineTextInput except for two that need adapting:
 * getText, whose bytes may not form a complete str, and on_text_changed, which wraps a Python
 * callable for the engine. PyLineTextInput carries drawing, size, keyboard and mouse calls back to
 * Python subclasses. Widget must be registered beforehand.
 */
#include <optional>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/line_text_input.h"

namespace vellum::python {

namespace {

class PyLineTextInput : public LineTextInput {
public:
    using LineTextInput::LineTextInput;
    VELLUM_ROUTE_SIZE_HINT(LineTextInput)
    VELLUM_ROUTE_DRAW(LineTextInput)
    VELLUM_ROUTE_KEYBOARD(LineTextInput)
    VELLUM_ROUTE_MOUSE(LineTextInput)
};

}  // namespace

void registerLineTextInput(py::module_& m) {
    // Leaving out text in setColors passes None, so setColors(c) gives a colour for the background
    // alone.
    py::class_<LineTextInput, PyLineTextInput, Holder<LineTextInput>, Widget>(
        m, "LineTextInput", "Single-line text input widget", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a text input")
        .def("draw", &LineTextInput::draw, EngineGuard())
        .def("keyboardEvent", &LineTextInput::keyboardEvent, py::arg("event"), EngineGuard())
        .def("mouseEvent", &LineTextInput::mouseEvent, py::arg("event"), EngineGuard())
        .def("getMinimumSize", &LineTextInput::getMinimumSize, EngineGuard())
        .def(
            "getText",
            // Typing delivers a multi-byte character one byte at a time, so
            // the text may end in half a character.
            [](const LineTextInput& self) { return lenientStr(self.getText()); }, "Get input text")
        .def("setText", &LineTextInput::setText, py::arg("str"), EngineGuard(), "Set input text")
        .def("setColors", &LineTextInput::setColors, py::arg("background"),
             py::arg("text") = py::none(),
             "Set the field's colour and, if given, the text's in place of the theme's")
        .def("setTextColor", &LineTextInput::setTextColor, py::arg("color"),
             "Set the text's colour in place of the theme's")
        .def("setCursorPosition", &LineTextInput::setCursorPosition, py::arg("position"),
             EngineGuard(), "Move the cursor to a position in characters (kept within the text)")
        .def("getCursorPosition", &LineTextInput::getCursorPosition,
             "Get the cursor position in characters")
        .def("ensureCursorVisible", &LineTextInput::ensureCursorVisible, EngineGuard(),
             "Scroll to make cursor visible")
        .def(
            "on_text_changed",
            [](LineTextInput& self, const std::optional<py::function>& callback) {
                // None arrives as an empty optional and is handed on as such, but it must be given
                // explicitly because the argument has no default. The event name is a plain string
                // the compiler cannot check against the callback, so keep "textChanged" paired
                // with makeTextCallback. Whatever listen returns goes back to the Python caller.
                return listen(self, "textChanged", makeTextCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(), "Register text changed callback: callback(text)");
}

}  // namespace vellum::python

/*
 * Binds the multi-line editor for Python. Text crosses as one string with newline characters
 * between lines, while the cursor is a line and column pair counted in characters, so a column is
 * not a byte offset into that string. Edits made by the user or the program can be followed with
 * the text callback.
 */
#include <optional>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/text_area.h"

namespace vellum::python {

namespace {

// Lets a Python subclass of TextArea receive the calls the engine makes on the widget.
class PyTextArea : public TextArea {
public:
    using TextArea::TextArea;
    // An override of keyboardEvent sees the keys in place of the editor's own handler, so it has
    // to call the base method for the keys it wants edited as usual.
    VELLUM_ROUTE_SIZE_HINT(TextArea)
    VELLUM_ROUTE_DRAW(TextArea)
    VELLUM_ROUTE_MOUSE(TextArea)
    VELLUM_ROUTE_KEYBOARD(TextArea)
};

}  // namespace

// Widget must be known to pybind11 by now, as it is the declared base.
void registerTextArea(py::module_& m) {
    // setText replaces the content, while insertText works at the cursor, so set the cursor
    // position first to insert elsewhere.
    py::class_<TextArea, PyTextArea, Holder<TextArea>, Widget>(
        m, "TextArea", "Multi-line text editing widget", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create an empty text area")
        .def("draw", &TextArea::draw, EngineGuard())
        .def("mouseEvent", &TextArea::mouseEvent, py::arg("event"), EngineGuard())
        .def("keyboardEvent", &TextArea::keyboardEvent, py::arg("event"), EngineGuard())
        .def("getMinimumSize", &TextArea::getMinimumSize, EngineGuard())
        .def("getText", &TextArea::getText, "Get the text, lines separated by \\n")
        .def("setText", &TextArea::setText, py::arg("text"), EngineGuard(), "Set the text")
        .def("setTextColor", &TextArea::setTextColor, py::arg("color"),
             "Set the text's colour in place of the theme's")
        .def("setFocusColor", &TextArea::setFocusColor, py::arg("color"),
             "Set the field's colour while it shows the focus")
        .def("insertText", &TextArea::insertText, py::arg("text"), EngineGuard(),
             "Insert text at the cursor as one edit")
        .def("setWordWrap", &TextArea::setWordWrap, py::arg("wrap"), EngineGuard(),
             "Wrap long lines at word boundaries (on by default) or scroll sideways")
        .def("getWordWrap", &TextArea::getWordWrap, "Check whether long lines wrap")
        .def("getCursorPosition", &TextArea::getCursorPosition,
             "Get the cursor as (line, column) in characters")
        .def("setCursorPosition", &TextArea::setCursorPosition, py::arg("line"), py::arg("column"),
             EngineGuard(), "Move the cursor (kept within the text)")
        .def("getLineCount", &TextArea::getLineCount, "Get the number of lines")
        .def(
            "on_text_changed",
            [](TextArea& self, const std::optional<py::function>& callback) {
                // Uses makeTextCallback, since this event passes on the text and not a flag. None
                // is accepted here too and arrives as an empty optional.
                return listen(self, "textChanged", makeTextCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(), "Register text changed callback: callback(text)");
}

}  // namespace vellum::python

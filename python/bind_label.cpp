/*
 * Makes the C++ Label widget usable and subclassable from Python. registerLabel lists the calls
 * Python may make, while PyLabel is the C++ object behind a Python subclass and carries calls the
 * other way, from C++ to Python overrides. The Widget binding has to exist before registerLabel
 * runs.
 */
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/label.h"

namespace vellum::python {

namespace {

class PyLabel : public Label {
public:
    using Label::Label;
    VELLUM_ROUTE_SIZE_HINT(Label)
    VELLUM_ROUTE_DRAW(Label)
};

}  // namespace

void registerLabel(py::module_& m) {
    // The text has no default, so Label() raises TypeError while Label("a") gets a null parent.
    // pybind11 passes a str on as UTF-8 and takes bytes unchanged, without checking that they are
    // valid UTF-8.
    py::class_<Label, PyLabel, Holder<Label>, Widget>(m, "Label", "Text label widget",
                                                      widgetTypeSetup())
        .def(py::init<const std::string&, Widget*>(), py::arg("text"), py::arg("parent") = nullptr,
             "Create a label with text")
        .def("draw", &Label::draw, EngineGuard())
        .def("getMinimumSize", &Label::getMinimumSize, EngineGuard())
        .def("getText", &Label::getText, "Get label text")
        .def("setText", &Label::setText, py::arg("newText"), EngineGuard(), "Set label text")
        .def("setTextColor", &Label::setTextColor, py::arg("color"), "Set text foreground color")
        .def("setTextBackgroundColor", &Label::setTextBackgroundColor, py::arg("color"),
             "Set text background color")
        .def("disableTextBackgroundColor", &Label::disableTextBackgroundColor,
             "Disable custom text background color")
        .def("setWordWrap", &Label::setWordWrap, py::arg("enable"), EngineGuard(),
             "Enable or disable word wrapping")
        .def("setAutoResize", &Label::setAutoResize, py::arg("enable"), EngineGuard(),
             "Enable or disable auto-resize to fit text")
        .def("alignTextToRowCenter", &Label::alignTextToRowCenter, py::arg("enable"),
             "Enable or disable center-aligned text");
}

}  // namespace vellum::python

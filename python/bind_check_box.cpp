/*
 * Exposes the check box to Python, including subclassing through PyCheckBox, which routes size,
 * drawing, mouse and keyboard calls to Python overrides. State changes are reported through the
 * checkedChanged event, which on_checked_changed connects to a Python function.
 */
#include <optional>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/check_box.h"

namespace vellum::python {

namespace {

// Used in place of CheckBox when the instance's Python class is a subclass. A constructor added to
// the bindings must also be usable here, which the inherited constructors provide.
class PyCheckBox : public CheckBox {
public:
    using CheckBox::CheckBox;
    VELLUM_ROUTE_SIZE_HINT(CheckBox)
    VELLUM_ROUTE_DRAW(CheckBox)
    VELLUM_ROUTE_MOUSE(CheckBox)
    VELLUM_ROUTE_KEYBOARD(CheckBox)
};

}  // namespace

void registerCheckBox(py::module_& m) {
    // The alias class in the second position enables overriding from Python; without it, overrides
    // would be seen by Python callers but not by C++ ones.
    py::class_<CheckBox, PyCheckBox, Holder<CheckBox>, Widget>(
        m, "CheckBox", "Check box widget: an option turned on and off", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create an empty check box")
        .def(py::init<const std::string&, Widget*>(), py::arg("text"), py::arg("parent") = nullptr,
             "Create a check box with text")
        .def("draw", &CheckBox::draw, EngineGuard())
        .def("mouseEvent", &CheckBox::mouseEvent, py::arg("event"), EngineGuard())
        .def("keyboardEvent", &CheckBox::keyboardEvent, py::arg("event"), EngineGuard())
        .def("getMinimumSize", &CheckBox::getMinimumSize, EngineGuard())
        .def("setText", &CheckBox::setText, py::arg("newText"), "Set check box text")
        .def("getText", &CheckBox::getText, "Get check box text")
        .def("setTextColor", &CheckBox::setTextColor, py::arg("color"),
             "Set the text's colour in place of the theme's")
        .def("isChecked", &CheckBox::isChecked, "Check if the box is checked")
        .def("setChecked", &CheckBox::setChecked, py::arg("checked"), EngineGuard(),
             "Set the checked state")
        .def(
            "on_checked_changed",
            [](CheckBox& self, const std::optional<py::function>& callback) {
                // Uses the flag form of callback because the listener receives the new state as an
                // argument, unlike a button's click, which carries none.
                return listen(self, "checkedChanged", makeFlagCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register checked state changed callback: callback(isChecked)");
}

}  // namespace vellum::python

/*
 * Binds the radio button, which Python can subclass, and the group that makes buttons exclude one
 * another. Buttons are created on their own and then added to a group under an ID. The checked
 * button comes back through widgetRef, and state changes reach Python through the callback
 * registered on a button.
 */
#include <optional>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/radio_button.h"
#include "widgets/radio_button_group.h"

namespace vellum::python {

namespace {

// Stands in for RadioButton when Python subclasses it, so that calls made by the engine can reach
// the Python methods.
class PyRadioButton : public RadioButton {
public:
    using RadioButton::RadioButton;
    // Size hint, drawing and mouse are routed; keyboard input has no route here, unlike in the
    // trampolines of Switch and TextArea.
    VELLUM_ROUTE_SIZE_HINT(RadioButton)
    VELLUM_ROUTE_DRAW(RadioButton)
    VELLUM_ROUTE_MOUSE(RadioButton)
};

}  // namespace

// Needs Widget registered beforehand, as RadioButton names it as its base.
void registerRadioButtons(py::module_& m) {
    // The two constructors are told apart by their first argument: RadioButton("Yes") cannot be
    // read as a Widget, so the text form is used, while RadioButton() and RadioButton(None) give a
    // button with no parent.
    py::class_<RadioButton, PyRadioButton, Holder<RadioButton>, Widget>(
        m, "RadioButton", "Radio button widget (selectable option)", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create an empty radio button")
        .def(py::init<const std::string&, Widget*>(), py::arg("text"), py::arg("parent") = nullptr,
             "Create a radio button with text")
        .def("draw", &RadioButton::draw, EngineGuard())
        .def("mouseEvent", &RadioButton::mouseEvent, py::arg("event"), EngineGuard())
        .def("getMinimumSize", &RadioButton::getMinimumSize, EngineGuard())
        .def("setText", &RadioButton::setText, py::arg("newText"), "Set radio button text")
        .def("getText", &RadioButton::getText, "Get radio button text")
        .def("setTextColor", &RadioButton::setTextColor, py::arg("color"),
             "Set the text's colour in place of the theme's")
        .def("isChecked", &RadioButton::isChecked, "Check if radio button is selected")
        .def("setChecked", &RadioButton::setChecked, py::arg("newChecked"), EngineGuard(),
             "Set radio button selection state")
        .def(
            "on_checked_changed",
            [](RadioButton& self, const std::optional<py::function>& callback) {
                // None arrives as an empty optional and is handed on, not rejected. The event is
                // named by a plain string, so the compiler will not notice if it stops matching
                // the name the widget uses.
                return listen(self, "checkedChanged", makeFlagCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register checked state changed callback: callback(isChecked)");

    // Not a widget: no base class and no trampoline.
    py::class_<RadioButtonGroup, Holder<RadioButtonGroup>>(
        m, "RadioButtonGroup", "Manages a group of radio buttons for mutual exclusion")
        .def(py::init<>())
        .def("addButton", &RadioButtonGroup::addButton, py::arg("button"), py::arg("id"),
             EngineGuard(), "Add a radio button to the group with an ID")
        .def("removeButton", &RadioButtonGroup::removeButton, py::arg("button"), EngineGuard(),
             "Remove a radio button from the group")
        .def(
            "getCheckedButton",
            [](const RadioButtonGroup& self) { return widgetRef(self.getCheckedButton()); },
            "Get the currently checked button");
}

}  // namespace vellum::python

/*
 * Exposes the button to Python. registerButton adds the class to the module, and PyButton stands
 * in for Button when a Python class derives from it, so the engine's virtual calls can reach
 * Python overrides. Clicks go through the buttonClicked event to a Python function registered with
 * on_click.
 */
#include <optional>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/button.h"

namespace vellum::python {

namespace {

// pybind11 constructs this type for instances of Python subclasses, so the inherited constructors
// must accept the same arguments as the py::init lines below.
class PyButton : public Button {
public:
    using Button::Button;
    VELLUM_ROUTE_SIZE_HINT(Button)
    VELLUM_ROUTE_DRAW(Button)
    VELLUM_ROUTE_MOUSE(Button)
};

}  // namespace

void registerButton(py::module_& m) {
    // Constructors are tried in the order given: a string fails the Widget* form and reaches the
    // text form, while a lone None is taken as a null parent.
    py::class_<Button, PyButton, Holder<Button>, Widget>(m, "Button", "Clickable button widget",
                                                         widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create an empty button")
        .def(py::init<const std::string&, Widget*>(), py::arg("text"), py::arg("parent") = nullptr,
             "Create a button with text")
        .def("draw", &Button::draw, EngineGuard())
        .def("mouseEvent", &Button::mouseEvent, py::arg("event"), EngineGuard())
        .def("getMinimumSize", &Button::getMinimumSize, EngineGuard())
        .def("setMinimumSize", &Button::setMinimumSize, py::arg("newMinSize"), EngineGuard())
        .def("setText", &Button::setText, py::arg("newText"), "Set button text")
        .def("getText", &Button::getText, "Get button text")
        .def("setColors", &Button::setColors, py::arg("background"), py::arg("text") = py::none(),
             "Set the button's face colour and, if given, its text colour in place of the theme's")
        .def("setVariant", &Button::setVariant, py::arg("variant"),
             "Give the button's face its role's colour (ButtonVariant)")
        .def("getVariant", &Button::getVariant, "Get the button's variant")
        .def(
            "on_click",
            [](Button& self, const std::optional<py::function>& callback) {
                // None arrives as an empty optional and still goes through makeNotifyCallback and
                // listen, whose result is returned to Python.
                return listen(self, "buttonClicked", makeNotifyCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(), "Register button click callback: callback()");
}

}  // namespace vellum::python

/*
 * Binds the on/off switch for Python, with overridable drawing, sizing and input and a callback
 * for state changes. The callback's signature is spelled out as a type, which improves the
 * generated stub but adds no check of the callable's parameters at run time.
 */
#include <pybind11/typing.h>

#include <optional>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/switch.h"

namespace vellum::python {

namespace {

// Used for Python subclasses of Switch; Switch() itself is created without it.
class PySwitch : public Switch {
public:
    using Switch::Switch;
    // Mouse and keyboard are both routed, so a subclass can take over either way of toggling.
    VELLUM_ROUTE_SIZE_HINT(Switch)
    VELLUM_ROUTE_DRAW(Switch)
    VELLUM_ROUTE_MOUSE(Switch)
    VELLUM_ROUTE_KEYBOARD(Switch)
};

// The callable's type spelled out for the type stub: callback(on).
using OnChanged = py::typing::Callable<void(bool)>;

}  // namespace

// Relies on Widget being registered already.
void registerSwitch(py::module_& m) {
    // Switch("Wi-Fi") fails the first constructor, because a str is no Widget, and falls through
    // to the one that takes text.
    py::class_<Switch, PySwitch, Holder<Switch>, Widget>(
        m, "Switch", "Switch widget: an on/off setting drawn as a toggle", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a switch without text")
        .def(py::init<const std::string&, Widget*>(), py::arg("text"), py::arg("parent") = nullptr,
             "Create a switch with text after it")
        .def("draw", &Switch::draw, EngineGuard())
        .def("mouseEvent", &Switch::mouseEvent, py::arg("event"), EngineGuard())
        .def("keyboardEvent", &Switch::keyboardEvent, py::arg("event"), EngineGuard())
        .def("getMinimumSize", &Switch::getMinimumSize, EngineGuard())
        .def("setText", &Switch::setText, py::arg("newText"), "Set the text after the switch")
        .def("getText", &Switch::getText, "Get the text after the switch")
        .def("setTextColor", &Switch::setTextColor, py::arg("color"),
             "Set the text's colour in place of the theme's")
        .def("isOn", &Switch::isOn, "Whether the switch is on")
        .def("setOn", &Switch::setOn, py::arg("on"), EngineGuard(), "Turn the switch on or off")
        .def(
            "on_changed",
            [](Switch& self, const std::optional<OnChanged>& callback) {
                // makeFlagCallback is given an optional py::function here, as for RadioButton, so
                // the typed callable is moved over to that type first.
                std::optional<py::function> fn;
                // For None, fn stays empty, and that is what gets passed on.
                if (callback) fn = *callback;
                // The event has the radio button's name, "checkedChanged", though the Python
                // method is called on_changed.
                return listen(self, "checkedChanged", makeFlagCallback(fn, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register a callback for every change of state: callback(isOn)");
}

}  // namespace vellum::python

/*
 * Binds ProgressBar for Python, both for direct use and as a base class whose virtual methods
 * Python code can override.
 */
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/progress_bar.h"

namespace vellum::python {

namespace {

// pybind11 creates this class when a Python subclass is instantiated; a plain ProgressBar() gets
// the C++ class itself and has no overrides to look up.
class PyProgressBar : public ProgressBar {
public:
    using ProgressBar::ProgressBar;
    // A virtual method without a route stays with its C++ version, even if a Python subclass
    // defines a method of that name.
    VELLUM_ROUTE_SIZE_HINT(ProgressBar)
    VELLUM_ROUTE_DRAW(ProgressBar)
    VELLUM_ROUTE_MOUSE(ProgressBar)
    VELLUM_ROUTE_KEYBOARD(ProgressBar)
};

}  // namespace

// Widget must already be registered, since pybind11 refuses a class whose base it does not know.
void registerProgressBar(py::module_& m) {
    // The value is held to the range in force, so widen the range before setting a value beyond
    // it: with 0 to 100, setValue(150) ends at 100.
    py::class_<ProgressBar, PyProgressBar, Holder<ProgressBar>, Widget>(
        m, "ProgressBar", "Progress bar widget", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a progress bar")
        .def("draw", &ProgressBar::draw, EngineGuard())
        .def("getMinimumSize", &ProgressBar::getMinimumSize, EngineGuard())
        .def("setRange", &ProgressBar::setRange, py::arg("minimum"), py::arg("maximum"),
             EngineGuard(), "Set the range (minimum must not be greater than maximum)")
        .def("getMinimum", &ProgressBar::getMinimum, "Get the minimum")
        .def("getMaximum", &ProgressBar::getMaximum, "Get the maximum")
        .def("setValue", &ProgressBar::setValue, py::arg("value"), EngineGuard(),
             "Set the value (kept within the range)")
        .def("getValue", &ProgressBar::getValue, "Get the value")
        .def("setFormat", &ProgressBar::setFormat, py::arg("format"),
             "Set the text shown on the bar: {percent}, {value}, {minimum} and {maximum} are "
             "replaced; empty for none")
        .def("getFormat", &ProgressBar::getFormat, "Get the text format")
        .def("getPercent", &ProgressBar::getPercent, "Get the whole percent done")
        .def("setBarColor", &ProgressBar::setBarColor, py::arg("color"),
             "Set the filled part's colour in place of the theme's")
        .def("setTextColor", &ProgressBar::setTextColor, py::arg("color"),
             "Set the text's colour in place of the theme's");
}

}  // namespace vellum::python

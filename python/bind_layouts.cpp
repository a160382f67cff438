/*
 * Exposes the four layout containers to Python. Each has a trampoline class that lets a Python
 * subclass take over draw, and the margin container also lets it decide the area given to a child.
 * The classes do not derive from one another in Python: all four sit directly under Widget, which
 * must be registered first, while their order among themselves is free as far as pybind11 is
 * concerned.
 */
#include <cstdint>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/horizontal_layout_widget.h"
#include "widgets/margin_container_widget.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/vertical_layout_widget.h"

namespace vellum::python {

namespace {

// The inherited constructors matter in all four trampolines: pybind11 builds the trampoline with
// the same arguments as the widget when the object comes from a Python subclass.
class PyHorizontalLayoutWidget : public HorizontalLayoutWidget {
public:
    using HorizontalLayoutWidget::HorizontalLayoutWidget;
    VELLUM_ROUTE_DRAW(HorizontalLayoutWidget)
};

class PyVerticalLayoutWidget : public VerticalLayoutWidget {
public:
    using VerticalLayoutWidget::VerticalLayoutWidget;
    VELLUM_ROUTE_DRAW(VerticalLayoutWidget)
};

// The one container here with a second route. getChildDrawableArea is also bound below, so a
// Python override can call the C++ version through super() and adjust its result.
class PyMarginContainerWidget : public MarginContainerWidget {
public:
    using MarginContainerWidget::MarginContainerWidget;
    VELLUM_ROUTE_DRAW(MarginContainerWidget)
    VELLUM_ROUTE_CHILD_AREA(MarginContainerWidget)
};

class PyMaximizeContainerWidget : public MaximizeContainerWidget {
public:
    using MaximizeContainerWidget::MaximizeContainerWidget;
    VELLUM_ROUTE_DRAW(MaximizeContainerWidget)
};

}  // namespace

// The four layout containers, registered in this order.
void registerLayouts(py::module_& m) {
    // The template arguments are the widget, its trampoline, its holder and its Python base.
    // Holder has to be kept on new widgets, because pybind11 rejects a class that mixes a default
    // holder with a base that has a custom one.
    py::class_<HorizontalLayoutWidget, PyHorizontalLayoutWidget, Holder<HorizontalLayoutWidget>,
               Widget>(m, "HorizontalLayoutWidget",
                       "Horizontal layout container that arranges children side by side",
                       widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a horizontal layout widget")
        .def("draw", &HorizontalLayoutWidget::draw, EngineGuard())
        .def("getMinimumSize", &HorizontalLayoutWidget::getMinimumSize, EngineGuard());

    py::class_<VerticalLayoutWidget, PyVerticalLayoutWidget, Holder<VerticalLayoutWidget>, Widget>(
        m, "VerticalLayoutWidget", "Vertical layout container that arranges children top to bottom",
        widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a vertical layout widget")
        .def("draw", &VerticalLayoutWidget::draw, EngineGuard())
        .def("getMinimumSize", &VerticalLayoutWidget::getMinimumSize, EngineGuard());

    // The py::arg names are matched to the C++ parameters by position alone, so their order has to
    // follow setMargin's signature. By these names, setMargin(1, 2, 3, 4) means top 1, right 2,
    // bottom 3 and left 4.
    py::class_<MarginContainerWidget, PyMarginContainerWidget, Holder<MarginContainerWidget>,
               Widget>(m, "MarginContainerWidget",
                       "Container widget that adds margins around its child", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a margin container widget")
        .def("draw", &MarginContainerWidget::draw, EngineGuard())
        .def("getChildDrawableArea", &MarginContainerWidget::getChildDrawableArea,
             py::arg("childWidget"), EngineGuard())
        .def("getMinimumSize", &MarginContainerWidget::getMinimumSize, EngineGuard())
        .def("setMargin", &MarginContainerWidget::setMargin, py::arg("top"), py::arg("right"),
             py::arg("bottom"), py::arg("left"), "Set margins (top, right, bottom, left)");

    // No getMinimumSize of its own: the Widget one is found.
    py::class_<MaximizeContainerWidget, PyMaximizeContainerWidget, Holder<MaximizeContainerWidget>,
               Widget>(m, "MaximizeContainerWidget",
                       "Container that maximizes its child to fill available space",
                       widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a maximize container widget")
        .def("draw", &MaximizeContainerWidget::draw, EngineGuard())
        .def("setMaximize", &MaximizeContainerWidget::setMaximize, py::arg("width"),
             py::arg("height"), "Enable/disable width and height maximization")
        .def("setWidth", &MaximizeContainerWidget::setWidth, py::arg("width"),
             "Set fixed width (disables width maximization)")
        .def("setHeight", &MaximizeContainerWidget::setHeight, py::arg("height"),
             "Set fixed height (disables height maximization)");
}

}  // namespace vellum::python

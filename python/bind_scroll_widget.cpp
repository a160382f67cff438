/*
 * Binds the scrolling container for Python. Vertical comes before horizontal throughout: in
 * setScrollable, in setOffsets and in the pair from getOffsets, so that pair can be unpacked
 * straight back into setOffsets.
 */
#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/scroll_widget.h"

namespace vellum::python {

namespace {

// The C++ object behind a Python subclass of ScrollWidget.
class PyScrollWidget : public ScrollWidget {
public:
    using ScrollWidget::ScrollWidget;
    // The child area is routed as well, so a Python subclass can decide where its children may
    // draw, not just how the container itself looks.
    VELLUM_ROUTE_SIZE_HINT(ScrollWidget)
    VELLUM_ROUTE_DRAW(ScrollWidget)
    VELLUM_ROUTE_CHILD_AREA(ScrollWidget)
    VELLUM_ROUTE_MOUSE(ScrollWidget)
    VELLUM_ROUTE_KEYBOARD(ScrollWidget)
};

}  // namespace

// Call this after Widget has been registered, or importing the module fails.
void registerScrollWidget(py::module_& m) {
    // The class binds no getMinimumSize of its own, so Python looks that name up on Widget.
    py::class_<ScrollWidget, PyScrollWidget, Holder<ScrollWidget>, Widget>(
        m, "ScrollWidget", "Scrollable container widget", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a scroll widget")
        .def("draw", &ScrollWidget::draw, EngineGuard())
        .def("getChildDrawableArea", &ScrollWidget::getChildDrawableArea, py::arg("childWidget"),
             EngineGuard())
        .def("mouseEvent", &ScrollWidget::mouseEvent, py::arg("event"), EngineGuard())
        .def("keyboardEvent", &ScrollWidget::keyboardEvent, py::arg("event"), EngineGuard())
        .def("setScrollable", &ScrollWidget::setScrollable, py::arg("vertical"),
             py::arg("horizontal"), EngineGuard(),
             "Enable/disable vertical and horizontal scrolling")
        .def("setOffsets", &ScrollWidget::setOffsets, py::arg("verticalOffset"),
             py::arg("horizontalOffset"), EngineGuard(), "Set scroll offsets")
        .def("getOffsets", &ScrollWidget::getOffsets,
             "Get scroll offsets: (verticalOffset, horizontalOffset)")
        .def("scrollToBottom", &ScrollWidget::scrollToBottom, EngineGuard(),
             "Scroll to the bottom");
}

}  // namespace vellum::python

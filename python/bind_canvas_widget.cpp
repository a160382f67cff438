/*
 * Makes the pixel-drawing widget usable from Python, both directly and as a base class. Python
 * code edits the widget's pixels through the bound methods, while PyCanvasWidget lets the engine's
 * virtual calls reach a subclass's overrides.
 */
#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/canvas_widget.h"

namespace vellum::python {

namespace {

class PyCanvasWidget : public CanvasWidget {
public:
    using CanvasWidget::CanvasWidget;
    VELLUM_ROUTE_SIZE_HINT(CanvasWidget)
    VELLUM_ROUTE_DRAW(CanvasWidget)
};

}  // namespace

void registerCanvasWidget(py::module_& m) {
    // Keep the same kind of holder as Widget: pybind11 raises an error when a class and its base
    // mix a default and a custom holder. Widget itself must already be registered.
    py::class_<CanvasWidget, PyCanvasWidget, Holder<CanvasWidget>, Widget>(
        m, "CanvasWidget", "Widget for pixel-level drawing", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a canvas widget")
        .def("draw", &CanvasWidget::draw, EngineGuard())
        .def("getMinimumSize", &CanvasWidget::getMinimumSize, EngineGuard())
        .def("setPixel", &CanvasWidget::setPixel, py::arg("x"), py::arg("y"), py::arg("pixel"),
             "Set a pixel at given position")
        .def("clearPixel", &CanvasWidget::clearPixel, py::arg("x"), py::arg("y"),
             "Clear a pixel at given position")
        .def("setSize", &CanvasWidget::setSize, py::arg("width"), py::arg("height"),
             "Set canvas size")
        .def("clear", &CanvasWidget::clear, "Clear all pixels")
        .def("canvasWidth", &CanvasWidget::canvasWidth, "Get canvas width")
        .def("canvasHeight", &CanvasWidget::canvasHeight, "Get canvas height");
}

}  // namespace vellum::python

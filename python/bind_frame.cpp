/*
 * Exposes the C++ Frame container to Python through pybind11. registerFrame binds the class with
 * its border, title and padding calls on top of Widget's, and names PyFrame as the C++ type built
 * behind a Python subclass, so that methods overridden in Python can be reached from C++. Widget
 * has to be registered first, because pybind11 refuses a class whose base it does not know yet.
 */
#include <cstdint>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/frame.h"

namespace vellum::python {

namespace {

// The inherited constructors are needed by py::init<Widget*>, which must be able to build this
// type as well as a plain Frame.
class PyFrame : public Frame {
public:
    using Frame::Frame;
    VELLUM_ROUTE_DRAW(Frame)
    VELLUM_ROUTE_CHILD_AREA(Frame)
};

}  // namespace

void registerFrame(py::module_& m) {
    // A parent left out arrives as nullptr. The py::arg names are tied to the C++ parameters by
    // position alone, so swapping two of setPadding's would still compile and only mislabel the
    // edges for keyword callers.
    py::class_<Frame, PyFrame, Holder<Frame>, Widget>(
        m, "Frame", "Container with a border and an optional title", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a frame")
        .def("draw", &Frame::draw, EngineGuard())
        .def("getChildDrawableArea", &Frame::getChildDrawableArea, py::arg("childWidget"),
             EngineGuard())
        .def("getMinimumSize", &Frame::getMinimumSize, EngineGuard())
        .def("setTitle", &Frame::setTitle, py::arg("title"), "Set the title shown in the top edge")
        .def("getTitle", &Frame::getTitle, "Get the title")
        .def("setBorder", &Frame::setBorder, py::arg("style"), "Set the border style")
        .def("getBorder", &Frame::getBorder, "Get the border style")
        .def("setTitleAlignment", &Frame::setTitleAlignment, py::arg("alignment"),
             "Place the title at the start, centre or end of the top edge")
        .def("getTitleAlignment", &Frame::getTitleAlignment, "Get the title's alignment")
        .def("setPadding", &Frame::setPadding, py::arg("top"), py::arg("right"), py::arg("bottom"),
             py::arg("left"),
             "Set empty cells between the border and the children (top, right, bottom, left)")
        .def("setBorderColor", &Frame::setBorderColor, py::arg("color"),
             "Set the border's colour in place of the theme's");
}

}  // namespace vellum::python

/*
 * Binds the drawing canvas for Python, with fill and drawText offered as overloads chosen by
 * argument type and count. Attributes can be passed by keyword only, so they never compete with a
 * colour for a position. getPixel hands out a view of the stored cell, not a copy, so the view's
 * lifetime has to be tied to the canvas.
 */
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/canvas.h"
#include "core/text_attributes.h"
#include "python/bindings.h"

namespace vellum::python {

// Must run after registerEnums: the Attr::None defaults are converted to Python objects while the
// overloads are being defined, which fails if Attr is not yet registered.
void registerCanvas(py::module_& m) {
    py::class_<Canvas>(m, "Canvas", "Drawing canvas for pixel manipulation")
        .def(py::init<uint16_t, uint16_t>(), py::arg("width"), py::arg("height"),
             "Create a canvas with given dimensions")
        .def("getSize", &Canvas::getSize, "Get canvas size as (width, height) tuple")
        .def("width", &Canvas::width, "Get canvas width")
        .def("height", &Canvas::height, "Get canvas height")
        .def("setPixel", &Canvas::setPixel, py::arg("x"), py::arg("y"), py::arg("pixel"),
             "Set a pixel at given position")
        .def(
            "getPixel",
            [](const py::object& self, int16_t x, int16_t y) {
                // A view into the canvas that keeps it alive; a view into the
                // frame's canvas lives only as long as that frame.
                Pixel& pixel = self.cast<Canvas&>().getPixel(x, y);
                // Taking self as a py::object supplies the parent that reference_internal keeps
                // alive. Coordinates outside the canvas make getPixel throw std::out_of_range,
                // which Python sees as IndexError.
                py::object view =
                    py::cast(&pixel, py::return_value_policy::reference_internal, self);
                // Keeping the Python canvas object alive does not prolong the frame behind it, so
                // these views are also handed to trackFrameView.
                if (isFrameView(self)) trackFrameView(view);
                return view;
            },
            py::arg("x"), py::arg("y"), "Get pixel at given position")
        .def(
            "fill",
            [](Canvas& self, const Rect& rect, const Pixel& pixel, std::optional<Attr> attributes) {
                // Omitted attributes keep the pixel's own. Attr(0) is a real value, not an
                // omission, so filling with a bold pixel and attributes=Attr(0) writes cells
                // without bold.
                if (!attributes) return self.fill(rect, pixel);
                // Work on a copy, since pixel refers to the caller's Python object and changing it
                // would show there after the call.
                Pixel styled = pixel;
                styled.attributes = *attributes;
                self.fill(rect, styled);
            },
            py::arg("rect"), py::arg("pixel"), py::kw_only(), py::arg("attributes") = py::none(),
            "Fill a rectangle with a pixel (its attributes replaced when given)")
        .def("fill", py::overload_cast<const Rect&, const Color&, Attr>(&Canvas::fill),
             py::arg("rect"), py::arg("bgColor"), py::kw_only(),
             py::arg_v("attributes", Attr::None, "Attr(0)"),
             "Fill a rectangle with a background color")
        .def("drawText",
             py::overload_cast<const Rect&, std::string_view, const Color&, const Color&, Attr>(
                 &Canvas::drawText),
             py::arg("rect"), py::arg("text"), py::arg("fgColor"), py::arg("bgColor"),
             py::kw_only(), py::arg_v("attributes", Attr::None, "Attr(0)"),
             "Draw text with foreground and background colors")
        .def(
            "drawText",
            py::overload_cast<const Rect&, std::string_view, const Color&, Attr>(&Canvas::drawText),
            py::arg("rect"), py::arg("text"), py::arg("fgColor"), py::kw_only(),
            py::arg_v("attributes", Attr::None, "Attr(0)"), "Draw text with foreground color")
        .def("drawText", py::overload_cast<const Rect&, std::string_view, Attr>(&Canvas::drawText),
             py::arg("rect"), py::arg("text"), py::kw_only(),
             py::arg_v("attributes", Attr::None, "Attr(0)"), "Draw text with default colors");
}

}  // namespace vellum::python

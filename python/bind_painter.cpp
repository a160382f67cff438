/*
 * Gives Python the drawing calls of Painter, each forwarded to the C++ object built for one
 * widget. Python has a single name for several C++ overloads of fill and drawText, and pybind11
 * chooses among them by the arguments given, trying them in the order they are registered here.
 * Attributes are keyword-only in these calls, so an extra positional argument can only be a
 * colour. The default attributes are converted to Python objects during registration, so Attr must
 * be bound before this runs.
 */
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "python/bindings.h"
#include "widgets/painter.h"
#include "widgets/widget.h"

namespace vellum::python {

// For drawText(rect, "hi", fg) the first overload fails for want of bgColor and the one without a
// background is taken; drawText(rect, "hi", fg, bg) matches the first. Text is a view of the
// Python string's own bytes, good for the duration of the call. Coordinates are int16_t, so an x
// of 40000 raises TypeError instead of wrapping.
void registerPainter(py::module_& m) {
    using Text = std::string_view;
    using Chars = std::vector<Utf8Char>;
    // The painter keeps its widget alive. One kept past its frame draws
    // nothing: it always draws on the engine's current canvas.
    py::class_<Painter>(m, "Painter", "High-level drawing API that clips to drawable area")
        .def(py::init<Widget&>(), py::arg("widget"), py::keep_alive<1, 2>(), EngineGuard(),
             "Create a painter for a widget (use inside draw() override)")
        .def(
            "setPixel",
            [](Painter& self, int16_t x, int16_t y, Pixel& pixel) { self.setPixel(x, y, pixel); },
            py::arg("x"), py::arg("y"), py::arg("pixel"), EngineGuard(),
            "Set a pixel (clipped to drawable area)")
        .def(
            "fill",
            [](Painter& self, const Rect& rect, const Pixel& pixel,
               std::optional<Attr> attributes) {
                // Leaving attributes out, or passing None, keeps those the pixel already has.
                // Attr(0) is a value and takes the path below.
                if (!attributes) return self.fill(rect, pixel);
                // The reference leads to the caller's own Pixel object, so the change is made on a
                // copy and the caller can use the pixel again as it was.
                Pixel styled = pixel;
                // Replaces the whole set and does not add to it: flags the pixel had and the
                // argument lacks are gone.
                styled.attributes = *attributes;
                self.fill(rect, styled);
            },
            py::arg("rect"), py::arg("pixel"), py::kw_only(), py::arg("attributes") = py::none(),
            EngineGuard(), "Fill a rectangle with a pixel (its attributes replaced when given)")
        .def(
            "fill",
            [](Painter& self, const Rect& rect, const Color& bgColor, Attr attributes) {
                // There is no pixel to take attributes from here, so the default is Attr::None and
                // not an empty optional.
                self.fill(rect, bgColor, attributes);
            },
            py::arg("rect"), py::arg("bgColor"), py::kw_only(),
            py::arg_v("attributes", Attr::None, "Attr(0)"), EngineGuard(),
            "Fill a rectangle with a background color")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, Text text, const Color& fgColor,
               const Color& bgColor,
               Attr attributes) { self.drawText(rect, text, fgColor, bgColor, attributes); },
            py::arg("rect"), py::arg("text"), py::arg("fgColor"), py::arg("bgColor"), py::kw_only(),
            py::arg_v("attributes", Attr::None, "Attr(0)"), EngineGuard(),
            "Draw text with foreground and background colors")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, Text text, const Color& fgColor, Attr attributes) {
                // The fourth argument is an Attr, which selects the C++ overload that takes no
                // background colour.
                self.drawText(rect, text, fgColor, attributes);
            },
            py::arg("rect"), py::arg("text"), py::arg("fgColor"), py::kw_only(),
            py::arg_v("attributes", Attr::None, "Attr(0)"), EngineGuard(),
            "Draw text with foreground color")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, const Chars& u8cArray, const Color& fgColor,
               const Color& bgColor,
               Attr attributes) { self.drawText(rect, u8cArray, fgColor, bgColor, attributes); },
            py::arg("rect"), py::arg("u8cArray"), py::arg("fgColor"), py::arg("bgColor"),
            py::kw_only(), py::arg_v("attributes", Attr::None, "Attr(0)"), EngineGuard(),
            "Draw UTF-8 character array with foreground and background colors")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, const Chars& u8cArray, const Color& fgColor,
               Attr attributes) { self.drawText(rect, u8cArray, fgColor, attributes); },
            py::arg("rect"), py::arg("u8cArray"), py::arg("fgColor"), py::kw_only(),
            py::arg_v("attributes", Attr::None, "Attr(0)"), EngineGuard(),
            "Draw UTF-8 character array with foreground color")
        .def(
            "reverseFgBgColor",
            [](Painter& self, int16_t x, int16_t y) { self.reverseFgBgColor(x, y); }, py::arg("x"),
            py::arg("y"), EngineGuard(), "Reverse foreground and background colors of a pixel")
        .def_static("getRealDrawableArea", &Painter::getRealDrawableArea, py::arg("widget"),
                    EngineGuard(), "Get the real drawable area for a widget");
}

}  // namespace vellum::python

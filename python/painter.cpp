/*
 * Exposes the engine's Painter to Python so that its objects draw only during the frame they were
 * made in. The factory builds a BoundPainter, which records the current canvas; each drawing
 * method then goes through live(), which compares that record with the Tui's present canvas and
 * throws on a difference, before calling the engine's own drawing code. The static area query has
 * no painter and skips that check.
 */
#include "core/painter.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/canvas.h"
#include "engine/tui.h"
#include "python/bindings.h"
#include "widgets/widget.h"

namespace vellum::python {

namespace {

// A painter made from Python. It remembers the canvas of the frame it was
// made in: the engine destroys that canvas when the frame is presented, so a
// painter kept beyond its frame refuses to draw, with the error a painter
// made outside a frame gets, instead of writing into freed memory.
class BoundPainter : public Painter {
public:
    // The Painter base is constructed first, so anything it throws leaves before the canvas is
    // read here. Cell pointer and size are recorded too, because a later canvas may be allocated
    // at the old one's address.
    explicit BoundPainter(Widget& widget) : Painter(widget) {
        canvas_ = Tui::instance()->getCanvas();
        cells_ = canvas_->data();
        width_ = canvas_->width();
        height_ = canvas_->height();
    }

    BoundPainter& checked() {
        Tui* tui = Tui::instance();
        if (tui == nullptr) throw std::runtime_error("Painter构造失败：Tui实例不存在");
        Canvas* current = tui->getCanvas();
        // The recorded pointers are only compared, never followed, since their canvas may already
        // be destroyed. The null test comes first because the later tests dereference the current
        // canvas. A painter made at width 80 throws once the canvas is 100 wide, even at the same
        // address.
        if (current == nullptr || current != canvas_ || current->data() != cells_ ||
            current->width() != width_ || current->height() != height_) {
            throw std::runtime_error("Painter构造失败：Tui未初始化canvas实例");
        }
        return *this;
    }

private:
    Canvas* canvas_ = nullptr;
    Pixel* cells_ = nullptr;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
};

// The downcast is unchecked: it holds only while no plain Painter can reach Python. Binding a
// function that returns one would make this undefined behaviour.
BoundPainter& live(Painter& painter) {
    return static_cast<BoundPainter&>(painter).checked();
}

}  // namespace

void registerPainter(py::module_& m) {
    using Text = std::string_view;
    using Chars = std::vector<Utf8Char>;
    // Every Painter object is made by the factory below, so each is a
    // BoundPainter. The painter keeps its widget alive.
    py::class_<Painter>(m, "Painter", "High-level drawing API that clips to drawable area")
        .def(py::init([](Widget& widget) -> Painter* { return new BoundPainter(widget); }),
             py::arg("widget"), py::keep_alive<1, 2>(), EngineGuard(),
             "Create a painter for a widget (use inside draw() override)")
        .def(
            "setPixel",
            [](Painter& self, int16_t x, int16_t y, Pixel& pixel) {
                // Argument conversion refuses coordinates outside -32768 to 32767, so x = 40000
                // raises TypeError and never gets here.
                live(self).setPixel(x, y, pixel);
            },
            py::arg("x"), py::arg("y"), py::arg("pixel"), EngineGuard(),
            "Set a pixel (clipped to drawable area)")
        .def(
            "fill",
            [](Painter& self, const Rect& rect, const Pixel& pixel) {
                live(self).fill(rect, pixel);
            },
            py::arg("rect"), py::arg("pixel"), EngineGuard(), "Fill a rectangle with a pixel")
        .def(
            "fill",
            [](Painter& self, const Rect& rect, const Color& bgColor) {
                live(self).fill(rect, bgColor);
            },
            py::arg("rect"), py::arg("bgColor"), EngineGuard(),
            "Fill a rectangle with a background color")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, Text text, const Color& fgColor,
               const Color& bgColor) { live(self).drawText(rect, text, fgColor, bgColor); },
            py::arg("rect"), py::arg("text"), py::arg("fgColor"), py::arg("bgColor"), EngineGuard(),
            "Draw text with foreground and background colors")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, Text text, const Color& fgColor) {
                live(self).drawText(rect, text, fgColor);
            },
            py::arg("rect"), py::arg("text"), py::arg("fgColor"), EngineGuard(),
            "Draw text with foreground color")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, const Chars& u8cArray, const Color& fgColor,
               const Color& bgColor) { live(self).drawText(rect, u8cArray, fgColor, bgColor); },
            py::arg("rect"), py::arg("u8cArray"), py::arg("fgColor"), py::arg("bgColor"),
            EngineGuard(), "Draw UTF-8 character array with foreground and background colors")
        .def(
            "drawText",
            [](Painter& self, const Rect& rect, const Chars& u8cArray, const Color& fgColor) {
                // A Python str never lands in this overload, as pybind11's sequence conversion
                // refuses it; a list of str does.
                live(self).drawText(rect, u8cArray, fgColor);
            },
            py::arg("rect"), py::arg("u8cArray"), py::arg("fgColor"), EngineGuard(),
            "Draw UTF-8 character array with foreground color")
        .def(
            "reverseFgBgColor",
            [](Painter& self, int16_t x, int16_t y) { live(self).reverseFgBgColor(x, y); },
            py::arg("x"), py::arg("y"), EngineGuard(),
            "Reverse foreground and background colors of a pixel")
        .def_static("getRealDrawableArea", &Painter::getRealDrawableArea, py::arg("widget"),
                    EngineGuard(), "Get the real drawable area for a widget");
}

}  // namespace vellum::python

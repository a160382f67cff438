/*
 * Registers the small value types that Python code exchanges with the engine: colours, rectangles,
 * sizes, pixels and input events. Arguments are checked for range by pybind11's integer
 * conversion, so numbers that do not fit raise TypeError instead of wrapping. The colours of a
 * pixel are the special case: reading one gives a view into the pixel and not a copy, so changes
 * made through it reach the pixel, and such views follow the lifetime rules of the object they
 * came from.
 */
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/color.h"
#include "core/events.h"
#include "core/pixel.h"
#include "core/rect.h"
#include "core/size.h"
#include "python/bindings.h"

namespace vellum::python {

namespace {

// A view of a member of `owner` that keeps the owner alive; views taken from
// a view of the frame's canvas are tracked with it.
template <typename Member>
py::object memberView(Member* member, const py::object& owner) {
    // reference_internal makes no copy and ties the owner's Python object to the view. The member
    // must therefore lie inside the storage of owner; a pointer to a temporary would dangle.
    py::object view = py::cast(member, py::return_value_policy::reference_internal, owner);
    // Keeping the owner's Python object alive is not enough when that object is itself only a
    // view, because the memory behind it belongs to the frame.
    if (isFrameView(owner)) trackFrameView(view);
    return view;
}

// The components are uint8_t, so 0 to 255 is accepted, while Color(256, 0, 0) and Color(-1, 0, 0)
// raise TypeError.
void registerColor(py::module_& m) {
    // Because of is_operator, comparing with another type gives False instead of a TypeError.
    // pybind11 sets __hash__ to None on a class that defines __eq__ alone, so a Color, being
    // mutable, cannot be a dict key.
    py::class_<Color>(m, "Color", "RGB color representation")
        .def(py::init<>(), "Default constructor (black)")
        .def(py::init<uint8_t, uint8_t, uint8_t>(), py::arg("r"), py::arg("g"), py::arg("b"),
             "Create color with RGB values")
        .def(py::init<const Color&>(), "Copy constructor")
        .def("r", &Color::r, "Get red component")
        .def("g", &Color::g, "Get green component")
        .def("b", &Color::b, "Get blue component")
        .def("setR", &Color::setR, py::arg("r"), "Set red component")
        .def("setG", &Color::setG, py::arg("g"), "Set green component")
        .def("setB", &Color::setB, py::arg("b"), "Set blue component")
        .def("setRGB", &Color::setRGB, py::arg("r"), py::arg("g"), py::arg("b"),
             "Set all RGB components")
        .def(
            "__getitem__",
            [](const Color& color, uint64_t index) -> int {
                // Checked here at full width, so a huge index cannot wrap
                // into a valid one on its way to the engine.
                if (index > 2) throw std::out_of_range("Color index out of range");
                // Only 0, 1 and 2 get here, so the narrowing loses nothing; unchecked, 4294967296
                // would turn into 0. pybind11 translates the out_of_range above to IndexError,
                // which is also how Python ends iteration over a class with __getitem__ alone, so
                // r, g, b = color works. A negative index fails the conversion to uint64_t and
                // raises TypeError.
                return color[static_cast<unsigned>(index)];
            },
            py::arg("index"), "Get color component by index (0=R, 1=G, 2=B)")
        .def(
            "__eq__", [](const Color& a, const Color& b) { return a == b; }, py::is_operator(),
            py::arg("other"), "Check equality")
        .def("__repr__", [](const Color& c) {
            // The text has the form of the constructor call, for example Color(255, 128, 0).
            return "Color(" + std::to_string(c.r()) + ", " + std::to_string(c.g()) + ", " +
                   std::to_string(c.b()) + ")";
        });
}

void registerRect(py::module_& m) {
    // The constructor takes 16-bit values, -32768 to 32767, so Rect(0, 0, 40000, 1) raises
    // TypeError.
    py::class_<Rect>(m, "Rect", "Rectangle with position (x, y) and size (width, height)")
        .def(py::init<>())
        .def(py::init<int16_t, int16_t, int16_t, int16_t>(), py::arg("x"), py::arg("y"),
             py::arg("width"), py::arg("height"), "Create rect with x, y, width, height")
        .def_readwrite("x", &Rect::x)
        .def_readwrite("y", &Rect::y)
        .def_readwrite("width", &Rect::width)
        .def_readwrite("height", &Rect::height)
        .def("isPointInRect", &Rect::isPointInRect, py::arg("px"), py::arg("py"),
             "Check if a point is inside this rectangle")
        .def(
            "__eq__", [](const Rect& a, const Rect& b) { return a == b; }, py::is_operator(),
            py::arg("other"), "Check equality")
        .def("__repr__", [](const Rect& r) {
            return "Rect(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                   std::to_string(r.width) + ", " + std::to_string(r.height) + ")";
        });
}

void registerSize(py::module_& m) {
    // The constructor takes 32-bit values, so a width of 40000 is valid here though Rect refuses
    // it.
    py::class_<Size>(m, "Size", "Size with width and height")
        .def(py::init<>())
        .def(py::init<int32_t, int32_t>(), py::arg("width"), py::arg("height"))
        .def_readwrite("width", &Size::width)
        .def_readwrite("height", &Size::height)
        .def("__repr__", [](const Size& s) {
            return "Size(" + std::to_string(s.width) + ", " + std::to_string(s.height) + ")";
        });
}

// Attr must be registered first, since the default Attr::None is converted while the constructor
// is defined. The text "Attr(0)" is what the signature shows for it.
void registerPixel(py::module_& m) {
    py::class_<Pixel>(m, "Pixel",
                      "A single pixel with foreground/background colors and a character")
        .def(py::init<>())
        .def(py::init<const Color&, const Color&, const Utf8Char&, Attr>(),
             py::arg("foregroundColor"), py::arg("backgroundColor"), py::arg("character"),
             py::kw_only(), py::arg_v("attributes", Attr::None, "Attr(0)"))
        .def_property(
            "foregroundColor",
            [](const py::object& self) {
                // The getter takes the Python object and not a Pixel&, because memberView needs it
                // as the owner. This is what makes pixel.foregroundColor.setR(255) change the
                // pixel.
                return memberView(&self.cast<Pixel&>().foregroundColor, self);
            },
            [](Pixel& pixel, const Color& color) { pixel.foregroundColor = color; })
        .def_property(
            "backgroundColor",
            [](const py::object& self) {
                // The setter copies into the same storage, so a view taken earlier sees the new
                // value: after c = pixel.backgroundColor and pixel.backgroundColor = Color(1, 2,
                // 3), c.r() is 1.
                return memberView(&self.cast<Pixel&>().backgroundColor, self);
            },
            [](Pixel& pixel, const Color& color) { pixel.backgroundColor = color; })
        .def_readwrite("character", &Pixel::character)
        .def_readwrite("attributes", &Pixel::attributes)
        .def("__repr__", [](const Pixel& p) {
            // The character is decoded leniently, like the `character` property.
            py::str character = py::cast(p.character);
            return py::str("Pixel(char='{}')").format(character);
        });
}

// The fields are writable so that a program can build an event piece by piece and hand it to
// Tui.postInputEvent.
void registerEvents(py::module_& m) {
    py::class_<MouseEvent>(m, "MouseEvent", "Mouse event data")
        .def(py::init<>())
        .def_readwrite("x", &MouseEvent::x)
        .def_readwrite("y", &MouseEvent::y)
        .def_readwrite("leftButtonPressed", &MouseEvent::leftButtonPressed)
        .def_readwrite("rightButtonPressed", &MouseEvent::rightButtonPressed)
        .def_readwrite("eventType", &MouseEvent::eventType)
        .def_readwrite("drag_lastX", &MouseEvent::drag_lastX)
        .def_readwrite("drag_lastY", &MouseEvent::drag_lastY)
        .def_readwrite("drag_beginX", &MouseEvent::drag_beginX)
        .def_readwrite("drag_beginY", &MouseEvent::drag_beginY);

    py::class_<KeyboardEvent>(m, "KeyboardEvent", "Keyboard event data")
        .def(py::init<>())
        .def_readwrite("ctrlPressed", &KeyboardEvent::ctrlPressed)
        .def_readwrite("shiftPressed", &KeyboardEvent::shiftPressed)
        .def_readwrite("altPressed", &KeyboardEvent::altPressed)
        .def_readwrite("pressedKeys", &KeyboardEvent::pressedKeys)
        .def_readwrite("keyChar", &KeyboardEvent::keyChar)
        .def_readwrite("virtualKeyCode", &KeyboardEvent::virtualKeyCode)
        .def_readwrite("eventType", &KeyboardEvent::eventType);
}

}  // namespace

// Color comes before Pixel so that the signature text of Pixel's constructor shows the Python name
// Color; pybind11 writes that text when the function is defined.
void registerValues(py::module_& m) {
    registerColor(m);
    registerRect(m);
    registerSize(m);
    registerPixel(m);
    registerEvents(m);
}

}  // namespace vellum::python

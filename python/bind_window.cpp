/*
 * Binds the window class, its modal dialog methods and the resize handle. Window is registered in
 * two passes: the class comes first, and the methods whose signatures mention Button are added to
 * the same class once Button exists. A dialog result travels as a Python object inside a std::any,
 * put there by done and taken out by exec. Methods that are not bound again here, such as show or
 * bind, reach Python by inheritance from Widget.
 */
#include <any>
#include <optional>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/button.h"
#include "widgets/window.h"
#include "widgets/window_resize_handle.h"

namespace vellum::python {

namespace {

// This derives from Window and not from PyWidget, so it inherits none of that class's routes. Each
// virtual method that Python may override needs its own line here.
class PyWindow : public Window {
public:
    using Window::Window;
    VELLUM_ROUTE_SIZE_HINT(Window)
    VELLUM_ROUTE_DRAW(Window)
    VELLUM_ROUTE_CHILD_AREA(Window)
    VELLUM_ROUTE_MOUSE(Window)
    VELLUM_ROUTE_GEOMETRY(Window)
};

// The same holds for the handle: its routes are listed anew, with WindowResizeHandle as the
// wrapped class.
class PyWindowResizeHandle : public WindowResizeHandle {
public:
    using WindowResizeHandle::WindowResizeHandle;
    VELLUM_ROUTE_SIZE_HINT(WindowResizeHandle)
    VELLUM_ROUTE_DRAW(WindowResizeHandle)
    VELLUM_ROUTE_MOUSE(WindowResizeHandle)
};

}  // namespace

// Widget must already be registered, as it is named as the base.
void registerWindow(py::module_& m) {
    py::class_<Window, PyWindow, Holder<Window>, Widget>(
        m, "Window", "Window widget with title bar and close button", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr)
        .def("draw", &Window::draw, EngineGuard())
        .def("getChildDrawableArea", &Window::getChildDrawableArea, py::arg("childWidget"),
             EngineGuard())
        .def("mouseEvent", &Window::mouseEvent, py::arg("event"), EngineGuard())
        .def("geometry", &Window::geometry, EngineGuard())
        .def("setTitleColor", &Window::setTitleColor, py::arg("fgColor"), py::arg("bgColor"),
             "Set title bar colors")
        .def("setBorder", &Window::setBorder, py::arg("style"),
             "Draw a border around the client area (until set, the theme's choice)")
        .def("getBorder", &Window::getBorder, "Get the border style in force")
        .def("setTitle", &Window::setTitle, py::arg("title"), "Set window title")
        .def("maximizeWindow", &Window::maximizeWindow, EngineGuard(), "Maximize the window")
        .def("centerOnScreen", &Window::centerOnScreen, EngineGuard(),
             "Move the window to the middle of the screen")
        .def("setCentered", &Window::setCentered, py::arg("centered"), EngineGuard(),
             "Keep the window in the middle of the screen as it resizes")
        .def("isCentered", &Window::isCentered, "Check whether the window stays centred")
        .def("unmaximizeWindow", &Window::unmaximizeWindow, EngineGuard(),
             "Restore the window from maximized state")
        .def(
            "on_close",
            [](Window& self, const std::optional<py::function>& callback) {
                // To remove the listener, pass "windowClose" and the id to the inherited
                // removeEventListener.
                return listen(self, "windowClose", makeNotifyCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(), "Register window close callback: callback()");
}

// Registered after Button, which their signatures name.
void registerWindowDialog(py::module_& m) {
    // This borrows the existing Python class, since registering Window a second time would raise
    // an error. The template arguments must repeat those of registerWindow exactly, and m.attr
    // throws if that step has not run.
    auto window = py::reinterpret_borrow<py::class_<Window, PyWindow, Holder<Window>, Widget>>(
        m.attr("Window"));
    window
        .def(
            "exec",
            [](Window& self) -> py::object {
                std::any value = self.exec();
                // The pointer form of any_cast gives null for an empty value instead of throwing,
                // so a window closed without a result ends in None. The type must match exactly,
                // which is why done stores a py::object whatever the Python value is: done(3)
                // makes exec return 3.
                if (auto* object = std::any_cast<py::object>(&value)) return *object;
                return py::none();
            },
            EngineGuard(),
            "Show the window above every other and take all input until done(value), which "
            "exec returns; None when closed, on Escape or a quit")
        .def(
            "done",
            [](Window& self, const py::object& value) {
                // None becomes an empty any, so done(None) and closing the window look the same to
                // the caller of exec.
                self.done(value.is_none() ? std::any() : std::any(value));
            },
            py::arg("value") = py::none(), EngineGuard(),
            "End exec() with value (outside exec, hide the window)")
        .def("setDefaultButton", &Window::setDefaultButton, py::arg("button"),
             "The button Enter presses while the focus is in the window (None for none)")
        .def("setCancelButton", &Window::setCancelButton, py::arg("button"),
             "The button Escape presses in place of closing the window (None for none)");
}

// Of the widget classes, only Widget has to be registered before this step.
void registerWindowResizeHandle(py::module_& m) {
    py::class_<WindowResizeHandle, PyWindowResizeHandle, Holder<WindowResizeHandle>, Widget>(
        m, "WindowResizeHandle", "Handle widget for resizing windows", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a window resize handle")
        .def("draw", &WindowResizeHandle::draw, EngineGuard())
        .def("mouseEvent", &WindowResizeHandle::mouseEvent, py::arg("event"), EngineGuard());
}

}  // namespace vellum::python

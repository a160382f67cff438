#include <optional>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/window.h"
#include "widgets/window_resize_handle.h"

namespace vellum::python {

namespace {

class PyWindow : public Window {
public:
    using Window::Window;
    VELLUM_ROUTE_SIZE_HINT(Window)
    VELLUM_ROUTE_DRAW(Window)
    VELLUM_ROUTE_CHILD_AREA(Window)
    VELLUM_ROUTE_MOUSE(Window)
    VELLUM_ROUTE_GEOMETRY(Window)
};

class PyWindowResizeHandle : public WindowResizeHandle {
public:
    using WindowResizeHandle::WindowResizeHandle;
    VELLUM_ROUTE_SIZE_HINT(WindowResizeHandle)
    VELLUM_ROUTE_DRAW(WindowResizeHandle)
    VELLUM_ROUTE_MOUSE(WindowResizeHandle)
};

}  // namespace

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
                return listen(self, "windowClose", makeNotifyCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(), "Register window close callback: callback()");
}

void registerWindowResizeHandle(py::module_& m) {
    py::class_<WindowResizeHandle, PyWindowResizeHandle, Holder<WindowResizeHandle>, Widget>(
        m, "WindowResizeHandle", "Handle widget for resizing windows", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a window resize handle")
        .def("draw", &WindowResizeHandle::draw, EngineGuard())
        .def("mouseEvent", &WindowResizeHandle::mouseEvent, py::arg("event"), EngineGuard());
}

}  // namespace vellum::python

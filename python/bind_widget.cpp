/*
 * Binds the base class of all widgets so that Python can both use it and subclass it. Calls from
 * Python enter C++ through the bound methods, while virtual calls made by the engine on a Python
 * subclass pass through PyWidget, which routes them to Python overrides. Callbacks are a third
 * path: the on_ methods wrap a callable together with the widget's owner key and attach it under
 * an event name, and removeEventListener needs that name and the id. Widgets handed back to Python
 * go through widgetRef, not through pybind11's default pointer conversion.
 */
#include <optional>
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/widget.h"

namespace vellum::python {

namespace {

// pybind11 creates a PyWidget only when a Python subclass is instantiated; a direct Widget() from
// Python makes a plain Widget without the routing. The inherited constructors are needed because
// both are built from the same arguments. The class named in each line is the one being wrapped,
// so a trampoline for another widget class must name that class instead.
class PyWidget : public Widget {
public:
    using Widget::Widget;
    // A virtual method without a line in this list keeps its C++ behaviour when the engine calls
    // it, even if a Python subclass defines a method of the same name.
    VELLUM_ROUTE_SIZE_HINT(Widget)
    VELLUM_ROUTE_DRAW(Widget)
    VELLUM_ROUTE_GEOMETRY(Widget)
    VELLUM_ROUTE_SET_GEOMETRY(Widget)
    VELLUM_ROUTE_CHILD_AREA(Widget)
    VELLUM_ROUTE_MOUSE(Widget)
    VELLUM_ROUTE_KEYBOARD(Widget)
    VELLUM_ROUTE_HIDE(Widget)
    VELLUM_ROUTE_POLICIES(Widget)
    VELLUM_ROUTE_MINIMUM_SIZE(Widget)
};

}  // namespace

// This has to run before the registration of any class that lists Widget as its base, because
// pybind11 refuses a base type it does not know and the import would fail.
void registerWidget(py::module_& m) {
    using Callable = std::optional<py::function>;
    // The holder must be of the same kind throughout the hierarchy: pybind11 rejects a derived
    // class whose holder is custom when its base uses the default one, and the reverse. A pointer
    // to a virtual member dispatches on the real object, so super().draw() in a Python override
    // reaches the trampoline before Widget::draw; the routing has to recognise that call, or the
    // override would call itself without end. A subclass with its own __init__ must call
    // super().__init__(), otherwise pybind11 raises TypeError.
    py::class_<Widget, PyWidget, Holder<Widget>>(m, "Widget", "Base class for all UI widgets",
                                                 widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr,
             "Create a widget with optional parent")
        .def("draw", &Widget::draw, EngineGuard(),
             "Draw the widget (override in Python subclass for custom drawing)")
        .def("geometry", &Widget::geometry, EngineGuard(), "Get the widget's geometry rectangle")
        .def("setGeometry", &Widget::setGeometry, py::arg("newGeometry"), EngineGuard(),
             "Set the widget's geometry rectangle")
        .def(
            "getParent", [](const Widget& self) { return widgetRef(self.getParent()); },
            "Get parent widget")
        .def("setParent", &Widget::setParent, py::arg("newParent"), EngineGuard(),
             "Set parent widget")
        .def(
            "getChildren",
            [](const Widget& self) {
                // The list is new on each call. Changing it does not change the widget tree, and a
                // caller may add or remove children while looping over it.
                py::list children;
                // By default pybind11 lets Python take ownership of a returned raw pointer that
                // has no Python object yet, which would be wrong for a child held by its parent.
                // widgetRef is used for that reason, as in getParent.
                for (Widget* child : self.getChildren()) children.append(widgetRef(child));
                return children;
            },
            "Get list of child widgets")
        .def("addChild", &Widget::addChild, py::arg("child"), EngineGuard(), "Add a child widget")
        .def("removeChild", &Widget::removeChild, py::arg("child"), EngineGuard(),
             "Remove a child widget")
        .def("getChildDrawableArea", &Widget::getChildDrawableArea, py::arg("childWidget"),
             EngineGuard(), "Get drawable area for a child widget")
        .def("setBackgroundColor", &Widget::setBackgroundColor, py::arg("color"),
             "Set background color")
        .def("disableBackgroundColor", &Widget::disableBackgroundColor,
             "Disable custom background color")
        .def("mouseEvent", &Widget::mouseEvent, py::arg("event"), EngineGuard(),
             "Handle mouse event (override in Python subclass)")
        .def("keyboardEvent", &Widget::keyboardEvent, py::arg("event"), EngineGuard(),
             "Handle keyboard event (override in Python subclass)")
        .def("deleteLater", &Widget::deleteLater, "Schedule widget for deletion")
        .def("show", &Widget::show, EngineGuard(), "Show the widget")
        .def("hide", &Widget::hide, EngineGuard(), "Hide the widget")
        .def("isVisible", &Widget::isVisible, "Check if widget is visible")
        .def("setFocusable", &Widget::setFocusable, py::arg("focusable"),
             "Set whether Tab and Shift+Tab stop at this widget")
        .def("isFocusable", &Widget::isFocusable,
             "Check whether Tab and Shift+Tab stop at this widget")
        .def("setEnabled", &Widget::setEnabled, py::arg("enabled"), EngineGuard(),
             "Enable or disable the widget: a disabled one takes no input and no focus")
        .def("isEnabled", &Widget::isEnabled, "Check whether the widget takes input")
        .def("update", &Widget::update,
             "Ask for the widget to be drawn again (from a draw: in the next frame)")
        .def("getVerticalSizePolicy", &Widget::getVerticalSizePolicy, EngineGuard(),
             "Get vertical size policy")
        .def("getHorizontalSizePolicy", &Widget::getHorizontalSizePolicy, EngineGuard(),
             "Get horizontal size policy")
        .def("setVerticalSizePolicy", &Widget::setVerticalSizePolicy, py::arg("policy"),
             "Set vertical size policy")
        .def("setHorizontalSizePolicy", &Widget::setHorizontalSizePolicy, py::arg("policy"),
             "Set horizontal size policy")
        .def("getMinimumSize", &Widget::getMinimumSize, EngineGuard(), "Get minimum size")
        .def("setMinimumSize", &Widget::setMinimumSize, py::arg("newMinSize"), EngineGuard(),
             "Set minimum size")
        .def("sizeHint", &Widget::sizeHint, EngineGuard(),
             "The size the widget wants for its content (override in Python subclass)")
        .def("updateGeometry", &Widget::updateGeometry,
             "Tell the layouts above that sizeHint's answer changed")
        .def("setMaximumSize", &Widget::setMaximumSize, py::arg("newMaxSize"),
             "Set the largest size a layout gives the widget")
        .def("getMaximumSize", &Widget::getMaximumSize, "Get maximum size")
        .def("setStretch", &Widget::setStretch, py::arg("weight"),
             "Share of a layout's free space (0: the content size)")
        .def("getStretch", &Widget::getStretch, "Get stretch weight")
        .def("setFillScreen", &Widget::setFillScreen, py::arg("fill"),
             "Keep this root widget at the full screen size")
        .def("isFillScreen", &Widget::isFillScreen, "Check whether the widget fills the screen")
        .def("setTabIndex", &Widget::setTabIndex, py::arg("index"),
             "Tab order: indexed widgets (n >= 1) first, ascending; 0 for reading order")
        .def("getTabIndex", &Widget::getTabIndex, "Get tab index")
        .def(
            "on_mouse_event",
            [](Widget& self, const Callable& callback) {
                // None is allowed here: it arrives as an empty optional and goes on to
                // makeMouseCallback as it is. The listener is stored as "mouseEvent", not under
                // the name of the Python method, so it is removed with
                // removeEventListener("mouseEvent", id).
                return listen(self, "mouseEvent", makeMouseCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register mouse event callback: callback(MouseEvent)")
        .def(
            "on_mouse_clicked",
            [](Widget& self, const Callable& callback) {
                // The mouse registrations share one callback maker because their handlers all
                // receive a MouseEvent. The event name alone tells them apart, here
                // "mouseClicked".
                return listen(self, "mouseClicked", makeMouseCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register mouse clicked event callback: callback(MouseEvent)")
        .def(
            "on_mouse_moved",
            [](Widget& self, const Callable& callback) {
                // The owner key is taken from the widget at registration, so the same Python
                // function registered on two widgets gives two callbacks, each with the key of its
                // own widget.
                return listen(self, "mouseMoved", makeMouseCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register mouse moved event callback: callback(MouseEvent)")
        .def(
            "on_mouse_drag",
            [](Widget& self, const Callable& callback) {
                // One function may also serve several events of the same widget. Each registration
                // is separate and has to be removed under its own name, "mouseDrag" for this one.
                return listen(self, "mouseDrag", makeMouseCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register mouse drag event callback: callback(MouseEvent)")
        .def(
            "on_keyboard_event",
            [](Widget& self, const Callable& callback) {
                // The maker must fit the event: keyboard handlers receive a KeyboardEvent, so
                // makeMouseCallback cannot be used here.
                return listen(self, "keyboardEvent",
                              makeKeyboardCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register keyboard event callback: callback(KeyboardEvent)")
        .def(
            "on_focus_changed",
            [](Widget& self, const std::optional<py::function>& callback) {
                // The handler takes a single bool, hence the flag maker: callback(True) when the
                // widget gains the focus and callback(False) when it loses it.
                return listen(self, "focusChanged", makeFlagCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register focus changed callback: callback(hasFocus)")
        .def(
            "bind",
            [](Widget& self, const std::string& keys, const py::function& callback,
               const std::string& description, bool show, bool priority) {
                // Unlike the on_ methods, this one needs a real callable, and None raises
                // TypeError. show and priority are keyword-only in Python, so w.bind("ctrl+s",
                // save, "Save", False) is refused while show=False works. The returned id is for
                // unbind, not for removeEventListener.
                return self.bind(keys, makeNotifyCallback(callback, ownerKey(self)), description,
                                 show, priority);
            },
            py::arg("keys"), py::arg("callback"), py::arg("description") = "", py::kw_only(),
            py::arg("show") = true, py::arg("priority") = false, EngineGuard(),
            "Run callback() on a key while the focus is inside this widget (a root: also while "
            "it is the top-most root and nothing is focused); returns the binding's id")
        .def("unbind", &Widget::unbind, py::arg("id"), EngineGuard(),
             "Remove a key binding of this widget; False when there is none with that id")
        .def("removeEventListener", &Widget::removeEventListener, py::arg("eventName"),
             py::arg("listenerId"), EngineGuard(), "Remove an event listener by name and ID");
}

}  // namespace vellum::python

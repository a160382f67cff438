/*
 * Exposes the engine to Python as the class Tui. Construction builds the C++ object from keyword
 * options and installs three hooks on it, which let the engine's loop and the Python interpreter
 * share a process: one runs between turns, one around waits and one looks for signals. Many
 * methods are bound straight to the C++ member. The rest are lambdas that adapt something on the
 * way: Python callables become engine callbacks, the canvas and the focused widget become Python
 * references, and event objects become input records for the engine's queue.
 */
#include <functional>

#include "core/canvas.h"
#include "core/events.h"
#include "engine/tui.h"
#include "python/bindings.h"
#include "widgets/widget.h"

namespace vellum::python {

// ColorDepth must be registered before this runs. pybind11 converts the default value
// ColorDepth::Auto to a Python object while the constructor is being defined, so an unknown enum
// would make the import of the module fail, not the first call.
void registerTui(py::module_& m) {
    py::class_<Tui, Holder<Tui>>(m, "Tui", "Main TUI engine class (singleton)")
        // Both options default to the documented behaviour.
        .def(py::init([](bool efficient, bool debugWindow, ColorDepth colorDepth, bool extendedKeys,
                         bool statisticsOverlay) {
                 // The options are passed by position, so this list has to follow the order in
                 // which TuiOptions takes them; two neighbouring bools swapped would still
                 // compile. The new engine goes into its holder at once, so it already has an
                 // owner if one of the setters below throws.
                 Holder<Tui> tui(new Tui(TuiOptions{efficient, debugWindow, colorDepth,
                                                    extendedKeys, statisticsOverlay}));
                 // None of the three hooks captures the engine or its holder, so storing them
                 // inside the engine creates no reference cycle.
                 tui->setBetweenTurns(freeParkedBetweenTurns);
                 // Other Python threads run while the engine sleeps or waits;
                 // the GIL is back before the engine touches anything again.
                 tui->setWaitWrapper([](const std::function<void()>& wait) {
                     // The calling thread must hold the GIL on entry. The destructor of release
                     // takes it back on leaving this scope, also when wait throws, so wait itself
                     // must not touch Python objects.
                     py::gil_scoped_release release;
                     wait();
                 });
                 // Signal handlers (SIGINT's KeyboardInterrupt) run between
                 // turns even when no Python code runs in a frame.
                 tui->setSignalCheck([] {
                     // A non-zero result means that a handler raised and the Python error is set.
                     // error_already_set carries that error as a C++ exception out through the
                     // engine to the Python caller of loop or processEvents. Python runs signal
                     // handlers in the main thread alone, so on another thread this check finds
                     // nothing.
                     if (PyErr_CheckSignals() != 0) throw py::error_already_set();
                 });
                 return tui;
             }),
             py::kw_only(), py::arg("efficient") = false, py::arg("debugWindow") = true,
             py::arg_v("colorDepth", ColorDepth::Auto, "ColorDepth.Auto"),
             py::arg("extendedKeys") = false, py::arg("statisticsOverlay") = true)
        .def("getColorDepth", &Tui::getColorDepth,
             "The colour depth written to the console (never Auto)")
        .def_static("instance", &Tui::instance, py::return_value_policy::reference,
                    "Get the singleton Tui instance")
        .def("init", &Tui::init, EngineGuard(), "Initialize the TUI system")
        .def("deinit", &Tui::deinit, EngineGuard(), "Deinitialize the TUI system")
        .def("loop", &Tui::loop, EngineGuard(), "Run the main event loop")
        .def("processEvents", &Tui::processEvents, EngineGuard(), "Process pending events")
        .def("quit", &Tui::quit, "Request to quit the event loop")
        .def(
            "getCanvas",
            [](Tui& self) -> py::object {
                // The pointer belongs to the engine. Python gets a view of it and must not delete
                // it.
                Canvas* canvas = self.getCanvas();
                // Casting a null pointer would give None too; returning early keeps that None away
                // from trackFrameView.
                if (canvas == nullptr) return py::none();
                // The frame's canvas: a reference valid while the frame is drawn.
                py::object view = py::cast(canvas, py::return_value_policy::reference);
                // The reference policy does not keep the canvas alive, so the view has to be known
                // to the frame tracking in case Python code holds on to it. pybind11 returns the
                // existing Python object when the canvas already has one, so the same view can be
                // tracked more than once.
                trackFrameView(view);
                return view;
            },
            "Get the main canvas")
        .def(
            "addRootWidget",
            [](Tui& self, Widget* widget) {
                // A null root would be drawn and hit-tested: None adds nothing.
                if (widget != nullptr) self.addRootWidget(widget);
            },
            py::arg("widget"), EngineGuard(), "Add a root-level widget")
        .def("removeRootWidget", &Tui::removeRootWidget, py::arg("widget"), EngineGuard(),
             "Remove a root-level widget")
        .def("width", &Tui::width, "Get screen width")
        .def("height", &Tui::height, "Get screen height")
        .def(
            "deleteWidgetLater",
            [](Tui& self, Widget* widget) {
                // None is accepted and does nothing, as in addRootWidget.
                if (widget != nullptr) self.deleteWidgetLater(widget);
            },
            py::arg("widget"), "Schedule a widget for deletion after event processing")
        .def("focusWidget", &Tui::focusWidget, py::arg("widget"), EngineGuard(),
             "Set focus to a widget")
        .def("isFocusedWidget", &Tui::isFocusedWidget, py::arg("widget"),
             "Check if a widget is focused")
        .def(
            "getFocusedWidget", [](const Tui& self) { return widgetRef(self.getFocusedWidget()); },
            "Get the currently focused widget")
        .def("isCtrlPressed", &Tui::isCtrlPressed, "Check if Ctrl key is pressed")
        .def("isAltPressed", &Tui::isAltPressed, "Check if Alt key is pressed")
        .def("isShiftPressed", &Tui::isShiftPressed, "Check if Shift key is pressed")
        .def("isMouseHoverWidget", &Tui::isMouseHoverWidget, py::arg("widget"), EngineGuard(),
             "Check if mouse is hovering over a widget")
        .def("isEventLoopShouldQuit", &Tui::isEventLoopShouldQuit,
             "Check if event loop should quit")
        .def(
            "callLater",
            [](Tui& self, int64_t milliseconds, const py::function& callback) {
                // The py::function parameter refuses None and anything else that is not callable
                // with a TypeError before this line runs, so there is no empty callback to handle.
                // The delay must be an integer: callLater(2500, f) is accepted, callLater(2.5, f)
                // raises TypeError.
                return self.callLater(milliseconds, makeNotifyCallback(callback, &self));
            },
            py::arg("milliseconds"), py::arg("callback"),
            "Call callback once, in a turn of the loop at least milliseconds from now; returns "
            "the timer's id")
        .def(
            "callEvery",
            [](Tui& self, int64_t milliseconds, const py::function& callback) {
                // The id returned here is the one cancelTimer takes, so a caller that wants to
                // stop the repetition has to keep it.
                return self.callEvery(milliseconds, makeNotifyCallback(callback, &self));
            },
            py::arg("milliseconds"), py::arg("callback"),
            "Call callback every milliseconds from a turn of the loop (a late call is not "
            "repeated to catch up); returns the timer's id")
        .def("cancelTimer", &Tui::cancelTimer, py::arg("id"), EngineGuard(),
             "Cancel a timer; False when it is not pending")
        .def(
            "on_resize",
            [](Tui& self, const py::function& callback) {
                // The id belongs to the event name "resize", and removeEventListener needs both.
                return self.on_resize(makeSizeCallback(callback, &self));
            },
            py::arg("callback"),
            "Call callback(width, height) in the turn that finds the terminal resized; returns "
            "the listener's id")
        .def("removeEventListener", &Tui::removeEventListener, py::arg("eventName"),
             py::arg("listenerId"), EngineGuard(),
             "Remove a listener of the engine (\"resize\"); False when there is none with that "
             "id")
        .def(
            "bind",
            [](Tui& self, const std::string& keys, const py::function& callback,
               const std::string& description, bool show, bool priority) {
                // Python callers must name show and priority, so the two bools cannot be mixed up
                // there. Here they go by position and must keep the order of Tui::bind.
                return self.bind(keys, makeNotifyCallback(callback, &self), description, show,
                                 priority);
            },
            py::arg("keys"), py::arg("callback"), py::arg("description") = "", py::kw_only(),
            py::arg("show") = true, py::arg("priority") = false, EngineGuard(),
            "Run callback() on a key (\"q\", \"ctrl+s\", \"f1\", or several, comma-separated) "
            "whatever has the focus, once no widget took the key (priority: before the focused "
            "widget sees it); returns the binding's id")
        .def("unbind", &Tui::unbind, py::arg("id"), EngineGuard(),
             "Remove a key binding; False when there is none with that id")
        .def("getRadioBtnPrintWidth", &Tui::getRadioBtnPrintWidth, "Get radio button print width")
        .def("getArrowBtnPrintWidth", &Tui::getArrowBtnPrintWidth, "Get arrow button print width")
        // Not part of the console-driven API: lets a program that drives the
        // engine with processEvents supply input itself. The record is queued
        // exactly as the console reader queues what it reads.
        .def(
            "postInputEvent",
            [](Tui& self, const MouseEvent& event) {
                // Both overloads share one Python name, and pybind11 chooses by argument type: a
                // MouseEvent lands here, a KeyboardEvent in the next one, and any other type
                // raises TypeError.
                InputEvent record;
                // The tag says which member of the record is filled, so it must agree with the
                // assignment after it.
                record.type = InputEvent::Type::Mouse;
                // This copies the event, so the caller may change and post the same Python object
                // again without altering the queued record.
                record.mouse = event;
                self.postInputEvent(record);
            },
            py::arg("event"),
            "Queue a mouse record as the console reader would (for programs that drive input "
            "themselves)")
        .def(
            "postInputEvent",
            [](Tui& self, const KeyboardEvent& event) {
                InputEvent record;
                // The tag and the member change together here as well: Keyboard goes with
                // record.keyboard.
                record.type = InputEvent::Type::Keyboard;
                record.keyboard = event;
                self.postInputEvent(record);
            },
            py::arg("event"),
            "Queue a keyboard record as the console reader would (for programs that drive input "
            "themselves)");
}

}  // namespace vellum::python

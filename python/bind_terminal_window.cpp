/*
 * Binds the scrolling text log window for Python, with writing and a limit on the rows kept.
 */
#include <string_view>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/terminal_window.h"

namespace vellum::python {

namespace {

// Derives from TerminalWindow, not from PyWindow: only draw is routed.
class PyTerminalWindow : public TerminalWindow {
public:
    using TerminalWindow::TerminalWindow;
    // The size hint is routed along with draw.
    VELLUM_ROUTE_SIZE_HINT(TerminalWindow)
    VELLUM_ROUTE_DRAW(TerminalWindow)
};

}  // namespace

// The base here is Window and not Widget directly, so Window must be registered before this runs.
void registerTerminalWindow(py::module_& m) {
    // With a scrollback limit of 100, the 101st row pushes out the oldest one.
    py::class_<TerminalWindow, PyTerminalWindow, Holder<TerminalWindow>, Window>(
        m, "TerminalWindow", "Terminal-like window with scrollable text output", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a terminal window")
        .def("draw", &TerminalWindow::draw, EngineGuard())
        .def("write", &TerminalWindow::write, py::arg("text"), EngineGuard(),
             "Write text to terminal output")
        .def("setScrollbackLimit", &TerminalWindow::setScrollbackLimit, py::arg("lines"),
             EngineGuard(),
             "Keep at most this many rows (1 to 32767, the default); the oldest go first")
        .def("getScrollbackLimit", &TerminalWindow::getScrollbackLimit,
             "The most rows the log keeps");
}

}  // namespace vellum::python

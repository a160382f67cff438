/*
 * Exposes the modal message boxes to Python as static methods. The calls that show buttons give
 * back the index of the chosen one, while the text prompt gives back a str or None. Of the button
 * calls, exec lets the caller pick the icon and the others leave it out of their arguments.
 */
#include <optional>
#include <string>
#include <vector>

#include "python/bindings.h"
#include "widgets/canvas_widget.h"
#include "widgets/message_box_window.h"

namespace vellum::python {

// Static methods only; with no constructor bound, instantiating the class
// from Python fails. Each call runs the engine's loop until the box is
// answered, so callbacks and overrides run inside it.
void registerMessageBox(py::module_& m) {
    // Arguments are named, so they may be given by position or by keyword, and those names are
    // part of the Python interface.
    py::class_<MessageBoxWindow>(m, "MessageBoxWindow", "Message box dialog with static methods")
        .def_static("exec", &MessageBoxWindow::exec, py::arg("title"), py::arg("message"),
                    py::arg("buttons"), py::arg("icon"), EngineGuard(),
                    "Show message box with custom icon, returns button index")
        .def_static("question", &MessageBoxWindow::question, py::arg("title"), py::arg("message"),
                    py::arg("buttons"), EngineGuard(),
                    "Show question message box, returns button index")
        .def_static("warning", &MessageBoxWindow::warning, py::arg("title"), py::arg("message"),
                    py::arg("buttons"), EngineGuard(),
                    "Show warning message box, returns button index")
        .def_static("information", &MessageBoxWindow::information, py::arg("title"),
                    py::arg("message"), py::arg("buttons"), EngineGuard(),
                    "Show information message box, returns button index")
        .def_static("error", &MessageBoxWindow::error, py::arg("title"), py::arg("message"),
                    py::arg("buttons"), EngineGuard(),
                    "Show error message box, returns button index")
        .def_static(
            "input",
            [](const std::string& title, const std::string& prompt,
               const std::string& defaultText) -> py::object {
                // An optional keeps two outcomes apart: an empty line that was accepted and a
                // prompt that was cancelled.
                std::optional<std::string> text =
                    MessageBoxWindow::input(title, prompt, defaultText);
                // Tests for a missing value, not for empty text, so an accepted "" still reaches
                // Python as a str.
                if (!text) return py::none();
                // pybind11's own std::string conversion raises on bytes that are not valid UTF-8;
                // lenientStr is used in its place.
                return lenientStr(*text);
            },
            py::arg("title"), py::arg("prompt"), py::arg("default") = "", EngineGuard(),
            "Ask for one line of text; returns it, or None when cancelled");
}

}  // namespace vellum::python

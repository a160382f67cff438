#pragma once

// Included first by every binding source, so that every translation unit of
// the module converts Utf8Char and the standard containers the same way.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "python/callbacks.h"
#include "python/lifetime.h"
#include "python/utf8_caster.h"

namespace vellum::python {

namespace py = pybind11;

// Registration steps, called by the module's exec step in this order.
void registerEnums(py::module_& m);
void registerValues(py::module_& m);
void registerTheme(py::module_& m);
void registerWidget(py::module_& m);
void registerWindow(py::module_& m);
void registerButton(py::module_& m);
void registerWindowDialog(py::module_& m);
void registerLabel(py::module_& m);
void registerLineTextInput(py::module_& m);
void registerTerminalWindow(py::module_& m);
void registerRadioButtons(py::module_& m);
void registerScrollWidget(py::module_& m);
void registerTableWidget(py::module_& m);
void registerCanvasWidget(py::module_& m);
void registerLayouts(py::module_& m);
void registerFrame(py::module_& m);
void registerWindowResizeHandle(py::module_& m);
void registerCheckBox(py::module_& m);
void registerSwitch(py::module_& m);
void registerListView(py::module_& m);
void registerProgressBar(py::module_& m);
void registerTextArea(py::module_& m);
void registerCanvas(py::module_& m);
void registerPainter(py::module_& m);
void registerMessageBox(py::module_& m);
void registerTui(py::module_& m);
void registerFunctions(py::module_& m);
void registerConstants(py::module_& m);
void registerPilot(py::module_& m);
// English notes on the engine's exceptions (Python's add_note).
void registerErrorNotes(py::module_& m);
// Signature lines for inspect and help() on every function registered so far.
void registerTextSignatures(py::module_& m);

}  // namespace vellum::python

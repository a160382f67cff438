#include "python/bindings.h"

// The module uses multi-phase initialisation: the init entry point checks the
// interpreter against the version the module was compiled for, the exec step
// registers everything. A Python error during exec becomes ImportError
// "initialization failed" chained to it; an engine exception becomes
// ImportError with its message. Sub-interpreters are declared unsupported.
//
// The extension is vellum._vellum, re-exported whole by the package vellum
// (python/vellum/__init__.py). Everything it registers is named after the
// package, so that repr, pickling, help() and the type stub all say "vellum":
// pybind11 takes the name for classes, enumerations and functions from the
// scope's __module__ while registering them, which the module carries only
// for that time.
PYBIND11_MODULE(_vellum, m, pybind11::multiple_interpreters::not_supported()) {
    using namespace vellum::python;
    m.attr("__module__") = "vellum";

    // Docstrings are exactly the documented texts: no pybind11-generated
    // signatures, so a method registered without a docstring has none. Each
    // function gets a signature line CPython reads instead (text_signatures.cpp).
    // Only the build that the stub generator reads (VELLUM_STUB_SIGNATURES,
    // never shipped) keeps pybind11's, since the generator takes the types
    // from those.
    py::options options;
#ifndef VELLUM_STUB_SIGNATURES
    options.disable_function_signatures();
#endif

    m.doc() = "Python bindings for Vellum TUI library";
    m.attr("__version__") = VELLUM_VERSION;

    registerEnums(m);
    registerValues(m);
    registerTheme(m);

    registerWidget(m);
    registerWindow(m);
    registerButton(m);
    registerWindowDialog(m);
    registerLabel(m);
    registerLineTextInput(m);
    registerTerminalWindow(m);
    registerRadioButtons(m);
    registerScrollWidget(m);
    registerTableWidget(m);
    registerCanvasWidget(m);
    registerLayouts(m);
    registerFrame(m);
    registerWindowResizeHandle(m);
    registerCheckBox(m);
    registerSwitch(m);
    registerListView(m);
    registerProgressBar(m);
    registerTextArea(m);

    registerCanvas(m);
    registerPainter(m);
    registerMessageBox(m);
    registerTui(m);

    registerFunctions(m);
    registerConstants(m);

    registerLifetime(m);
    registerPilot(m);
    registerErrorNotes(m);

    // Last, so that it covers whatever was registered above.
    registerTextSignatures(m);

    py::delattr(m, "__module__");
}

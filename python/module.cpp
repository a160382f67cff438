#include "python/bindings.h"

// The module uses multi-phase initialisation: the init entry point checks the
// interpreter against the version the module was compiled for, the exec step
// registers everything. A Python error during exec becomes ImportError
// "initialization failed" chained to it; an engine exception becomes
// ImportError with its message. Sub-interpreters are declared unsupported.
PYBIND11_MODULE(vellum, m, pybind11::multiple_interpreters::not_supported()) {
    using namespace vellum::python;

    // Docstrings are exactly the documented texts: no generated signatures,
    // so a method registered without a docstring has none.
    py::options options;
    options.disable_function_signatures();

    m.doc() = "Python bindings for Vellum TUI library";

    registerEnums(m);
    registerValues(m);

    registerWidget(m);
    registerWindow(m);
    registerButton(m);
    registerLabel(m);
    registerLineTextInput(m);
    registerTerminalWindow(m);
    registerRadioButtons(m);
    registerScrollWidget(m);
    registerTableWidget(m);
    registerCanvasWidget(m);
    registerLayouts(m);
    registerWindowResizeHandle(m);

    registerCanvas(m);
    registerPainter(m);
    registerMessageBox(m);
    registerTui(m);

    registerFunctions(m);
    registerConstants(m);

    registerLifetime(m);
}

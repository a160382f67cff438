// Forced into every source of the stub-generation build only (never into the
// module that ships): the module keeps its docstrings free of generated
// signatures, but a stub generator can read types only from those signatures.
// Including the options header first keeps its own definitions intact, so the
// rename below reaches only the module's call that turns signatures off.
#pragma once
#if __has_include(<pybind11/options.h>)
#include <pybind11/options.h>
#define disable_function_signatures enable_function_signatures
#endif

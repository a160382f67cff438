#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "python/bindings.h"

// inspect.signature and help() read a built-in function's parameters only from
// a first docstring line of the form "name(parameters)\n--\n\n" (CPython's
// __text_signature__), and only when the parameters parse as plain Python
// without annotations, with defaults that are literals. pybind11 writes its
// typed signatures in a form CPython cannot read, and the module's docstrings
// carry none, so this pass runs once after everything is registered: it gives
// every function and method the module defines, whoever registered it, a
// signature line built from what pybind11 recorded (parameter names, defaults,
// positional-only and keyword-only markers), ahead of its unchanged docstring.
// A class's own docstring is left as it is: inspect takes a class's signature
// from its __init__.
//
// tests/python/test_signatures.py checks every public callable. When it names
// one, that callable was not reached here: it was registered after this pass
// (register new steps before registerTextSignatures in module.cpp), it is not
// a pybind11 function (a raw PyMethodDef, or an object with __call__: give it
// a "name(parameters)\n--\n\n" docstring by hand), or its class is not a
// pybind11 class registered in the module's namespace.

namespace vellum::python {

// Named, so that its helpers stay apart from other sources' in a unity build.
namespace text_signatures {

namespace detail = pybind11::detail;

// A default inspect can read back: a literal of a built-in type; a value of a
// subclass (an IntEnum member) as its plain value; anything else as "...".
inline std::string defaultText(py::handle value) {
    if (value.is_none()) {
        return "None";
    }
    if (PyBool_Check(value.ptr())) {
        return value.ptr() == Py_True ? "True" : "False";
    }
    if (PyLong_Check(value.ptr())) {
        // py::int_ keeps a subclass as it is; PyNumber_Long gives a plain int.
        return py::repr(py::reinterpret_steal<py::object>(PyNumber_Long(value.ptr())));
    }
    if (PyFloat_Check(value.ptr())) {
        return py::repr(py::float_(py::reinterpret_borrow<py::object>(value)));
    }
    if (PyUnicode_CheckExact(value.ptr()) || PyBytes_CheckExact(value.ptr())) {
        return py::repr(value);
    }
    return "...";
}

std::string parameterName(const detail::function_record& rec, std::size_t i) {
    if (i < rec.args.size() && rec.args[i].name) {
        return rec.args[i].name;
    }
    if (i == 0 && rec.is_method) {
        return "self";
    }
    return "arg" + std::to_string(i - (rec.is_method ? 1 : 0));
}

// The parameter list of one overload, as Python would write it.
std::string parameters(const detail::function_record& rec) {
    std::string out;
    auto add = [&out](const std::string& part) {
        if (!out.empty()) {
            out += ", ";
        }
        out += part;
    };
    const std::size_t named = rec.nargs - rec.has_args - rec.has_kwargs;
    for (std::size_t i = 0; i < named; ++i) {
        if (i == rec.nargs_pos) {
            add(rec.has_args ? "*args" : "*");
        }
        std::string text = parameterName(rec, i);
        if (i < rec.args.size() && rec.args[i].value) {
            text += "=" + defaultText(rec.args[i].value);
        }
        add(text);
        if (rec.nargs_pos_only > 0 && i + 1 == rec.nargs_pos_only) {
            add("/");
        }
    }
    if (rec.has_args && rec.nargs_pos >= named) {
        add("*args");
    }
    if (rec.has_kwargs) {
        add("**kwargs");
    }
    return out;
}

// One overload's parameters, or (when the overloads differ) a list that
// admits every call any of them takes.
std::string signatureOf(const detail::function_record& first) {
    std::string text = parameters(first);
    for (const detail::function_record* it = first.next; it != nullptr; it = it->next) {
        if (parameters(*it) != text) {
            return first.is_method ? "self, /, *args, **kwargs" : "*args, **kwargs";
        }
    }
    return text;
}

class Pass {
public:
    void function(py::handle object) {
        py::handle function = detail::get_function(object);
        if (!function || !PyCFunction_Check(function.ptr()) ||
            !seen_.insert(function.ptr()).second) {
            return;
        }
        PyObject* self = PyCFunction_GET_SELF(function.ptr());
        detail::function_record* rec =
            self ? detail::function_record_ptr_from_PyObject(self) : nullptr;
        if (!rec || !rec->name || std::string(rec->name) == "_pybind11_conduit_v1_") {
            return;
        }
        auto* cfunction = reinterpret_cast<PyCFunctionObject*>(function.ptr());
        const char* doc = cfunction->m_ml->ml_doc;
        std::string text = std::string(rec->name) + "(" + signatureOf(*rec) + ")\n--\n\n";
        if (doc) {
            text += doc;
        }
        // pybind11 owns the docstring as a malloc'd copy and frees it with the
        // function, so the new one is allocated the same way.
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (!copy) {
            throw std::bad_alloc();
        }
        std::memcpy(copy, text.c_str(), text.size() + 1);
        std::free(const_cast<char*>(doc));
        cfunction->m_ml->ml_doc = copy;
    }

    void scope(py::handle namespace_dict) {
        for (auto item : py::reinterpret_borrow<py::dict>(namespace_dict)) {
            py::handle value = item.second;
            if (PyType_Check(value.ptr())) {
                type(value);
            } else if (Py_IS_TYPE(value.ptr(), &PyStaticMethod_Type) ||
                       Py_IS_TYPE(value.ptr(), &PyClassMethod_Type)) {
                function(py::getattr(value, "__func__", py::none()));
            } else {
                function(value);
            }
        }
    }

private:
    void type(py::handle cls) {
        if (!seen_.insert(cls.ptr()).second ||
            !detail::get_type_info(reinterpret_cast<PyTypeObject*>(cls.ptr()))) {
            return;
        }
        scope(py::dict(cls.attr("__dict__")));
    }

    std::unordered_set<PyObject*> seen_;
};

}  // namespace text_signatures

void registerTextSignatures(py::module_& m) {
#ifndef VELLUM_STUB_SIGNATURES
    text_signatures::Pass().scope(m.attr("__dict__"));
#else
    // The stub generator reads pybind11's own typed signatures instead.
    (void)m;
#endif
}

}  // namespace vellum::python

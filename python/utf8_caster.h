#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "core/utf8_char.h"

// A Utf8Char is a one-character str on the Python side. Only str (or a
// subclass) converts; its first character is taken and the rest ignored, and
// the empty str gives the empty character. Every translation unit of the
// module includes this header before binding anything, so all of them agree
// on how the type converts.
namespace pybind11::detail {

template <>
struct type_caster<vellum::Utf8Char> {
    PYBIND11_TYPE_CASTER(vellum::Utf8Char, const_name("str"));

    bool load(handle src, bool /*convert*/) {
        if (!src || !PyUnicode_Check(src.ptr())) return false;
        Py_ssize_t size = 0;
        const char* data = PyUnicode_AsUTF8AndSize(src.ptr(), &size);
        if (data == nullptr) {
            // Lone surrogates have no UTF-8 form; treat them as a type mismatch.
            PyErr_Clear();
            return false;
        }
        std::vector<vellum::Utf8Char> chars =
            vellum::getUtf8Chars(std::string_view(data, static_cast<size_t>(size)));
        value = chars.empty() ? vellum::Utf8Char{} : chars.front();
        return true;
    }

    static handle cast(const vellum::Utf8Char& src, return_value_policy /*policy*/,
                       handle /*parent*/) {
        std::string text = vellum::u8cArrayToString({src});
        // A cell may hold bytes that are no complete character; show them as
        // replacement characters rather than failing the read.
        PyObject* result =
            PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
        if (result == nullptr) throw error_already_set();
        return result;
    }
};

}  // namespace pybind11::detail

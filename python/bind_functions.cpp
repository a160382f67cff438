#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "core/utf8_char.h"
#include "python/bindings.h"

namespace vellum::python {

// Overloads are tried in registration order: a str always picks the string
// form of getPrintWidth, so the single-character form is reached by keyword.
void registerFunctions(py::module_& m) {
    m.def(
        "getPrintWidth", [](std::string_view str) { return getPrintWidth(str); }, py::arg("str"),
        "Get the display width of a UTF-8 string");
    m.def(
        "getPrintWidth", [](const Utf8Char& u8c) { return getPrintWidth(u8c); }, py::arg("u8c"),
        "Get the display width of a single UTF-8 character");
    m.def(
        "getPrintWidth",
        [](const std::vector<Utf8Char>& u8cArray) { return getPrintWidth(u8cArray); },
        py::arg("u8cArray"), "Get the display width of a UTF-8 character array");
    m.def(
        "getUtf8Chars", [](std::string_view str) { return getUtf8Chars(str); }, py::arg("str"),
        "Convert a UTF-8 string to a vector of Utf8Char");
    m.def(
        "limitStrPrintWidth",
        [](std::string_view str, uint32_t width, uint32_t beginByte) {
            // The result is a view into the argument: copied into a new str
            // at once. Bytes arguments are not checked past lead bytes, so
            // decode leniently.
            return lenientStr(std::string(limitStrPrintWidth(str, width, beginByte)));
        },
        py::arg("str"), py::arg("width"), py::arg("beginByte") = 0,
        "Limit string to a maximum display width");
    m.def(
        "u8cArrayToString",
        [](const std::vector<Utf8Char>& u8cArray) { return u8cArrayToString(u8cArray); },
        py::arg("u8cArray"), "Convert a Utf8Char vector back to a UTF-8 string");
    m.def(
        "getMultiRowPrintSize", [](std::string_view str) { return getMultiRowPrintSize(str); },
        py::arg("str"), "Get the display size (width, height) of a multi-row string");
    // Members stay inside the enumeration: the module already has `Fixed`,
    // the size policy.
    py::enum_<WidthRule>(m, "WidthRule",
                         "How text is measured: Fixed (ASCII 1 column, every other character "
                         "2) or Unicode (the columns a terminal gives each character)")
        .value("Fixed", WidthRule::Fixed)
        .value("Unicode", WidthRule::Unicode);
    m.def("setWidthRule", &setWidthRule, py::arg("rule"),
          "Set how all text is measured and drawn from now on");
    m.def("getWidthRule", &getWidthRule, "Get how text is measured");
}

void registerConstants(py::module_& m) {
    m.attr("RADIO_BTN_UNCHECKED") = py::cast(RADIO_BTN_UNCHECKED);
    m.attr("RADIO_BTN_CHECKED") = py::cast(RADIO_BTN_CHECKED);
    m.attr("ARROW_LEFT") = py::cast(ARROW_LEFT);
    m.attr("ARROW_UP") = py::cast(ARROW_UP);
    m.attr("ARROW_RIGHT") = py::cast(ARROW_RIGHT);
    m.attr("ARROW_DOWN") = py::cast(ARROW_DOWN);
}

}  // namespace vellum::python

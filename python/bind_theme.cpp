/*
 * Binds themes for Python, along with the functions that read and replace the one in force. Python
 * names colour roles by string, and roleFrom turns each into the C++ enum or raises an error.
 * Themes cross as copies, so changing one has no effect on the screen until it is handed to
 * setTheme: call getTheme, then setColor, then setTheme.
 */
#include <stdexcept>
#include <string>

#include "core/color.h"
#include "core/theme.h"
#include "python/bindings.h"

namespace vellum::python {

namespace {

// Shared by color and setColor, so both report an unknown name in the same way.
ThemeRole roleFrom(const std::string& name) {
    if (std::optional<ThemeRole> role = Theme::roleNamed(name)) return *role;
    std::string known;
    // Casting the index to ThemeRole relies on the roles being numbered from 0 without gaps up to
    // kThemeRoleCount.
    for (size_t i = 0; i < kThemeRoleCount; ++i) {
        // Puts the separator before each name but the first, so the list has no trailing comma.
        if (i > 0) known += ", ";
        known += Theme::roleName(ThemeRole(i));
    }
    // Becomes a ValueError in Python, with the valid names in its message.
    throw py::value_error("unknown theme role '" + name + "' (roles: " + known + ")");
}

}  // namespace

// Color and Attr values appear in these signatures, so their bindings are needed by the time the
// methods are called.
void registerTheme(py::module_& m) {
    py::class_<Theme>(m, "Theme",
                      "A look for every widget: named colours (roles) and a few style choices")
        .def_static("classic", &Theme::classic,
                    "The default look: the colours and glyphs widgets always had")
        .def_static("dark", &Theme::dark, "A modern dark look")
        .def_static("light", &Theme::light, "A modern light look")
        .def_static("auto", &Theme::automatic,
                    "Dark until the terminal answers that its background is light, then light")
        .def(
            "copy", [](const Theme& self) { return Theme(self); }, "An independent copy")
        .def_property_readonly("name", &Theme::name, "The theme's name")
        .def(
            "color",
            [](const Theme& self, const std::string& role) { return self.color(roleFrom(role)); },
            py::arg("role"), "The colour of a role, such as 'background' or 'primary'")
        .def(
            "setColor",
            [](Theme& self, const std::string& role, const Color& color) {
                // The name is resolved before setColor runs, so a misspelt role leaves the theme
                // as it was.
                self.setColor(roleFrom(role), color);
            },
            py::arg("role"), py::arg("color"),
            "Set a role's colour and the colour of every widget part that uses it")
        .def("getTitleAttributes", &Theme::titleAttributes,
             "The text attributes of window and frame titles")
        .def("setTitleAttributes", &Theme::setTitleAttributes, py::arg("attributes"),
             "Set the text attributes of window and frame titles")
        .def("getFocusAttributes", &Theme::focusAttributes,
             "The text attributes of a widget's text while it shows its focus")
        .def("setFocusAttributes", &Theme::setFocusAttributes, py::arg("attributes"),
             "Set the text attributes of a widget's text while it shows its focus")
        .def("fadesDisabled", &Theme::fadesDisabled, "Whether disabled widgets are drawn faded")
        .def("setFadesDisabled", &Theme::setFadesDisabled, py::arg("fades"),
             "Draw disabled widgets faded, or as enabled ones")
        .def_property_readonly_static(
            "roles",
            [](const py::object&) {
                py::list names;
                // The same walk as in roleFrom, so this order matches the one in its error
                // message.
                for (size_t i = 0; i < kThemeRoleCount; ++i)
                    names.append(Theme::roleName(ThemeRole(i)));
                // A tuple is built afresh on each access, and callers cannot alter it.
                return py::tuple(names);
            },
            "The names of the roles")
        .def(
            "__eq__",
            [](const Theme& self, const py::object& other) {
                // The type test comes first because the cast throws for other types; theme == 3 is
                // therefore False and not an error. Defining __eq__ without __hash__ also makes
                // pybind11 mark themes as unhashable, so they cannot be dictionary keys.
                return py::isinstance<Theme>(other) && self == other.cast<const Theme&>();
            },
            py::arg("other"))
        .def("__repr__", [](const Theme& self) { return "<vellum.Theme '" + self.name() + "'>"; });
    m.def(
        "setTheme", [](const Theme& theme) { setCurrentTheme(theme); }, py::arg("theme"),
        "Use a copy of the theme for every widget from the next frame on");
    // Dereferences the current theme and copies it, so Python never holds the object that widgets
    // draw from.
    m.def(
        "getTheme", []() { return Theme(*currentTheme()); }, "A copy of the theme in force");
}

}  // namespace vellum::python

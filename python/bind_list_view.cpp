/*
 * Binds a scrolling list of text rows, with one selected row, to Python. Rows are addressed by
 * index throughout: in the calls that edit the items, in those that select, scroll or colour a
 * row, and in what the two callbacks receive. registerListView holds all the bindings, and
 * PyListView stands behind Python subclasses so that their own drawing, size, mouse and keyboard
 * methods are reached from C++. Selection and activation are separate events, each with its own
 * registration call. Widget has to be registered before this runs.
 */
#include <optional>
#include <string>
#include <vector>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/list_view.h"

namespace vellum::python {

namespace {

// Built by pybind11 for Python subclasses of ListView. The inherited constructors let the same
// py::init<Widget*> serve both this type and the plain list.
class PyListView : public ListView {
public:
    using ListView::ListView;
    VELLUM_ROUTE_SIZE_HINT(ListView)
    VELLUM_ROUTE_DRAW(ListView)
    VELLUM_ROUTE_MOUSE(ListView)
    VELLUM_ROUTE_KEYBOARD(ListView)
};

}  // namespace

void registerListView(py::module_& m) {
    // In setItemColor only bg may be left out; fg has no default, so giving a row the theme's
    // colour again takes an explicit None, as in setItemColor(3, None). The index -1 means no
    // selection both in what getSelectedIndex returns and in what setSelectedIndex takes.
    py::class_<ListView, PyListView, Holder<ListView>, Widget>(
        m, "ListView", "List of text rows with one selected row", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create an empty list")
        .def("draw", &ListView::draw, EngineGuard())
        .def("mouseEvent", &ListView::mouseEvent, py::arg("event"), EngineGuard())
        .def("keyboardEvent", &ListView::keyboardEvent, py::arg("event"), EngineGuard())
        .def("getMinimumSize", &ListView::getMinimumSize, EngineGuard())
        .def("addItem", &ListView::addItem, py::arg("text"), EngineGuard(),
             "Append an item; returns its index")
        .def("insertItem", &ListView::insertItem, py::arg("index"), py::arg("text"), EngineGuard(),
             "Insert an item before index (0 to the item count)")
        .def("removeItem", &ListView::removeItem, py::arg("index"), EngineGuard(),
             "Remove the item at index")
        .def("setItems", &ListView::setItems, py::arg("items"), EngineGuard(),
             "Replace every item; the selected index and the view stay where the new items reach "
             "them")
        .def("getItems", &ListView::getItems, "Get the items")
        .def("getItemCount", &ListView::getItemCount, "Get the number of items")
        .def("clear", &ListView::clear, EngineGuard(), "Remove every item")
        .def("getSelectedIndex", &ListView::getSelectedIndex,
             "Get the selected index (-1 for none)")
        .def("setSelectedIndex", &ListView::setSelectedIndex, py::arg("index"), EngineGuard(),
             "Select the item at index and scroll it into view (-1 for none)")
        .def("getTopIndex", &ListView::getTopIndex, "Get the index of the first row in view")
        .def("setTopIndex", &ListView::setTopIndex, py::arg("index"), EngineGuard(),
             "Scroll so the row at index is the first in view, as far as the rows allow, "
             "without selecting it")
        .def("setItemColor", &ListView::setItemColor, py::arg("index"), py::arg("fg"),
             py::arg("bg") = py::none(),
             "Give one row its own text and (if given) background colour, kept with the row as "
             "rows around it come and go; None for fg gives it the theme's again")
        .def("setTextColor", &ListView::setTextColor, py::arg("color"),
             "Set the rows' text colour in place of the theme's")
        .def("setSelectionColor", &ListView::setSelectionColor, py::arg("color"),
             "Set the selected row's background in place of the theme's")
        .def("setFocusColor", &ListView::setFocusColor, py::arg("color"),
             "Set the selected row's background while the list shows the focus")
        .def(
            "on_selection_changed",
            [](ListView& self, const std::optional<py::function>& callback) {
                // The callback may be None, which reaches makeIndexCallback as an empty optional.
                // The string picks the event and is not checked by the compiler, so a change to
                // the name has to be made on the engine's side as well.
                return listen(self, "selectionChanged",
                              makeIndexCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register selection changed callback: callback(index)")
        .def(
            "on_item_activated",
            [](ListView& self, const std::optional<py::function>& callback) {
                // Uses the same index wrapper as the selection event; only the event name tells
                // the two apart, so mixing up the strings would still compile and would call the
                // function at the wrong moment.
                return listen(self, "itemActivated", makeIndexCallback(callback, ownerKey(self)));
            },
            py::arg("callback"), EngineGuard(),
            "Register item activated callback (double click or Enter): callback(index)");
}

}  // namespace vellum::python

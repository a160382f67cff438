/*
 * Binds the layout containers to Python: horizontal, vertical, margin, maximize, grid and dock.
 * Each has a Py... class that stands behind Python subclasses, and registerLayouts ties the two
 * together. Spacing, padding and alignment are added by one shared template, bindLayoutSettings,
 * to the horizontal, vertical, grid and dock layouts but not to the margin and maximize
 * containers. Grid columns and rows come in as Python values and pass through tracksFrom before
 * the engine sees them. Both Widget and Align must be registered before registerLayouts is called.
 */
#include <pybind11/native_enum.h>

#include <cstdint>
#include <string>
#include <vector>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/dock_layout_widget.h"
#include "widgets/grid_layout_widget.h"
#include "widgets/horizontal_layout_widget.h"
#include "widgets/margin_container_widget.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/vertical_layout_widget.h"

namespace vellum::python {

namespace {

// pybind11 builds this type in place of the plain widget when Python code subclasses
// HorizontalLayoutWidget. It must keep the base's constructors, since py::init<Widget*> is applied
// to it too. The other Py... classes here work the same way.
class PyHorizontalLayoutWidget : public HorizontalLayoutWidget {
public:
    using HorizontalLayoutWidget::HorizontalLayoutWidget;
    VELLUM_ROUTE_SIZE_HINT(HorizontalLayoutWidget)
    VELLUM_ROUTE_DRAW(HorizontalLayoutWidget)
};

class PyVerticalLayoutWidget : public VerticalLayoutWidget {
public:
    using VerticalLayoutWidget::VerticalLayoutWidget;
    VELLUM_ROUTE_SIZE_HINT(VerticalLayoutWidget)
    VELLUM_ROUTE_DRAW(VerticalLayoutWidget)
};

// The only one of these classes with VELLUM_ROUTE_CHILD_AREA, just as getChildDrawableArea is
// bound in registerLayouts for this container alone.
class PyMarginContainerWidget : public MarginContainerWidget {
public:
    using MarginContainerWidget::MarginContainerWidget;
    VELLUM_ROUTE_SIZE_HINT(MarginContainerWidget)
    VELLUM_ROUTE_DRAW(MarginContainerWidget)
    VELLUM_ROUTE_CHILD_AREA(MarginContainerWidget)
};

class PyGridLayoutWidget : public GridLayoutWidget {
public:
    using GridLayoutWidget::GridLayoutWidget;
    VELLUM_ROUTE_SIZE_HINT(GridLayoutWidget)
    VELLUM_ROUTE_DRAW(GridLayoutWidget)
};

class PyDockLayoutWidget : public DockLayoutWidget {
public:
    using DockLayoutWidget::DockLayoutWidget;
    VELLUM_ROUTE_SIZE_HINT(DockLayoutWidget)
    VELLUM_ROUTE_DRAW(DockLayoutWidget)
};

// Spacing, padding and alignment, the same on every layout class.
template <typename Bound>
void bindLayoutSettings(Bound& cls) {
    using L = typename Bound::type;
    // The two setPadding forms share one Python name and are tried in order of registration:
    // setPadding(1) does not fit the four-argument form and falls through to the single one, while
    // setPadding(1, 2, 1, 2) stops at the first. The default for cross is turned into a Python
    // object while this def runs, so Align must already be registered or the import fails. The
    // text "Align.Stretch" is only what the signature in the help shows.
    cls.def(
           "setSpacing", [](L& self, int32_t cells) { self.setSpacing(cells); }, py::arg("cells"),
           "Set the cells between neighbouring children")
        .def(
            "setPadding",
            [](L& self, int32_t top, int32_t right, int32_t bottom, int32_t left) {
                self.setPadding(top, right, bottom, left);
            },
            py::arg("top"), py::arg("right"), py::arg("bottom"), py::arg("left"),
            "Set the cells kept free inside each edge (top, right, bottom, left)")
        .def(
            "setPadding", [](L& self, int32_t all) { self.setPadding(all); }, py::arg("all"),
            "Set the same padding inside every edge")
        .def(
            "setAlignment",
            [](L& self, Align main, Align cross) { self.setAlignment(main, cross); },
            py::arg("main"), py::arg_v("cross", Align::Stretch, "Align.Stretch"),
            "Place the children along (main) and across (cross) the layout");
}

// A track from Python: a count of cells, "auto" or "<n>fr".
std::vector<GridLayoutWidget::TrackSpec> tracksFrom(const py::iterable& tracks) {
    // Keeps the order of the input: [10, "auto", "2fr"] gives cells(10), then the parsed "auto",
    // then the parsed "2fr". An empty iterable gives an empty vector.
    std::vector<GridLayoutWidget::TrackSpec> specs;
    for (const py::handle item : tracks) {
        // Python's bool is a subclass of int, so this test has to come before the int one;
        // otherwise True would be taken as a track of 1 cell.
        if (py::isinstance<py::bool_>(item)) {
            throw py::type_error("a track is a number of cells, \"auto\" or \"<n>fr\"");
        } else if (py::isinstance<py::int_>(item)) {
            // Read as 64 bits so that the range test sees the real number before it is narrowed:
            // 4294967297 cut to 32 bits first would look like 1.
            const auto count = item.cast<int64_t>();
            // Both ends are allowed: 0 and kUnboundedSize pass, -1 does not. The message is not in
            // engineMessagesInEnglish, so translateEngineError leaves it to the standard
            // translation, which makes it a ValueError, whereas an item of the wrong type gives a
            // TypeError.
            if (count < 0 || count > kUnboundedSize)
                throw std::invalid_argument("a track is a number of cells, \"auto\" or \"<n>fr\"");
            specs.push_back(GridLayoutWidget::cells(int32_t(count)));
        } else if (py::isinstance<py::str>(item)) {
            // Which strings count as a track is decided by parseTrack alone; nothing is checked
            // here.
            specs.push_back(GridLayoutWidget::parseTrack(item.cast<std::string>()));
        } else {
            // Floats end up here too, even whole ones such as 2.0, because only a real Python int
            // passes the test above.
            throw py::type_error("a track is a number of cells, \"auto\" or \"<n>fr\"");
        }
    }
    return specs;
}

class PyMaximizeContainerWidget : public MaximizeContainerWidget {
public:
    using MaximizeContainerWidget::MaximizeContainerWidget;
    VELLUM_ROUTE_SIZE_HINT(MaximizeContainerWidget)
    VELLUM_ROUTE_DRAW(MaximizeContainerWidget)
};

}  // namespace

// The four layout containers, registered in this order, then the grid and
// the dock layouts with their edge names.
void registerLayouts(py::module_& m) {
    // Held in a named variable because bindLayoutSettings takes the binding by non-const reference
    // once its own methods are in place. The margin and maximize containers skip that step and are
    // bound as temporaries.
    py::class_<HorizontalLayoutWidget, PyHorizontalLayoutWidget, Holder<HorizontalLayoutWidget>,
               Widget>
        horizontal(m, "HorizontalLayoutWidget",
                   "Horizontal layout container that arranges children side by side",
                   widgetTypeSetup());
    horizontal
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a horizontal layout widget")
        .def("draw", &HorizontalLayoutWidget::draw, EngineGuard())
        .def("getMinimumSize", &HorizontalLayoutWidget::getMinimumSize, EngineGuard());
    bindLayoutSettings(horizontal);

    py::class_<VerticalLayoutWidget, PyVerticalLayoutWidget, Holder<VerticalLayoutWidget>, Widget>
        vertical(m, "VerticalLayoutWidget",
                 "Vertical layout container that arranges children top to bottom",
                 widgetTypeSetup());
    vertical
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a vertical layout widget")
        .def("draw", &VerticalLayoutWidget::draw, EngineGuard())
        .def("getMinimumSize", &VerticalLayoutWidget::getMinimumSize, EngineGuard());
    bindLayoutSettings(vertical);

    // The margins use the same edge order as setPadding: setMargin(1, 2, 0, 2) asks for 1 cell
    // above, none below and 2 at each side.
    py::class_<MarginContainerWidget, PyMarginContainerWidget, Holder<MarginContainerWidget>,
               Widget>(m, "MarginContainerWidget",
                       "Container widget that adds margins around its child", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a margin container widget")
        .def("draw", &MarginContainerWidget::draw, EngineGuard())
        .def("getChildDrawableArea", &MarginContainerWidget::getChildDrawableArea,
             py::arg("childWidget"), EngineGuard())
        .def("getMinimumSize", &MarginContainerWidget::getMinimumSize, EngineGuard())
        .def("setMargin", &MarginContainerWidget::setMargin, py::arg("top"), py::arg("right"),
             py::arg("bottom"), py::arg("left"), "Set margins (top, right, bottom, left)");

    // No getMinimumSize of its own: the Widget one is found.
    py::class_<MaximizeContainerWidget, PyMaximizeContainerWidget, Holder<MaximizeContainerWidget>,
               Widget>(m, "MaximizeContainerWidget",
                       "Container that maximizes its child to fill available space",
                       widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a maximize container widget")
        .def("draw", &MaximizeContainerWidget::draw, EngineGuard())
        .def("setMaximize", &MaximizeContainerWidget::setMaximize, py::arg("width"),
             py::arg("height"), "Enable/disable width and height maximization")
        .def("setWidth", &MaximizeContainerWidget::setWidth, py::arg("width"),
             "Set fixed width (disables width maximization)")
        .def("setHeight", &MaximizeContainerWidget::setHeight, py::arg("height"),
             "Set fixed height (disables height maximization)");

    py::class_<GridLayoutWidget, PyGridLayoutWidget, Holder<GridLayoutWidget>, Widget> grid(
        m, "GridLayoutWidget", "Layout that places children in the cells of columns and rows",
        widgetTypeSetup());
    // addWidget takes the column before the row, and both spans default to 1: addWidget(w, 2, 0)
    // asks for one cell, in column 2 of row 0, and addWidget(w, 0, 1, 3) for three columns of row
    // 1.
    grid.def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a grid layout widget")
        .def("draw", &GridLayoutWidget::draw, EngineGuard())
        .def(
            "setColumns",
            [](GridLayoutWidget& self, const py::iterable& tracks) {
                // The whole iterable is converted before setColumns is called, so a bad item
                // raises while the grid still has its former columns. The rows work alike.
                self.setColumns(tracksFrom(tracks));
            },
            py::arg("tracks"), "Set the columns: cells (int), \"auto\" or \"<n>fr\" each")
        .def(
            "setRows",
            [](GridLayoutWidget& self, const py::iterable& tracks) {
                self.setRows(tracksFrom(tracks));
            },
            py::arg("tracks"), "Set the rows: cells (int), \"auto\" or \"<n>fr\" each")
        .def("addWidget", &GridLayoutWidget::addWidget, py::arg("widget"), py::arg("column"),
             py::arg("row"), py::arg("columnSpan") = 1, py::arg("rowSpan") = 1, EngineGuard(),
             "Show a child in the cells from (column, row)");
    bindLayoutSettings(grid);

    // Becomes a genuine Python IntEnum whose members are reached as Edge.Top and so on, not as
    // names of the module. finalize() is what creates the type and adds it to the module, so it
    // must end the chain. It comes before the dock class so that the signature of dock() can show
    // the Python name.
    py::native_enum<Edge>(m, "Edge", "enum.IntEnum", "The side of a DockLayoutWidget")
        .value("Top", Edge::Top)
        .value("Bottom", Edge::Bottom)
        .value("Left", Edge::Left)
        .value("Right", Edge::Right)
        .finalize();

    py::class_<DockLayoutWidget, PyDockLayoutWidget, Holder<DockLayoutWidget>, Widget> dock(
        m, "DockLayoutWidget", "Layout that docks children to its edges around a centre",
        widgetTypeSetup());
    dock.def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a dock layout widget")
        .def("draw", &DockLayoutWidget::draw, EngineGuard())
        .def("dock", &DockLayoutWidget::dock, py::arg("widget"), py::arg("edge"), EngineGuard(),
             "Show a child along an edge, after those docked before")
        .def("setCenter", &DockLayoutWidget::setCenter, py::arg("widget"), EngineGuard(),
             "Show a child filling what the docked ones leave");
    bindLayoutSettings(dock);
}

}  // namespace vellum::python

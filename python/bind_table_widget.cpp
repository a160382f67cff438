/*
 * Binds the table widget for Python: its dimensions, cell texts, border style and the rules
 * between records.
 */
#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/table_widget.h"

namespace vellum::python {

namespace {

// Backs Python subclasses of TableWidget.
class PyTableWidget : public TableWidget {
public:
    using TableWidget::TableWidget;
    // Just the size hint and drawing can be overridden through this class; it routes no mouse or
    // keyboard input.
    VELLUM_ROUTE_SIZE_HINT(TableWidget)
    VELLUM_ROUTE_DRAW(TableWidget)
};

}  // namespace

// Widget has to be registered first, being the base named below.
void registerTableWidget(py::module_& m) {
    // Row separators concern the records and not the rule under the header: with three records,
    // turning them on gives two rules between records and turning them off gives none.
    py::class_<TableWidget, PyTableWidget, Holder<TableWidget>, Widget>(
        m, "TableWidget", "Table widget with rows and columns", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a table widget")
        .def("draw", &TableWidget::draw, EngineGuard())
        .def("getMinimumSize", &TableWidget::getMinimumSize, EngineGuard())
        .def("setSize", &TableWidget::setSize, py::arg("rows"), py::arg("cols"), EngineGuard(),
             "Set table dimensions")
        .def("setCell", &TableWidget::setCell, py::arg("row"), py::arg("col"), py::arg("text"),
             EngineGuard(), "Set cell text at given position")
        .def("setBorder", &TableWidget::setBorder, py::arg("style"), EngineGuard(),
             "Draw the grid with this border style (Ascii by default)")
        .def("getBorder", &TableWidget::getBorder, "Get the grid's border style")
        .def("setRowSeparators", &TableWidget::setRowSeparators, py::arg("enabled"), EngineGuard(),
             "Draw a rule between every two records (the default) or only under the header row")
        .def("getRowSeparators", &TableWidget::getRowSeparators,
             "Whether a rule separates every two records");
}

}  // namespace vellum::python

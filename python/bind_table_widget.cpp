#include <string>

#include "python/bindings.h"
#include "python/trampolines.h"
#include "widgets/table_widget.h"

namespace vellum::python {

namespace {

class PyTableWidget : public TableWidget {
public:
    using TableWidget::TableWidget;
    VELLUM_ROUTE_SIZE_HINT(TableWidget)
    VELLUM_ROUTE_DRAW(TableWidget)
};

}  // namespace

void registerTableWidget(py::module_& m) {
    py::class_<TableWidget, PyTableWidget, Holder<TableWidget>, Widget>(
        m, "TableWidget", "Table widget with rows and columns", widgetTypeSetup())
        .def(py::init<Widget*>(), py::arg("parent") = nullptr, "Create a table widget")
        .def("draw", &TableWidget::draw, EngineGuard())
        .def("getMinimumSize", &TableWidget::getMinimumSize, EngineGuard())
        .def("setSize", &TableWidget::setSize, py::arg("rows"), py::arg("cols"), EngineGuard(),
             "Set table dimensions")
        .def("setCell", &TableWidget::setCell, py::arg("row"), py::arg("col"), py::arg("text"),
             EngineGuard(), "Set cell text at given position");
}

}  // namespace vellum::python

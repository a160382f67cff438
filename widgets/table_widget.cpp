#include "widgets/table_widget.h"

#include <algorithm>
#include <stdexcept>

#include "core/utf8.h"

namespace vellum {

TableWidget::TableWidget(Widget* parent) : Widget(parent), tableLabel("", this) {
    tableLabel.setWordWrap(false);
    tableLabel.show();
}

void TableWidget::draw() {
    if (renderedRule_ && *renderedRule_ != getWidthRule()) renderTable();
    Widget::draw();
}

void TableWidget::setSize(int newRows, int newCols) {
    rows = newRows;
    cols = newCols;
    // A negative count fails here with std::length_error and keeps the old grid.
    std::vector<std::vector<std::string>> fresh(
        static_cast<size_t>(newRows), std::vector<std::string>(static_cast<size_t>(newCols)));
    cells = std::move(fresh);
}

void TableWidget::setCell(int row, int col, const std::string& text) {
    if (row < 0 || row >= rows || col < 0 || col >= cols)
        throw std::out_of_range("TableWidget::setCell: row or col out of range");
    // Measure first: text that is not UTF-8 is refused before it can enter the
    // grid, where it would make every later rendering fail.
    getPrintWidth(std::string_view(text));
    cells[row][col] = text;
    renderTable();
}

std::vector<int32_t> TableWidget::columnWidths_() const {
    if (cells.empty()) return {};
    std::vector<int32_t> widths(cells.front().size(), 0);
    for (const auto& line : cells) {
        for (size_t i = 0; i < widths.size() && i < line.size(); ++i)
            widths[i] = std::max(widths[i], getPrintWidth(std::string_view(line[i])) + 2);
    }
    return widths;
}

Size TableWidget::getMinimumSize() const {
    int32_t width = 2;
    for (int32_t w : columnWidths_()) width += w;
    return Size(width, rows + 1);
}

// The whole table as it is drawn, frame included.
Size TableWidget::sizeHint() const {
    return tableLabel.getMinimumSize();
}

void TableWidget::renderTable() {
    renderedRule_ = getWidthRule();
    const std::vector<int32_t> widths = columnWidths_();
    std::string separator;
    for (int32_t w : widths) {
        separator += '+';
        separator.append(static_cast<size_t>(w), '-');
    }
    separator += "+\n";

    std::string out;
    for (const auto& line : cells) {
        out += separator;
        for (size_t i = 0; i < widths.size(); ++i) {
            const std::string& cell = i < line.size() ? line[i] : std::string();
            out += "| ";
            out += cell;
            const int32_t pad = widths[i] - getPrintWidth(std::string_view(cell)) - 1;
            out.append(static_cast<size_t>(std::max(pad, 0)), ' ');
        }
        out += "|\n";
    }
    out += separator;

    tableLabel.setText(out);
    const Size s = tableLabel.getMinimumSize();
    updateGeometry();
    tableLabel.setGeometry(
        Rect(0, 0, static_cast<int16_t>(s.width), static_cast<int16_t>(s.height)));
    const Rect g = geometry();
    setGeometry(Rect(g.x, g.y, static_cast<int16_t>(s.width), static_cast<int16_t>(s.height)));
}

}  // namespace vellum

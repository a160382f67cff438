/*
 * Turns a grid of strings into one block of text and hands it to a child label, which does the
 * drawing. renderTable() is the centre: setCell(), setBorder() and setRowSeparators() store their
 * change and then call it, and draw() calls it when the width rule has changed since the last
 * rendering. Column widths come from columnWidths_(), so the grid in cells must be up to date
 * before the text is built.
 */
#include "widgets/table_widget.h"

#include <algorithm>
#include <stdexcept>

#include "core/utf8.h"
#include "widgets/border.h"

namespace vellum {

TableWidget::TableWidget(Widget* parent) : Widget(parent), tableLabel("", this) {
    tableLabel.setWordWrap(false);
    tableLabel.show();
}

void TableWidget::draw() {
    // A table that has not been rendered yet has no stored rule, so there is nothing to lay out
    // again here.
    if (renderedRule_ && *renderedRule_ != getWidthRule()) renderTable();
    Widget::draw();
}

void TableWidget::setSize(int newRows, int newCols) {
    changed();
    rows = newRows;
    cols = newCols;
    // A negative count fails here with std::length_error and keeps the old grid.
    std::vector<std::vector<std::string>> fresh(
        static_cast<size_t>(newRows), std::vector<std::string>(static_cast<size_t>(newCols)));
    cells = std::move(fresh);
}

void TableWidget::setCell(int row, int col, const std::string& text) {
    changed();
    if (row < 0 || row >= rows || col < 0 || col >= cols)
        throw std::out_of_range("TableWidget::setCell: row or col out of range");
    // Measure first: text that is not UTF-8 is refused before it can enter the
    // grid, where it would make every later rendering fail.
    getPrintWidth(std::string_view(text));
    cells[row][col] = text;
    renderTable();
}

std::vector<int32_t> TableWidget::columnWidths_() const {
    // Without this return, front() below would be called on an empty grid.
    if (cells.empty()) return {};
    std::vector<int32_t> widths(cells.front().size(), 0);
    for (const auto& line : cells) {
        // The two extra columns are the blanks left and right of the text: a column holding "id"
        // and "name" becomes 4 + 2 = 6 wide.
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

void TableWidget::setBorder(BorderStyle style) {
    // The check comes before the style is stored, so a refused value leaves the old border in use.
    if (uint8_t(style) > uint8_t(BorderStyle::Ascii))
        throw std::invalid_argument("invalid border style");
    border_ = style;
    renderTable();
    changed();
}

void TableWidget::setRowSeparators(bool enabled) {
    rowSeparators_ = enabled;
    renderTable();
    changed();
}

void TableWidget::renderTable() {
    renderedRule_ = getWidthRule();
    const std::vector<int32_t> widths = columnWidths_();
    const bool lines = border_ != BorderStyle::NoBorder;
    // Even without a frame a line glyph is needed for the rule under the header row, so NoBorder
    // borrows the Ascii set.
    const BorderGlyphs& glyphs = borderGlyphs(lines ? border_ : BorderStyle::Ascii);
    // A rule across the grid: its left end, the line, the joints, the right end.
    auto rule = [&](std::string_view leftEnd, std::string_view joint, std::string_view rightEnd) {
        std::string out;
        for (size_t i = 0; i < widths.size(); ++i) {
            // Widths 4 and 6 give "+----+------+" in Ascii. With no frame the two ends go and a
            // plain line glyph fills the gap between columns, 11 cells in all.
            if (lines)
                out += i == 0 ? leftEnd : joint;
            else if (i > 0)
                out += glyphs.horizontal;
            for (int32_t k = 0; k < widths[i]; ++k) out += glyphs.horizontal;
        }
        if (lines) out += rightEnd;
        out += '\n';
        return out;
    };
    const std::string top = rule(glyphs.topLeft, glyphs.teeDown, glyphs.topRight);
    const std::string middle = rule(glyphs.teeRight, glyphs.cross, glyphs.teeLeft);
    const std::string bottom = rule(glyphs.bottomLeft, glyphs.teeUp, glyphs.bottomRight);

    std::string out;
    if (lines) out += top;
    for (size_t r = 0; r < cells.size(); ++r) {
        const auto& line = cells[r];
        // The rule above row 1 sets off the header and is drawn in both separator modes; later
        // rows get one only with rowSeparators_.
        if (r == 1 || (r > 1 && rowSeparators_)) out += middle;
        for (size_t i = 0; i < widths.size(); ++i) {
            const std::string& cell = i < line.size() ? line[i] : std::string();
            if (lines)
                out += glyphs.vertical;
            else if (i > 0)
                out += ' ';
            out += ' ';
            out += cell;
            // The 1 is the blank already written before the text: "id" in a column of 6 gets 6 - 2
            // - 1 = 3 blanks after it.
            const int32_t pad = widths[i] - getPrintWidth(std::string_view(cell)) - 1;
            out.append(static_cast<size_t>(std::max(pad, 0)), ' ');
        }
        if (lines) out += glyphs.vertical;
        out += '\n';
    }
    if (lines) out += bottom;

    tableLabel.setText(out);
    const Size s = tableLabel.getMinimumSize();
    updateGeometry();
    tableLabel.setGeometry(
        Rect(0, 0, static_cast<int16_t>(s.width), static_cast<int16_t>(s.height)));
    // The table keeps its position and takes only its size from the label.
    const Rect g = geometry();
    setGeometry(Rect(g.x, g.y, static_cast<int16_t>(s.width), static_cast<int16_t>(s.height)));
}

}  // namespace vellum

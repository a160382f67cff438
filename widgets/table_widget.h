#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/look_options.h"
#include "core/size.h"
#include "core/utf8.h"
#include "widgets/label.h"
#include "widgets/widget.h"

namespace vellum {

// A grid of text cells shown as an ASCII-framed table through a label child;
// the table takes the size of its rendered text whenever a cell changes.
class TableWidget : public Widget {
public:
    explicit TableWidget(Widget* parent = nullptr);
    ~TableWidget() override = default;

    void draw() override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    void setSize(int rows, int cols);
    void setCell(int row, int col, const std::string& text);
    void renderTable();
    // The grid's lines: Ascii (the default) draws + - |, the box-drawing
    // styles their glyphs, NoBorder none but the rule under the header row.
    void setBorder(BorderStyle style);
    BorderStyle getBorder() const { return border_; }
    // Whether a rule separates every two records (the default) or only the
    // header row from the rest.
    void setRowSeparators(bool enabled);
    bool getRowSeparators() const { return rowSeparators_; }

protected:
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<std::string>> cells;
    Label tableLabel;

private:
    std::vector<int32_t> columnWidths_() const;

    // The width rule the text was last rendered by; a frame drawn under
    // another rule renders it again, so the columns line up by the new one.
    std::optional<WidthRule> renderedRule_;
    BorderStyle border_ = BorderStyle::Ascii;
    bool rowSeparators_ = true;
};

}  // namespace vellum

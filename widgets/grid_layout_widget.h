#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "widgets/layout_widget.h"

namespace vellum {

// Places its children in the cells of a grid of columns and rows. A track
// (a column or a row) is a number of cells, "auto" (the largest content size
// in it) or a share of what the others leave ("2fr"). A child covers the cell
// it was added at and as many more as its spans say; a child shown without a
// cell takes the next free one in reading order. Arranged again only after a
// change.
class GridLayoutWidget : public LayoutWidget {
public:
    struct TrackSpec {
        enum class Kind : uint8_t { Cells, Auto, Fraction };
        Kind kind = Kind::Auto;
        int32_t value = 0;  // the cells, or the shares
    };

    explicit GridLayoutWidget(Widget* parent = nullptr) : LayoutWidget(parent) {}
    ~GridLayoutWidget() override = default;

    void draw() override;
    Size sizeHint() const override;

    // "auto", "<n>fr" (n >= 1; "fr" alone is one share) or a count of cells;
    // anything else is refused.
    static TrackSpec parseTrack(std::string_view text);
    static TrackSpec cells(int32_t count);
    void setColumns(std::vector<TrackSpec> tracks);
    void setRows(std::vector<TrackSpec> tracks);
    const std::vector<TrackSpec>& columns() const { return columns_; }
    const std::vector<TrackSpec>& rows() const { return rows_; }

    // Makes the widget a shown child covering the cells from (column, row).
    void addWidget(Widget* widget, int32_t column, int32_t row, int32_t columnSpan = 1,
                   int32_t rowSpan = 1);

private:
    std::vector<TrackSpec> columns_;
    std::vector<TrackSpec> rows_;
};

}  // namespace vellum

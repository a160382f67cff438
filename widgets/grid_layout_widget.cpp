/*
 * Sizes the columns and rows of a grid and sets its children's geometry from them. When the layout
 * needs arranging, draw() finds the cells, measures the children, builds the tracks, fits them to
 * the room and turns running sums into positions. sizeHint() takes the same steps up to building
 * the tracks, then adds them up. Children's overrides run on the way, so both work from a copied
 * child list and a version number, and check the guard before going on.
 */
#include "widgets/grid_layout_widget.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "widgets/track_sizing.h"

namespace vellum {

namespace {

const char* const kBadTrack = "a track is a number of cells, \"auto\" or \"<n>fr\"";
const char* const kBadCell = "column and row must not be negative and spans must be at least 1";
constexpr int32_t kMaxTracks = 1000;

struct Cell {
    Widget* widget;
    int32_t column, row, columnSpan, rowSpan;
    // What the child said, asked once: its overrides may run program code.
    Size hint, minimum, maximum;
};

// Asks every placed child for its sizes; a child an override destroyed or
// took away meanwhile is dropped (only compared, never touched).
void measure(const Widget::LifeGuard& guard, const Widget& grid, uint64_t version,
             std::vector<Cell>& cells) {
    // Each size call may run an override, so the guard and the child list are checked again before
    // the child is used for the next one.
    for (Cell& c : cells) {
        if (!guard.alive()) return;
        if (!grid.stillLists(c.widget, version)) continue;
        c.hint = c.widget->sizeHint();
        if (!guard.alive() || !grid.stillLists(c.widget, version)) continue;
        c.minimum = c.widget->layoutMinimumSize();
        if (!guard.alive() || !grid.stillLists(c.widget, version)) continue;
        c.maximum = c.widget->getMaximumSize();
        // The maximum is applied first and the minimum last, so the minimum wins a conflict: a
        // hint of 50 with maximum 30 and minimum 40 becomes 40.
        c.hint = Size(std::max(std::min(c.hint.width, c.maximum.width), c.minimum.width),
                      std::max(std::min(c.hint.height, c.maximum.height), c.minimum.height));
    }
    if (!guard.alive()) return;
    std::erase_if(cells,
                  [&grid, version](const Cell& c) { return !grid.stillLists(c.widget, version); });
}

// Where each shown child sits: its own cell, or the next one free in reading
// order among `columnCount` columns.
std::vector<Cell> placeCells(const std::vector<Widget*>& kids, int32_t columnCount) {
    std::vector<Cell> cells;
    std::vector<std::vector<bool>> taken;
    // Rows are added as they are needed. Columns past columnCount are not recorded, as the search
    // for a free cell never looks there. Two children given the same cell are both kept and
    // overlap.
    auto mark = [&taken, columnCount](const Cell& c) {
        for (int32_t r = c.row; r < c.row + c.rowSpan; ++r) {
            if (int32_t(taken.size()) <= r) taken.resize(size_t(r) + 1);
            auto& line = taken[size_t(r)];
            if (int32_t(line.size()) < columnCount) line.resize(size_t(columnCount), false);
            for (int32_t k = c.column; k < c.column + c.columnSpan && k < columnCount; ++k)
                line[size_t(k)] = true;
        }
    };
    // Children with a cell of their own are marked first, so that one late in the list still keeps
    // its cell from the free placing below.
    for (Widget* kid : kids) {
        const Widget::LayoutSlot& s = kid->layoutSlot();
        if (s.column < 0) continue;
        cells.push_back({kid, s.column, s.row, s.columnSpan, s.rowSpan, {}, {}, {}});
        mark(cells.back());
    }
    // The cursor counts cells in reading order and never goes back. With 3 columns and a child
    // fixed at column 1 of row 0, the free children take cells 0, 2 and 3, the last being column 0
    // of row 1. columnCount must be at least 1, since it divides here; both callers see to that.
    int32_t cursor = 0;
    for (Widget* kid : kids) {
        if (kid->layoutSlot().column >= 0) continue;
        for (;; ++cursor) {
            const int32_t r = cursor / columnCount;
            const int32_t k = cursor % columnCount;
            if (r >= int32_t(taken.size()) || int32_t(taken[size_t(r)].size()) <= k ||
                !taken[size_t(r)][size_t(k)])
                break;
        }
        cells.push_back({kid, cursor % columnCount, cursor / columnCount, 1, 1, {}, {}, {}});
        mark(cells.back());
        ++cursor;
    }
    return cells;
}

// The tracks of one direction for these cells: the program's, then "auto"
// ones for cells past them.
std::vector<Track> buildTracks(const std::vector<GridLayoutWidget::TrackSpec>& specs,
                               const std::vector<Cell>& cells, bool horizontal) {
    int32_t count = int32_t(specs.size());
    for (const Cell& c : cells)
        count = std::max(count, (horizontal ? c.column + c.columnSpan : c.row + c.rowSpan));
    std::vector<Track> tracks(size_t(std::max(count, 0)));
    std::vector<int32_t> content(tracks.size(), 0), least(tracks.size(), 0);
    for (const Cell& c : cells) {
        // A child across several tracks adds nothing to their content sizes; it gets whatever
        // those tracks come to.
        if ((horizontal ? c.columnSpan : c.rowSpan) != 1) continue;
        const size_t t = size_t(horizontal ? c.column : c.row);
        content[t] = std::max(content[t], horizontal ? c.hint.width : c.hint.height);
        least[t] = std::max(least[t], horizontal ? c.minimum.width : c.minimum.height);
    }
    for (size_t t = 0; t < tracks.size(); ++t) {
        Track& track = tracks[t];
        const GridLayoutWidget::TrackSpec parsed =
            t < specs.size() ? specs[t] : GridLayoutWidget::TrackSpec{};
        switch (parsed.kind) {
            case GridLayoutWidget::TrackSpec::Kind::Cells:
                // Equal size, minimum and maximum ask for exactly this count, whatever the
                // children in the track want.
                track.size = parsed.value;
                track.minimum = parsed.value;
                track.maximum = parsed.value;
                track.shrinks = false;
                break;
            case GridLayoutWidget::TrackSpec::Kind::Auto:
                track.size = content[t];
                track.minimum = least[t];
                break;
            case GridLayoutWidget::TrackSpec::Kind::Fraction:
                track.weight = parsed.value;
                track.minimum = least[t];
                break;
        }
    }
    return tracks;
}

int32_t sumGaps(int32_t count, int32_t spacing) {
    return count > 1 ? (count - 1) * spacing : 0;
}

}  // namespace

// Reads "3fr" as 3 shares, "fr" as 1 and "12" as 12 cells. Shares outside 1 to 10000 are refused,
// so "0fr" throws.
GridLayoutWidget::TrackSpec GridLayoutWidget::parseTrack(std::string_view text) {
    if (text == "auto") return {TrackSpec::Kind::Auto, 0};
    auto number = [](std::string_view digits) -> int32_t {
        int32_t value = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Text left after the digits counts as a failure, so "12x" gives -1, as do empty text and
        // a number too large. Both uses below refuse -1.
        if (ec != std::errc() || end != digits.data() + digits.size()) return -1;
        return value;
    };
    if (text.size() >= 2 && text.substr(text.size() - 2) == "fr") {
        const std::string_view digits = text.substr(0, text.size() - 2);
        const int32_t shares = digits.empty() ? 1 : number(digits);
        if (shares >= 1 && shares <= 10000) return {TrackSpec::Kind::Fraction, shares};
        throw std::invalid_argument(kBadTrack);
    }
    const int32_t count = number(text);
    if (count < 0) throw std::invalid_argument(kBadTrack);
    return cells(count);
}

GridLayoutWidget::TrackSpec GridLayoutWidget::cells(int32_t count) {
    if (count < 0 || count > kUnboundedSize) throw std::invalid_argument(kBadTrack);
    return {TrackSpec::Kind::Cells, count};
}

void GridLayoutWidget::setColumns(std::vector<TrackSpec> tracks) {
    if (tracks.size() > size_t(kMaxTracks)) throw std::invalid_argument(kBadTrack);
    columns_ = std::move(tracks);
    markLayoutPending();
    updateGeometry();
}

void GridLayoutWidget::setRows(std::vector<TrackSpec> tracks) {
    if (tracks.size() > size_t(kMaxTracks)) throw std::invalid_argument(kBadTrack);
    rows_ = std::move(tracks);
    markLayoutPending();
    updateGeometry();
}

void GridLayoutWidget::addWidget(Widget* widget, int32_t column, int32_t row, int32_t columnSpan,
                                 int32_t rowSpan) {
    if (widget == nullptr) return;
    // The far end of a span counts, not just its start: column 999 accepts a span of 1 and refuses
    // 2.
    if (column < 0 || row < 0 || columnSpan < 1 || rowSpan < 1 ||
        column + columnSpan > kMaxTracks || row + rowSpan > kMaxTracks)
        throw std::invalid_argument(kBadCell);
    if (widget->getParent() != this) widget->setParent(this);
    Widget::LayoutSlot& slot = widget->layoutSlot();
    slot.column = int16_t(column);
    slot.row = int16_t(row);
    slot.columnSpan = int16_t(columnSpan);
    slot.rowSpan = int16_t(rowSpan);
    widget->show();
    markLayoutPending();
    updateGeometry();
}

void GridLayoutWidget::draw() {
    if (!visible) return;
    LifeGuard guard(*this);
    const Rect g = geometry();
    if (needsArranging(g)) {
        // A copy, since measure() may run code that changes children while the cells are in use.
        // The version read beside it is what stillLists() checks against.
        const std::vector<Widget*> kids(children.begin(), children.end());
        const uint64_t version = childrenVersion();
        const int32_t columnCount = std::max<int32_t>(int32_t(columns_.size()), 1);
        std::vector<Cell> cells = placeCells(kids, columnCount);
        measure(guard, *this, version, cells);
        if (!guard.alive()) return;
        // Without columns of its own the grid is one column that fills it.
        std::vector<TrackSpec> columnSpecs = columns_;
        if (columnSpecs.empty()) columnSpecs.push_back({TrackSpec::Kind::Fraction, 1});
        std::vector<Track> cols = buildTracks(columnSpecs, cells, true);
        std::vector<Track> rows = buildTracks(rows_, cells, false);
        const Rect area = contentArea(g);
        // Gaps come off before the tracks share the room, and the floor of 0 covers an area
        // narrower than its gaps.
        sizeTracks(cols, std::max(area.width - sumGaps(int32_t(cols.size()), spacing()), 0));
        sizeTracks(rows, std::max(area.height - sumGaps(int32_t(rows.size()), spacing()), 0));
        // There is one entry more than there are tracks, so the entry after a span's last track
        // gives its end. Widths 10 and 5 with spacing 1 from x 0 give starts 0, 11 and 17; a child
        // over both gets 17 - 1 - 0 = 16, the inner gap included.
        std::vector<int32_t> colStart(cols.size() + 1, area.x), rowStart(rows.size() + 1, area.y);
        for (size_t i = 0; i < cols.size(); ++i)
            colStart[i + 1] = colStart[i] + cols[i].size + spacing();
        for (size_t i = 0; i < rows.size(); ++i)
            rowStart[i + 1] = rowStart[i] + rows[i].size + spacing();
        const int32_t right = area.x + area.width;
        const int32_t bottom = area.y + area.height;
        for (const Cell& c : cells) {
            if (!guard.alive()) return;
            if (!stillLists(c.widget, version)) continue;
            // Capping x at the right edge keeps right - x from going below 0, which std::clamp
            // needs of its upper bound. A cell wholly past the edge gets width 0.
            const int32_t x = std::min(colStart[size_t(c.column)], right);
            const int32_t y = std::min(rowStart[size_t(c.row)], bottom);
            const int32_t w = colStart[size_t(c.column + c.columnSpan)] - spacing() - x;
            const int32_t h = rowStart[size_t(c.row + c.rowSpan)] - spacing() - y;
            const Size maximum = c.maximum;
            // The cell is filled up to the child's maximum; nothing runs past the grid.
            const int32_t cw = std::clamp(std::min(w, maximum.width), 0, right - x);
            const int32_t ch = std::clamp(std::min(h, maximum.height), 0, bottom - y);
            LibraryPlacing placing;
            c.widget->setGeometry(Rect(int16_t(x), int16_t(y), int16_t(cw), int16_t(ch)));
        }
        if (!guard.alive()) return;
        arrangedFor(g);
    }
    if (guard.alive()) Widget::draw();
}

Size GridLayoutWidget::sizeHint() const {
    LifeGuard guard(const_cast<GridLayoutWidget&>(*this));
    const std::vector<Widget*> kids(children.begin(), children.end());
    const uint64_t version = childrenVersion();
    const int32_t columnCount = std::max<int32_t>(int32_t(columns_.size()), 1);
    std::vector<Cell> cells = placeCells(kids, columnCount);
    measure(guard, *this, version, cells);
    if (!guard.alive()) return {};
    // Shares want their content too: the hint is what would fit everything.
    auto total = [&](const std::vector<TrackSpec>& specs, bool horizontal) {
        std::vector<TrackSpec> wanted = specs;
        // buildTracks() takes no content size for a Fraction track, so without this change the
        // hints of the children in it would be missing from the sum.
        for (TrackSpec& s : wanted)
            if (s.kind == TrackSpec::Kind::Fraction) s = {TrackSpec::Kind::Auto, 0};
        std::vector<Track> tracks = buildTracks(wanted, cells, horizontal);
        // The tracks are summed in 64 bits and capped before narrowing, so many wide ones cannot
        // overflow the result. The padding is added later, so the return caps once more.
        int64_t sum = sumGaps(int32_t(tracks.size()), spacing());
        for (const Track& t : tracks) sum += std::max(t.size, t.minimum);
        return int32_t(std::min<int64_t>(sum, kUnboundedSize));
    };
    return Size(std::min(total(columns_, true) + horizontalPadding(), kUnboundedSize),
                std::min(total(rows_, false) + verticalPadding(), kUnboundedSize));
}

}  // namespace vellum

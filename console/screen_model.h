#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/cell_width.h"
#include "core/color.h"
#include "core/grapheme.h"
#include "core/text_attributes.h"

namespace vellum {

// What a terminal shows after the bytes the engine wrote: cursor positioning
// and forward moves, colours (24-bit, 256 and 16, read back as xterm's RGB),
// text attributes, full clears and UTF-8 text, each character taking the
// columns the terminal gives it (the frame encoder's own CellWidth), and a
// character that continues the grapheme cluster just written joining its
// cell, as terminals that know clusters do (the cell's text is the cluster,
// two columns wide once it is an emoji presentation sequence or a flag). The
// screen of the in-memory console, read back by the testing pilot and the
// library's own tests.
class ScreenModel {
public:
    struct Cell {
        std::string text = " ";  // "" for the right half of a wide character
        Color fg{255, 255, 255};
        Color bg{0, 0, 0};
        Attr attributes = Attr::None;
    };

    ScreenModel(int width, int height);

    // The terminal's new size: what fits stays, the rest is blank.
    void resize(int width, int height);
    // Columns the console was measured to give the radio and arrow glyphs.
    void setGlyphWidths(int radioWidth, int arrowWidth) {
        widths_.setGlyphWidths(radioWidth, arrowWidth);
    }
    // Bytes written to the console, in order. A sequence cut at the end is
    // kept for the next call.
    void feed(std::string_view bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    const Cell& cell(int x, int y) const { return cells_[index(x, y)].cell; }
    // Each row's text; a wide character's right half adds nothing.
    std::vector<std::string> rows() const;

private:
    struct ModelCell {
        Cell cell;
        bool wide = false;
        bool rightHalf = false;
    };

    size_t index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    void sequence(char final, std::string_view params);
    void selectGraphicRendition(const std::vector<int>& numbers);
    Cell blank() const { return Cell{" ", fg_, bg_, Attr::None}; }
    void text(std::string_view ch);

    int width_;
    int height_;
    std::vector<ModelCell> cells_;
    CellWidth widths_;
    std::string pending_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    Color fg_{255, 255, 255};
    Color bg_{0, 0, 0};
    Attr attributes_ = Attr::None;
    // The cell the last character went into while the next may still join
    // its cluster (-1 once the cursor moved), and the cluster's state.
    int joinable_ = -1;
    GraphemeBreaker breaker_;
};

}  // namespace vellum

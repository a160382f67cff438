#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "widgets/widget.h"

namespace vellum {

// A horizontal bar showing how far a value lies between a minimum and a
// maximum, in whole cells drawn as coloured spaces (plus the left eighth
// blocks for the cell in part filled, where the width rule gives those one
// column, as the Unicode rule does), with an optional text
// centred on it. The format's "{percent}", "{value}", "{minimum}" and
// "{maximum}" are replaced by the numbers; an empty format shows no text.
class ProgressBar : public Widget {
public:
    explicit ProgressBar(Widget* parent = nullptr);
    ~ProgressBar() override = default;

    void draw() override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    // A minimum above the maximum is refused (std::invalid_argument) and
    // changes nothing; the value is kept within the new range.
    void setRange(int64_t minimum, int64_t maximum);
    int64_t getMinimum() const { return minimum_; }
    int64_t getMaximum() const { return maximum_; }
    // Kept within the range.
    void setValue(int64_t value);
    int64_t getValue() const { return value_; }
    void setFormat(const std::string& format) {
        format_ = format;
        updateGeometry();
        changed();
    }
    const std::string& getFormat() const { return format_; }
    // The filled part's and the text's colours, in place of the theme's
    // (setBackgroundColor gives the track's).
    void setBarColor(const Color& color) {
        barColor_ = color;
        changed();
    }
    void setTextColor(const Color& color) {
        textColor_ = color;
        changed();
    }

    // Whole percent, rounded down; an empty range counts as complete.
    int getPercent() const;
    // The format with its fields replaced.
    std::string getShownText() const;
    // Cells filled out of `width`, and the same in eighths of a cell.
    int filledCells(int width) const;
    int64_t filledEighths(int width) const;

protected:
    int64_t minimum_ = 0;
    int64_t maximum_ = 100;
    int64_t value_ = 0;
    std::string format_;
    std::optional<Color> barColor_;
    std::optional<Color> textColor_;
};

}  // namespace vellum

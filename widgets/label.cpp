#include "widgets/label.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/narrow.h"
#include "core/utf8.h"
#include "widgets/painter.h"

namespace vellum {

namespace {

// A negative width becomes 0 here; converted directly, -1 would turn into 4294967295 columns and
// cut nothing.
uint32_t columns(int32_t w) {
    return static_cast<uint32_t>(std::max(w, 0));
}

// The rows the painter's text flow gives one line (no line feed in it) in a
// rectangle `width` columns wide: a row ends when full, and a character two
// columns wide that does not fit in what is left of a row starts the next
// (under Unicode a cluster: never split between rows).
int32_t wrappedRows(std::string_view line, int32_t width) {
    if (width <= 0) return 1;
    const WidthRule rule = getWidthRule();
    int32_t rows = 1;
    int32_t n = 0;
    for (size_t pos = 0; pos < line.size();) {
        // By clusters under Unicode, as the painter draws them.
        uint8_t chWidth;
        pos += textCellLength(line, pos, rule, chWidth);
        if (rule == WidthRule::Unicode && chWidth == 0) continue;
        if (n >= width) {
            ++rows;
            n = 0;
        }
        if (chWidth == 2 && n + 1 >= width) {
            ++rows;
            n = 0;
        }
        n += chWidth == 2 ? 2 : 1;
    }
    return rows;
}

}  // namespace

void Label::setText(const std::string& newText) {
    changed();
    text = newText;
    measuredFor_ = SIZE_MAX;
    updateGeometry();
    if (autoResize) resizeToContent();
}

void Label::appendText(std::string_view more) {
    changed();
    if (measuredFor_ != text.size() || measuredRule_ != getWidthRule()) {
        measuredEnd_ = 0;
        measuredRows_ = 0;
        measuredWidest_ = 0;
    }
    measuredFor_ = SIZE_MAX;
    text.append(more);
    updateGeometry();
    if (!autoResize) return;
    measuredRule_ = getWidthRule();
    sizedRule_ = measuredRule_;

    // The same size getMultiRowPrintSize gives, from the rows not yet measured.
    const std::string_view all(text);
    size_t begin = measuredEnd_;
    for (size_t lineFeed; (lineFeed = all.find('\n', begin)) != std::string_view::npos;
         begin = lineFeed + 1) {
        measuredWidest_ =
            std::max(measuredWidest_, getPrintWidth(all.substr(begin, lineFeed - begin)));
        ++measuredRows_;
        measuredEnd_ = lineFeed + 1;
    }
    measuredFor_ = text.size();
    const int32_t widest = std::max(measuredWidest_, getPrintWidth(all.substr(measuredEnd_)));
    const int64_t rows = std::min<int64_t>(measuredRows_ + 1, INT32_MAX);
    const Rect g = geometry();
    setGeometry(Rect(g.x, g.y, wrap16(widest), wrap16(int32_t(rows))));
}

void Label::setTextBackgroundColor(const Color& color) {
    changed();
    textBackgroundColor = color;
    hasTextBackground = true;
}

void Label::setWordWrap(bool enable) {
    changed();
    wordWrap = enable;
    if (autoResize) resizeToContent();
}

void Label::setAutoResize(bool enable) {
    changed();
    autoResize = enable;
    if (enable) resizeToContent();
}

Size Label::getMinimumSize() const {
    const auto [rows, widest] = getMultiRowPrintSize(text);
    return Size(widest, rows);
}

// The text's own size, whatever a minimum set says: the layouts clamp to that.
Size Label::sizeHint() const {
    return getMinimumSize();
}

void Label::resizeToContent() {
    changed();
    sizedRule_ = getWidthRule();
    const Size s = getMinimumSize();
    const Rect g = geometry();
    setGeometry(Rect(g.x, g.y, wrap16(s.width), wrap16(s.height)));
}

void Label::draw() {
    LifeGuard guard(*this);
    if (autoResize && sizedRule_ && *sizedRule_ != getWidthRule()) resizeToContent();
    Widget::draw();
    if (!guard.alive() || !visible) return;

    const Rect g = geometry();
    const int32_t w = g.width;
    const int32_t h = g.height;
    Painter painter(*this);
    const Color shown = ownTextColor ? textColor : currentTheme()->slot(textSlot);

    if (wordWrap) {
        // Measured first also for the check: text that is not UTF-8 is
        // refused before anything is drawn.
        const int32_t tw = getPrintWidth(std::string_view(text));
        int32_t c = 0;
        if (alignCenter && tw < w) c = (w - tw) / 2;
        // Line by line, each from the row after the last one the line before
        // it took: a line that fills its row exactly ends there, so the line
        // feed after it opens no empty row (a label sized to its widest line
        // shows every line).
        const std::string_view all(text);
        const int32_t rowWidth = w - c;
        int32_t y = 0;
        for (size_t begin = 0; y < h;) {
            const size_t end = all.find('\n', begin);
            const std::string_view line = all.substr(
                begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
            const Rect area(wrap16(c), wrap16(y), wrap16(rowWidth), wrap16(h - y));
            if (hasTextBackground) {
                painter.drawText(area, line, shown, textBackgroundColor);
            } else {
                painter.drawText(area, line, shown);
            }
            if (end == std::string_view::npos) break;
            y += wrappedRows(line, rowWidth);
            begin = end + 1;
        }
        return;
    }

    int32_t c = 0;
    if (alignCenter) {
        const int32_t mw = getMultiRowPrintSize(text).second;
        if (mw < w) c = (w - mw) / 2;
    }
    const std::string_view all(text);
    size_t begin = 0;
    // Rows at or below the bottom edge would be clipped away anyway.
    for (int32_t i = 0; i < h; ++i) {
        const size_t end = all.find('\n', begin);
        const std::string_view row =
            all.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (hasTextBackground) {
            painter.drawText(Rect(wrap16(c), wrap16(i), wrap16(w), 1),
                             limitStrPrintWidth(row, columns(w)), shown, textBackgroundColor);
        } else {
            painter.drawText(Rect(wrap16(c), wrap16(i), wrap16(w - c), 1),
                             limitStrPrintWidth(row, columns(w - c)), shown);
        }
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
}

}  // namespace vellum

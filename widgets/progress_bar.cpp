/*
 * Turns a value's place within a range into a filled bar with text over it. The setters keep the
 * value inside the range, and the percent and the fill are computed from those numbers when asked
 * for, so no derived figure is stored that could go stale. Drawing layers the track, the whole
 * filled cells, one partial cell and then the text, each covering what came before, so that order
 * matters.
 */
#include "widgets/progress_bar.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

void replaceAll(std::string& text, std::string_view field, const std::string& value) {
    // The search resumes after the inserted value, so a replacement is not scanned again and the
    // loop ends even if the value held the field itself.
    for (size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
}

}  // namespace

ProgressBar::ProgressBar(Widget* parent) : Widget(parent) {
    focusable = true;
}

Size ProgressBar::getMinimumSize() const {
    return {std::max(getPrintWidth(getShownText()), 10), 1};
}

Size ProgressBar::sizeHint() const {
    return {std::max(getMinimumSize().width, 20), 1};
}

void ProgressBar::setRange(int64_t minimum, int64_t maximum) {
    changed();
    if (minimum > maximum) throw std::invalid_argument("minimum must not be greater than maximum");
    minimum_ = minimum;
    maximum_ = maximum;
    // A value left outside the new range moves to the nearest bound: 80 becomes 50 when the range
    // shrinks to 0 to 50.
    value_ = std::clamp(value_, minimum_, maximum_);
}

void ProgressBar::setValue(int64_t value) {
    changed();
    value_ = std::clamp(value, minimum_, maximum_);
}

// In long double: a range as wide as int64 allows does not overflow.
int ProgressBar::getPercent() const {
    // Equal bounds would otherwise divide by zero below.
    if (maximum_ == minimum_) return 100;
    const long double done = static_cast<long double>(value_) - static_cast<long double>(minimum_);
    const long double range =
        static_cast<long double>(maximum_) - static_cast<long double>(minimum_);
    return static_cast<int>(done * 100 / range);
}

int ProgressBar::filledCells(int width) const {
    return static_cast<int>(filledEighths(width) / 8);
}

int64_t ProgressBar::filledEighths(int width) const {
    if (width <= 0) return 0;
    // Works in eighths so that one number gives both the whole cells and the remainder. Width 10
    // with 33 in 0 to 100 gives 80 * 33 / 100 = 26 eighths: 3 full cells and 2 eighths.
    const int64_t all = int64_t(width) * 8;
    if (maximum_ == minimum_) return all;
    const long double done = static_cast<long double>(value_) - static_cast<long double>(minimum_);
    const long double range =
        static_cast<long double>(maximum_) - static_cast<long double>(minimum_);
    return std::clamp(static_cast<int64_t>(done * static_cast<long double>(all) / range),
                      int64_t(0), all);
}

std::string ProgressBar::getShownText() const {
    std::string text = format_;
    replaceAll(text, "{percent}", std::to_string(getPercent()));
    replaceAll(text, "{value}", std::to_string(value_));
    replaceAll(text, "{minimum}", std::to_string(minimum_));
    replaceAll(text, "{maximum}", std::to_string(maximum_));
    return text;
}

void ProgressBar::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    // The guard is tested first because `visible` is a member and must not be read once the widget
    // is gone.
    if (!guard.alive() || !visible) return;
    Painter painter(*this);
    const Rect g = geometry();
    WidgetHost* host = WidgetHost::current();
    const bool marked = host != nullptr && host->scene().hasFocusMark(this);
    const std::shared_ptr<const Theme> theme = currentTheme();
    const Color track =
        hasBackground ? background
                      : theme->slot(marked ? ThemeSlot::BarTrackFocused : ThemeSlot::BarTrack);
    const Color kFill = barColor_ ? *barColor_ : theme->slot(ThemeSlot::BarFill);
    const Color kText = textColor_ ? *textColor_ : theme->slot(ThemeSlot::BarText);
    painter.fill(Rect(0, 0, g.width, g.height), track);
    const int64_t eighths = filledEighths(g.width);
    const auto filled = static_cast<int16_t>(eighths / 8);
    painter.fill(Rect(0, 0, filled, g.height), kFill);
    // U+2589 (seven eighths) down to U+258F (one eighth), left-aligned.
    const int part = static_cast<int>(eighths % 8);
    // A remainder means the bar is not full, so the cell at `filled` still lies inside the width.
    if (part > 0) {
        // Two eighths give a last byte of 0x8E, which is U+258E, the left quarter block.
        const Utf8Char block('\xE2', '\x96', static_cast<char>(0x90 - part));
        if (getPrintWidth(block) == 1) {
            for (int16_t y = 0; y < g.height; ++y) {
                painter.drawText(Rect(filled, y, 1, 1), std::vector<Utf8Char>{block}, kFill, track);
            }
        }
    }

    const std::string text = getShownText();
    if (text.empty() || g.width <= 0) return;
    const std::string_view shown = limitStrPrintWidth(text, static_cast<uint32_t>(g.width));
    // The text was cut to the width first, so x is not negative; 3 columns in 20 start at 8.
    const int32_t x = (g.width - getPrintWidth(shown)) / 2;
    painter.drawText(Rect(static_cast<int16_t>(x), static_cast<int16_t>(g.height / 2),
                          static_cast<int16_t>(g.width - x), 1),
                     shown, kText);
}

}  // namespace vellum

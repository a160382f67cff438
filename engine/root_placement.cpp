#include "engine/root_placement.h"

#include <algorithm>
#include <cmath>

#include "core/rect.h"
#include "widgets/placement.h"
#include "widgets/widget.h"

namespace vellum {

namespace {

// Columns of a root widget brought back from beyond the left edge.
constexpr int32_t kKeptColumns = 8;

// Truncation toward zero of a single-precision product, kept inside the
// coordinate range even when a scale factor is not finite (a console
// reporting zero rows or columns).
int32_t truncated(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    return int32_t(value);
}

}  // namespace

void relocateRootWidgets(const std::vector<Widget*>& roots, int32_t oldWidth, int32_t oldHeight,
                         int32_t newWidth, int32_t newHeight) {
    const float sx = float(newWidth) / float(oldWidth);
    const float sy = float(newHeight) / float(oldHeight);
    // By index with the size read again: setGeometry may be a program's override.
    for (size_t i = 0; i < roots.size(); ++i) {
        Widget* root = roots[i];
        const Rect g = root->geometry();
        const int32_t hw = g.width / 2;
        const int32_t hh = g.height / 2;
        const int32_t cx = g.x + hw;
        const int32_t cy = g.y + hh;
        if (cx < newWidth && cy < newHeight) continue;
        // Never past the left or top edge: nothing moves a window back from
        // there, and its title (the handle to drag it by) would be lost.
        const auto x = int16_t(std::max(truncated(float(cx) * sx) - hw, 0));
        const auto y = int16_t(std::max(truncated(float(cy) * sy) - hh, 0));
        if (x != g.x || y != g.y) root->setGeometry(Rect(x, y, g.width, g.height));
    }
}

void followScreen(const std::vector<Widget*>& roots, int32_t screenWidth, int32_t screenHeight) {
    const Rect screen(0, 0, int16_t(std::clamp(screenWidth, 0, 32767)),
                      int16_t(std::clamp(screenHeight, 0, 32767)));
    for (size_t i = 0; i < roots.size(); ++i) {
        Widget* root = roots[i];
        Rect target;
        switch (root->screenPlacement()) {
            case Widget::ScreenPlacement::Free:
                continue;
            case Widget::ScreenPlacement::Fill:
                target = screen;
                break;
            case Widget::ScreenPlacement::Centre:
                target = centredIn(root->geometry(), screen.width, screen.height);
                break;
        }
        if (!(root->geometry() == target)) root->setGeometry(target);
    }
}

void keepRootWidgetsOnScreen(const std::vector<Widget*>& roots, int32_t screenWidth,
                             int32_t screenHeight) {
    for (size_t i = 0; i < roots.size(); ++i) {
        Widget* root = roots[i];
        const Rect g = root->geometry();
        auto x = int16_t(g.x >= screenWidth ? screenWidth - 1 : g.x);
        // A root wholly off the left edge (dragged there) comes back far
        // enough to be seen and grabbed again; a partly visible one stays.
        if (g.width > 0 && int32_t(x) + g.width <= 0)
            x = int16_t(std::min<int32_t>(g.width, kKeptColumns) - g.width);
        auto y = int16_t(g.y >= screenHeight ? screenHeight - 1 : g.y);
        if (y < 0) y = 0;
        if (x != g.x || y != g.y) root->setGeometry(Rect(x, y, g.width, g.height));
    }
}

}  // namespace vellum

#include "widgets/focus_order.h"

#include <algorithm>
#include <utility>

#include "widgets/widget.h"

namespace vellum {

namespace {

// Deeper trees than this are not walked: a program cannot make the walk
// endless, and no real screen comes near it.
constexpr int kMaxDepth = 1024;

// A widget counts as part of its own subtree.
bool inSubtreeOf(const Widget* widget, const Widget* top) {
    for (int depth = 0; widget != nullptr && depth <= kMaxDepth; ++depth) {
        if (widget == top) return true;
        widget = widget->getParent();
    }
    return false;
}

}  // namespace

std::vector<Widget*> focusOrder(Widget* root) {
    std::vector<Widget*> order;
    if (root == nullptr || !root->isVisible() || !root->isEnabled()) return order;
    // Pre-order, a parent before what it holds and siblings in reading order
    // of where they sit in their parent (top to bottom, left to right), so
    // that Tab follows what a layout placed rather than the order widgets
    // were shown. Siblings are compared by their own geometry, not by where
    // they land on the screen: a scrolled view keeps its order, and a
    // container (a column of a form) is read whole before the next one.
    // The sort is stable: ties keep the drawing order.
    std::vector<std::pair<Widget*, int>> pending{{root, 0}};
    // Each child's rectangle is read once: geometry() may be a program's own.
    std::vector<std::pair<Rect, Widget*>> shown;
    while (!pending.empty()) {
        auto [widget, depth] = pending.back();
        pending.pop_back();
        if (widget->isFocusable()) order.push_back(widget);
        if (depth >= kMaxDepth) continue;
        shown.clear();
        const std::vector<Widget*> children = widget->getChildren();
        for (Widget* child : children) {
            if (child->isVisible() && child->isEnabled())
                shown.emplace_back(child->geometry(), child);
        }
        std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
            if (a.first.y != b.first.y) return a.first.y < b.first.y;
            return a.first.x < b.first.x;
        });
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            pending.emplace_back(it->second, depth + 1);
    }
    // Widgets given a tab index come first, ascending; the rest keep the
    // reading order.
    std::stable_sort(order.begin(), order.end(), [](const Widget* a, const Widget* b) {
        const int32_t p = a->getTabIndex();
        const int32_t q = b->getTabIndex();
        if ((p > 0) != (q > 0)) return p > 0;
        return p > 0 && p < q;
    });
    return order;
}

Widget* rootOf(Widget* widget) {
    for (int depth = 0; widget != nullptr && depth <= kMaxDepth; ++depth) {
        if (widget->getParent() == nullptr) return widget;
        widget = widget->getParent();
    }
    return widget;
}

Widget* nextInFocusOrder(Widget* from, bool forward, const Widget* excluded) {
    std::vector<Widget*> order = focusOrder(rootOf(from));
    if (excluded != nullptr) {
        // `from` stays listed even inside the excluded subtree, so that its position is still
        // known for the step.
        std::erase_if(order, [&](Widget* w) { return w != from && inSubtreeOf(w, excluded); });
    }
    if (order.empty()) return nullptr;
    const auto n = static_cast<long>(order.size());
    const long at = static_cast<long>(std::find(order.begin(), order.end(), from) - order.begin());
    long next;
    if (at == n) {
        // `from` is not in the list, for example because it is hidden or not focusable: start at
        // the first or last entry.
        next = forward ? 0 : n - 1;
    } else {
        // Adding n keeps a step back from the front in range: at = 0, n = 3 gives (-1 + 3) % 3 =
        // 2.
        next = ((forward ? at + 1 : at - 1) % n + n) % n;
    }
    Widget* found = order[static_cast<size_t>(next)];
    // `from` is the one excluded widget that can remain, so landing here means there was nowhere
    // else to go.
    if (excluded != nullptr && inSubtreeOf(found, excluded)) return nullptr;
    return found;
}

}  // namespace vellum

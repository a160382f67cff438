#include "widgets/focus_order.h"

#include <algorithm>
#include <utility>

#include "widgets/widget.h"

namespace vellum {

namespace {

// Deeper trees than this are not walked: a program cannot make the walk
// endless, and no real screen comes near it.
constexpr int kMaxDepth = 1024;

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
    // Pre-order, children in their list order: the order draw() visits them.
    std::vector<std::pair<Widget*, int>> pending{{root, 0}};
    while (!pending.empty()) {
        auto [widget, depth] = pending.back();
        pending.pop_back();
        if (widget->isFocusable()) order.push_back(widget);
        if (depth >= kMaxDepth) continue;
        const std::vector<Widget*>& children = widget->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->isVisible() && (*it)->isEnabled()) pending.emplace_back(*it, depth + 1);
        }
    }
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
        std::erase_if(order, [&](Widget* w) { return w != from && inSubtreeOf(w, excluded); });
    }
    if (order.empty()) return nullptr;
    const auto n = static_cast<long>(order.size());
    const long at = static_cast<long>(std::find(order.begin(), order.end(), from) - order.begin());
    long next;
    if (at == n) {
        next = forward ? 0 : n - 1;
    } else {
        next = ((forward ? at + 1 : at - 1) % n + n) % n;
    }
    Widget* found = order[static_cast<size_t>(next)];
    if (excluded != nullptr && inSubtreeOf(found, excluded)) return nullptr;
    return found;
}

}  // namespace vellum

/*
 * Computes positions and sizes for children laid end to end, and the minimum size such a line
 * reports. Small helpers translate between main and cross axis and width and height, so one
 * algorithm serves both directions. Arranging runs in order: measure every child, divide the
 * leftover room, then place. Since calls into children can change the tree, both functions hold a
 * life guard and check membership again before using a child.
 */
#include "widgets/line_arrangement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "core/rect.h"
#include "widgets/widget.h"

namespace vellum {

namespace {

SizePolicy mainPolicy(const Widget& w, LayoutAxis axis) {
    return axis == LayoutAxis::Vertical ? w.getVerticalSizePolicy() : w.getHorizontalSizePolicy();
}

SizePolicy crossPolicy(const Widget& w, LayoutAxis axis) {
    return axis == LayoutAxis::Vertical ? w.getHorizontalSizePolicy() : w.getVerticalSizePolicy();
}

int32_t mainOf(const Rect& r, LayoutAxis axis) {
    return axis == LayoutAxis::Vertical ? r.height : r.width;
}

int32_t crossOf(const Rect& r, LayoutAxis axis) {
    return axis == LayoutAxis::Vertical ? r.width : r.height;
}

int32_t mainOf(const Size& s, LayoutAxis axis) {
    return axis == LayoutAxis::Vertical ? s.height : s.width;
}

int32_t crossOf(const Size& s, LayoutAxis axis) {
    return axis == LayoutAxis::Vertical ? s.width : s.height;
}

// Overrides of the children's virtual operations may show, hide or even
// destroy siblings (or the container) while we arrange; a child that left the
// list is skipped rather than touched through a stale pointer.
bool stillChild(const Widget::LifeGuard& guard, const Widget& container, const Widget* child) {
    // The guard comes first because a destroyed container has no child list to search. The child
    // pointer is merely compared, never followed, so it may already dangle.
    if (!guard.alive()) return false;
    const auto& live = container.getChildren();
    return std::find(live.begin(), live.end(), child) != live.end();
}

}  // namespace

void arrangeInLine(Widget& container, LayoutAxis axis) {
    Widget::LifeGuard guard(container);
    // Layouts arrange at every draw: the working lists live on the stack
    // unless a layout has very many children.
    std::byte scratch[1024];
    // The three lists share this buffer, and the arena turns to the heap once the 1024 bytes run
    // out. It must be declared before the lists, so that it outlives them.
    std::pmr::monotonic_buffer_resource arena(scratch, sizeof scratch);
    // A copy of the child list, because the container's own list may change during the loops and
    // would invalidate iterators.
    const std::pmr::vector<Widget*> kids(container.getChildren().begin(),
                                         container.getChildren().end(), &arena);
    const Rect area = container.geometry();
    const int32_t mainTotal = mainOf(area, axis);
    const int32_t crossTotal = crossOf(area, axis);

    std::pmr::vector<int16_t> mainSizes(kids.size(), 0, &arena);
    std::pmr::vector<bool> expanding(kids.size(), false, &arena);
    int32_t used = 0;
    int32_t expandingCount = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Widget* kid = kids[i];
        // A child that has left keeps a size of 0 and takes no room.
        if (!stillChild(guard, container, kid)) continue;
        switch (mainPolicy(*kid, axis)) {
            case SizePolicy::Fixed:
                mainSizes[i] = static_cast<int16_t>(mainOf(kid->geometry(), axis));
                used += mainSizes[i];
                break;
            case SizePolicy::Shrink:
                mainSizes[i] = static_cast<int16_t>(mainOf(kid->getMinimumSize(), axis));
                used += mainSizes[i];
                break;
            case SizePolicy::Expanding:
                // This minimum stands only when no room is left to share. It is not added to used,
                // so the division below starts from what the other children leave.
                mainSizes[i] = static_cast<int16_t>(mainOf(kid->getMinimumSize(), axis));
                expanding[i] = true;
                ++expandingCount;
                break;
        }
    }

    const int32_t remaining = mainTotal - used;
    if (remaining > 0 && expandingCount > 0) {
        const int32_t share = remaining / expandingCount;
        // The columns or rows that do not divide evenly go one each to the first expanding
        // children: 15 left for two gives 8 and 7, so the line is filled exactly.
        int32_t extra = remaining % expandingCount;
        for (size_t i = 0; i < kids.size(); ++i) {
            if (!expanding[i]) continue;
            mainSizes[i] = static_cast<int16_t>(share + (extra > 0 ? 1 : 0));
            if (extra > 0) --extra;
        }
    }

    int16_t position = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Widget* kid = kids[i];
        // Checked again, as placing an earlier child may have removed this one. Skipping it leaves
        // position unchanged, so the next child moves up into its place.
        if (!stillChild(guard, container, kid)) continue;
        int32_t crossSize = 0;
        int32_t crossPos = 0;
        switch (crossPolicy(*kid, axis)) {
            case SizePolicy::Fixed:
                crossSize = static_cast<int16_t>(crossOf(kid->geometry(), axis));
                // A child larger than the container gets a negative offset and sticks out on both
                // sides: 14 in 10 starts at -2.
                crossPos = (crossTotal - crossSize) / 2;
                break;
            case SizePolicy::Shrink:
                crossSize = static_cast<int16_t>(crossOf(kid->getMinimumSize(), axis));
                crossPos = (crossTotal - crossSize) / 2;
                break;
            case SizePolicy::Expanding:
                crossSize = crossTotal;
                crossPos = 0;
                break;
        }
        const auto c = static_cast<int16_t>(crossPos);
        const auto cs = static_cast<int16_t>(crossSize);
        if (axis == LayoutAxis::Vertical) {
            kid->setGeometry(Rect(c, position, cs, mainSizes[i]));
        } else {
            kid->setGeometry(Rect(position, c, mainSizes[i], cs));
        }
        position = static_cast<int16_t>(position + mainSizes[i]);
    }
}

// Adds up along the main axis and takes the maximum across. Horizontally, a Fixed child now 12
// wide with a minimum of 5 by 1, followed by a Shrink child with a minimum of 8 by 3, gives 20 by
// 3. Without children the result is 0 by 0.
Size lineMinimumSize(const Widget& container, LayoutAxis axis) {
    // The guard needs a non-const reference, though the container is not modified here.
    Widget::LifeGuard guard(const_cast<Widget&>(container));
    int32_t mainSum = 0;
    int32_t crossMax = 0;
    bool any = false;
    // Index loop over the live list: an override may change it under us.
    for (size_t i = 0; guard.alive() && i < container.getChildren().size(); ++i) {
        Widget* kid = container.getChildren()[i];
        const Size min = kid->getMinimumSize();
        // The child may have gone while reporting its minimum, and its size is then left out of
        // both totals.
        if (!stillChild(guard, container, kid)) continue;
        const int32_t cross = crossOf(min, axis);
        crossMax = any ? std::max(crossMax, cross) : cross;
        any = true;
        // A Fixed child is arranged at its present length, so that length counts rather than its
        // minimum, matching arrangeInLine.
        if (mainPolicy(*kid, axis) == SizePolicy::Fixed) {
            if (!stillChild(guard, container, kid)) continue;
            mainSum += mainOf(kid->geometry(), axis);
        } else {
            mainSum += mainOf(min, axis);
        }
    }
    if (axis == LayoutAxis::Vertical) return Size(crossMax, mainSum);
    return Size(mainSum, crossMax);
}

}  // namespace vellum

/*
 * Places a container's children one after another along an axis and works out the size such a line
 * asks for. arrangeLine hands lines ruled by size policies alone to arrangeInLine; for others it
 * gathers the children's measures into tracks, lets sizeTracks settle the lengths, and places the
 * children through placeAcross and oriented. lineMinimumSize and lineSizeHint measure the children
 * without placing them. Questions put to a child may run program code that changes the list, so
 * stillChild is asked again before the pointer is used further.
 */
#include "widgets/line_arrangement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <utility>
#include <vector>

#include "core/rect.h"
#include "widgets/layout_widget.h"
#include "widgets/track_sizing.h"
#include "widgets/widget.h"

namespace vellum {

namespace {

// With the helpers below, this lets the arithmetic be written once for both axes: in a vertical
// line main is height and cross is width, in a horizontal one the reverse.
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
// `version` is the list's version when `child` was read from it: while the
// list has not changed since, the answer needs no search.
bool stillChild(const Widget::LifeGuard& guard, const Widget& container, uint64_t version,
                const Widget* child) {
    // The guard comes first, because a destroyed container cannot be asked what it lists.
    if (!guard.alive()) return false;
    return container.stillLists(child, version);
}

}  // namespace

// Places children by size policy alone, without spacing or padding. It takes two passes, since the
// share of an expanding child is known only after the fixed and shrinking ones are summed.
void arrangeInLine(Widget& container, LayoutAxis axis) {
    Widget::LifeGuard guard(container);
    // Layouts arrange at every draw: the working lists live on the stack
    // unless a layout has very many children.
    std::byte scratch[1024];
    // Falls back to the heap once `scratch` is full. It is declared before the vectors that draw
    // on it, so it outlives them.
    std::pmr::monotonic_buffer_resource arena(scratch, sizeof scratch);
    const std::pmr::vector<Widget*> kids(container.getChildren().begin(),
                                         container.getChildren().end(), &arena);
    const uint64_t listed = container.childrenVersion();
    const Rect area = container.geometry();
    const int32_t mainTotal = mainOf(area, axis);
    const int32_t crossTotal = crossOf(area, axis);

    std::pmr::vector<int16_t> mainSizes(kids.size(), 0, &arena);
    std::pmr::vector<bool> expanding(kids.size(), false, &arena);
    int32_t used = 0;
    int32_t expandingCount = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Widget* kid = kids[i];
        if (!stillChild(guard, container, listed, kid)) continue;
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
                // Kept only if nothing is left to share, and not added to `used`: an expanding
                // child's minimum reserves no room.
                mainSizes[i] = static_cast<int16_t>(mainOf(kid->getMinimumSize(), axis));
                expanding[i] = true;
                ++expandingCount;
                break;
        }
    }

    // The share replaces the minimum, even a larger one. In 10 cells with a fixed child of 3 and
    // two expanding ones, 7 remain: the share is 3 with 1 extra, so they get 4 and 3. With nothing
    // remaining they keep their minimums and the line runs past the end.
    const int32_t remaining = mainTotal - used;
    if (remaining > 0 && expandingCount > 0) {
        const int32_t share = remaining / expandingCount;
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
        if (!stillChild(guard, container, listed, kid)) continue;
        int32_t crossSize = 0;
        int32_t crossPos = 0;
        switch (crossPolicy(*kid, axis)) {
            case SizePolicy::Fixed:
                crossSize = static_cast<int16_t>(crossOf(kid->geometry(), axis));
                // Not limited to the container: a child of 10 in 4 cells starts at -3 and sticks
                // out equally on both sides. placeAcross, in contrast, cuts the size to the room.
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
        Widget::LibraryPlacing placing;
        if (axis == LayoutAxis::Vertical) {
            kid->setGeometry(Rect(c, position, cs, mainSizes[i]));
        } else {
            kid->setGeometry(Rect(position, c, mainSizes[i], cs));
        }
        // Advances by the computed size and does not read the child again, as setGeometry may have
        // run code that removed it.
        position = static_cast<int16_t>(position + mainSizes[i]);
    }
}

// Adds up the lengths along the line and takes the largest size across. A fixed child counts with
// its present length along, but still with its minimum across.
Size lineMinimumSize(const Widget& container, LayoutAxis axis) {
    Widget::LifeGuard guard(const_cast<Widget&>(container));
    int32_t mainSum = 0;
    int32_t crossMax = 0;
    bool any = false;
    // Index loop over the live list: an override may change it under us.
    for (size_t i = 0; guard.alive() && i < container.getChildren().size(); ++i) {
        Widget* kid = container.getChildren()[i];
        // Read anew for each child, because the child comes from the live list and not from a copy
        // made at the start.
        const uint64_t listed = container.childrenVersion();
        const Size min = kid->getMinimumSize();
        if (!stillChild(guard, container, listed, kid)) continue;
        const int32_t cross = crossOf(min, axis);
        // The first child sets the value outright, so the initial 0 is not a lower bound.
        crossMax = any ? std::max(crossMax, cross) : cross;
        any = true;
        if (mainPolicy(*kid, axis) == SizePolicy::Fixed) {
            if (!stillChild(guard, container, listed, kid)) continue;
            mainSum += mainOf(kid->geometry(), axis);
        } else {
            mainSum += mainOf(min, axis);
        }
    }
    if (axis == LayoutAxis::Vertical) return Size(crossMax, mainSum);
    return Size(mainSum, crossMax);
}

namespace {

Rect oriented(LayoutAxis axis, int32_t mainPos, int32_t crossPos, int32_t mainSize,
              int32_t crossSize) {
    if (axis == LayoutAxis::Vertical)
        return Rect(int16_t(crossPos), int16_t(mainPos), int16_t(crossSize), int16_t(mainSize));
    return Rect(int16_t(mainPos), int16_t(crossPos), int16_t(mainSize), int16_t(crossSize));
}

// What a child following the size policies takes across: its size, or
// kFillAcross for an expanding one. A content-sized child has kByContent.
constexpr int32_t kFillAcross = -1;
constexpr int32_t kByContent = -2;

// The cells a child takes across, and where, inside `room` cells.
std::pair<int32_t, int32_t> placeAcross(int32_t policyCross, LayoutAxis axis, Align align,
                                        const Size& hint, const Size& minimum, const Size& maximum,
                                        int32_t room) {
    // Sizes first, then positions what was sized. With 10 cells of room and a size of 4, Center
    // gives position 3, End gives 6, and Start and Stretch give 0.
    int32_t size = 0;
    if (policyCross != kByContent) {
        // The policies decide as in the size-policy arithmetic, centred.
        size = policyCross == kFillAcross ? room : policyCross;
        align = Align::Center;
    } else if (align == Align::Stretch) {
        // A maximum below the room leaves the child at the start: with a maximum of 6 in 10 cells
        // it takes the first 6. The minimum is applied last, so it wins over a smaller maximum.
        size = std::max(std::min(room, crossOf(maximum, axis)), crossOf(minimum, axis));
    } else {
        size =
            std::max(std::min(crossOf(hint, axis), crossOf(maximum, axis)), crossOf(minimum, axis));
    }
    // The room has the last word, even over the minimum: a minimum of 12 in 10 cells gives 10.
    // This also keeps the centred and end positions from going negative.
    size = std::clamp(size, 0, std::max(room, 0));
    int32_t pos = 0;
    if (align == Align::Center) pos = (room - size) / 2;
    if (align == Align::End) pos = room - size;
    return {pos, size};
}

}  // namespace

// Measures all the children before it moves the first one, because sizeTracks needs the whole line
// to settle any length.
void arrangeLine(LayoutWidget& container, LayoutAxis axis) {
    const LayoutWidget::Rules rules = container.rules();
    if (rules.policiesOnly) {
        arrangeInLine(container, axis);
        container.clearLayoutPending();
        return;
    }
    // The same `g` is recorded at the end, so if the container is resized by code run meanwhile,
    // needsArranging sees the difference next time.
    const Rect g = container.geometry();
    if (!rules.anyPolicyChild && !container.needsArranging(g)) return;

    Widget::LifeGuard guard(container);
    const std::vector<Widget*> kids(container.getChildren().begin(), container.getChildren().end());
    const uint64_t listed = container.childrenVersion();
    const Rect area = container.contentArea(g);
    // Three children with spacing 2 need 4 cells of gaps. The empty list is handled apart, because
    // size() - 1 is unsigned and would wrap around.
    const int32_t gaps = kids.empty() ? 0 : int32_t(kids.size() - 1) * container.spacing();
    const int32_t mainRoom = std::max(mainOf(area, axis) - gaps, 0);
    const int32_t crossRoom = crossOf(area, axis);

    std::vector<Track> tracks(kids.size());
    std::vector<int32_t> across(kids.size(), kByContent);
    std::vector<Size> hints(kids.size()), minimums(kids.size()), maximums(kids.size());
    bool anyWeight = false;
    for (size_t i = 0; i < kids.size(); ++i) {
        Widget* kid = kids[i];
        if (!stillChild(guard, container, listed, kid)) continue;
        Track& t = tracks[i];
        maximums[i] = kid->getMaximumSize();
        if (kid->sizedByContent()) {
            // The hint, minimum and maximum are kept, so that placeAcross can use them later
            // without asking the child again.
            hints[i] = kid->sizeHint();
            if (!stillChild(guard, container, listed, kid)) continue;
            minimums[i] = kid->layoutMinimumSize();
            if (!stillChild(guard, container, listed, kid)) continue;
            t.size = mainOf(hints[i], axis);
            t.minimum = mainOf(minimums[i], axis);
            t.maximum = mainOf(maximums[i], axis);
            t.weight = kid->getStretch();
        } else {
            // The stretching step below also reads `clamped`, to leave children that follow the
            // policies out of the sharing.
            t.clamped = false;
            t.shrinks = false;
            // Every answer is taken before the next call: each may run program code.
            const SizePolicy cross = crossPolicy(*kid, axis);
            if (!stillChild(guard, container, listed, kid)) continue;
            if (cross == SizePolicy::Expanding) {
                across[i] = kFillAcross;
            } else {
                across[i] = cross == SizePolicy::Fixed ? crossOf(kid->geometry(), axis)
                                                       : crossOf(kid->getMinimumSize(), axis);
            }
            if (!stillChild(guard, container, listed, kid)) continue;
            const SizePolicy along = mainPolicy(*kid, axis);
            if (!stillChild(guard, container, listed, kid)) continue;
            switch (along) {
                case SizePolicy::Fixed:
                    t.size = mainOf(kid->geometry(), axis);
                    break;
                case SizePolicy::Shrink:
                    t.size = mainOf(kid->getMinimumSize(), axis);
                    break;
                case SizePolicy::Expanding:
                    t.size = mainOf(kid->getMinimumSize(), axis);
                    // Expanding counts as a stretch of 1, so it shares with content-sized children
                    // by weight. It also sets `anyWeight`, which turns off stretching along the
                    // line.
                    t.weight = 1;
                    break;
            }
        }
        if (t.weight > 0) anyWeight = true;
    }
    // The container may have been destroyed while its children were asked, and its alignment is
    // read below.
    if (!guard.alive()) return;
    sizeTracks(tracks, mainRoom);

    int64_t total = 0;
    for (const Track& t : tracks) total += t.size;
    // Never negative: when the tracks need more than the room, Center and End begin at the start
    // edge too.
    int32_t leftover = int32_t(std::max<int64_t>(mainRoom - total, 0));
    const Align mainAlign = container.mainAlignment();
    if (leftover > 0 && !anyWeight && mainAlign == Align::Stretch) {
        // Stretched along: the content-sized children share what is left.
        std::vector<int32_t> weights(tracks.size(), 0), extra(tracks.size(), 0);
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (tracks[i].clamped) weights[i] = 1;
        }
        splitByWeight(weights, leftover, extra);
        for (size_t i = 0; i < tracks.size(); ++i) {
            // Growth stops at the maximum: a size of 4 with 3 extra and a maximum of 5 becomes 5,
            // and `leftover` falls by 1, not 3. What is refused is not shared again and stays
            // empty after the last child.
            const int32_t grown = std::min(tracks[i].size + extra[i], tracks[i].maximum);
            leftover -= grown - tracks[i].size;
            tracks[i].size = grown;
        }
    }
    int32_t position = axis == LayoutAxis::Vertical ? area.y : area.x;
    // An odd cell goes after the children: a leftover of 5 moves the line by 2.
    if (mainAlign == Align::Center) position += leftover / 2;
    if (mainAlign == Align::End) position += leftover;
    const int32_t mainEnd = (axis == LayoutAxis::Vertical ? area.y : area.x) + mainOf(area, axis);
    const int32_t crossStart = axis == LayoutAxis::Vertical ? area.x : area.y;

    for (size_t i = 0; i < kids.size(); ++i) {
        Widget* kid = kids[i];
        if (!stillChild(guard, container, listed, kid)) continue;
        // Whatever runs past the end is cut: a child is never placed outside.
        const int32_t size = std::clamp(tracks[i].size, 0, std::max(mainEnd - position, 0));
        const auto [crossPos, crossSize] =
            placeAcross(across[i], axis, container.crossAlignment(), hints[i], minimums[i],
                        maximums[i], crossRoom);
        {
            Widget::LibraryPlacing placing;
            // With the end at 10, a child of 5 at position 8 is cut to 2. With spacing 1 the next
            // position is 11, so that child is put at 10 with no length.
            kid->setGeometry(oriented(axis, std::min(position, mainEnd), crossStart + crossPos,
                                      size, crossSize));
        }
        position += size + container.spacing();
    }
    if (guard.alive()) container.arrangedFor(g);
}

// Gives the size at which children would have what they ask for, with spacing and padding added.
// Weights and alignment play no part.
Size lineSizeHint(const LayoutWidget& container, LayoutAxis axis) {
    Widget::LifeGuard guard(const_cast<LayoutWidget&>(container));
    int64_t along = 0;
    int32_t across = 0;
    const std::vector<Widget*> kids(container.getChildren().begin(), container.getChildren().end());
    const uint64_t listed = container.childrenVersion();
    for (Widget* kid : kids) {
        if (!stillChild(guard, container, listed, kid)) continue;
        Size s;
        if (kid->sizedByContent()) {
            const Size hint = kid->sizeHint();
            if (!stillChild(guard, container, listed, kid)) continue;
            const Size minimum = kid->layoutMinimumSize();
            if (!stillChild(guard, container, listed, kid)) continue;
            const Size maximum = kid->getMaximumSize();
            // The minimum is applied last, as in placeAcross: a hint of 5 with maximum 8 and
            // minimum 10 counts as 10.
            s = Size(std::max(std::min(hint.width, maximum.width), minimum.width),
                     std::max(std::min(hint.height, maximum.height), minimum.height));
        } else {
            const Size minimum = kid->getMinimumSize();
            if (!stillChild(guard, container, listed, kid)) continue;
            const Rect kg = kid->geometry();
            if (!stillChild(guard, container, listed, kid)) continue;
            const bool fixedWidth = kid->getHorizontalSizePolicy() == SizePolicy::Fixed;
            if (!stillChild(guard, container, listed, kid)) continue;
            const bool fixedHeight = kid->getVerticalSizePolicy() == SizePolicy::Fixed;
            if (!stillChild(guard, container, listed, kid)) continue;
            // Decided per dimension: a child fixed only in width counts its present width and its
            // minimum height.
            s = Size(fixedWidth ? kg.width : minimum.width,
                     fixedHeight ? kg.height : minimum.height);
        }
        along += mainOf(s, axis);
        across = std::max(across, crossOf(s, axis));
    }
    if (!kids.empty()) along += int64_t(kids.size() - 1) * container.spacing();
    const int32_t mainPad =
        axis == LayoutAxis::Vertical ? container.verticalPadding() : container.horizontalPadding();
    const int32_t crossPad =
        axis == LayoutAxis::Vertical ? container.horizontalPadding() : container.verticalPadding();
    // Summed in 64 bits and capped before narrowing, so a long line of very large hints cannot
    // overflow.
    const auto a = int32_t(std::min<int64_t>(along + mainPad, kUnboundedSize));
    const int32_t c = std::min(across + crossPad, kUnboundedSize);
    if (axis == LayoutAxis::Vertical) return Size(c, a);
    return Size(a, c);
}

}  // namespace vellum

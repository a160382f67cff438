/*
 * Places docked children by cutting strips off a shrinking rectangle in child order, then gives
 * the remainder to the centre. dock and setCenter record the edge in the child's layout slot
 * before adopt shows the child again as the last one. draw arranges if needed and then draws
 * through the base class, while sizeHint works the same model from the inside out. Sizing and
 * placing children can run program code, so both walk a copy of the child list and recheck the
 * guard and the list version as they go.
 */
#include "widgets/dock_layout_widget.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vellum {

namespace {

// The slot's edge numbers: the four edges, then the centre.
constexpr uint8_t kCenter = 4;

uint8_t edgeOf(const Widget& w) {
    const Widget::LayoutSlot& s = w.layoutSlot();
    return s.docked ? s.edge : uint8_t(Edge::Top);
}

struct Measured {
    bool alive = false;  // false: an override destroyed or took away the child
    Size hint, minimum, maximum;
};

// Asks a child for its sizes once, checking after each call (each may run
// program code) that the dock and the child are still there.
Measured measure(const Widget::LifeGuard& guard, const Widget& dock, uint64_t version,
                 Widget* kid) {
    Measured m;
    m.hint = kid->sizeHint();
    if (!guard.alive() || !dock.stillLists(kid, version)) return m;
    m.minimum = kid->layoutMinimumSize();
    if (!guard.alive() || !dock.stillLists(kid, version)) return m;
    m.maximum = kid->getMaximumSize();
    // The maximum is applied first and the minimum second, so the minimum wins a conflict: hint
    // 30, maximum 20 and minimum 25 give 25.
    m.hint = Size(std::max(std::min(m.hint.width, m.maximum.width), m.minimum.width),
                  std::max(std::min(m.hint.height, m.maximum.height), m.minimum.height));
    m.alive = true;
    return m;
}

}  // namespace

void DockLayoutWidget::adopt(Widget* widget) {
    // Shown again so that it comes after the children docked before it.
    if (widget->getParent() != this) widget->setParent(this);
    removeChild(widget);
    widget->show();
    markLayoutPending();
    updateGeometry();
}

void DockLayoutWidget::dock(Widget* widget, Edge edge) {
    if (widget == nullptr) return;
    // Checked before the slot is written, since the slot stores a bare number and an edge of 4
    // would be read back as the centre.
    if (edge != Edge::Top && edge != Edge::Bottom && edge != Edge::Left && edge != Edge::Right)
        throw std::invalid_argument("invalid edge");
    widget->layoutSlot().docked = true;
    widget->layoutSlot().edge = uint8_t(edge);
    adopt(widget);
}

void DockLayoutWidget::setCenter(Widget* widget) {
    if (widget == nullptr) return;
    widget->layoutSlot().docked = true;
    widget->layoutSlot().edge = kCenter;
    adopt(widget);
}

void DockLayoutWidget::draw() {
    if (!visible) return;
    LifeGuard guard(*this);
    const Rect g = geometry();
    if (needsArranging(g)) {
        const std::vector<Widget*> kids(children.begin(), children.end());
        const uint64_t version = childrenVersion();
        Widget* center = nullptr;
        for (Widget* kid : kids)
            if (edgeOf(*kid) == kCenter) center = kid;
        // A centre without a positive stretch counts as one share, and so does a missing centre: a
        // lone child with stretch 1 gets half the room, not all of it.
        const int32_t centerWeight =
            center != nullptr && center->getStretch() > 0 ? center->getStretch() : 1;
        const Rect area = contentArea(g);
        // These four bound the free area, with right and bottom exclusive. Each docked child moves
        // one of them inwards, which is why the order of docking decides who gets the corners.
        int32_t left = area.x, top = area.y;
        int32_t right = area.x + area.width, bottom = area.y + area.height;
        const int32_t gap = spacing();
        for (Widget* kid : kids) {
            if (!guard.alive()) return;
            if (!stillLists(kid, version)) continue;
            const uint8_t edge = edgeOf(*kid);
            Rect place;
            if (edge == kCenter) {
                if (kid != center) {
                    // Only the last centre fills; an earlier one is given no room.
                    place = Rect(int16_t(left), int16_t(top), 0, 0);
                } else {
                    continue;  // placed last, in what the edges leave
                }
            } else {
                const Measured m = measure(guard, *this, version, kid);
                if (!guard.alive()) return;
                if (!m.alive) continue;
                const Size hint = m.hint;
                const bool vertical = edge == uint8_t(Edge::Top) || edge == uint8_t(Edge::Bottom);
                const int32_t room = vertical ? bottom - top : right - left;
                int32_t size = vertical ? hint.height : hint.width;
                if (kid->getStretch() > 0) {
                    const int64_t shares = kid->getStretch();
                    // The share is taken from the room still free, not from the whole area. With
                    // room 30 and a centre weight of 1, stretch 2 gets 20; a following child with
                    // stretch 1 on the same axis and no gap gets 5 of the remaining 10. The
                    // product is formed in 64 bits so that a large stretch does not overflow it.
                    size = int32_t(int64_t(room) * shares / (shares + centerWeight));
                    const Size minimum = m.minimum;
                    const Size maximum = m.maximum;
                    size = std::max(std::min(size, vertical ? maximum.height : maximum.width),
                                    vertical ? minimum.height : minimum.width);
                }
                // Clamping to the room comes after the minimum, so a child cannot reach past the
                // free area: a minimum of 8 in a room of 5 gives 5.
                size = std::clamp(size, 0, std::max(room, 0));
                const Size maximum = m.maximum;
                // Along its edge the child takes the free length up to its maximum. A shorter
                // child still uses up the whole strip, because the bounds move by its thickness
                // alone.
                const int32_t across = vertical ? std::min(right - left, maximum.width)
                                                : std::min(bottom - top, maximum.height);
                switch (Edge(edge)) {
                    case Edge::Top:
                        place = Rect(int16_t(left), int16_t(top), int16_t(across), int16_t(size));
                        // The gap goes with the strip: top 0, size 3 and gap 1 start the next
                        // child at row 4. Stopping at bottom keeps the remaining room from turning
                        // negative when the gap does not fit.
                        top = std::min(top + size + gap, bottom);
                        break;
                    case Edge::Bottom:
                        // Since bottom is exclusive, a size of 3 with bottom at 20 covers rows 17
                        // to 19.
                        place = Rect(int16_t(left), int16_t(bottom - size), int16_t(across),
                                     int16_t(size));
                        bottom = std::max(bottom - size - gap, top);
                        break;
                    case Edge::Left:
                        place = Rect(int16_t(left), int16_t(top), int16_t(size), int16_t(across));
                        left = std::min(left + size + gap, right);
                        break;
                    case Edge::Right:
                        place = Rect(int16_t(right - size), int16_t(top), int16_t(size),
                                     int16_t(across));
                        right = std::max(right - size - gap, left);
                        break;
                }
            }
            LibraryPlacing placing;
            kid->setGeometry(place);
        }
        if (!guard.alive()) return;
        // The centre has to wait until every strip has been taken. It is looked up again because a
        // call made for another child may have removed it in the meantime.
        if (center != nullptr && stillLists(center, version)) {
            const Size maximum = center->getMaximumSize();
            LibraryPlacing placing;
            center->setGeometry(Rect(int16_t(left), int16_t(top),
                                     int16_t(std::min(right - left, maximum.width)),
                                     int16_t(std::min(bottom - top, maximum.height))));
        }
        if (!guard.alive()) return;
        arrangedFor(g);
    }
    if (guard.alive()) Widget::draw();
}

// Inside out: the centre's content size, then each docked child around it
// from the last docked to the first.
Size DockLayoutWidget::sizeHint() const {
    // The cast is there because the guard is built from a non-const widget while this method is
    // const.
    LifeGuard guard(const_cast<DockLayoutWidget&>(*this));
    const std::vector<Widget*> kids(children.begin(), children.end());
    const uint64_t version = childrenVersion();
    Widget* center = nullptr;
    for (Widget* kid : kids)
        if (edgeOf(*kid) == kCenter) center = kid;
    int64_t w = 0, h = 0;
    if (center != nullptr) {
        const Measured m = measure(guard, *this, version, center);
        if (!guard.alive()) return {};
        w = m.hint.width;
        h = m.hint.height;
    }
    // Going backwards puts the first docked child outermost, as draw does. Without gaps, a 10 by 5
    // centre with a 4 by 8 child docked left last grows to 14 by 8, and a 6 by 1 child docked to
    // the top first makes it 14 by 9.
    for (auto it = kids.rbegin(); it != kids.rend() && guard.alive(); ++it) {
        if (!stillLists(*it, version)) continue;
        const uint8_t edge = edgeOf(**it);
        if (edge == kCenter) continue;
        const Measured m = measure(guard, *this, version, *it);
        if (!m.alive) continue;
        const Size s = m.hint;
        if (edge == uint8_t(Edge::Top) || edge == uint8_t(Edge::Bottom)) {
            // The test reads w and h as they were before this child, so the first one counted into
            // an empty size adds no gap.
            h += s.height + ((w > 0 || h > 0) ? spacing() : 0);
            w = std::max<int64_t>(w, s.width);
        } else {
            w += s.width + ((w > 0 || h > 0) ? spacing() : 0);
            h = std::max<int64_t>(h, s.height);
        }
    }
    // The sums are kept in 64 bits and capped before narrowing, so several very large hints cannot
    // wrap around in the 32-bit result.
    return Size(int32_t(std::min<int64_t>(w + horizontalPadding(), kUnboundedSize)),
                int32_t(std::min<int64_t>(h + verticalPadding(), kUnboundedSize)));
}

}  // namespace vellum

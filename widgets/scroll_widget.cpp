/*
 * Shows its children through a view that the two offsets move over the content. Keys, the wheel,
 * arrow clicks and thumb drags change the offsets, clampOffsets brings them back into range, and
 * getChildDrawableArea turns them into the shifted area for the children. draw() stores the
 * thumbs' position and length, and mouseEvent tests the pointer against those stored values, so
 * the two methods depend on each other through them.
 */
#include "widgets/scroll_widget.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/key.h"
#include "core/narrow.h"
#include "core/utf8.h"
#include "core/utf8_char.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/scroll_bar.h"
#include "widgets/widget_host.h"

namespace vellum {

// The thumb's position when the drag in progress began, or -1 while there is none. Being static,
// the anchors are shared by all scroll widgets.
int ScrollWidget::verticalDragAnchor = -1;
int ScrollWidget::horizontalDragAnchor = -1;

namespace {

using scroll_bar::arrowText;

// Saturates instead of wrapping, so an oversized result keeps its sign and clampOffsets can still
// bring it to the right end.
int toInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The offset a thumb dragged to `thumbPos` stands for. When the thumb fills
// its whole track there is no room to move it; any push away from the start
// then means the far end.
long long offsetForThumb(long long scrollRange, long long thumbPos, long long freeTrack) {
    if (freeTrack == 0) return thumbPos > 0 ? scrollRange : 0;
    // The reverse of the thumb placement in draw(): with 60 rows to scroll and 12 free track rows,
    // position 3 stands for offset 15. A position off the track gives an offset out of range,
    // which the caller clamps.
    return scrollRange * thumbPos / freeTrack;
}

// Where the bars' parts lie in the widget's own cells: the one layout both
// drawing and the mouse follow. The vertical bar takes the two right columns,
// an arrow at each end and the track between; the horizontal bar takes the
// bottom row, left of the vertical bar, two columns per arrow.
struct BarLayout {
    int barColumn;        // first column of the vertical bar
    int downRow;          // row of the down arrow
    int verticalTrack;    // rows between the arrows, from row 1
    int visibleRows;      // content rows the widget shows
    int barRow;           // row of the horizontal bar
    int rightColumn;      // first column of the right arrow
    int horizontalTrack;  // columns between the arrows, from column 2
    int visibleColumns;   // content columns the widget shows
};

// The values are given in the order of the struct's fields, so the two must change together. A 40
// by 10 widget with bars 2 wide and 1 high gets its vertical bar at column 38, the down arrow in
// row 9, 8 track rows, 9 visible rows, the right arrow at column 36, 34 track columns and 38
// visible columns. A very small widget gets negative tracks.
BarLayout barLayout(const Rect& g, int verticalBarWidth, int horizontalBarHeight) {
    const int w = g.width;
    const int h = g.height;
    return BarLayout{w - 2,
                     h - 1,
                     h - 2,
                     h - horizontalBarHeight,
                     h - 1,
                     w - verticalBarWidth - 2,
                     w - verticalBarWidth - 4,
                     w - verticalBarWidth};
}

}  // namespace

ScrollWidget::ScrollWidget(Widget* parent) : Widget(parent) {
    // Lets the focus rest on the scroll widget itself, which keyboardEvent requires before it
    // scrolls.
    focusable = true;
}

ScrollWidget::~ScrollWidget() = default;

// A child's geometry() may be an override that adds or removes children of
// this very widget (or lets another thread do so meanwhile), so the list is
// read afresh at every step instead of iterated.
int ScrollWidget::contentWidth_() const {
    // The extent is the furthest right edge of a visible child: one at x 5 with width 20 gives 25.
    // Starting from 0 means that no visible children, or only ones left of the origin, give 0.
    int extent = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const Widget* child = children[i];
        if (!child->isVisible()) continue;
        const Rect g = child->geometry();
        extent = std::max(extent, int(g.x) + int(g.width));
    }
    return extent;
}

int ScrollWidget::contentHeight_() const {
    int extent = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const Widget* child = children[i];
        if (!child->isVisible()) continue;
        const Rect g = child->geometry();
        extent = std::max(extent, int(g.y) + int(g.height));
    }
    return extent;
}

void ScrollWidget::setScrollable(bool vertical, bool horizontal) {
    changed();
    verticalScrollable = vertical;
    horizontalScrollable = horizontal;
    // Also returns an axis that has just been switched off to offset 0.
    clampOffsets();
}

void ScrollWidget::setOffsets(int newVerticalOffset, int newHorizontalOffset) {
    changed();
    verticalOffset = newVerticalOffset;
    horizontalOffset = newHorizontalOffset;
    clampOffsets();
}

void ScrollWidget::scrollToBottom() {
    changed();
    // Overshoots on purpose and lets the clamp find the last valid offset: 50 rows of content in a
    // 10-row view without a horizontal bar go from 50 back to 40.
    verticalOffset = contentHeight_();
    clampOffsets();
}

namespace {

// The offset that shows [start, start + length) in `visible` cells. A span
// longer than the view that already fills it stays; otherwise the nearer
// edge comes into view.
int offsetShowing(int offset, int start, int length, int visible) {
    const int end = start + length;
    // For a span at least as long as the view, the edge shown depends on the side the view comes
    // from. With 10 visible cells and a span from 20 to 50, offset 0 moves to 20, offset 60 moves
    // to 40, and offset 30 stays.
    if (length >= visible) {
        if (start <= offset && end >= offset + visible) return offset;
        return start > offset ? start : end - visible;
    }
    // With 10 visible cells and a span from 12 to 15, offset 0 moves to 5 and offset 20 moves to
    // 12. The span is shorter than the view here, so the second test never undoes the first.
    if (end > offset + visible) offset = end - visible;
    if (start < offset) offset = start;
    return offset;
}

}  // namespace

// The area is in content coordinates, like the children's geometry, so the current offsets must
// not be subtracted from it. The view counts as at least one cell even where a bar takes up the
// whole widget.
void ScrollWidget::scrollIntoView(const Rect& area) {
    changed();
    const Rect g = geometry();
    if (verticalScrollable)
        verticalOffset = offsetShowing(verticalOffset, area.y, area.height,
                                       std::max(g.height - horizontalBarHeight_(), 1));
    if (horizontalScrollable)
        horizontalOffset = offsetShowing(horizontalOffset, area.x, area.width,
                                         std::max(g.width - verticalBarWidth_(), 1));
    clampOffsets();
}

void ScrollWidget::clampOffsets() {
    Rect g = geometry();
    // A bar hides part of the view, so its size adds to the distance to scroll: content 100 wide
    // with a bar of 2 in a width of 40 allows offsets up to 62. Content smaller than the view
    // makes this negative, and the offset then becomes 0.
    int maxHorizontal = contentWidth_() + verticalBarWidth_() - g.width;
    int maxVertical = contentHeight_() + horizontalBarHeight_() - g.height;
    if (horizontalOffset > maxHorizontal) horizontalOffset = std::max(maxHorizontal, 0);
    if (verticalOffset > maxVertical) verticalOffset = std::max(maxVertical, 0);
    if (horizontalOffset < 0) horizontalOffset = 0;
    if (verticalOffset < 0) verticalOffset = 0;
    // Comes last so that it overrides whatever offset was requested for an axis that does not
    // scroll.
    if (!verticalScrollable) verticalOffset = 0;
    if (!horizontalScrollable) horizontalOffset = 0;
}

Rect ScrollWidget::getChildDrawableArea(Widget*) const {
    Rect g = geometry();
    // The area starts before the widget by the offset and grows by the same amount, so its far
    // edge stays at the edge of the view. Width 40, offset 15 and a bar of 2 give x -15 and width
    // 53, ending at column 38. The sums are made in long long and saturated only at the end,
    // because Rect holds narrower numbers.
    long long width = (long long)g.width + horizontalOffset - verticalBarWidth_();
    long long height = (long long)g.height + verticalOffset - horizontalBarHeight_();
    return Rect(saturate16(-(long long)horizontalOffset), saturate16(-(long long)verticalOffset),
                saturate16(std::max(width, 0LL)), saturate16(std::max(height, 0LL)));
}

// Keys pass through, except while the scroll widget itself holds focus the
// keyboard gave it: then the arrows, Page Up/Down, Home and End scroll it.
EventProcessResult ScrollWidget::keyboardEvent(const KeyboardEvent& event) {
    WidgetHost* host = WidgetHost::current();
    if (event.eventType != KeyboardEventType::KeyDown || host == nullptr ||
        !host->scene().hasFocusMark(this))
        return EventProcessResult::PassDown;
    // One row less than the view, so a row of the old page stays visible: 10 visible rows move by
    // 9. The minimum of 1 keeps the keys working in a tiny widget.
    const int page = std::max(geometry().height - horizontalBarHeight_() - 1, 1);
    const int32_t key = event.virtualKeyCode;
    if (isKey(key, Key::Up)) {
        verticalOffset -= 1;
    } else if (isKey(key, Key::Down)) {
        verticalOffset += 1;
    } else if (isKey(key, Key::PageUp)) {
        verticalOffset -= page;
    } else if (isKey(key, Key::PageDown)) {
        verticalOffset += page;
    } else if (isKey(key, Key::Home)) {
        verticalOffset = 0;
    } else if (isKey(key, Key::End)) {
        // Too large on purpose; clampOffsets turns it into the last valid offset.
        verticalOffset = INT_MAX / 2;
    } else if (isKey(key, Key::Left)) {
        horizontalOffset -= 2;
    } else if (isKey(key, Key::Right)) {
        horizontalOffset += 2;
    } else {
        // Other keys leave without touching the offsets, so they remain available to whoever
        // handles them next.
        return EventProcessResult::PassDown;
    }
    // The steps above are unchecked: Up at offset 0 gives -1, which becomes 0 here. A key for an
    // axis that does not scroll is still reported as Finished, with its offset put back to 0.
    clampOffsets();
    return EventProcessResult::Finished;
}

void ScrollWidget::draw() {
    LifeGuard guard(*this);
    // The base draws first so that the bars lie on top. It may end with this widget destroyed, and
    // from then on no member may be read.
    Widget::draw();
    if (!guard.alive()) return;
    Painter painter(*this);
    const BarLayout bars = barLayout(geometry(), verticalBarWidth_(), horizontalBarHeight_());
    WidgetHost* host = WidgetHost::current();
    const Color kTrackColor = scroll_bar::trackColor();
    const Color kArrowColor = scroll_bar::arrowColor();
    const Color thumbColor = host != nullptr && host->scene().hasFocusMark(this)
                                 ? scroll_bar::focusThumbColor()
                                 : scroll_bar::thumbColor();

    if (verticalScrollable) {
        const int content = contentHeight_();
        // Without overflowing content the bar is still drawn, with arrows and track but no thumb.
        scroll_bar::VerticalBar bar{bars.downRow + 1, 0, 0};
        if (content > bars.visibleRows && content > 0) {
            // The span is the track, not the visible rows. In a 12-row widget without a horizontal
            // bar, 40 rows of content at offset 14 give a thumb of 10 * 10 / 40 = 2 rows at
            // position 8 * 14 / 28 = 4. The test above keeps the last divisor positive.
            bar = scroll_bar::verticalBar(bar.height, bars.verticalTrack, content, verticalOffset,
                                          content - bars.visibleRows);
            // Kept for mouseEvent, which decides by them what a click or a drag has hit.
            vThumbLen = toInt(bar.thumbLen);
            vThumbPos = toInt(bar.thumbPos);
        }
        scroll_bar::drawVertical(painter, saturate16(bars.barColumn), bar, thumbColor);
    }

    if (horizontalScrollable) {
        const int16_t row = saturate16(bars.barRow);
        painter.fill(Rect(2, row, saturate16(bars.horizontalTrack), 1), kTrackColor);
        painter.drawText(Rect(0, row, 2, 1), arrowText(ARROW_LEFT), kArrowColor, kTrackColor);
        painter.drawText(Rect(saturate16(bars.rightColumn), row, 2, 1), arrowText(ARROW_RIGHT),
                         kArrowColor, kTrackColor);
        int content = contentWidth_();
        if (content > bars.visibleColumns && content > 0) {
            long long track = bars.horizontalTrack;
            // The thumb is at least two columns long. With a track of 34, content of 136 and 38
            // visible columns, it is 34 * 34 / 136 = 8 long, and offset 49 puts it at 26 * 49 / 98
            // = 13.
            hThumbLen = toInt(std::max(2LL, track * track / content));
            hThumbPos =
                toInt((track - hThumbLen) * horizontalOffset / (content - bars.visibleColumns));
            painter.fill(Rect(saturate16(hThumbPos + 2LL), row, saturate16(hThumbLen), 1),
                         thumbColor);
        }
    }
}

EventProcessResult ScrollWidget::mouseEvent(const MouseEvent& event) {
    LifeGuard guard(*this);
    // The base handler's result is not used; the bars look at the event whatever it returned. If
    // the widget was destroyed meanwhile, the event counts as finished.
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    const BarLayout bars = barLayout(geometry(), verticalBarWidth_(), horizontalBarHeight_());
    int x = event.x;
    int y = event.y;
    bool handled = false;

    if (event.eventType == MouseEventType::Click) {
        // The row is checked here because partAt would take rows outside the bar for arrows.
        if (verticalScrollable && x >= bars.barColumn && y >= 0 && y <= bars.downRow) {
            // The thumb where the last frame drew it (or a drag moved it).
            const scroll_bar::VerticalBar bar{bars.downRow + 1, vThumbPos, vThumbLen};
            switch (bar.partAt(y)) {
                case scroll_bar::Part::UpArrow:
                    verticalOffset = std::max(verticalOffset - 3, 0);
                    break;
                case scroll_bar::Part::DownArrow:
                    // Only the lower bound is applied in these branches; the upper one is left to
                    // the clampOffsets call at the end.
                    verticalOffset += 3;
                    break;
                case scroll_bar::Part::Thumb:
                    // Pressing the thumb scrolls nothing but still counts as handled; moving it is
                    // the work of the drag code below.
                    break;
                case scroll_bar::Part::AboveThumb:
                    // A click on the track moves by the track's length, so a 10-row widget moves 8
                    // rows.
                    verticalOffset = std::max(verticalOffset - bars.verticalTrack, 0);
                    break;
                case scroll_bar::Part::BelowThumb:
                    verticalOffset += bars.verticalTrack;
                    break;
            }
            handled = true;
        }
        if (horizontalScrollable && y >= bars.barRow) {
            // The track starts at column 2, after the left arrow: position 4 with length 6 covers
            // columns 6 to 11.
            bool onThumb = x >= hThumbPos + 2 && x <= hThumbPos + hThumbLen + 1;
            if (x < 2) {
                horizontalOffset = std::max(horizontalOffset - 2, 0);
                handled = true;
            } else if (x >= bars.rightColumn && x < bars.visibleColumns) {
                horizontalOffset += 2;
                handled = true;
            } else if (onThumb) {
                handled = true;
            } else if (x >= 2 && x < bars.rightColumn) {
                // The arrows and the thumb are already ruled out, so the click is on bare track
                // and pages towards its side of the thumb.
                if (x < hThumbPos + 2) {
                    horizontalOffset = std::max(horizontalOffset - bars.horizontalTrack, 0);
                } else {
                    horizontalOffset += bars.horizontalTrack;
                }
                handled = true;
            }
        }
    }

    if (verticalScrollable) {
        // Any event without the left button ends the drag, so it does not depend on one particular
        // release event.
        if (!event.leftButtonPressed) verticalDragAnchor = -1;
        if (event.eventType == MouseEventType::Drag) {
            bool beganOnThumb =
                event.drag_beginX >= bars.barColumn && event.drag_beginX <= bars.barColumn + 1 &&
                event.drag_beginY >= vThumbPos + 1 && event.drag_beginY <= vThumbPos + vThumbLen;
            // The anchor is set once per drag. Later events need only the anchor, so the drag goes
            // on when the pointer leaves the bar or the thumb has moved away from where it began.
            if (beganOnThumb && verticalDragAnchor == -1) verticalDragAnchor = vThumbPos;
            if (verticalDragAnchor != -1) {
                // Measured from the start of the drag, not from the last event, so clamping or
                // rounding on the way does not add up. A thumb at 4 dragged from row 6 to row 9
                // goes to 7. The result may lie off the track; the offset made from it is clamped
                // below.
                vThumbPos = y - event.drag_beginY + verticalDragAnchor;
                verticalOffset =
                    toInt(offsetForThumb(contentHeight_() - bars.visibleRows, vThumbPos,
                                         (long long)bars.verticalTrack - vThumbLen));
                handled = true;
            }
        }
    }

    if (horizontalScrollable) {
        if (!event.leftButtonPressed) horizontalDragAnchor = -1;
        if (event.eventType == MouseEventType::Drag) {
            bool beganOnThumb = event.drag_beginY == bars.barRow &&
                                event.drag_beginX >= hThumbPos + 2 &&
                                event.drag_beginX <= hThumbPos + hThumbLen + 1;
            // Works as for the vertical thumb, in columns, with an anchor of its own.
            if (beganOnThumb && horizontalDragAnchor == -1) horizontalDragAnchor = hThumbPos;
            if (horizontalDragAnchor != -1) {
                hThumbPos = x - event.drag_beginX + horizontalDragAnchor;
                horizontalOffset =
                    toInt(offsetForThumb(contentWidth_() - bars.visibleColumns, hThumbPos,
                                         (long long)bars.horizontalTrack - hThumbLen));
                handled = true;
            }
        }
    }

    if (event.eventType == MouseEventType::WheelDown ||
        event.eventType == MouseEventType::WheelUp) {
        WidgetHost* host = WidgetHost::current();
        // With Alt held the wheel moves 7 columns sideways instead of 3 rows; without a host it
        // always scrolls vertically.
        bool sideways = host != nullptr && host->isAltPressed();
        int step = event.eventType == MouseEventType::WheelDown ? 1 : -1;
        if (sideways) {
            horizontalOffset = std::max(horizontalOffset + step * 7, 0);
        } else {
            verticalOffset = std::max(verticalOffset + step * 3, 0);
        }
        clampOffsets();
        // Finished even when the offset was already at its end, so the turn is not passed on.
        return EventProcessResult::Finished;
    }

    // Gives clicks and drags their upper bound. It also runs for events that hit no bar, so
    // offsets left too large by shrunken content are corrected here.
    clampOffsets();
    return handled ? EventProcessResult::Finished : EventProcessResult::PassDown;
}

}  // namespace vellum

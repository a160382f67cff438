#include "widgets/scroll_widget.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/utf8.h"
#include "core/utf8_char.h"
#include "widgets/painter.h"
#include "widgets/widget_host.h"

namespace vellum {

int ScrollWidget::verticalDragAnchor = -1;
int ScrollWidget::horizontalDragAnchor = -1;

namespace {

const Color kTrackColor(100, 100, 100);
const Color kThumbColor(200, 200, 200);
const Color kArrowColor(255, 255, 255);

int16_t toInt16(long long value) {
    return static_cast<int16_t>(std::clamp<long long>(value, -32768, 32767));
}

int toInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Every arrow button covers two columns: a glyph the terminal draws one column
// wide is followed by a space.
std::string arrowText(const Utf8Char& glyph) {
    std::string text(glyph.bytes, size_t(glyph.length()));
    if (measuredArrowGlyphWidth() != 2) text += ' ';
    return text;
}

// The offset a thumb dragged to `thumbPos` stands for. When the thumb fills
// its whole track there is no room to move it; any push away from the start
// then means the far end.
long long offsetForThumb(long long scrollRange, long long thumbPos, long long freeTrack) {
    if (freeTrack == 0) return thumbPos > 0 ? scrollRange : 0;
    return scrollRange * thumbPos / freeTrack;
}

}  // namespace

ScrollWidget::ScrollWidget(Widget* parent) : Widget(parent) {}

ScrollWidget::~ScrollWidget() = default;

int ScrollWidget::contentWidth_() const {
    int extent = 0;
    for (Widget* child : children) {
        if (!child->isVisible()) continue;
        Rect g = child->geometry();
        extent = std::max(extent, int(g.x) + int(g.width));
    }
    return extent;
}

int ScrollWidget::contentHeight_() const {
    int extent = 0;
    for (Widget* child : children) {
        if (!child->isVisible()) continue;
        Rect g = child->geometry();
        extent = std::max(extent, int(g.y) + int(g.height));
    }
    return extent;
}

void ScrollWidget::setScrollable(bool vertical, bool horizontal) {
    verticalScrollable = vertical;
    horizontalScrollable = horizontal;
    clampOffsets();
}

void ScrollWidget::setOffsets(int newVerticalOffset, int newHorizontalOffset) {
    verticalOffset = newVerticalOffset;
    horizontalOffset = newHorizontalOffset;
    clampOffsets();
}

void ScrollWidget::scrollToBottom() {
    verticalOffset = contentHeight_();
    clampOffsets();
}

void ScrollWidget::clampOffsets() {
    Rect g = geometry();
    int maxHorizontal = contentWidth_() + verticalBarWidth_() - g.width;
    int maxVertical = contentHeight_() + horizontalBarHeight_() - g.height;
    if (horizontalOffset > maxHorizontal) horizontalOffset = std::max(maxHorizontal, 0);
    if (verticalOffset > maxVertical) verticalOffset = std::max(maxVertical, 0);
    if (horizontalOffset < 0) horizontalOffset = 0;
    if (verticalOffset < 0) verticalOffset = 0;
    if (!verticalScrollable) verticalOffset = 0;
    if (!horizontalScrollable) horizontalOffset = 0;
}

Rect ScrollWidget::getChildDrawableArea(Widget*) const {
    Rect g = geometry();
    long long width = (long long)g.width + horizontalOffset - verticalBarWidth_();
    long long height = (long long)g.height + verticalOffset - horizontalBarHeight_();
    return Rect(toInt16(-(long long)horizontalOffset), toInt16(-(long long)verticalOffset),
                toInt16(std::max(width, 0LL)), toInt16(std::max(height, 0LL)));
}

EventProcessResult ScrollWidget::keyboardEvent(const KeyboardEvent&) {
    return EventProcessResult::PassDown;
}

void ScrollWidget::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive()) return;
    Painter painter(*this);
    Rect g = geometry();
    int w = g.width;
    int h = g.height;
    int vbar = verticalBarWidth_();
    int hbar = horizontalBarHeight_();

    if (verticalScrollable) {
        painter.fill(Rect(toInt16(w - 2), 1, 2, toInt16(h - 2)), kTrackColor);
        painter.drawText(Rect(toInt16(w - 2), 0, 2, 1), arrowText(ARROW_UP), kArrowColor,
                         kTrackColor);
        painter.drawText(Rect(toInt16(w - 2), toInt16(h - 1), 2, 1), arrowText(ARROW_DOWN),
                         kArrowColor, kTrackColor);
        int content = contentHeight_();
        if (content > h - hbar && content > 0) {
            long long track = h - 2;
            vThumbLen = toInt(std::max(1LL, track * track / content));
            vThumbPos = toInt((track - vThumbLen) * verticalOffset / (content - (h - hbar)));
            painter.fill(Rect(toInt16(w - 2), toInt16(vThumbPos + 1LL), 2, toInt16(vThumbLen)),
                         kThumbColor);
        }
    }

    if (horizontalScrollable) {
        painter.fill(Rect(2, toInt16(h - 1), toInt16(w - vbar - 4), 1), kTrackColor);
        painter.drawText(Rect(0, toInt16(h - 1), 2, 1), arrowText(ARROW_LEFT), kArrowColor,
                         kTrackColor);
        painter.drawText(Rect(toInt16(w - vbar - 2), toInt16(h - 1), 2, 1), arrowText(ARROW_RIGHT),
                         kArrowColor, kTrackColor);
        int content = contentWidth_();
        if (content > w - vbar && content > 0) {
            long long track = w - vbar - 4;
            hThumbLen = toInt(std::max(2LL, track * track / content));
            hThumbPos = toInt((track - hThumbLen) * horizontalOffset / (content - (w - vbar)));
            painter.fill(Rect(toInt16(hThumbPos + 2LL), toInt16(h - 1), toInt16(hThumbLen), 1),
                         kThumbColor);
        }
    }
}

EventProcessResult ScrollWidget::mouseEvent(const MouseEvent& event) {
    LifeGuard guard(*this);
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    Rect g = geometry();
    int w = g.width;
    int h = g.height;
    int vbar = verticalBarWidth_();
    int hbar = horizontalBarHeight_();
    int x = event.x;
    int y = event.y;
    bool handled = false;

    if (event.eventType == MouseEventType::Click) {
        if (verticalScrollable && x >= w - 2) {
            bool onThumb = y >= vThumbPos + 1 && y <= vThumbPos + vThumbLen;
            if (y == 0) {
                verticalOffset = std::max(verticalOffset - 3, 0);
                handled = true;
            } else if (y == h - 1) {
                verticalOffset += 3;
                handled = true;
            } else if (onThumb) {
                handled = true;
            } else if (y > 0 && y < h - 1) {
                if (y < vThumbPos + 1) {
                    verticalOffset = std::max(verticalOffset - (h - 2), 0);
                } else {
                    verticalOffset += h - 2;
                }
                handled = true;
            }
        }
        if (horizontalScrollable && y >= h - 1) {
            bool onThumb = x >= hThumbPos + 2 && x <= hThumbPos + hThumbLen + 1;
            if (x < 2) {
                horizontalOffset = std::max(horizontalOffset - 2, 0);
                handled = true;
            } else if (x >= w - vbar - 2 && x < w - vbar) {
                horizontalOffset += 2;
                handled = true;
            } else if (onThumb) {
                handled = true;
            } else if (x >= 2 && x < w - vbar - 2) {
                if (x < hThumbPos + 2) {
                    horizontalOffset = std::max(horizontalOffset - (w - vbar - 4), 0);
                } else {
                    horizontalOffset += w - vbar - 4;
                }
                handled = true;
            }
        }
    }

    if (verticalScrollable) {
        if (!event.leftButtonPressed) verticalDragAnchor = -1;
        if (event.eventType == MouseEventType::Drag) {
            bool beganOnThumb = event.drag_beginX >= w - 2 && event.drag_beginX <= w - 1 &&
                                event.drag_beginY >= vThumbPos + 1 &&
                                event.drag_beginY <= vThumbPos + vThumbLen;
            if (beganOnThumb && verticalDragAnchor == -1) verticalDragAnchor = vThumbPos;
            if (verticalDragAnchor != -1) {
                vThumbPos = y - event.drag_beginY + verticalDragAnchor;
                verticalOffset = toInt(offsetForThumb(contentHeight_() - (h - hbar), vThumbPos,
                                                      (long long)h - 2 - vThumbLen));
                handled = true;
            }
        }
    }

    if (horizontalScrollable) {
        if (!event.leftButtonPressed) horizontalDragAnchor = -1;
        if (event.eventType == MouseEventType::Drag) {
            bool beganOnThumb = event.drag_beginY == h - 1 && event.drag_beginX >= hThumbPos + 2 &&
                                event.drag_beginX <= hThumbPos + hThumbLen + 1;
            if (beganOnThumb && horizontalDragAnchor == -1) horizontalDragAnchor = hThumbPos;
            if (horizontalDragAnchor != -1) {
                hThumbPos = x - event.drag_beginX + horizontalDragAnchor;
                horizontalOffset = toInt(offsetForThumb(contentWidth_() - (w - vbar), hThumbPos,
                                                        (long long)w - vbar - 4 - hThumbLen));
                handled = true;
            }
        }
    }

    if (event.eventType == MouseEventType::WheelDown ||
        event.eventType == MouseEventType::WheelUp) {
        WidgetHost* host = WidgetHost::current();
        bool sideways = host != nullptr && host->isAltPressed();
        int step = event.eventType == MouseEventType::WheelDown ? 1 : -1;
        if (sideways) {
            horizontalOffset = std::max(horizontalOffset + step * 7, 0);
        } else {
            verticalOffset = std::max(verticalOffset + step * 3, 0);
        }
        clampOffsets();
        return EventProcessResult::Finished;
    }

    clampOffsets();
    return handled ? EventProcessResult::Finished : EventProcessResult::PassDown;
}

}  // namespace vellum

#pragma once

#include <utility>

#include "widgets/widget.h"

namespace vellum {

// A viewport over its children: shifts them by a vertical and a horizontal
// offset and draws scroll bars (arrows, track, proportional thumb) on the
// right edge and/or the bottom edge, driven by clicks, thumb drags and the
// wheel (Alt turns the wheel sideways). Keyboard input passes through.
class ScrollWidget : public Widget {
public:
    explicit ScrollWidget(Widget* parent = nullptr);
    ~ScrollWidget() override;

    void draw() override;
    Rect getChildDrawableArea(Widget* childWidget) const override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;

    void setScrollable(bool vertical, bool horizontal);
    void setOffsets(int verticalOffset, int horizontalOffset);
    void scrollToBottom();
    // Moves the offsets as little as needs be for `area`, in the children's
    // coordinates, to lie in view (its nearer edge when it does not
    // fit and does not fill the view); a widget inside that takes the focus
    // is brought into view so.
    void scrollIntoView(const Rect& area);
    void clampOffsets();

    int getVerticalOffset() const { return verticalOffset; }
    int getHorizontalOffset() const { return horizontalOffset; }
    // (vertical, horizontal), the order setOffsets takes them in.
    std::pair<int, int> getOffsets() const { return {verticalOffset, horizontalOffset}; }

protected:
    bool verticalScrollable = false;
    bool horizontalScrollable = false;
    int verticalOffset = 0;
    int horizontalOffset = 0;
    int hThumbPos = 0;
    int vThumbLen = 0;
    int vThumbPos = 0;
    int hThumbLen = 0;

    // Shared by every scroll widget: only one pointer drags at a time.
    static int verticalDragAnchor;
    static int horizontalDragAnchor;

private:
    int verticalBarWidth_() const { return verticalScrollable ? 2 : 0; }
    int horizontalBarHeight_() const { return horizontalScrollable ? 1 : 0; }
    // Extent of the visible children in child coordinates.
    int contentWidth_() const;
    int contentHeight_() const;
};

}  // namespace vellum

/*
 * Works out how much of a frame its border, title and padding take, gives the children the rest,
 * and paints the parts around them. The setters check their argument, store it and call changed().
 * The child area, the minimum size and the size hint share edge_() and edgeTop_(), so they agree
 * on the cells lost at the sides. draw() first places the children that stretch, then paints from
 * back to front.
 */
#include "widgets/frame.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/narrow.h"
#include "core/utf8.h"
#include "widgets/border.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum {

void Frame::setBorder(BorderStyle style) {
    // The throw comes before border_ is written, so a refused style leaves the frame as it was.
    if (uint8_t(style) > uint8_t(BorderStyle::Ascii))
        throw std::invalid_argument("invalid border style");
    border_ = style;
    changed();
}

void Frame::setTitleAlignment(Align alignment) {
    if (uint8_t(alignment) > uint8_t(Align::Stretch))
        throw std::invalid_argument("invalid alignment");
    titleAlignment_ = alignment;
    changed();
}

void Frame::setPadding(int16_t top, int16_t right, int16_t bottom, int16_t left) {
    if (top < 0 || right < 0 || bottom < 0 || left < 0)
        throw std::invalid_argument("padding must not be negative");
    padTop_ = top;
    padRight_ = right;
    padBottom_ = bottom;
    padLeft_ = left;
    changed();
}

int16_t Frame::edge_() const {
    return border_ == BorderStyle::NoBorder ? 0 : 1;
}

// Without a border a title still takes the top row.
int16_t Frame::edgeTop_() const {
    return border_ == BorderStyle::NoBorder && title_.empty() ? 0 : 1;
}

// The position is relative to the frame, and the size stops at zero when edges and padding use it
// up. A bordered 20 by 10 frame with a left padding of 2 and no other padding gives x 3, y 1,
// width 20 - 3 - 1 = 16 and height 10 - 1 - 1 = 8.
Rect Frame::getChildDrawableArea(Widget* /*childWidget*/) const {
    const Rect g = geometry();
    const int x = edge_() + padLeft_;
    const int y = edgeTop_() + padTop_;
    const int w = std::max(0, g.width - x - edge_() - padRight_);
    const int h = std::max(0, g.height - y - edge_() - padBottom_);
    return Rect(wrap16(x), wrap16(y), wrap16(w), wrap16(h));
}

// Children share one area, so the largest counts and not their sum. Hidden children count here,
// unlike in sizeHint().
Size Frame::getMinimumSize() const {
    int32_t w = 0, h = 0;
    for (const Widget* child : children) {
        const Size s = child->getMinimumSize();
        w = std::max(w, s.width);
        h = std::max(h, s.height);
    }
    const Size own = Widget::getMinimumSize();
    return Size(std::max<int32_t>(own.width, w + 2 * edge_() + padLeft_ + padRight_),
                std::max<int32_t>(own.height, h + edgeTop_() + edge_() + padTop_ + padBottom_));
}

bool Frame::holdsFocus() const {
    WidgetHost* host = WidgetHost::current();
    if (host == nullptr) return false;
    for (const Widget* w = host->scene().focused(); w != nullptr; w = w->getParent())
        if (w == this) return true;
    return false;
}

Size Frame::sizeHint() const {
    // This is treated as an outer size: edges and padding come off here and go back on in the
    // return, or they would be counted twice.
    Size inside = Widget::layoutMinimumSize();
    inside.width = std::max(0, inside.width - 2 * edge_() - padLeft_ - padRight_);
    inside.height = std::max(0, inside.height - edgeTop_() - edge_() - padTop_ - padBottom_);
    for (const Widget* child : children) {
        if (!child->isVisible()) continue;
        Size s;
        if (child->sizedByContent()) {
            s = child->sizeHint();
        } else {
            // A child with its own geometry needs room up to its far edge: at x 5 with width 10 it
            // asks for 15 columns.
            const Rect c = child->geometry();
            s = Size(int32_t(c.x) + c.width, int32_t(c.y) + c.height);
        }
        inside.width = std::max(inside.width, s.width);
        inside.height = std::max(inside.height, s.height);
    }
    // Room for the title between two corners, with a space either side.
    const int32_t titled = title_.empty() ? 0 : getPrintWidth(title_) + 2;
    return Size(std::max(inside.width, titled) + 2 * edge_() + padLeft_ + padRight_,
                inside.height + edgeTop_() + edge_() + padTop_ + padBottom_);
}

void Frame::draw() {
    if (!visible) return;
    const Rect area = getChildDrawableArea(nullptr);
    {
        LibraryPlacing placing;
        for (Widget* child : children) {
            const Rect c = child->geometry();
            const bool fill = child->sizedByContent();
            const bool wide = fill || child->getHorizontalSizePolicy() == SizePolicy::Expanding;
            const bool tall = fill || child->getVerticalSizePolicy() == SizePolicy::Expanding;
            const Rect want(wide ? 0 : c.x, tall ? 0 : c.y, wide ? area.width : c.width,
                            tall ? area.height : c.height);
            // An unchanged rectangle is not set again, so a settled frame makes no setGeometry()
            // call while drawing.
            if ((wide || tall) && !(want == c)) child->setGeometry(want);
        }
    }
    LifeGuard guard(*this);
    // The background first, then the border and title, then the children.
    if (hasBackground || (themeBackground && !backgroundDisabled)) {
        Painter painter(*this);
        const Rect g = geometry();
        painter.fill(Rect(0, 0, g.width, g.height),
                     hasBackground ? background : currentTheme()->slot(*themeBackground));
    }
    drawEdges_();
    // A child's draw() may destroy this frame or change the list, so alive() is tested before
    // children is touched and the size is read again at each step.
    for (size_t i = 0; guard.alive() && i < children.size(); ++i) {
        Widget* child = children[i];
        if (child->isVisible()) child->draw();
    }
}

void Frame::drawEdges_() {
    const Rect g = geometry();
    const std::shared_ptr<const Theme> theme = currentTheme();
    const Color line =
        borderColor_ ? *borderColor_
                     : theme->slot(holdsFocus() ? ThemeSlot::BorderFocused : ThemeSlot::Border);
    Painter painter(*this);
    drawBorder(painter, Rect(0, 0, g.width, g.height), border_, line);
    if (title_.empty()) return;
    // A corner and a stretch of line stay at each end; the title is cut to
    // what is left, with a space either side.
    const int room = border_ == BorderStyle::NoBorder ? g.width : g.width - 4;
    if (room <= 0) return;
    const std::string_view shown = limitStrPrintWidth(title_, uint32_t(room));
    const std::string text =
        border_ == BorderStyle::NoBorder || getPrintWidth(shown) + 2 > g.width - 2
            ? std::string(shown)
            : " " + std::string(shown) + " ";
    const int tw = getPrintWidth(std::string_view(text));
    int x = border_ == BorderStyle::NoBorder ? 0 : 1;
    const int span = border_ == BorderStyle::NoBorder ? g.width : g.width - 2;
    // With width 20 and the title "Log" the text is 5 wide and the span 18: Center starts at 1 + 6
    // = 7 and End at 1 + 13 = 14, which ends just before the right corner. Start and Stretch leave
    // x alone.
    if (titleAlignment_ == Align::Center) x += std::max(0, (span - tw) / 2);
    if (titleAlignment_ == Align::End) x += std::max(0, span - tw);
    painter.drawText(Rect(wrap16(x), 0, wrap16(tw), 1), text, theme->slot(ThemeSlot::FrameTitle),
                     theme->titleAttributes());
}

}  // namespace vellum

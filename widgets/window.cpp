/*
 * Places and paints a window's title row, border and buttons, and turns mouse events on them into
 * moving, maximising, closing and resizing. The rectangle has two sources: the stored one, and,
 * while `maximized` is set, one that geometry() computes from the parent's drawable area or the
 * host's size; restoreGeometry carries the old rectangle across. In mouseEvent() row 0 is the
 * title, while drags on the handles come in through resizeByHandle(). Calls that may run a
 * program's code are followed by a LifeGuard check before members are touched again.
 */
#include "widgets/window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "core/narrow.h"
#include "widgets/border.h"
#include "widgets/painter.h"
#include "widgets/placement.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

// The offsets w - 2, w - 4 and w - 6 in draw() and mouseEvent() are written out by hand, so a new
// width has to be carried into both.
constexpr int kButtonWidth = 2;
// Eight columns hold the three two-column buttons and leave two for the title; two rows hold the
// title and one row below it.
constexpr int kMinResizeWidth = 8;
constexpr int kMinResizeHeight = 2;

}  // namespace

Window::Window(Widget* parent) : Widget(parent) {
    themeBackground = ThemeSlot::WindowBackground;
    for (auto& handle : resizeHandles) handle.setParent(this);
}

// The handles are members, so they are destroyed (and leave this window's
// lists) before the Widget part of the window goes.
Window::~Window() = default;

void Window::setTitleColor(const Color& fgColor, const Color& bgColor) {
    changed();
    titleFgColor = fgColor;
    titleBgColor = bgColor;
    ownTitleColors = true;
}

// The rectangle is read before the flag is set, because geometry() answers with the filled area
// once `maximized` is true.
void Window::maximizeWindow() {
    changed();
    restoreGeometry = geometry();
    maximized = true;
}

void Window::unmaximizeWindow() {
    changed();
    maximized = false;
    setGeometry(restoreGeometry);
}

// While maximised the answer is worked out afresh on each call, so the window follows a change of
// its parent's or the screen's size, and the stored rectangle stays as it was. On an 80 by 25 host
// a window without a parent gets Rect(0, 0, 80, 25).
Rect Window::geometry() const {
    if (!maximized) return Widget::geometry();
    if (parent != nullptr) {
        const Rect area = parent->getChildDrawableArea(const_cast<Window*>(this));
        return Rect(0, 0, area.width, area.height);
    }
    WidgetHost* host = WidgetHost::current();
    // Without an engine there is no screen to fill; the stored rectangle is
    // the only sensible answer.
    if (host == nullptr) return Widget::geometry();
    return Rect(0, 0, static_cast<int16_t>(host->width()), static_cast<int16_t>(host->height()));
}

// The extra row is the title bar, as children are placed below it: a child at (2, 3) of 10 by 4
// asks for 12 columns and 3 + 4 + 1 = 8 rows.
Size Window::sizeHint() const {
    Size hint = layoutMinimumSize();
    for (const Widget* child : children) {
        // The handles are told apart by their address inside the array. draw() places them from
        // the window's present size, so counting them would keep the hint from falling below that
        // size.
        if (std::begin(resizeHandles) <= child && child < std::end(resizeHandles)) continue;
        const Rect g = child->geometry();
        hint.width = std::max(hint.width, int32_t(g.x) + g.width);
        hint.height = std::max(hint.height, int32_t(g.y) + g.height + 1);
    }
    return hint;
}

void Window::centerOnScreen() {
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    if (parent != nullptr) {
        const Rect area = parent->getChildDrawableArea(this);
        areaWidth = area.width;
        areaHeight = area.height;
    } else if (WidgetHost* host = WidgetHost::current()) {
        areaWidth = host->width();
        areaHeight = host->height();
    } else {
        return;
    }
    // This is the stored rectangle, not the filled area that geometry() gives while maximised.
    const Rect g = Widget::geometry();
    const Rect centred = centredIn(g, areaWidth, areaHeight);
    if (!(centred == g)) setGeometry(centred);
}

void Window::setCentered(bool centered) {
    setScreenPlacement(centered ? ScreenPlacement::Centre : ScreenPlacement::Free);
    if (centered) centerOnScreen();
    changed();
}

Rect Window::getChildDrawableArea(Widget* /*childWidget*/) const {
    const Rect g = geometry();
    if (getBorder() == BorderStyle::NoBorder) return Rect(0, 1, g.width, wrap16(g.height - 1));
    // A border takes a column on each side and the bottom row, the title being its top edge: 80 by
    // 25 leaves Rect(1, 1, 78, 23). The clamp keeps a window one column wide at width 0 instead of
    // -1.
    return Rect(1, 1, wrap16(std::max(g.width - 2, 0)), wrap16(std::max(g.height - 2, 0)));
}

void Window::setBorder(BorderStyle style) {
    // The check comes before the assignment, so a refused style leaves the earlier one in force.
    if (uint8_t(style) > uint8_t(BorderStyle::Ascii))
        throw std::invalid_argument("invalid border style");
    border_ = style;
    changed();
}

BorderStyle Window::getBorder() const {
    // Tests whether a style was set, not which one, so a stored NoBorder still overrides the
    // theme.
    if (border_) return *border_;
    return currentTheme()->windowBorder() ? BorderStyle::Single : BorderStyle::NoBorder;
}

int32_t Window::addEventListener(const std::string& eventName, std::any callback) {
    if (eventName == "windowClose") {
        // The cast matches the exact type only: a bare lambda stored in the `any` is refused, it
        // must be wrapped in std::function<void()> first.
        auto* fn = std::any_cast<std::function<void()>>(&callback);
        if (fn == nullptr)
            throw std::invalid_argument("Invalid callback type for windowClose event");
        return closeListeners.add(std::move(*fn));
    }
    return Widget::addEventListener(eventName, std::move(callback));
}

void Window::draw() {
    const Rect g = geometry();
    const int32_t w = g.width;
    // The handles are placed before Widget::draw() and in rows counted from below the title. For a
    // 20 by 11 window, w is 20 and h is 10, which gives (0, 4), (0, 9), (8, 9), (18, 9) and (18,
    // 4). resizeByHandle() relies on this order of indexes: left, bottom left, bottom, bottom
    // right, right.
    if (resizeMode) {
        const int32_t h = g.height - 1;
        resizeHandles[0].setGeometry(Rect(0, wrap16(h / 2 - 1), 2, 2));
        resizeHandles[1].setGeometry(Rect(0, wrap16(h - 1), 2, 1));
        resizeHandles[2].setGeometry(Rect(wrap16(w / 2 - 2), wrap16(h - 1), 4, 1));
        resizeHandles[3].setGeometry(Rect(wrap16(w - 2), wrap16(h - 1), 2, 1));
        resizeHandles[4].setGeometry(Rect(wrap16(w - 2), wrap16(h / 2 - 1), 2, 2));
    }

    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible) return;

    const std::shared_ptr<const Theme> theme = currentTheme();
    // Themes that are not modern show every window as active, whatever has the focus.
    const bool active = !theme->isModern() || holdsFocus_();
    const Color titleBg =
        ownTitleColors ? titleBgColor
                       : theme->slot(active ? ThemeSlot::TitleBar : ThemeSlot::TitleBarInactive);
    const Color titleFg =
        ownTitleColors ? titleFgColor
                       : theme->slot(active ? ThemeSlot::TitleText : ThemeSlot::TitleTextInactive);
    Painter painter(*this);
    const Rect titleRow(0, 0, wrap16(w), 1);
    painter.fill(titleRow, titleBg);
    painter.drawText(titleRow, title, titleFg, titleBg, theme->titleAttributes());

    const BorderStyle border = getBorder();
    // The border is drawn over row 0 too, so the title is painted again on top, now starting at
    // column 1. A window of one row has no room for a border and keeps the first painting.
    if (border != BorderStyle::NoBorder && g.height >= 2) {
        // The title bar is the top edge; the border closes the other three.
        const Color line =
            theme->slot(active && theme->isModern() ? ThemeSlot::BorderFocused : ThemeSlot::Border);
        drawBorder(painter, Rect(0, 0, wrap16(w), g.height), border, line);
        painter.fill(titleRow, titleBg);
        painter.drawText(Rect(1, 0, wrap16(w - 1), 1), title, titleFg, titleBg,
                         theme->titleAttributes());
    }

    // With w = 20 the buttons cover columns 18-19, 16-17 and 14-15, the same ranges mouseEvent()
    // tests.
    const Rect close(wrap16(w - 2), 0, kButtonWidth, 1);
    const Rect maximize(wrap16(w - 4), 0, kButtonWidth, 1);
    const Rect toggle(wrap16(w - 6), 0, kButtonWidth, 1);
    if (theme->titleGlyphs() == TitleGlyphs::Squares) {
        const Color glyph = theme->slot(ThemeSlot::TitleGlyph);
        const Color toggleColor =
            theme->slot(resizeMode ? ThemeSlot::ResizeToggleOn : ThemeSlot::ResizeToggle);
        painter.drawText(close, "  ", glyph, theme->slot(ThemeSlot::CloseButton));
        painter.drawText(maximize, "  ", glyph, theme->slot(ThemeSlot::MaximizeButton));
        painter.drawText(toggle, "  ", glyph, toggleColor);
    } else {
        // Symbols in the title's own colours, one column each with a space
        // after it, so the three stay apart under either width rule.
        const Color toggleColor = resizeMode ? theme->slot(ThemeSlot::ResizeToggleOn) : titleFg;
        // The two spaces go first to clear any title text that reaches under the button.
        painter.drawText(close, "  ", titleFg, titleBg);
        painter.drawText(close, "×", titleFg, titleBg);
        painter.drawText(maximize, "  ", titleFg, titleBg);
        painter.drawText(maximize, maximized ? "◫" : "□", titleFg, titleBg);
        painter.drawText(toggle, "  ", titleFg, titleBg);
        painter.drawText(toggle, "↔", toggleColor, titleBg);
    }
}

bool Window::holdsFocus_() const {
    WidgetHost* host = WidgetHost::current();
    if (host == nullptr) return false;
    // Walks up from the focused widget, so focus in a nested child counts; with nothing focused
    // the loop does not run and the answer is false.
    for (const Widget* w = host->scene().focused(); w != nullptr; w = w->getParent())
        if (w == this) return true;
    return false;
}

void Window::closeWindow() {
    LifeGuard guard(*this);
    // Hiding also ends a running exec(), whose loop checks `visible`.
    hide();
    if (!guard.alive()) return;
    // Safe even if a callback destroys this window.
    closeListeners.call();
}

EventProcessResult Window::mouseEvent(const MouseEvent& event) {
    // Listeners and a program's hide() may destroy the window.
    LifeGuard guard(*this);
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;

    const int32_t w = geometry().width;
    const int32_t x = event.x;
    const int32_t y = event.y;
    const MouseEventType type = event.eventType;

    // A title drag had its last position on row 0 and either began there or is already marked by
    // `dragging`. The mark is cleared further down, by an event that gets there with the left
    // button up.
    if (type == MouseEventType::Drag && event.drag_lastY == 0 &&
        (event.drag_beginY == 0 || dragging)) {
        dragging = true;
        Rect next;
        if (maximized) {
            maximized = false;
            const int32_t rw = restoreGeometry.width;
            const int32_t rh = restoreGeometry.height;
            // Keep the pointer at the same proportional place along the title
            // bar. A zero-width maximised window has no proportion to keep.
            const double fraction = w > 0 ? static_cast<double>(x) / w : 0.0;
            // For a window 80 columns wide restored to 20, a pointer at x = 40 gives fraction 0.5
            // and offset 10, so the window lands at x = 30 with the pointer still halfway along
            // it.
            const auto offset = static_cast<int32_t>(std::trunc(fraction * rw));
            next = Rect(wrap16(x - offset), wrap16(y), wrap16(rw), wrap16(rh));
        } else {
            const Rect g = geometry();
            // The row needs no subtraction because drag_lastY is 0 in this branch.
            next = Rect(wrap16(g.x + x - event.drag_lastX), wrap16(g.y + y), g.width, g.height);
        }
        setGeometry(next);
        return EventProcessResult::Finished;
    }

    if (type == MouseEventType::Click && y == 0) {
        if (x >= w - 2 && x < w) {
            closeWindow();
            return EventProcessResult::Finished;
        }
        if (x >= w - 4 && x < w - 2) {
            if (maximized) {
                maximized = false;
                setGeometry(restoreGeometry);
            } else {
                maximizeWindow();
            }
            return EventProcessResult::Finished;
        }
        if (x >= w - 6 && x < w - 4) {
            resizeMode = !resizeMode;
            for (auto& handle : resizeHandles) {
                if (resizeMode) {
                    handle.show();
                } else {
                    handle.hide();
                }
            }
            return EventProcessResult::Finished;
        }
    }

    if (!event.leftButtonPressed) dragging = false;

    // Leaves out the six button columns, so two quick clicks on a button do not also maximise.
    if (type == MouseEventType::DoubleClick && y == 0 && x >= 0 && x < w - 6) {
        maximizeWindow();
        return EventProcessResult::Finished;
    }
    return EventProcessResult::PassDown;
}

void Window::resizeByHandle(WindowResizeHandle* handle, const MouseEvent& event) {
    changed();
    if (event.eventType != MouseEventType::Drag) return;
    int index = -1;
    for (int i = 0; i < 5; ++i) {
        if (handle == &resizeHandles[i]) index = i;
    }
    if (index < 0) throw std::invalid_argument("Invalid resize handle");

    const int32_t dx = event.x - event.drag_lastX;
    const int32_t dy = event.y - event.drag_lastY;
    const Rect g = geometry();
    int32_t nx = g.x;
    int32_t nw = g.width;
    int32_t nh = g.height;
    // No handle sits on the top edge, so y is never changed. The left edge moves x and width in
    // opposite directions to hold the right edge still: x 10 and width 20 dragged by 3 become 13
    // and 17, both ending at 30.
    const bool movesLeftEdge = index == 0 || index == 1;
    const bool movesRightEdge = index == 3 || index == 4;
    const bool movesBottomEdge = index >= 1 && index <= 3;
    if (movesLeftEdge) {
        nx = g.x + dx;
        nw = g.width - dx;
    }
    if (movesRightEdge) nw = g.width + dx;
    if (movesBottomEdge) nh = g.height + dy;
    // A step that would go below a minimum is dropped whole, position and other axis included, so
    // the window cannot slide once it stops shrinking. Only the sizes this handle changes are
    // checked.
    if ((movesLeftEdge || movesRightEdge) && nw < kMinResizeWidth) return;
    if (movesBottomEdge && nh < kMinResizeHeight) return;
    setGeometry(Rect(wrap16(nx), g.y, wrap16(nw), wrap16(nh)));
}

}  // namespace vellum

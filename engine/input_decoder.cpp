#include "engine/input_decoder.h"

#include <cstdio>
#include <cstdlib>

#include "engine/tui.h"
#include "engine/tui_state.h"
#include "widgets/paste_target.h"
#include "widgets/placement.h"
#include "widgets/widget.h"

namespace vellum {

namespace {

bool contains(const Rect& g, int32_t x, int32_t y) {
    return g.x <= x && x < int32_t(g.x) + g.width && g.y <= y && y < int32_t(g.y) + g.height;
}

Widget* hitTestIn(int16_t x, int16_t y, Widget* container, int depth) {
    if (depth > kMaxTreeDepth) return nullptr;
    const std::vector<Widget*>& children = container->getChildren();
    // By index, reading the size again each step: geometry() may be a
    // program's override that changes the tree.
    for (size_t i = children.size(); i-- > 0;) {
        if (i >= children.size()) continue;
        Widget* child = children[i];
        const Rect g = child->geometry();
        const Rect a = container->getChildDrawableArea(child);
        const auto lx = int16_t(x - a.x);
        const auto ly = int16_t(y - a.y);
        if (contains(g, lx, ly)) {
            Widget* deeper = hitTestIn(int16_t(lx - g.x), int16_t(ly - g.y), child, depth + 1);
            return deeper ? deeper : child;
        }
    }
    return nullptr;
}

// The root whose rectangle holds the point, top first, without descending.
Widget* rootAt(const std::vector<Widget*>& roots, int16_t x, int16_t y) {
    for (size_t i = roots.size(); i-- > 0;) {
        if (i >= roots.size()) continue;
        Widget* root = roots[i];
        if (contains(root->geometry(), x, y)) return root;
    }
    return nullptr;
}

void deliver(Widget* target, MouseEventType type, const MouseEvent& record) {
    if (!target) return;
    MouseEvent event;
    event.x = record.x;
    event.y = record.y;
    event.leftButtonPressed = record.leftButtonPressed;
    event.rightButtonPressed = record.rightButtonPressed;
    event.eventType = type;
    dispatchMouseEvent(target, event);
}

}  // namespace

Widget* hitTest(int16_t x, int16_t y, Widget* container) {
    if (container) return hitTestIn(x, y, container, 0);
    Tui* tui = Tui::instance();
    return tui ? hitTestRoots(tui->getRootWidgets(), x, y) : nullptr;
}

Widget* hitTestRoots(const std::vector<Widget*>& roots, int16_t x, int16_t y) {
    for (size_t i = roots.size(); i-- > 0;) {
        if (i >= roots.size()) continue;
        Widget* root = roots[i];
        const Rect g = root->geometry();
        if (contains(g, x, y)) {
            Widget* deeper = hitTestIn(int16_t(x - g.x), int16_t(y - g.y), root, 1);
            return deeper ? deeper : root;
        }
    }
    return nullptr;
}

void dispatchMouseEvent(Widget* widget, const MouseEvent& event) {
    Widget::LifeGuard current(widget);
    for (int depth = 0; current.get() && depth <= kMaxTreeDepth; ++depth) {
        const Rect a = absoluteGeometry(current.get());
        MouseEvent local = event;
        local.x = int16_t(local.x - a.x);
        local.drag_lastX = int16_t(local.drag_lastX - a.x);
        local.drag_beginX = int16_t(local.drag_beginX - a.x);
        local.y = int16_t(local.y - a.y);
        local.drag_lastY = int16_t(local.drag_lastY - a.y);
        local.drag_beginY = int16_t(local.drag_beginY - a.y);
        if (current.get()->mouseEvent(local) != EventProcessResult::PassDown) return;
        // The handler may have destroyed the widget; then the event stops here.
        if (current.get()) current.reset(current.get()->getParent());
    }
}

bool dispatchKeyboardEvent(Widget* widget, const KeyboardEvent& event) {
    Widget::LifeGuard current(widget);
    for (int depth = 0; current.get() && depth <= kMaxTreeDepth; ++depth) {
        if (current.get()->keyboardEvent(event) != EventProcessResult::PassDown) return true;
        if (!current.get()) return true;
        current.reset(current.get()->getParent());
    }
    return false;
}

void InputDecoder::startClickTimer(int64_t now) {
    lastClickTime_ = now - kDoubleClickInterval - 1;
}

void InputDecoder::forget(Widget* widget) {
    if (dragTarget_ == widget) dragTarget_ = nullptr;
}

void InputDecoder::decode(Tui& tui, const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::Mouse:
            decodeMouse(tui, event.mouse);
            break;
        case InputEvent::Type::Keyboard:
            decodeKeyboard(tui, event.keyboard);
            break;
        case InputEvent::Type::Paste:
            decodePaste(tui, event.text);
            break;
    }
}

// A paste goes whole to a focused widget that takes pastes. Any other focused
// widget gets its text typed, byte by byte, each byte the key a terminal's
// byte gives (pasted escape sequences are text, not keys); the text goes
// ahead of the records that followed the paste, kept as text until taken,
// and each turn takes its share of it like any other records. With no
// focus, nothing receives it.
void InputDecoder::decodePaste(Tui& tui, const std::string& text) {
    Tui::State& st = stateOf(tui);
    if (!st.focusedWidget) return;
    if (auto* target = dynamic_cast<PasteTarget*>(st.focusedWidget)) {
        target->pasteText(text);
        return;
    }
    st.inputQueue.pushFrontTyped(text);
}

void InputDecoder::decodeMouse(Tui& tui, const MouseEvent& record) {
    Tui::State& st = stateOf(tui);
    const std::vector<Widget*>& roots = st.rootWidgets;
    auto widgetAt = [&roots](int16_t px, int16_t py) { return hitTestRoots(roots, px, py); };
    const int16_t x = record.x;
    const int16_t y = record.y;
    const bool left = record.leftButtonPressed;
    const bool right = record.rightButtonPressed;

    const bool oldLeft = prevLeftPressed_;
    const bool oldRight = prevRightPressed_;
    const int16_t oldX = prevMouseX_;
    const int16_t oldY = prevMouseY_;
    const int16_t oldPressX = pressX_;
    const int16_t oldPressY = pressY_;
    if (left && !oldLeft) {
        pressX_ = x;
        pressY_ = y;
    } else if (!left && oldLeft) {
        pressX_ = -1;
        pressY_ = -1;
    }
    prevMouseX_ = x;
    prevMouseY_ = y;
    prevLeftPressed_ = left;
    prevRightPressed_ = right;

    const bool moved = x != oldX || y != oldY;
    const bool leftDown = left && !oldLeft;
    const bool leftUp = !left && oldLeft;

    if (leftDown) {
        if (Widget* root = rootAt(roots, x, y)) tui.raiseRootWidget(root);
    }

    if (!left && dragTarget_) {
        Widget* target = dragTarget_;
        dragTarget_ = nullptr;
        deliver(target, MouseEventType::LeftButtonUp, record);
    }

    if (moved && left && oldLeft) {
        MouseEvent drag;
        drag.x = x;
        drag.y = y;
        drag.leftButtonPressed = left;
        drag.rightButtonPressed = right;
        drag.eventType = MouseEventType::Drag;
        drag.drag_lastX = oldX;
        drag.drag_lastY = oldY;
        drag.drag_beginX = oldPressX;
        drag.drag_beginY = oldPressY;
        if (!dragTarget_) dragTarget_ = widgetAt(oldPressX, oldPressY);
        if (dragTarget_) dispatchMouseEvent(dragTarget_, drag);
    }

    if (leftDown) {
        deliver(widgetAt(x, y), MouseEventType::LeftButtonDown, record);
    } else if (leftUp) {
        const bool near = std::abs(int32_t(oldPressX) - x) < 2 && oldPressY == y;
        if (near) {
            Widget::LifeGuard clicked(widgetAt(x, y));
            if (clicked.get()) {
                Widget::LifeGuard focusBefore(st.focusedWidget);
                deliver(clicked.get(), MouseEventType::Click, record);
                // A handler that moved the focus itself keeps its choice.
                const bool focusMoved = focusBefore.get() != st.focusedWidget;
                if (clicked.get() && !focusMoved) tui.focusWidget(clicked.get());
            }
            const int64_t now = st.clock.now();
            if (now - lastClickTime_ > kDoubleClickInterval) {
                lastClickTime_ = now;
            } else {
                MouseEvent pair = record;
                pair.leftButtonPressed = false;
                deliver(clicked.get(), MouseEventType::DoubleClick, pair);
                lastClickTime_ = now - kDoubleClickInterval - 1;
            }
        }
        deliver(widgetAt(x, y), MouseEventType::LeftButtonUp, record);
    }

    if (right && !oldRight) deliver(widgetAt(x, y), MouseEventType::RightButtonDown, record);
    if (!right && oldRight) deliver(widgetAt(x, y), MouseEventType::RightButtonUp, record);

    if (moved) deliver(widgetAt(x, y), MouseEventType::Move, record);

    if (record.eventType == MouseEventType::WheelUp ||
        record.eventType == MouseEventType::WheelDown)
        deliver(widgetAt(x, y), record.eventType, record);

    Widget* before = widgetAt(oldX, oldY);
    Widget* after = widgetAt(x, y);
    if (before && before != after) deliver(before, MouseEventType::Leave, record);

    deliver(widgetAt(x, y), MouseEventType::All, record);
}

void InputDecoder::decodeKeyboard(Tui& tui, const KeyboardEvent& record) {
    Tui::State& st = stateOf(tui);
    ctrlDown_ = record.ctrlPressed;
    altDown_ = record.altPressed;
    shiftDown_ = record.shiftPressed;
    if (isCtrlC(record)) {
        std::fputs("Ctrl+C 被按下，退出程序。\n", stdout);
        std::fflush(stdout);
        tui.quit();
    }
    const bool tab = record.virtualKeyCode == 9 && record.keyChar == '\t' && !record.ctrlPressed &&
                     !record.altPressed;
    if (!st.focusedWidget) {
        // With nothing focused, Tab is the way in.
        if (tab && record.eventType == KeyboardEventType::KeyDown)
            tui.moveFocus(!record.shiftPressed);
        return;
    }

    KeyboardEvent event;
    event.ctrlPressed = ctrlDown_;
    event.shiftPressed = shiftDown_;
    event.altPressed = altDown_;
    event.keyChar = record.keyChar == '\r' ? '\n' : record.keyChar;
    event.virtualKeyCode = record.virtualKeyCode;
    event.eventType = record.eventType;
    const bool handled = dispatchKeyboardEvent(st.focusedWidget, event);
    if (record.eventType == KeyboardEventType::KeyUp) return;
    if (st.debugTerminal) st.debugTerminal->logKeyDown(event);
    // A Tab no widget on the way to the root took moves the focus, and is
    // then not delivered again as input.
    if (tab && !handled) {
        tui.moveFocus(!record.shiftPressed);
        return;
    }

    const auto c = static_cast<unsigned char>(event.keyChar);
    const bool special = (c < 32 && c != 8 && c != 10) || c == 127;
    event.eventType = special ? KeyboardEventType::SpecialInput : KeyboardEventType::CharInput;
    // Read again: the first delivery may have moved the focus.
    if (st.focusedWidget) dispatchKeyboardEvent(st.focusedWidget, event);
}

}  // namespace vellum

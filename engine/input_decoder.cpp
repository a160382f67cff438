#include "engine/input_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/input_parser.h"
#include "console/input_queue.h"
#include "console/input_reader.h"
#include "core/key.h"
#include "engine/engine_clock.h"
#include "widgets/focus_order.h"
#include "widgets/paste_target.h"
#include "widgets/placement.h"
#include "widgets/scene.h"
#include "widgets/widget.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

MouseEvent localTo(const MouseEvent& event, int16_t originX, int16_t originY) {
    MouseEvent local = event;
    local.x = int16_t(local.x - originX);
    local.drag_lastX = int16_t(local.drag_lastX - originX);
    local.drag_beginX = int16_t(local.drag_beginX - originX);
    local.y = int16_t(local.y - originY);
    local.drag_lastY = int16_t(local.drag_lastY - originY);
    local.drag_beginY = int16_t(local.drag_beginY - originY);
    return local;
}

// Goes on up from `widget` placing each level anew: the tree has changed
// since the path was made, or there was no path.
void dispatchUpFrom(Widget* widget, const MouseEvent& event, int depth) {
    Widget::LifeGuard current(widget);
    for (; current.get() && depth <= kMaxTreeDepth; ++depth) {
        Widget* w = current.get();
        if (w->isEnabled()) {
            const Placement pl = placeWidget(*w);
            if (w->mouseEvent(localTo(event, pl.originX, pl.originY)) !=
                EventProcessResult::PassDown)
                return;
        }
        // The handler may have destroyed the widget; then the event stops here.
        if (current.get()) current.reset(current.get()->getParent());
    }
}

MouseEvent eventOf(MouseEventType type, const MouseEvent& record) {
    MouseEvent event;
    event.x = record.x;
    event.y = record.y;
    event.leftButtonPressed = record.leftButtonPressed;
    event.rightButtonPressed = record.rightButtonPressed;
    event.eventType = type;
    return event;
}

}  // namespace

Widget* hitTest(int16_t x, int16_t y, Widget* container) {
    if (container != nullptr) {
        // The container's own cells, its origin at (0, 0), nothing cut away.
        const Rect g = container->geometry();
        HitPath path =
            hitPathFrom(*container, Placement{0, 0, Rect(0, 0, g.width, g.height)}, x, y);
        return path.levels.size() > 1 ? path.target() : nullptr;
    }
    WidgetHost* host = WidgetHost::current();
    return host ? host->scene().widgetAt(x, y) : nullptr;
}

void dispatchMouseEvent(Widget* widget, const MouseEvent& event) {
    dispatchUpFrom(widget, event, 0);
}

void dispatchMouseEvent(const HitPath& path, const MouseEvent& event) {
    if (path.levels.empty()) return;
    if (!path.current()) {
        dispatchUpFrom(path.target(), event, 0);
        return;
    }
    Widget::LifeGuard current(path.target());
    for (size_t i = path.levels.size(); i-- > 0;) {
        Widget* w = current.get();
        if (w->isEnabled()) {
            const Placement& pl = path.levels[i].placement;
            if (w->mouseEvent(localTo(event, pl.originX, pl.originY)) !=
                EventProcessResult::PassDown)
                return;
            // The handler may have destroyed the widget; then the event stops here.
            if (current.get() == nullptr) return;
        }
        if (!path.current()) {
            // The handler changed the tree: the rest of the way is placed anew.
            dispatchUpFrom(current.get()->getParent(), event, int(path.levels.size() - i));
            return;
        }
        if (i == 0) return;
        current.reset(path.levels[i - 1].widget);
    }
}

bool dispatchKeyboardEvent(Widget* widget, const KeyboardEvent& event) {
    Widget::LifeGuard current(widget);
    for (int depth = 0; current.get() && depth <= kMaxTreeDepth; ++depth) {
        if (current.get()->isEnabled() &&
            current.get()->keyboardEvent(event) != EventProcessResult::PassDown)
            return true;
        if (!current.get()) return true;
        current.reset(current.get()->getParent());
    }
    return false;
}

void InputDecoder::startClickTimer(int64_t now) {
    // With now at 10000 this stores 9499, so a click at that same moment is already 501 ms away
    // and starts a pair.
    lastClickTime_ = now - kDoubleClickInterval - 1;
}

void InputDecoder::forget(Widget* widget) {
    if (dragTarget_ == widget) dragTarget_ = nullptr;
    if (hoverTarget_ == widget) hoverTarget_ = nullptr;
}

void InputDecoder::decode(DecoderContext& context, const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::Mouse:
            decodeMouse(context, event.mouse);
            break;
        case InputEvent::Type::Keyboard:
            decodeKeyboard(context, event.keyboard);
            break;
        case InputEvent::Type::Paste:
            decodePaste(context, event.text);
            break;
    }
}

// A paste goes whole to a focused widget that takes pastes. Any other focused
// widget gets its text typed, byte by byte, each byte the key a terminal's
// byte gives (pasted escape sequences are text, not keys); the text goes
// ahead of the records that followed the paste, kept as text until taken,
// and each turn takes its share of it like any other records. With no
// focus, nothing receives it.
void InputDecoder::decodePaste(DecoderContext& context, const std::string& text) {
    Widget* focused = context.scene.focused();
    if (!focused) return;
    if (auto* target = dynamic_cast<PasteTarget*>(focused)) {
        target->pasteText(text);
        return;
    }
    context.queue.pushFrontTyped(text);
}

namespace {

bool listed(const std::vector<Widget*>& list, const Widget* widget) {
    return std::find(list.begin(), list.end(), widget) != list.end();
}

// Whether a hit path ends in a popup or a notification: what an open popup
// lets the pointer reach.
bool abovePopups(const Scene& scene, const HitPath& path) {
    if (path.levels.empty()) return false;
    Widget* top = path.levels.front().widget;
    return listed(scene.popups(), top) || listed(scene.notifications(), top);
}

}  // namespace

void InputDecoder::decodeMouse(DecoderContext& context, const MouseEvent& record) {
    Scene& scene = context.scene;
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
    const bool rightDown = right && !oldRight;

    // One hit test for the record; its path serves every event made from it
    // until a handler changes the tree.
    HitPath here = scene.hitPath(x, y);
    auto at = [&]() -> const HitPath& {
        if (!here.current()) here = scene.hitPath(x, y);
        return here;
    };
    auto deliver = [&](MouseEventType type) { dispatchMouseEvent(at(), eventOf(type, record)); };
    // Where the pointer was: the last record's target while the tree is as
    // it was then.
    Widget* before = nullptr;
    if (!moved) {
        before = here.target();
    } else if (hoverGeneration_ == Widget::treeGeneration()) {
        before = hoverTarget_;
    } else {
        before = scene.widgetAt(oldX, oldY);
    }
    Widget::LifeGuard beforeGuard(before);

    bool closedPopups = false;
    if ((leftDown || rightDown) && scene.topPopup() != nullptr && !abovePopups(scene, here)) {
        // A press outside every popup closes them and goes no further.
        scene.closePopups();
        closedPopups = true;
        if (leftDown) pressClosedPopups_ = true;
    }

    if (leftDown && !closedPopups && !at().levels.empty()) {
        Widget* top = at().levels.front().widget;
        const bool unchanged = here.current();
        scene.raise(top);
        // Raising what is under the point does not change what the point hits.
        if (unchanged) here.generation = Widget::treeGeneration();
    }

    if (!left && dragTarget_) {
        Widget* target = dragTarget_;
        dragTarget_ = nullptr;
        dispatchMouseEvent(target, eventOf(MouseEventType::LeftButtonUp, record));
    }

    if (moved && left && oldLeft && !pressClosedPopups_) {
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
        if (!dragTarget_) dragTarget_ = scene.widgetAt(oldPressX, oldPressY);
        if (dragTarget_) dispatchMouseEvent(dragTarget_, drag);
    }

    if (leftDown) {
        if (!closedPopups) deliver(MouseEventType::LeftButtonDown);
    } else if (leftUp && pressClosedPopups_) {
        pressClosedPopups_ = false;
    } else if (leftUp) {
        const bool near = std::abs(int32_t(oldPressX) - x) < 2 && oldPressY == y;
        if (near) {
            Widget::LifeGuard clicked(at().target());
            if (clicked.get()) {
                const uint64_t requests = scene.focusRequests();
                deliver(MouseEventType::Click);
                // A handler that gave the focus itself keeps its choice, also
                // when it gave it to the widget that had it.
                if (clicked.get() && scene.focusRequests() == requests) scene.focus(clicked.get());
            }
            const int64_t now = context.clock.now();
            if (now - lastClickTime_ > kDoubleClickInterval) {
                lastClickTime_ = now;
            } else {
                MouseEvent pair = record;
                pair.leftButtonPressed = false;
                pair.eventType = MouseEventType::DoubleClick;
                if (clicked.get() != nullptr && clicked.get() == at().target()) {
                    dispatchMouseEvent(at(), eventOf(MouseEventType::DoubleClick, pair));
                } else if (clicked.get() != nullptr) {
                    dispatchMouseEvent(clicked.get(), eventOf(MouseEventType::DoubleClick, pair));
                }
                lastClickTime_ = now - kDoubleClickInterval - 1;
            }
        }
        deliver(MouseEventType::LeftButtonUp);
    }

    if (rightDown && !closedPopups) deliver(MouseEventType::RightButtonDown);
    if (!right && oldRight) deliver(MouseEventType::RightButtonUp);

    if (moved) deliver(MouseEventType::Move);

    if (record.eventType == MouseEventType::WheelUp ||
        record.eventType == MouseEventType::WheelDown)
        deliver(record.eventType);

    Widget* after = at().target();
    if (beforeGuard.get() && beforeGuard.get() != after)
        dispatchMouseEvent(beforeGuard.get(), eventOf(MouseEventType::Leave, record));

    deliver(MouseEventType::All);
    hoverTarget_ = at().target();
    hoverGeneration_ = at().generation;
}

void InputDecoder::decodeKeyboard(DecoderContext& context, const KeyboardEvent& record) {
    Scene& scene = context.scene;
    ctrlDown_ = record.ctrlPressed;
    altDown_ = record.altPressed;
    shiftDown_ = record.shiftPressed;
    const bool keyDown = record.eventType == KeyboardEventType::KeyDown;

    KeyboardEvent event;
    event.ctrlPressed = ctrlDown_;
    event.shiftPressed = shiftDown_;
    event.altPressed = altDown_;
    event.keyChar = record.keyChar == '\r' ? '\n' : record.keyChar;
    event.virtualKeyCode = record.virtualKeyCode;
    event.eventType = record.eventType;
    const auto c = static_cast<unsigned char>(event.keyChar);
    const bool special = (c < 32 && c != 8 && c != 10) || c == 127;
    KeyboardEvent input = event;
    input.eventType = special ? KeyboardEventType::SpecialInput : KeyboardEventType::CharInput;

    // A priority binding takes the key before any widget sees it, Ctrl+C
    // included (the loop then goes on); its release goes nowhere either.
    if (findBinding(scene, input, true) != nullptr) {
        if (keyDown) runBinding(scene, input, true);
        return;
    }
    if (isCtrlC(record)) {
        std::fputs("Ctrl+C 被按下，退出程序。\n", stdout);
        std::fflush(stdout);
        if (context.quit) context.quit();
    }
    const bool tab =
        isFocusTab(record.virtualKeyCode, record.keyChar, record.ctrlPressed, record.altPressed);
    const bool escape = isKey(record.virtualKeyCode, Key::Escape) && record.keyChar == 27;
    Widget* target = scene.keyTarget();
    if (!target) {
        if (!keyDown) return;
        // With nothing focused the bindings still hear keys, and Tab is the
        // way in.
        if (runBinding(scene, input, false)) return;
        if (tab) scene.moveFocus(!record.shiftPressed, context.skippedRoot);
        return;
    }

    const bool keyDownHandled = dispatchKeyboardEvent(target, event);
    if (!keyDown) return;
    if (context.logKeyDown) context.logKeyDown(event);

    // Read again: the first delivery may have moved the focus.
    target = scene.keyTarget();
    const bool inputHandled = target != nullptr && dispatchKeyboardEvent(target, input);
    if (keyDownHandled || inputHandled) return;
    // A key no widget on the way to the root took runs the innermost
    // binding of it; a Tab none took moves the focus, an Escape closes the
    // top popup.
    if (runBinding(scene, input, false)) return;
    if (tab) {
        scene.moveFocus(!record.shiftPressed, context.skippedRoot);
    } else if (escape && scene.topPopup() != nullptr) {
        scene.closePopup(scene.topPopup());
    }
}

}  // namespace vellum

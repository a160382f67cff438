#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/rect.h"

namespace vellum {

class Tui;
class Widget;

// Milliseconds within which a second click completes a double click.
inline constexpr int64_t kDoubleClickInterval = 500;

// The deepest widget under a point. Without a container the point is in
// screen cells and the search starts at the current engine's root widgets
// (top first); with one, the point is relative to the container's top-left
// corner and the search covers its children.
Widget* hitTest(int16_t x, int16_t y, Widget* container = nullptr);
// The same search over a given list of root widgets, in screen cells.
Widget* hitTestRoots(const std::vector<Widget*>& roots, int16_t x, int16_t y);

// Delivers a screen-coordinate event in the widget's own coordinates, then to
// each ancestor in its own coordinates for as long as the answer is PassDown.
void dispatchMouseEvent(Widget* widget, const MouseEvent& event);
// True when a widget on the way answered Finished (or was destroyed handling it).
bool dispatchKeyboardEvent(Widget* widget, const KeyboardEvent& event);

// Turns queued input records into widget events: clicks, double clicks,
// drags, leaves, wheel turns and typed characters, and moves the stacking
// order and the focus on presses and clicks. It owns all input state (the
// buttons held, the press point, the drag target, the pointer position and
// the modifier keys); the engine asks it. The state runs on from record to
// record and is shared by nested turns of the engine.
class InputDecoder {
public:
    // Sets the click timer so that the first click cannot complete a pair.
    void startClickTimer(int64_t now);
    void decode(Tui& tui, const InputEvent& event);

    Widget* dragTarget() const { return dragTarget_; }
    int16_t mouseX() const { return prevMouseX_; }
    int16_t mouseY() const { return prevMouseY_; }
    bool ctrlPressed() const { return ctrlDown_; }
    bool altPressed() const { return altDown_; }
    bool shiftPressed() const { return shiftDown_; }
    // Drops every reference to a widget that is being destroyed.
    void forget(Widget* widget);

private:
    void decodeMouse(Tui& tui, const MouseEvent& record);
    void decodeKeyboard(Tui& tui, const KeyboardEvent& record);
    void decodePaste(Tui& tui, const std::string& text);

    bool prevLeftPressed_ = false;
    bool prevRightPressed_ = false;
    int16_t prevMouseX_ = 0;
    int16_t prevMouseY_ = 0;
    int16_t pressX_ = 0;
    int16_t pressY_ = 0;
    Widget* dragTarget_ = nullptr;
    int64_t lastClickTime_ = 0;
    // As the last key record said.
    bool ctrlDown_ = false;
    bool altDown_ = false;
    bool shiftDown_ = false;
};

}  // namespace vellum

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/rect.h"
#include "widgets/hit_test.h"

namespace vellum {

class InputQueue;
class Scene;
class Widget;
struct EngineClock;

// Milliseconds within which a second click completes a double click.
inline constexpr int64_t kDoubleClickInterval = 500;

// The deepest widget drawn under a point. Without a container the point is
// in screen cells and the search covers the current host's scene (top layer
// first); with one, the point is relative to the container's top-left corner
// and the search covers its children, cut by the areas the container gives
// them as drawing cuts them.
Widget* hitTest(int16_t x, int16_t y, Widget* container = nullptr);

// Delivers a screen-coordinate event in the widget's own coordinates, then to
// each ancestor in its own coordinates for as long as the answer is PassDown.
// A disabled widget on the way is passed over.
void dispatchMouseEvent(Widget* widget, const MouseEvent& event);
// The same along a hit path, whose origins serve for as long as the tree is
// unchanged; once a handler changes it, the rest of the way is placed anew.
void dispatchMouseEvent(const HitPath& path, const MouseEvent& event);
// True when a widget on the way answered Finished (or was destroyed handling it).
bool dispatchKeyboardEvent(Widget* widget, const KeyboardEvent& event);

// What the decoder works on: the scene, the engine's clock, the queue a
// paste's keys go back to, and what the engine does on Ctrl+C and with each
// key (its debug log).
struct DecoderContext {
    Scene& scene;
    const EngineClock& clock;
    InputQueue& queue;
    std::function<void()> quit;
    std::function<void(const KeyboardEvent&)> logKeyDown;
    // A root that Tab does not enter from nowhere (the engine's debug window).
    const Widget* skippedRoot = nullptr;
};

// Turns queued input records into widget events: clicks, double clicks,
// drags, leaves, wheel turns and typed characters, and moves the stacking
// order and the focus on presses, clicks and Tab. It owns all input state (the
// buttons held, the press point, the drag target, the pointer position and
// the modifier keys); the engine asks it. The state runs on from record to
// record and is shared by nested turns of the engine.
class InputDecoder {
public:
    // Sets the click timer so that the first click cannot complete a pair.
    void startClickTimer(int64_t now);
    void decode(DecoderContext& context, const InputEvent& event);

    Widget* dragTarget() const { return dragTarget_; }
    int16_t mouseX() const { return prevMouseX_; }
    int16_t mouseY() const { return prevMouseY_; }
    bool ctrlPressed() const { return ctrlDown_; }
    bool altPressed() const { return altDown_; }
    bool shiftPressed() const { return shiftDown_; }
    // Drops every reference to a widget that is being destroyed.
    void forget(Widget* widget);

private:
    void decodeMouse(DecoderContext& context, const MouseEvent& record);
    void decodeKeyboard(DecoderContext& context, const KeyboardEvent& record);
    void decodePaste(DecoderContext& context, const std::string& text);

    bool prevLeftPressed_ = false;
    bool prevRightPressed_ = false;
    int16_t prevMouseX_ = 0;
    int16_t prevMouseY_ = 0;
    int16_t pressX_ = 0;
    int16_t pressY_ = 0;
    Widget* dragTarget_ = nullptr;
    int64_t lastClickTime_ = 0;
    // The left press that closed the popups: its click and release go nowhere.
    bool pressClosedPopups_ = false;
    // What the last record's pointer was over, while the tree is unchanged.
    Widget* hoverTarget_ = nullptr;
    uint64_t hoverGeneration_ = 0;
    // As the last key record said.
    bool ctrlDown_ = false;
    bool altDown_ = false;
    bool shiftDown_ = false;
};

}  // namespace vellum

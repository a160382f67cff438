#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellum {

enum class MouseEventType : int32_t {
    Move = 0,
    Click = 1,
    DoubleClick = 2,
    Drag = 3,
    LeftButtonDown = 4,
    LeftButtonUp = 5,
    RightButtonDown = 6,
    RightButtonUp = 7,
    WheelUp = 8,
    WheelDown = 9,
    Leave = 10,
    All = 11,
};

enum class KeyboardEventType : int32_t {
    KeyDown = 0,
    KeyUp = 1,
    CharInput = 2,
    SpecialInput = 3,
    All = 4,
};

// What a widget's event handler tells the router: offer the event to the parent, or stop.
enum class EventProcessResult : int32_t { PassDown = 0, Finished = 1 };

// How a layout container sizes a child in one direction.
enum class SizePolicy : int32_t { Fixed = 0, Expanding = 1, Shrink = 2 };

// Windows virtual-key codes of the arrow keys; unscoped so it compares with ints.
struct SpecialVirtualKeyCode {
    enum Code : int32_t { LeftArrow = 37, UpArrow = 38, RightArrow = 39, DownArrow = 40 };
};

// A mouse event in screen coordinates, or in a widget's own once it is delivered.
struct MouseEvent {
    int16_t x = 0;
    int16_t y = 0;
    bool leftButtonPressed = false;
    bool rightButtonPressed = false;
    MouseEventType eventType = MouseEventType::Move;
    int16_t drag_lastX = 0;
    int16_t drag_lastY = 0;
    int16_t drag_beginX = 0;
    int16_t drag_beginY = 0;
};

// A keyboard event as delivered to the focused widget.
struct KeyboardEvent {
    bool ctrlPressed = false;
    bool shiftPressed = false;
    bool altPressed = false;
    std::vector<char> pressedKeys;
    char keyChar = 0;
    int32_t virtualKeyCode = 0;
    KeyboardEventType eventType = KeyboardEventType::KeyDown;
};

// Ctrl+C, as the console reports it (Ctrl with the letter) or as a terminal
// sends it (the byte 3).
inline bool isCtrlC(const KeyboardEvent& key) {
    return key.ctrlPressed && (key.keyChar == 'c' || key.keyChar == 'C' || key.keyChar == 3);
}

// One record of the engine's input queue. A Paste record carries text the
// user pasted into the terminal (bracketed paste), whole: the engine hands it
// to a focused widget that takes pastes (PasteTarget) as one edit, and types
// it as keys into any other.
struct InputEvent {
    enum class Type : int32_t { Mouse = 0, Keyboard = 1, Paste = 2 };

    Type type = Type::Mouse;
    MouseEvent mouse;
    KeyboardEvent keyboard;
    std::string text;  // Paste: the pasted bytes, UTF-8 as the terminal sent them
};

}  // namespace vellum

#pragma once

#include <cstdint>

namespace vellum {

// Names for the virtual key codes the input parser produces, so programs can
// compare KeyboardEvent::virtualKeyCode with a name instead of a number. The
// codes are the Windows virtual-key codes the parser maps terminal input to.
enum class Key : int32_t {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Digit0 = 48,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A = 65,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1 = 112,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    Semicolon = 186,
    Equals = 187,
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
    Backquote = 192,
    LeftBracket = 219,
    Backslash = 220,
    RightBracket = 221,
    Quote = 222,
};

// The key code of an event compared with a name.
constexpr bool isKey(int32_t virtualKeyCode, Key key) {
    return virtualKeyCode == static_cast<int32_t>(key);
}

// Tab or Shift+Tab as it moves the focus: without Ctrl or Alt.
constexpr bool isFocusTab(int32_t virtualKeyCode, char keyChar, bool ctrl, bool alt) {
    return isKey(virtualKeyCode, Key::Tab) && keyChar == '\t' && !ctrl && !alt;
}

}  // namespace vellum

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/events.h"

namespace vellum {

// One key as a program names it: "q", "ctrl+s", "f1", "shift+tab",
// "alt+x", "ctrl+shift+up", "?". The one reading of key names in the
// library: key bindings, the footer's labels and the test pilot's keys all
// go through it, so a name means the same key everywhere.
//
// Grammar: modifiers `ctrl`, `alt`, `shift` in any order, each followed by
// `+`, then either a key name (enter, tab, escape, space, backspace, up,
// down, left, right, home, end, pageup, pagedown, insert, delete, f1-f20,
// the aliases esc and return, and named characters such as comma, plus,
// period, minus, slash, question) or one printable ASCII character. A
// single character is case-sensitive (`Q` is `shift+q`) except after ctrl
// (`ctrl+S` is `ctrl+s`, as terminals send them alike); names and modifiers
// are not. `,` and `+` are written `comma` and `plus`.
struct KeyChord {
    // A typed character (printable ASCII, no Ctrl): matched by the
    // character, which already says Shift, and Alt. Otherwise matched by the
    // key code and all three modifiers.
    char character = 0;
    int32_t virtualKeyCode = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;

    // Whether a key press (its CharInput or SpecialInput) is this key.
    bool matches(const KeyboardEvent& event) const;
    bool operator==(const KeyChord& other) const = default;
};

// One key name. Throws std::invalid_argument naming the text when it is not
// a key.
KeyChord parseKeyName(std::string_view name);

// A comma-separated list of key names ("q, ctrl+q"; spaces around names are
// ignored); at least one. Throws std::invalid_argument like parseKeyName.
std::vector<KeyChord> parseKeyList(std::string_view names);

// How a key is shown to a user: "Ctrl+S", "F1", "Shift+Tab", "q", "?".
std::string keyLabel(const KeyChord& key);

}  // namespace vellum

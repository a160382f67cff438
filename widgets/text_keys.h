#pragma once

#include "core/events.h"
#include "core/key.h"

namespace vellum {

// The keys the text widgets (LineTextInput, TextArea) leave to their
// ancestors and to key bindings, so that "ctrl+s", "f1" or a menu's Alt+F
// work while the user types: Tab in any form (the focus moves on it),
// Escape, F1-F20, Ctrl with a letter they do not edit with (they edit with
// A, E, K, U and W), and printable characters typed with Alt, which they do
// not insert. Arrows, Home/End, Page Up/Down, Insert and Delete stay theirs.
inline bool textWidgetLeavesKey(const KeyboardEvent& event) {
    const int32_t key = event.virtualKeyCode;
    if (event.eventType == KeyboardEventType::CharInput) {
        const auto byte = static_cast<unsigned char>(event.keyChar);
        return event.altPressed && byte >= 0x20 && byte < 0x7F;
    }
    if (event.eventType != KeyboardEventType::SpecialInput) return false;
    if (isKey(key, Key::Tab) && event.keyChar == '\t') return true;
    if (isKey(key, Key::Escape) && event.keyChar == 27) return true;
    const auto f1 = static_cast<int32_t>(Key::F1);
    if (key >= f1 && key < f1 + 20) return true;
    if (event.ctrlPressed && key >= 'A' && key <= 'Z') {
        return key != 'A' && key != 'E' && key != 'K' && key != 'U' && key != 'W';
    }
    return false;
}

}  // namespace vellum

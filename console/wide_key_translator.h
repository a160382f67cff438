#pragma once

#include <cstdint>
#include <vector>

#include "console/console_device.h"

namespace vellum {

// A key record as a console that speaks UTF-16 delivers it (the Windows
// console's ReadConsoleInputW): the character is one UTF-16 code unit.
struct WideKeyRecord {
    bool keyDown = false;
    uint16_t virtualKeyCode = 0;
    char16_t unit = 0;
    uint32_t controlKeyState = 0;
};

// Turns UTF-16 key records into the engine's key records, which carry one
// byte of UTF-8 each, as a terminal's input does: a character below 0x80 is
// one record, any other character one record per UTF-8 byte with the same
// key, state and modifiers. A character outside the basic plane arrives as
// two records (high then low surrogate), for key-down and key-up each; the
// halves are joined per direction. A half without its partner stands for
// U+FFFD, so no malformed UTF-8 ever reaches a widget.
class WideKeyTranslator {
public:
    void translate(const WideKeyRecord& record, std::vector<ConsoleInputRecord>& out);

private:
    void emit(const WideKeyRecord& record, char32_t codePoint,
              std::vector<ConsoleInputRecord>& out) const;
    void flushOrphan(bool keyDown, std::vector<ConsoleInputRecord>& out);

    // A high surrogate waiting for its low half, for key-down and key-up.
    WideKeyRecord pendingHigh_[2];
    bool hasPendingHigh_[2] = {false, false};
};

}  // namespace vellum

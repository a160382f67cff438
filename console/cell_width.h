#pragma once

#include <cstdint>

#include "core/unicode_width.h"
#include "core/utf8_char.h"

namespace vellum {

// How many columns the terminal gives one canvas cell's character: the
// widths measured on the console for the radio and arrow glyphs (once
// measured), the generated width table (the C library's wcwidth under a UTF-8
// locale) for every other character.
class CellWidth {
public:
    // -1: the bytes are not exactly one well-formed UTF-8 character, or the
    // character is a control character (C0, DEL, C1). Otherwise 0, 1 or 2;
    // 0 also for characters the terminal does not print.
    int columns(const Utf8Char& ch) const {
        const auto b0 = static_cast<unsigned char>(ch.bytes[0]);
        if (b0 >= 0x20 && b0 < 0x7F && ch.bytes[1] == 0) return 1;
        return slowColumns(ch);
    }

    // Widths of a terminal of the caller's own (a test's model of one); 0
    // means not measured. Until this is called, the widths the engine
    // measured and keeps in one place, core's text measurement, are used.
    void setGlyphWidths(int32_t radioWidth, int32_t arrowWidth) {
        radioWidth_ = radioWidth;
        arrowWidth_ = arrowWidth;
    }

    // The code point of exactly one well-formed UTF-8 character, or -1.
    static int32_t decode(const Utf8Char& ch) { return decodeUtf8Char(ch); }

private:
    int slowColumns(const Utf8Char& ch) const;

    int32_t radioWidth_ = kMeasured;
    int32_t arrowWidth_ = kMeasured;
    static constexpr int32_t kMeasured = -1;
};

}  // namespace vellum

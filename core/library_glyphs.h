#pragma once

#include <cstdint>
#include <string_view>

#include "core/utf8_char.h"

namespace vellum {

// The glyphs the library draws itself for frames, borders, bars and marks:
// box drawing and block elements (U+2500-259F), braille (U+2800-28FF) and the
// few symbols themes use (× □ ■ • · ▸ ▾ ◂ ▴ ✓ …). Terminals draw each one
// column wide, so the library's own drawing gives each one cell with no empty
// half after it under both width rules, the way it draws the measured radio
// and arrow glyphs. A program's own text keeps the width rule in force.
bool isLibraryGlyph(const Utf8Char& ch);

// Columns of text drawn with the library's glyphs one cell each
// (Painter::drawGlyphs); every other character as getPrintWidth measures it.
// Throws the invalid-sequence error of getPrintWidth.
int32_t getGlyphTextWidth(std::string_view text);

}  // namespace vellum

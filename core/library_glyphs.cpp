/*
 * Recognises the glyphs the library draws itself and measures text that contains them. The
 * measuring walks the UTF-8 text one character at a time, asks the glyph test first and leaves the
 * rest to getPrintWidth under the width rule.
 */
#include "core/library_glyphs.h"

#include <limits>

#include "core/unicode_width.h"
#include "core/utf8.h"

namespace vellum {

bool isLibraryGlyph(const Utf8Char& ch) {
    const auto b0 = static_cast<unsigned char>(ch.bytes[0]);
    // Lead bytes settle most characters before decoding: U+00B7 starts with C2, U+00D7 with C3,
    // U+2500 with E2. A glyph added below with another lead byte must be let through here too.
    if (b0 != 0xC2 && b0 != 0xC3 && b0 != 0xE2) return false;  // none lies elsewhere
    const int32_t cp = decodeUtf8Char(ch);
    if ((cp >= 0x2500 && cp <= 0x259F) || (cp >= 0x2800 && cp <= 0x28FF)) return true;
    switch (cp) {
        case 0x00B7:  // · middle dot
        case 0x00D7:  // × close
        case 0x2022:  // • bullet
        case 0x2026:  // … ellipsis
        case 0x25A0:  // ■
        case 0x25A1:  // □ maximise
        case 0x25AA:  // ▪
        case 0x25AB:  // ▫
        case 0x25B4:  // ▴
        case 0x25B8:  // ▸
        case 0x25BE:  // ▾
        case 0x25C2:  // ◂
        case 0x2713:  // ✓
        case 0x2717:  // ✗
            return true;
        default:
            return false;
    }
}

int32_t getGlyphTextWidth(std::string_view text) {
    int64_t sum = 0;
    const WidthRule rule = getWidthRule();
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = utf8CharLength(text, pos);
        Utf8Char ch;
        for (size_t i = 0; i < len && i < 4; ++i) ch.bytes[i] = text[pos + i];
        // One-byte characters count 1 without a lookup, control characters included.
        sum += len == 1 || isLibraryGlyph(ch) ? 1 : getPrintWidth(ch, rule);
        pos += len;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    return sum > kMax ? int32_t(kMax) : int32_t(sum);
}

}  // namespace vellum

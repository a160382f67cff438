/*
 * Works out the columns of whatever the inline ASCII path in the header does not settle. Controls
 * and malformed bytes give -1, then the radio and arrow widths apply, then the generated table.
 */
#include "console/cell_width.h"

#include "core/utf8.h"

namespace vellum {

namespace {

int clampWidth(int32_t measured) {
    return measured > 2 ? 2 : int(measured);
}

}  // namespace

int CellWidth::slowColumns(const Utf8Char& ch) const {
    const int32_t cp = decode(ch);
    // A failed decode is -1, so the first comparison catches it as well.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return -1;
    if (cp == 0x25CB || cp == 0x25CF) {  // ○ ●
        const int32_t radio = radioWidth_ == kMeasured ? measuredRadioGlyphWidth() : radioWidth_;
        if (radio > 0) return clampWidth(radio);
    }
    if (cp >= 0x2190 && cp <= 0x2193) {  // ←↑→↓
        const int32_t arrow = arrowWidth_ == kMeasured ? measuredArrowGlyphWidth() : arrowWidth_;
        if (arrow > 0) return clampWidth(arrow);
    }
    const int width = unicodeColumns(char32_t(cp));
    return width < 0 ? 0 : width;
}

}  // namespace vellum

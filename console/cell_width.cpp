#include "console/cell_width.h"

namespace vellum {

namespace {

int clampWidth(int32_t measured) {
    return measured > 2 ? 2 : int(measured);
}

}  // namespace

int CellWidth::slowColumns(const Utf8Char& ch) const {
    const int32_t cp = decode(ch);
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return -1;
    if ((cp == 0x25CB || cp == 0x25CF) && radioWidth_ > 0) return clampWidth(radioWidth_);  // ○ ●
    if (cp >= 0x2190 && cp <= 0x2193 && arrowWidth_ > 0) return clampWidth(arrowWidth_);  // ←↑→↓
    const int width = unicodeColumns(char32_t(cp));
    return width < 0 ? 0 : width;
}

}  // namespace vellum

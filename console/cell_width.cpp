#include "console/cell_width.h"

#include <atomic>

#include "console/terminal_width.h"

namespace vellum {

namespace {

// Widths of the basic multilingual plane, looked up on first use: 0 means not
// looked up yet, otherwise the width plus two (the library may answer -1).
std::atomic<int8_t> planeZeroWidths[0x10000];

int libraryColumns(int32_t codePoint) {
    if (codePoint >= 0x10000) return terminalColumns(char32_t(codePoint));
    int8_t cached = planeZeroWidths[codePoint].load(std::memory_order_relaxed);
    if (cached == 0) {
        int32_t width = terminalColumns(char32_t(codePoint));
        cached = int8_t((width < -1 ? -1 : width > 2 ? 2 : width) + 2);
        planeZeroWidths[codePoint].store(cached, std::memory_order_relaxed);
    }
    return cached - 2;
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

int clampWidth(int32_t measured) {
    return measured > 2 ? 2 : int(measured);
}

}  // namespace

int32_t CellWidth::decode(const Utf8Char& ch) {
    const auto* b = reinterpret_cast<const unsigned char*>(ch.bytes);
    const int length = ch.length();
    if (length == 0) return -1;
    int32_t cp;
    int need;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b[0] < 0x80) {
        cp = b[0];
        need = 1;
    } else if (b[0] >= 0xC2 && b[0] <= 0xDF) {
        cp = b[0] & 0x1F;
        need = 2;
    } else if (b[0] >= 0xE0 && b[0] <= 0xEF) {
        cp = b[0] & 0x0F;
        need = 3;
        if (b[0] == 0xE0) lo = 0xA0;  // overlong
        if (b[0] == 0xED) hi = 0x9F;  // surrogates
    } else if (b[0] >= 0xF0 && b[0] <= 0xF4) {
        cp = b[0] & 0x07;
        need = 4;
        if (b[0] == 0xF0) lo = 0x90;  // overlong
        if (b[0] == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        return -1;
    }
    if (length != need) return -1;
    for (int i = 1; i < need; ++i) {
        if (!isContinuation(b[i])) return -1;
        if (i == 1 && (b[1] < lo || b[1] > hi)) return -1;
        cp = (cp << 6) | (b[i] & 0x3F);
    }
    return cp;
}

int CellWidth::slowColumns(const Utf8Char& ch) const {
    const int32_t cp = decode(ch);
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return -1;
    if ((cp == 0x25CB || cp == 0x25CF) && radioWidth_ > 0) return clampWidth(radioWidth_);  // ○ ●
    if (cp >= 0x2190 && cp <= 0x2193 && arrowWidth_ > 0) return clampWidth(arrowWidth_);  // ←↑→↓
    const int width = libraryColumns(cp);
    return width < 0 ? 0 : width;
}

}  // namespace vellum

/*
 * Finds column widths by binary search in the sorted run table, and strictly decodes a character's
 * UTF-8 bytes into the code point such a lookup takes. Neither function keeps state between calls.
 */
#include "core/unicode_width.h"

#include <algorithm>

#include "core/unicode_width_table.h"

namespace vellum {

namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

int unicodeColumns(char32_t codePoint) {
    // The search gives the first run starting after the code point, so only the run before it can
    // hold it; at the table's start there is none.
    const WidthRun* end = kWidthRuns + kWidthRunCount;
    const WidthRun* run =
        std::upper_bound(kWidthRuns, end, uint32_t(codePoint),
                         [](uint32_t cp, const WidthRun& r) { return cp < r.first; });
    if (run == kWidthRuns) return 1;
    --run;
    return uint32_t(codePoint) <= run->last ? run->width : 1;
}

int32_t decodeUtf8Char(const Utf8Char& ch) {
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
        // Each continuation byte appends six bits: E2 97 8B gives 2, then 0x97, then 0x25CB.
        cp = (cp << 6) | (b[i] & 0x3F);
    }
    return cp;
}

}  // namespace vellum

/*
 * Tracks the cursor's column by reading output bytes, without asking the terminal. advanceColumn
 * reads forward, handling printable ASCII, escape sequences, control characters and UTF-8 text in
 * that order. columnAfter searches backwards for the last byte sequence that fixes the column and
 * lets advanceColumn read only from there. Rows and line wrapping are not followed.
 */
#include "console/cursor_column.h"

#include <algorithm>
#include <cstring>

#include "core/unicode_width.h"

namespace vellum {

namespace {

// A parameter that is absent stays 0, which the readers raise to 1, the default for these
// sequences.
struct Csi {
    uint32_t params[2] = {0, 0};
    size_t end = 0;  // index of the final byte, or the size when cut short
};

// Reads the control sequence whose "ESC [" starts at `start`.
Csi readCsi(std::string_view bytes, size_t start) {
    Csi csi;
    size_t index = 0;
    size_t j = start + 2;
    for (; j < bytes.size(); ++j) {
        auto c = static_cast<unsigned char>(bytes[j]);
        if (c < 0x20 || c > 0x3F) break;
        if (c == ';') {
            index = std::min<size_t>(index + 1, 1);
        } else if (c >= '0' && c <= '9') {
            // The cap keeps a long run of digits from overflowing: 100000 * 10 + 9 still fits in
            // 32 bits.
            csi.params[index] = std::min<uint32_t>(csi.params[index] * 10 + (c - '0'), 100000);
        }
    }
    csi.end = j;
    return csi;
}

// Must match the cases in advanceColumn that assign the column outright. C and D move relative to
// the old column, so they cannot serve as a starting point.
bool setsColumn(char final) {
    return final == 'H' || final == 'f' || final == 'G';
}

}  // namespace

int32_t advanceColumn(int32_t column, std::string_view bytes) {
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < bytes.size()) {
        unsigned char b = at(i);
        if (b >= 0x20 && b < 0x7F) {
            ++column;
            ++i;
            continue;
        }
        if (b == 0x1B) {
            if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
                Csi csi = readCsi(bytes, i);
                // A sequence cut short by the end of the bytes moves nothing, and the step past
                // csi.end then ends the loop.
                if (csi.end < bytes.size()) {
                    switch (bytes[csi.end]) {
                        case 'H':
                        case 'f':
                            // The column is the second parameter and counts from 1: "ESC [5;12H"
                            // gives 11, and a bare "ESC [H" gives 0.
                            column = int32_t(std::max<uint32_t>(csi.params[1], 1) - 1);
                            break;
                        case 'G':
                            column = int32_t(std::max<uint32_t>(csi.params[0], 1) - 1);
                            break;
                        case 'C':
                            column += int32_t(std::max<uint32_t>(csi.params[0], 1));
                            break;
                        case 'D':
                            column = std::max<int32_t>(
                                0, column - int32_t(std::max<uint32_t>(csi.params[0], 1)));
                            break;
                        default:
                            break;
                    }
                }
                i = csi.end + 1;
            } else {
                i += 2;
            }
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            if (b == '\r') column = 0;
            if (b == '\b') column = std::max(0, column - 1);
            // Goes to the next multiple of 8, even from a tab stop: 3 becomes 8, and 8 becomes 16.
            if (b == '\t') column = (column / 8 + 1) * 8;
            ++i;
            continue;
        }
        char32_t codePoint = b;
        size_t length = 1;
        if (b >= 0xC2 && b <= 0xF4) {
            size_t need = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            codePoint = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
            size_t k = 1;
            for (; k < need && i + k < bytes.size() && (at(i + k) & 0xC0) == 0x80; ++k) {
                codePoint = (codePoint << 6) | (at(i + k) & 0x3F);
            }
            length = k;
            // The loop stopped at a byte that does not continue the character. The bytes before it
            // count as one replacement character, and that byte is read afresh on the next turn.
            if (k < need) codePoint = 0xFFFD;
        } else {
            codePoint = 0xFFFD;
        }
        // A negative width from the table must not pull the column back, so it counts as 0.
        column += std::max(0, unicodeColumns(codePoint));
        i += length;
    }
    return column;
}

int32_t columnAfter(int32_t column, std::string_view bytes) {
    // Walk back over the escape characters and carriage returns; the first
    // one that sets the column outright is where the forward reading starts.
    // For well-formed sequences this is exactly the forward answer; bytes that
    // hide an escape inside another sequence may read differently, which only
    // moves a column that is a best guess anyway.
    size_t end = bytes.size();
    while (end > 0) {
        const char* base = bytes.data();
        size_t found = end;
        for (size_t k = end; k-- > 0;) {
            if (base[k] == '\x1b' || base[k] == '\r') {
                found = k;
                break;
            }
        }
        if (found == end) break;
        // The column is 0 after a carriage return, so the caller's column no longer matters.
        if (base[found] == '\r') return advanceColumn(0, bytes.substr(found + 1));
        if (found + 1 < bytes.size() && base[found + 1] == '[') {
            Csi csi = readCsi(bytes, found);
            // The sequence is read again as the first thing and sets the column, so the 0 passed
            // in has no effect.
            if (csi.end < bytes.size() && setsColumn(bytes[csi.end]))
                return advanceColumn(0, bytes.substr(found));
        }
        // This escape, a colour change for example, does not fix the column, so the search goes on
        // to its left.
        end = found;
    }
    // Nothing fixes the column, so everything is read from the caller's column.
    return advanceColumn(column, bytes);
}

}  // namespace vellum

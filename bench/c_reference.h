/*
 * Paints a fixed scene into a grid of cells and turns that grid into one terminal byte stream.
 * Drawing goes from back to front, later cells replacing earlier ones, and encoding then walks the
 * finished grid row by row, so cDrawScene must run before cEncode. The CFrame carries everything
 * between the two; each call starts afresh, so one frame can be reused. The fill and text helpers
 * index the grid directly, so callers must keep their boxes inside it.
 */
#pragma once

// The floor the engine is measured against: the comparison scene's cells
// filled and encoded by plain C code with no widgets, no clipping rules and
// no checks, into static storage. It produces the same cells as the engine
// (the benchmark checks that) and the same escape sequences.

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vellum::bench {

struct CCell {
    uint8_t fg[3];
    uint8_t bg[3];
    // One ASCII byte followed by zeros. The zeros matter: the benchmark compares all four bytes
    // with the engine's cell.
    char ch[4];
};

enum { kCWidth = 200, kCHeight = 60 };

struct CFrame {
    CCell cells[kCHeight][kCWidth];
    // Budgets 8 bytes a cell plus 4096, while a cell that changes colour can take 37. The size
    // therefore relies on runs of equal colours, and cEncode does not check it.
    char out[kCWidth * kCHeight * 8 + 4096];
    size_t length;
};

inline void cSet(uint8_t* c, uint8_t r, uint8_t g, uint8_t b) {
    c[0] = r;
    c[1] = g;
    c[2] = b;
}

// Erases text and resets the foreground to black, so a box must be filled before anything is
// written on it.
inline void cFill(CFrame* f, int x, int y, int w, int h, const uint8_t* bg) {
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            CCell* cell = &f->cells[row][col];
            cSet(cell->fg, 0, 0, 0);
            memcpy(cell->bg, bg, 3);
            memset(cell->ch, 0, 4);
            cell->ch[0] = ' ';
        }
    }
}

// ASCII text flowing through a w x h box; bg null keeps each cell's background.
inline void cText(CFrame* f, int x, int y, int w, int h, const char* text, const uint8_t* fg,
                  const uint8_t* bg) {
    int row = 0, col = 0;
    for (const char* p = text; *p != 0 && row < h; ++p) {
        if (*p == '\n') {
            ++row;
            col = 0;
            continue;
        }
        CCell* cell = &f->cells[y + row][x + col];
        memcpy(cell->fg, fg, 3);
        if (bg) memcpy(cell->bg, bg, 3);
        memset(cell->ch, 0, 4);
        cell->ch[0] = *p;
        // Wraps as soon as the row is full: in a box 16 wide, the 26 characters of "Label 1:
        // window 1 reads ok" split into 16 and 10.
        if (++col == w) {
            ++row;
            col = 0;
        }
    }
}

// Table rows, each cut at the box width.
inline void cLines(CFrame* f, int x, int y, int w, int h, const char* text, const uint8_t* fg) {
    int row = 0, col = 0;
    for (const char* p = text; *p != 0 && row < h; ++p) {
        if (*p == '\n') {
            ++row;
            col = 0;
            continue;
        }
        if (col < w) {
            CCell* cell = &f->cells[y + row][x + col];
            memcpy(cell->fg, fg, 3);
            memset(cell->ch, 0, 4);
            cell->ch[0] = *p;
        }
        // Counts on past the box width, so the excess is dropped until the next newline instead of
        // wrapping as in cText.
        ++col;
    }
}

struct CDigits {
    char text[4];
    uint8_t length;
};

inline const CDigits* cDigits() {
    static CDigits table[256];
    static int ready = 0;
    if (!ready) {
        for (int v = 0; v < 256; ++v) {
            // Four bytes hold the longest entry, "255", with its terminating zero.
            table[v].length = uint8_t(snprintf(table[v].text, 4, "%d", v));
        }
        ready = 1;
    }
    return table;
}

inline char* cNumber(char* out, unsigned v) {
    char digits[10];
    int n = 0;
    // Runs at least once, so 0 gives "0". Digits come out last first: 61 is stored as 1, 6 and
    // then copied backwards.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n) *out++ = digits[--n];
    return out;
}

inline char* cComponent(char* out, const CDigits* t, uint8_t v) {
    *out++ = ';';
    // Copies a fixed four bytes but advances only by the digits used; the next write covers the
    // surplus. For 7, one digit and three zeros are copied and the pointer moves by one.
    memcpy(out, t[v].text, 4);
    return out + t[v].length;
}

[[gnu::noinline]] inline void cEncode(CFrame* f) {
    const CDigits* t = cDigits();
    char* out = f->out;
    // Homes the cursor and sets black on black, 30 bytes in all. The bg and fg below must start
    // with the same colours, or the first change could be missed.
    memcpy(out, "\x1b[1;1H\x1b[48;2;0;0;0;38;2;0;0;0m", 30);
    out += 30;
    uint8_t bg[3] = {0, 0, 0}, fg[3] = {0, 0, 0};
    for (int y = 0; y < kCHeight; ++y) {
        for (int x = 0; x < kCWidth; ++x) {
            const CCell* c = &f->cells[y][x];
            // Writes colours only when one differs from the last pair sent, but then sends both.
            // White on black becomes 48;2;0;0;0;38;2;255;255;255 between the escape opening and
            // the m.
            if (memcmp(c->bg, bg, 3) != 0 || memcmp(c->fg, fg, 3) != 0) {
                memcpy(bg, c->bg, 3);
                memcpy(fg, c->fg, 3);
                memcpy(out, "\x1b[48;2", 6);
                out += 6;
                for (int k = 0; k < 3; ++k) out = cComponent(out, t, bg[k]);
                memcpy(out, ";38;2", 5);
                out += 5;
                for (int k = 0; k < 3; ++k) out = cComponent(out, t, fg[k]);
                *out++ = 'm';
            }
            *out++ = c->ch[0];
        }
        *out++ = '\x1b';
        *out++ = '[';
        // Terminal rows count from 1, so the row after y is y + 2: after row 0 the cursor goes to
        // 2;1. The last row is followed by a move too, to row 61.
        out = cNumber(out, unsigned(y + 2));
        memcpy(out, ";1H", 3);
        out += 3;
    }
    f->length = size_t(out - f->out);
}

// One frame of the scene: blank grid, statistics overlay, twelve windows.
[[gnu::noinline]] inline void cDrawScene(CFrame* f, const char* overlay[3]) {
    for (int y = 0; y < kCHeight; ++y) {
        for (int x = 0; x < kCWidth; ++x) {
            CCell* c = &f->cells[y][x];
            cSet(c->fg, 255, 255, 255);
            cSet(c->bg, 0, 0, 0);
            memset(c->ch, 0, 4);
            c->ch[0] = ' ';
        }
    }
    const uint8_t white[3] = {255, 255, 255};
    for (int k = 0; k < 3; ++k) cText(f, 0, k, 50, 1, overlay[k], white, nullptr);
    for (int i = 0; i < 27; ++i) {
        // Capped because the last step, 10 * 26 = 260, would wrap to 4 in a uint8_t.
        const uint8_t c = uint8_t(10 * i < 255 ? 10 * i : 255);
        const uint8_t r[3] = {c, 0, 0}, g[3] = {0, c, 0}, b[3] = {0, 0, c};
        cFill(f, i, 3, 1, 1, r);
        cFill(f, i, 4, 1, 1, g);
        cFill(f, i, 5, 1, 1, b);
    }

    static const char* const kTable =
        "+----+----+----+----+\n| A0 | B0 | C0 | D0 |\n+----+----+----+----+\n"
        "| A1 | B1 | C1 | D1 |\n+----+----+----+----+\n| A2 | B2 | C2 | D2 |\n"
        "+----+----+----+----+\n| A3 | B3 | C3 | D3 |\n+----+----+----+----+\n"
        "| A4 | B4 | C4 | D4 |\n+----+----+----+----+\n";
    static const char* const kButtons[3] = {"OK", "Cancel", "Help"};
    static const int kButtonX[3] = {0, 4, 11}, kButtonW[3] = {4, 7, 5};
    char text[64];
    for (int i = 0; i < 12; ++i) {
        // Window 7 (counting from 0) lands at column 94, row 21, with its content from row 22,
        // below the title. Neighbours in the same diagonal overlap by 27 columns and 3 rows, so
        // the painting order decides what shows.
        const int wx = 3 + 13 * i, wy = 3 + 9 * (i % 5), cy = wy + 1;
        const uint8_t winBg[3] = {uint8_t(20 + 8 * i), uint8_t(40 + 5 * i), uint8_t(70 + 9 * i)};
        cFill(f, wx, wy, 40, 12, winBg);
        cLines(f, wx + 1, cy, 21, 11, kTable, white);
        for (int j = 0; j < 4; ++j) {
            snprintf(text, sizeof text, "Label %d: window %d reads ok", j + 1, i + 1);
            const uint8_t fg[3] = {uint8_t(200 - 10 * i), uint8_t(120 + 30 * j),
                                   uint8_t(60 + 15 * i)};
            const uint8_t bg[3] = {uint8_t(10 + 20 * j), uint8_t(20 + 10 * i), 40};
            // Labels 1 and 3, counting from 0, bring their own background; the others pass null
            // and keep the window's.
            cText(f, wx + 23, cy + 1 + 2 * j, 16, 2, text, fg, j % 2 ? bg : nullptr);
        }
        const uint8_t grey[3] = {90, 90, 90};
        for (int b = 0; b < 3; ++b) {
            const int bx = wx + 23 + kButtonX[b];
            cFill(f, bx, cy + 9, kButtonW[b], 1, grey);
            // Centres the caption, rounding down: "OK" in 4 cells starts one cell in, "Cancel" in
            // 7 starts at once.
            const int tx = (kButtonW[b] - int(strlen(kButtons[b]))) / 2;
            cText(f, bx + tx, cy + 9, kButtonW[b] - tx, 1, kButtons[b], white, nullptr);
        }
        const uint8_t titleFg[3] = {uint8_t(255 - 15 * i), 255, 200};
        const uint8_t titleBg[3] = {uint8_t(30 + 15 * i), uint8_t(60 + 10 * i),
                                    uint8_t(140 - 8 * i)};
        cFill(f, wx, wy, 40, 1, titleBg);
        snprintf(text, sizeof text, "Window %d - status and controls", i + 1);
        cText(f, wx, wy, 40, 1, text, titleFg, titleBg);
        const uint8_t red[3] = {255, 0, 0}, blue[3] = {0, 162, 232}, mode[3] = {127, 127, 127};
        // These blanks show only their background, yet their white foreground still counts in the
        // cell comparison and in the encoder's colour changes.
        cText(f, wx + 38, wy, 2, 1, "  ", white, red);
        cText(f, wx + 36, wy, 2, 1, "  ", white, blue);
        cText(f, wx + 34, wy, 2, 1, "  ", white, mode);
    }
}

}  // namespace vellum::bench

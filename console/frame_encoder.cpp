#include "console/frame_encoder.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/color_palette.h"
#include "core/text_attributes.h"

namespace vellum {

namespace {

// The most one cell can add: one style sequence (attributes switched off and
// on, 37 bytes at most, then both colours, 37 at most) and a four-byte
// character with its padding space; and one cursor position.
constexpr size_t kMaxCellBytes = 96;
constexpr size_t kMaxPositionBytes = 32;

// Writes the decimal digits of `value` at `out`; returns the end.
char* putDecimal(char* out, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

// A colour component and the separator before it: ";255" and the like,
// prepared once so a colour sequence is a few copies.
struct Component {
    char text[4];
    uint8_t length;
};

const std::array<Component, 256>& components() {
    static const std::array<Component, 256> table = [] {
        std::array<Component, 256> t{};
        for (unsigned v = 0; v < 256; ++v) {
            t[v].text[0] = ';';
            t[v].length = uint8_t(putDecimal(t[v].text + 1, v) - t[v].text);
        }
        return t;
    }();
    return table;
}

char* putComponent(char* out, const std::array<Component, 256>& table, uint8_t value) {
    const Component& c = table[value];
    std::memcpy(out, c.text, 4);
    return out + c.length;
}

char* putCursorPosition(char* out, int row, int column) {
    // Positions are 1-based; an origin left of or above the screen is pinned to its edge.
    if (row < 1) row = 1;
    if (column < 1) column = 1;
    *out++ = '\x1b';
    *out++ = '[';
    out = putDecimal(out, unsigned(row));
    *out++ = ';';
    out = putDecimal(out, unsigned(column));
    *out++ = 'H';
    return out;
}

// "\x1b[{n}C": the cursor `columns` to the right on its row.
char* putCursorForward(char* out, int columns) {
    *out++ = '\x1b';
    *out++ = '[';
    out = putDecimal(out, unsigned(columns));
    *out++ = 'C';
    return out;
}

// ";n" for an attribute code or a colour number, the separator first.
char* putParam(char* out, unsigned value) {
    *out++ = ';';
    return putDecimal(out, value);
}

// One colour of a palette: `;38;5;n` / `;48;5;n` from the 256 colours, or the
// 16-colour parameter (`base + n` for the first eight, `brightBase + n - 8`
// for the bright ones).
char* putPaletteColor(char* out, const std::array<Component, 256>& table, bool indexed, int index,
                      const char (&prefix)[6], unsigned base, unsigned brightBase) {
    if (indexed) {
        std::memcpy(out, prefix, 5);
        return putComponent(out + 5, table, uint8_t(index));
    }
    return putParam(out, index < 8 ? base + unsigned(index) : brightBase + unsigned(index - 8));
}

// The codes that take the terminal from attributes `from` to `to`, each
// after a ';'. Bold and Dim share one code to switch off, as do the two
// underlines, so switching off one of a pair switches the other on again.
char* putAttributeChange(char* out, Attr from, Attr to) {
    constexpr Attr kIntensity = Attr::Bold | Attr::Dim;
    constexpr Attr kUnderlines = Attr::Underline | Attr::DoubleUnderline;
    const Attr off = from & ~to;
    Attr on = to & ~from;
    if (off != Attr::None) {
        if ((off & kIntensity) != Attr::None) {
            out = putParam(out, 22);
            on |= to & kIntensity;
        }
        if ((off & Attr::Italic) != Attr::None) out = putParam(out, 23);
        if ((off & kUnderlines) != Attr::None) {
            out = putParam(out, 24);
            on |= to & kUnderlines;
        }
        if ((off & Attr::Strikethrough) != Attr::None) out = putParam(out, 29);
        if ((off & Attr::Reverse) != Attr::None) out = putParam(out, 27);
        if ((off & Attr::Overline) != Attr::None) out = putParam(out, 55);
    }
    struct Code {
        Attr attr;
        unsigned code;
    };
    static constexpr Code kOn[] = {
        {Attr::Bold, 1},
        {Attr::Dim, 2},
        {Attr::Italic, 3},
        {Attr::Underline, 4},
        {Attr::DoubleUnderline, 21},
        {Attr::Strikethrough, 9},
        {Attr::Reverse, 7},
        {Attr::Overline, 53},
    };
    if (on != Attr::None)
        for (const Code& c : kOn)
            if ((on & c.attr) != Attr::None) out = putParam(out, c.code);
    return out;
}

// A cell's first eight bytes as one number: its two colours in the low six
// bytes, so a change of either is one comparison, and the first two bytes of
// its character in the other two.
static_assert(offsetof(Pixel, foregroundColor) == 0 && offsetof(Pixel, backgroundColor) == 3 &&
              offsetof(Pixel, character) == 6 && sizeof(Pixel) >= 8);
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr uint64_t kColorMask = kLittle ? 0xFFFF'FFFF'FFFFull : 0xFFFF'FFFF'FFFF'0000ull;
constexpr int kFirstByteShift = kLittle ? 48 : 8;
constexpr int kSecondByteShift = kLittle ? 56 : 0;
constexpr uint64_t kNotEmpty = uint64_t(' ') << kFirstByteShift;

// The first two bytes of a cell's character, the first in the low byte: a
// printable ASCII character alone in its cell is 0x20 to 0x7E.
inline uint32_t firstTwoBytes(uint64_t word) {
    if constexpr (kLittle) {
        return uint32_t(word >> 48);
    } else {
        return uint32_t(uint8_t(word >> kFirstByteShift)) |
               uint32_t(uint8_t(word >> kSecondByteShift)) << 8;
    }
}

uint64_t leadingBytes(const Pixel& pixel) {
    uint64_t word;
    std::memcpy(&word, &pixel, sizeof word);
    return word;
}

// Cells are compared byte for byte: they must have no padding.
static_assert(sizeof(Pixel) == 11 && offsetof(Pixel, attributes) == 10);

bool isEmptyHalf(uint64_t word) {
    return uint8_t(word >> kFirstByteShift) == 0;
}

// A cell's style as one number: its two colours where the cell's first
// eight bytes have them, its attributes in a byte those bytes leave free, so
// the common case, a cell styled as the one before it, is one comparison.
constexpr int kAttrShift = kLittle ? 48 : 0;
inline uint64_t styleKey(uint64_t word, const Pixel& pixel) {
    return (word & kColorMask) | uint64_t(uint8_t(pixel.attributes)) << kAttrShift;
}

// A key no cell has (the byte above the attributes is always 0 in a cell's):
// the colours of the first cell written are always sent.
constexpr uint64_t kNoKey = ~uint64_t(0);
// Unchanged cells up to this many are written again rather than skipped with
// a cursor movement, which takes at least four bytes.
constexpr int kMaxRewritten = 4;

// Writes cells one at a time, keeping track of the colour pair and the
// attributes last written.
struct CellWriter {
    const std::array<Component, 256>& table;
    const CellWidth& widths;
    FrameEncoder::ColorCache& cache;
    uint64_t lastKey;  // the style in force: colours and attributes
    // The attributes last written (what shownAttributes gave), valid while
    // lastKey is not kNoKey.
    Attr lastShown = Attr::None;

    // Without colours, a cell whose background is lighter than its text is
    // written reversed: fields, buttons, selections and the focus drawn as
    // dark on light stay apart from the light-on-dark rest. A cell already
    // reversed is shown plain for the same reason.
    Attr shownAttributes(const Pixel& pixel) const {
        if (cache.depth != ColorDepth::Monochrome) return pixel.attributes;
        auto light = [](const Color& c) { return 2 * c.red + 5 * c.green + c.blue; };
        if (light(pixel.backgroundColor) <= light(pixel.foregroundColor)) return pixel.attributes;
        const bool reversed = (pixel.attributes & Attr::Reverse) != Attr::None;
        return reversed ? pixel.attributes & ~Attr::Reverse : pixel.attributes | Attr::Reverse;
    }
    // The palette entries last written at 256 or 16 colours; -1 before any.
    int lastBg = -1;
    int lastFg = -1;

    // The colours of `pixel` as the depth writes them, each after a ';'.
    // At 256 and 16 colours only a colour whose entry differs from the one
    // in force is written, since two 24-bit colours often share an entry.
    char* putColorParams(char* out, const Pixel& pixel) {
        switch (cache.depth) {
            case ColorDepth::Colors256:
            case ColorDepth::Colors16: {
                const bool indexed = cache.depth == ColorDepth::Colors256;
                const int bg = cache.index(pixel.backgroundColor);
                const int fg = cache.index(pixel.foregroundColor);
                if (bg != lastBg) {
                    out = putPaletteColor(out, table, indexed, bg, ";48;5", 40, 100);
                    lastBg = bg;
                }
                if (fg != lastFg) {
                    out = putPaletteColor(out, table, indexed, fg, ";38;5", 30, 90);
                    lastFg = fg;
                }
                return out;
            }
            case ColorDepth::Monochrome:
                return out;
            default: {
                const Color& bg = pixel.backgroundColor;
                const Color& fg = pixel.foregroundColor;
                std::memcpy(out, ";48;2", 5);
                out += 5;
                out = putComponent(out, table, bg.red);
                out = putComponent(out, table, bg.green);
                out = putComponent(out, table, bg.blue);
                std::memcpy(out, ";38;2", 5);
                out += 5;
                out = putComponent(out, table, fg.red);
                out = putComponent(out, table, fg.green);
                out = putComponent(out, table, fg.blue);
                return out;
            }
        }
    }

    // One sequence for whatever of the colours (`key`) and the attributes
    // changed since the last cell; nothing when the depth writes it all alike.
    char* putStyle(char* out, const Pixel& pixel, uint64_t key) {
        char* const begin = out;
        *out++ = '\x1b';
        char* const first = out;
        const bool none = lastKey == kNoKey;
        const Attr before = none ? Attr::None : lastShown;
        const Attr shown = shownAttributes(pixel);
        if (shown != before) out = putAttributeChange(out, before, shown);
        if (none || ((key ^ lastKey) & kColorMask) != 0) out = putColorParams(out, pixel);
        lastKey = key;
        lastShown = shown;
        if (out == first) return begin;
        *first = '[';  // the first parameter's separator opens the sequence
        *out++ = 'm';
        return out;
    }

    // After the last cell: no attribute stays switched on past the frame.
    char* finish(char* out) {
        if (lastKey == kNoKey || lastShown == Attr::None) return out;
        std::memcpy(out, "\x1b[0m", 4);
        lastKey = kNoKey;
        return out + 4;
    }

    // A cell holding a cluster of several characters (`tail` after the
    // cell's own), at screen row and column `row`, `column` (1-based).
    // Terminals differ in what they make of a cluster: one cell as the
    // canvas has it, or its characters one by one, wider or narrower. So the
    // columns the canvas gave the cell are blanked first, the cluster is
    // written from the cell's first column, and the cursor is placed after
    // those columns: the next cell starts where the canvas says whatever the
    // terminal drew.
    char* putCluster(char* out, const Pixel& pixel, uint64_t word, uint64_t next,
                     std::string_view tail, int row, int column) {
        const uint64_t key = styleKey(word, pixel);
        if (key != lastKey) out = putStyle(out, pixel, key);
        const int given = uint8_t(next >> kFirstByteShift) == 0 ? 2 : 1;
        std::memset(out, ' ', size_t(given));
        out += given;
        // A control character or a broken sequence first: blank, as alone.
        const Utf8Char& ch = pixel.character;
        if (widths.columns(ch) < 0) return out;
        out = putCursorPosition(out, row, column);
        std::memcpy(out, ch.bytes, size_t(ch.length()));
        out += ch.length();
        std::memcpy(out, tail.data(), tail.size());
        out += tail.size();
        return putCursorPosition(out, row, column + given);
    }

    // One cell, given its first eight bytes (both colours and the first two
    // bytes of its character) and those of its right neighbour.
    [[gnu::always_inline]] inline char* put(char* out, const Pixel& pixel, uint64_t word,
                                            uint64_t next) {
        const uint64_t key = styleKey(word, pixel);
        // Most cells: the colours of the cell before, a printable ASCII
        // character alone in the cell, and a neighbour that is not the empty
        // half of a wide character.
        if (key == lastKey && firstTwoBytes(word) - 0x20u < 0x5Fu &&
            uint8_t(next >> kFirstByteShift) != 0) {
            *out++ = char(uint8_t(word >> kFirstByteShift));
            return out;
        }
        const auto b0 = uint8_t(word >> kFirstByteShift);
        if (b0 == 0) return out;  // the right half of a wide character
        if (key != lastKey) out = putStyle(out, pixel, key);
        // The canvas gives a cell two columns when its right neighbour is
        // the empty half it leaves for a wide character.
        const int given = uint8_t(next >> kFirstByteShift) == 0 ? 2 : 1;
        if (given == 1 && firstTwoBytes(word) - 0x20u < 0x5Fu) {
            *out++ = char(b0);
            return out;
        }
        const Utf8Char& ch = pixel.character;
        const int drawn = widths.columns(ch);
        const auto length = size_t(ch.length());
        if (drawn == given) {
            std::memcpy(out, ch.bytes, length);
            out += length;
        } else if (drawn == 1 && given == 2) {
            std::memcpy(out, ch.bytes, length);
            out += length;
            *out++ = ' ';
        } else {
            // Control characters, broken sequences, characters the terminal
            // does not print, and wide characters squeezed into one column:
            // blank the columns the canvas gave the cell.
            std::memset(out, ' ', size_t(given));
            out += given;
        }
        return out;
    }
};

}  // namespace

FrameEncoder::ColorCache::ColorCache() {
    slots.fill(kEmptySlot);
}

uint8_t FrameEncoder::ColorCache::index(const Color& color) {
    const uint32_t rgb = uint32_t(color.red) << 16 | uint32_t(color.green) << 8 | color.blue;
    // A multiplicative hash spreads neighbouring colours over the slots.
    uint32_t& slot = slots[(rgb * 2654435761u) >> (32 - kSlotBits)];
    if (slot != kEmptySlot && slot >> 8 == rgb) return uint8_t(slot);
    const uint8_t entry =
        depth == ColorDepth::Colors256 ? nearestColor256(color) : nearestColor16(color);
    slot = rgb << 8 | entry;
    return entry;
}

void FrameEncoder::setColorDepth(ColorDepth depth) {
    if (depth != ColorDepth::TrueColor && depth != ColorDepth::Colors256 &&
        depth != ColorDepth::Colors16 && depth != ColorDepth::Monochrome) {
        throw std::invalid_argument("unknown colour depth");
    }
    if (depth == cache_.depth) return;
    cache_.depth = depth;
    cache_.slots.fill(ColorCache::kEmptySlot);
}

char* FrameEncoder::reserve(size_t cells, size_t rows, const Canvas& canvas) {
    // A cluster cell adds its tail and two cursor positions.
    const size_t clusters =
        canvas.clusterTailBytes() + canvas.clusterTailCells() * 2 * kMaxPositionBytes;
    const size_t needed = cells * kMaxCellBytes + (rows + 1) * kMaxPositionBytes + clusters + 64;
    if (needed > capacity_) {
        buffer_.reset(new char[needed]);
        capacity_ = needed;
    }
    return buffer_.get();
}

char* FrameEncoder::reserveChanges(size_t cells, size_t rows, const Canvas& canvas) {
    // Every changed cell may need a cursor movement of its own.
    return reserve(cells * 2, rows, canvas);
}

namespace {

// Whether the cluster tails of a row differ between two canvases of one size.
bool tailsDiffer(const Canvas& canvas, const Canvas& previous, int y) {
    if (!canvas.hasClusterTails() && !previous.hasClusterTails()) return false;
    for (int x = 0; x < canvas.width(); ++x)
        if (canvas.clusterTail(x, y) != previous.clusterTail(x, y)) return true;
    return false;
}

}  // namespace

std::string_view FrameEncoder::encodeChanges(const Canvas& canvas, const Canvas& previous,
                                             const Rect& quiet, bool& changedOutsideQuiet) {
    changedOutsideQuiet = false;
    const int width = canvas.width();
    const int height = canvas.height();
    if (previous.width() != width || previous.height() != height) {
        changedOutsideQuiet = true;
        return encode(canvas, 0, 0);
    }
    char* const start = reserveChanges(size_t(width) * size_t(height), size_t(height), canvas);
    char* out = start;
    CellWriter writer{components(), widths_, cache_, kNoKey};
    const size_t rowBytes = size_t(width) * sizeof(Pixel);
    const int quietRight = int(quiet.x) + quiet.width;
    const int quietBottom = int(quiet.y) + quiet.height;

    for (int y = 0; y < height; ++y) {
        const Pixel* row = canvas.data() + size_t(y) * size_t(width);
        const Pixel* before = previous.data() + size_t(y) * size_t(width);
        const bool clusters = tailsDiffer(canvas, previous, y);
        if (!clusters && std::memcmp(row, before, rowBytes) == 0) continue;
        const bool withTails = canvas.hasClusterTails();
        const bool quietRow = y >= quiet.y && y < quietBottom;
        int cursor = -1;  // the column the cursor is at, once this row was written to
        for (int x = 0; x < width; ++x) {
            const uint64_t word = leadingBytes(row[x]);
            // The right half of a wide character is written with its left half.
            if (isEmptyHalf(word)) continue;
            const bool last = x + 1 == width;
            const uint64_t next = last ? kNotEmpty : leadingBytes(row[x + 1]);
            const uint64_t nextBefore = last ? kNotEmpty : leadingBytes(before[x + 1]);
            // A cell is written again when it changed or when the columns the
            // canvas gives it did (its neighbour became or stopped being the
            // empty half of a wide character).
            if (std::memcmp(&row[x], &before[x], sizeof(Pixel)) == 0 &&
                isEmptyHalf(next) == isEmptyHalf(nextBefore) &&
                (!clusters || canvas.clusterTail(x, y) == previous.clusterTail(x, y)))
                continue;
            if (!quietRow || x < quiet.x || x >= quietRight) changedOutsideQuiet = true;

            if (cursor < 0) {
                out = putCursorPosition(out, y + 1, x + 1);
            } else if (cursor < x) {
                // A short gap of plain ASCII in the current colours costs
                // fewer bytes written again than skipped.
                bool rewrite = x - cursor <= kMaxRewritten;
                for (int g = cursor; rewrite && g < x; ++g) {
                    const uint64_t gap = leadingBytes(row[g]);
                    rewrite = styleKey(gap, row[g]) == writer.lastKey &&
                              firstTwoBytes(gap) - 0x20u < 0x5Fu &&
                              (!withTails || canvas.clusterTail(g, y).empty());
                }
                if (rewrite) {
                    for (int g = cursor; g < x; ++g) *out++ = row[g].character.bytes[0];
                } else {
                    out = putCursorForward(out, x - cursor);
                }
            }
            const std::string_view tail = withTails ? canvas.clusterTail(x, y) : std::string_view();
            out = tail.empty() ? writer.put(out, row[x], word, next)
                               : writer.putCluster(out, row[x], word, next, tail, y + 1, x + 1);
            cursor = x + (isEmptyHalf(next) ? 2 : 1);
        }
    }
    out = writer.finish(out);
    return std::string_view(start, size_t(out - start));
}

std::string_view FrameEncoder::encode(const Canvas& canvas, int originX, int originY) {
    const int width = canvas.width();
    const int height = canvas.height();
    const auto& table = components();
    char* const start = reserve(size_t(width) * size_t(height), size_t(height), canvas);
    char* out = putCursorPosition(start, originY + 1, originX + 1);
    // Black on black first, so the frame never starts in colours left by
    // whatever wrote before it.
    const Pixel black(Color(0, 0, 0), Color(0, 0, 0), Utf8Char());
    CellWriter writer{table, widths_, cache_, kNoKey};
    out = writer.putStyle(out, black, styleKey(leadingBytes(black), black));

    const Pixel* cells = canvas.data();
    for (int y = 0; y < height; ++y) {
        const Pixel* row = cells + size_t(y) * size_t(width);
        // Each cell's first eight bytes are read once, as the next cell while
        // handling this one; the last cell's right neighbour counts as not
        // empty.
        if (width > 0 && canvas.hasClusterTails()) {
            // Only a canvas that holds clusters looks for them cell by cell.
            uint64_t word = leadingBytes(row[0]);
            for (int x = 0; x < width; ++x) {
                const uint64_t next = x + 1 < width ? leadingBytes(row[x + 1]) : kNotEmpty;
                const std::string_view tail = canvas.clusterTail(x, y);
                out = tail.empty() || isEmptyHalf(word)
                          ? writer.put(out, row[x], word, next)
                          : writer.putCluster(out, row[x], word, next, tail, originY + y + 1,
                                              originX + x + 1);
                word = next;
            }
        } else if (width > 0) {
            uint64_t word = leadingBytes(row[0]);
            for (int x = 0; x + 1 < width; ++x) {
                const uint64_t next = leadingBytes(row[x + 1]);
                out = writer.put(out, row[x], word, next);
                word = next;
            }
            out = writer.put(out, row[width - 1], word, kNotEmpty);
        }
        out = putCursorPosition(out, originY + y + 2, originX + 1);
    }
    out = writer.finish(out);
    return std::string_view(start, size_t(out - start));
}

}  // namespace vellum

#include "console/frame_encoder.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vellum {

namespace {

// The most one cell can add: a colour sequence (37 bytes at most) and a
// four-byte character with its padding space; and one cursor position.
constexpr size_t kMaxCellBytes = 48;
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

char* putColors(char* out, const std::array<Component, 256>& table, const Color& bg,
                const Color& fg) {
    std::memcpy(out, "\x1b[48;2", 6);
    out += 6;
    out = putComponent(out, table, bg.red);
    out = putComponent(out, table, bg.green);
    out = putComponent(out, table, bg.blue);
    std::memcpy(out, ";38;2", 5);
    out += 5;
    out = putComponent(out, table, fg.red);
    out = putComponent(out, table, fg.green);
    out = putComponent(out, table, fg.blue);
    *out++ = 'm';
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

}  // namespace

char* FrameEncoder::reserve(size_t cells, size_t rows) {
    const size_t needed = cells * kMaxCellBytes + (rows + 1) * kMaxPositionBytes + 64;
    if (needed > capacity_) {
        buffer_.reset(new char[needed]);
        capacity_ = needed;
    }
    return buffer_.get();
}

std::string_view FrameEncoder::encode(const Canvas& canvas, int originX, int originY) {
    const int width = canvas.width();
    const int height = canvas.height();
    const auto& table = components();
    char* const start = reserve(size_t(width) * size_t(height), size_t(height));
    char* out = putCursorPosition(start, originY + 1, originX + 1);
    const Pixel black(Color(0, 0, 0), Color(0, 0, 0), Utf8Char());
    uint64_t lastKey = leadingBytes(black) & kColorMask;
    out = putColors(out, table, black.backgroundColor, black.foregroundColor);

    // One cell, given its first eight bytes (both colours and the first two
    // bytes of its character) and those of its right neighbour.
    auto cell = [&](const Pixel& pixel, uint64_t word, uint64_t next) {
        const uint64_t key = word & kColorMask;
        // Most cells: the colours of the cell before, a printable ASCII
        // character alone in the cell, and a neighbour that is not the empty
        // half of a wide character.
        if (key == lastKey && firstTwoBytes(word) - 0x20u < 0x5Fu &&
            uint8_t(next >> kFirstByteShift) != 0) {
            *out++ = char(uint8_t(word >> kFirstByteShift));
            return;
        }
        const auto b0 = uint8_t(word >> kFirstByteShift);
        if (b0 == 0) return;  // the right half of a wide character
        if (key != lastKey) {
            lastKey = key;
            out = putColors(out, table, pixel.backgroundColor, pixel.foregroundColor);
        }
        // The canvas gives a cell two columns when its right neighbour is
        // the empty half it leaves for a wide character.
        const int given = uint8_t(next >> kFirstByteShift) == 0 ? 2 : 1;
        if (given == 1 && firstTwoBytes(word) - 0x20u < 0x5Fu) {
            *out++ = char(b0);
            return;
        }
        const Utf8Char& ch = pixel.character;
        const int drawn = widths_.columns(ch);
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
    };

    const Pixel* cells = canvas.data();
    for (int y = 0; y < height; ++y) {
        const Pixel* row = cells + size_t(y) * size_t(width);
        // Each cell's first eight bytes are read once, as the next cell while
        // handling this one; the last cell's right neighbour counts as not
        // empty.
        if (width > 0) {
            uint64_t word = leadingBytes(row[0]);
            for (int x = 0; x + 1 < width; ++x) {
                const uint64_t next = leadingBytes(row[x + 1]);
                cell(row[x], word, next);
                word = next;
            }
            cell(row[width - 1], word, kNotEmpty);
        }
        out = putCursorPosition(out, originY + y + 2, originX + 1);
    }
    return std::string_view(start, size_t(out - start));
}

}  // namespace vellum

#include "console/frame_encoder.h"

#include <array>
#include <cstring>

namespace vellum {

std::string_view FrameEncoder::encode(const Canvas& canvas, int originX, int originY) {
    const int width = canvas.width();
    const int height = canvas.height();
    buffer_.clear();
    // Mostly one byte per cell plus colour changes; the buffer keeps whatever
    // it grew to, so steady frames append without allocating.
    buffer_.reserve(size_t(width) * size_t(height) * 4 + size_t(height) * 16 + 64);

    appendCursorPosition(originY + 1, originX + 1);
    Color lastBg(0, 0, 0), lastFg(0, 0, 0);
    appendColors(lastBg, lastFg);

    const Pixel* cells = canvas.data();
    for (int y = 0; y < height; ++y) {
        const Pixel* row = cells + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const Pixel& pixel = row[x];
            const Utf8Char& ch = pixel.character;
            if (ch.empty()) continue;
            if (!(pixel.backgroundColor == lastBg) || !(pixel.foregroundColor == lastFg)) {
                lastBg = pixel.backgroundColor;
                lastFg = pixel.foregroundColor;
                appendColors(lastBg, lastFg);
            }
            // The canvas gives a cell two columns when its right neighbour is
            // the empty half it leaves for a wide character.
            const int given = (x + 1 < width && row[x + 1].character.empty()) ? 2 : 1;
            const int drawn = widths_.columns(ch);
            if (drawn == given) {
                buffer_.append(ch.bytes, size_t(ch.length()));
            } else if (drawn == 1 && given == 2) {
                buffer_.append(ch.bytes, size_t(ch.length()));
                buffer_.push_back(' ');
            } else {
                // Control characters, broken sequences, characters the
                // terminal does not print, and wide characters squeezed into
                // one column: blank the columns the canvas gave the cell.
                buffer_.append(size_t(given), ' ');
            }
        }
        appendCursorPosition(originY + y + 2, originX + 1);
    }
    return buffer_;
}

namespace {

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

}  // namespace

void FrameEncoder::appendCursorPosition(int row, int column) {
    // Positions are 1-based; an origin left of or above the screen is pinned to its edge.
    if (row < 1) row = 1;
    if (column < 1) column = 1;
    char sequence[32];
    char* out = sequence;
    *out++ = '\x1b';
    *out++ = '[';
    out = putDecimal(out, unsigned(row));
    *out++ = ';';
    out = putDecimal(out, unsigned(column));
    *out++ = 'H';
    buffer_.append(sequence, size_t(out - sequence));
}

void FrameEncoder::appendColors(const Color& bg, const Color& fg) {
    const auto& table = components();
    char sequence[48];
    char* out = sequence;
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
    buffer_.append(sequence, size_t(out - sequence));
}

}  // namespace vellum

#include "console/frame_encoder.h"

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

void FrameEncoder::appendCursorPosition(int row, int column) {
    // Positions are 1-based; an origin left of or above the screen is pinned to its edge.
    if (row < 1) row = 1;
    if (column < 1) column = 1;
    buffer_.append("\x1b[", 2);
    appendDecimal(unsigned(row));
    buffer_.push_back(';');
    appendDecimal(unsigned(column));
    buffer_.push_back('H');
}

void FrameEncoder::appendColors(const Color& bg, const Color& fg) {
    buffer_.append("\x1b[48;2;", 7);
    appendDecimal(bg.red);
    buffer_.push_back(';');
    appendDecimal(bg.green);
    buffer_.push_back(';');
    appendDecimal(bg.blue);
    buffer_.append(";38;2;", 6);
    appendDecimal(fg.red);
    buffer_.push_back(';');
    appendDecimal(fg.green);
    buffer_.push_back(';');
    appendDecimal(fg.blue);
    buffer_.push_back('m');
}

void FrameEncoder::appendDecimal(unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) buffer_.push_back(digits[--n]);
}

}  // namespace vellum

/*
 * Both functions scan cells top to bottom and left to right, building one string per row for tests
 * to compare. Colours come through a caller's callback and turn into key marks, while text is read
 * straight from the canvas; neither keeps state between calls.
 */
#include "support/canvas_picture.h"

namespace vellum::testing {

// A height of zero or less gives no rows, and a width of zero gives `height` empty strings.
// Nothing is clipped here, so colorAt must accept every position in the rectangle.
std::vector<std::string> colorPicture(int x, int y, int width, int height,
                                      const std::vector<ColorKey>& keys,
                                      const std::function<Color(int, int)>& colorAt) {
    std::vector<std::string> rows;
    for (int row = y; row < y + height; ++row) {
        std::string marks;
        for (int col = x; col < x + width; ++col) {
            const Color c = colorAt(col, row);
            char mark = '?';
            // The first key with an equal colour wins, so a later key of the same colour is never
            // used.
            for (const ColorKey& key : keys) {
                if (key.color == c) {
                    mark = key.mark;
                    break;
                }
            }
            marks += mark;
        }
        rows.push_back(std::move(marks));
    }
    return rows;
}

std::vector<std::string> canvasRows(const Canvas& canvas, const std::string& emptyMark) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            const Utf8Char& c = canvas.at(x, y).character;
            if (c.empty()) {
                row += emptyMark;
            } else {
                row.append(c.bytes, size_t(c.length()));
                row.append(canvas.clusterTail(x, y));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace vellum::testing

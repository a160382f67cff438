#include "support/canvas_picture.h"

namespace vellum::testing {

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
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace vellum::testing

#include "support/widget_test_util.h"

namespace vellum::testing {

namespace {

template <typename Pick>
std::vector<std::string> picture(ScreenHarness& h, int x, int y, int width, int height,
                                 const std::vector<ColorKey>& keys, Pick pick) {
    std::vector<std::string> rows;
    for (int row = y; row < y + height; ++row) {
        std::string marks;
        for (int col = x; col < x + width; ++col) {
            const Color c = pick(h.cell(col, row));
            char mark = '?';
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

}  // namespace

std::vector<std::string> backgroundPicture(ScreenHarness& h, int x, int y, int width, int height,
                                           const std::vector<ColorKey>& keys) {
    return picture(h, x, y, width, height, keys, [](const ScreenCell& c) { return c.bg; });
}

std::vector<std::string> foregroundPicture(ScreenHarness& h, int x, int y, int width, int height,
                                           const std::vector<ColorKey>& keys) {
    return picture(h, x, y, width, height, keys, [](const ScreenCell& c) { return c.fg; });
}

void dragAlong(ScreenHarness& h, int16_t fromX, int16_t fromY,
               const std::vector<std::pair<int16_t, int16_t>>& path) {
    h.press(fromX, fromY);
    h.pump();
    for (const auto& [x, y] : path) {
        h.move(x, y);
        h.pump();
    }
    const auto& last = path.empty() ? std::pair<int16_t, int16_t>{fromX, fromY} : path.back();
    h.release(last.first, last.second);
    h.pump();
}

}  // namespace vellum::testing

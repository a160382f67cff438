/*
 * Colour pictures and mouse drags on top of ScreenHarness. Pictures read the screen as it stands,
 * without running a frame, so pending input must be pumped first.
 */
#include "support/widget_test_util.h"

namespace vellum::testing {

std::vector<std::string> backgroundPicture(ScreenHarness& h, int x, int y, int width, int height,
                                           const std::vector<ColorKey>& keys) {
    return colorPicture(x, y, width, height, keys,
                        [&h](int col, int row) { return h.cell(col, row).bg; });
}

std::vector<std::string> foregroundPicture(ScreenHarness& h, int x, int y, int width, int height,
                                           const std::vector<ColorKey>& keys) {
    return colorPicture(x, y, width, height, keys,
                        [&h](int col, int row) { return h.cell(col, row).fg; });
}

void dragAlong(ScreenHarness& h, int16_t fromX, int16_t fromY,
               const std::vector<std::pair<int16_t, int16_t>>& path) {
    h.press(fromX, fromY);
    // Delivers the press on its own, so the engine has handled it before the first move arrives.
    h.pump();
    for (const auto& [x, y] : path) {
        h.move(x, y);
        h.pump();
    }
    // With an empty path the release falls on the starting point. The conditional yields a copy,
    // which the reference keeps alive.
    const auto& last = path.empty() ? std::pair<int16_t, int16_t>{fromX, fromY} : path.back();
    h.release(last.first, last.second);
    h.pump();
}

}  // namespace vellum::testing

/*
 * Keeps a grid of pixels with a parallel mask of the cells that have been set, and draws just
 * those. setSize gives both vectors the same length and starts them blank; until it has made a
 * non-empty grid, setPixel stores nothing. Writes go through indexOf_, whose index serves both
 * vectors.
 */
#include "widgets/canvas_widget.h"

#include <algorithm>

#include "widgets/painter.h"

namespace vellum {

void CanvasWidget::setSize(int width, int height) {
    changed();
    const auto w = static_cast<int16_t>(std::max<int16_t>(static_cast<int16_t>(width), 0));
    const auto h = static_cast<int16_t>(std::max<int16_t>(static_cast<int16_t>(height), 0));
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Both vectors are built before either member is replaced, so a failed allocation leaves the
    // old grid and its size as they were. Old cells are not carried over.
    std::vector<Pixel> freshPixels(count);
    std::vector<bool> freshMask(count, false);
    pixels = std::move(freshPixels);
    setMask = std::move(freshMask);
    width_ = w;
    height_ = h;
}

long CanvasWidget::indexOf_(int x, int y) const {
    const auto cx = static_cast<int16_t>(x);
    const auto cy = static_cast<int16_t>(y);
    if (cx < 0 || cx >= width_ || cy < 0 || cy >= height_) return -1;
    // Cells are stored row by row: in a grid 10 wide, (3, 2) has index 23.
    return static_cast<long>(cy) * width_ + cx;
}

void CanvasWidget::setPixel(int x, int y, const Pixel& pixel) {
    changed();
    const long i = indexOf_(x, y);
    if (i < 0) return;
    pixels[i] = pixel;
    setMask[i] = true;
}

void CanvasWidget::clearPixel(int x, int y) {
    changed();
    const long i = indexOf_(x, y);
    // The pixel's value stays in the grid; draw skips it because the mask decides.
    if (i >= 0) setMask[i] = false;
}

void CanvasWidget::clear() {
    changed();
    std::fill(setMask.begin(), setMask.end(), false);
}

void CanvasWidget::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible || width_ == 0 || height_ == 0) return;
    Painter painter(*this);
    for (int16_t y = 0; y < height_; ++y) {
        for (int16_t x = 0; x < width_; ++x) {
            const long i = static_cast<long>(y) * width_ + x;
            if (!setMask[i]) continue;
            // The painter may adjust the pixel it is given; drawing must not
            // change what the program stored.
            Pixel cell = pixels[i];
            painter.setPixel(x, y, cell);
        }
    }
}

}  // namespace vellum

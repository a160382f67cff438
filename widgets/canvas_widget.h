#pragma once

#include <cstdint>
#include <vector>

#include "core/pixel.h"
#include "core/size.h"
#include "widgets/widget.h"

namespace vellum {

// A private grid of cells that the program paints one by one; only the cells
// that have been set are drawn, clipped to the widget.
class CanvasWidget : public Widget {
public:
    explicit CanvasWidget(Widget* parent = nullptr) : Widget(parent) {}
    ~CanvasWidget() override = default;

    void draw() override;
    Size getMinimumSize() const override { return Size(width_, height_); }
    Size sizeHint() const override { return layoutMinimumSize(); }

    void setSize(int width, int height);
    void setPixel(int x, int y, const Pixel& pixel);
    void clearPixel(int x, int y);
    void clear();
    int16_t canvasWidth() const { return width_; }
    int16_t canvasHeight() const { return height_; }

protected:
    std::vector<Pixel> pixels;
    std::vector<bool> setMask;

private:
    // Cell index of (x, y) taken as 16-bit numbers, or -1 outside the grid.
    long indexOf_(int x, int y) const;

    int16_t width_ = 0;
    int16_t height_ = 0;
};

}  // namespace vellum

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "core/color.h"
#include "core/pixel.h"
#include "core/rect.h"

namespace vellum {

// The grid of cells one frame is drawn into, row by row. Clips only at its own
// edges: fill and drawText work on the part of the rectangle inside the grid,
// on all four sides, so rectangles with a negative origin are safe.
class Canvas {
public:
    // One allocation, filled with default cells in one pass.
    Canvas(uint16_t width, uint16_t height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // A moved-from canvas is 0 x 0, so its bounds checks still hold.
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    // (height, width): rows first.
    std::pair<uint16_t, uint16_t> getSize() const { return {canvasHeight, canvasWidth}; }
    uint16_t width() const { return canvasWidth; }
    uint16_t height() const { return canvasHeight; }

    // Bounds-checked; throw std::out_of_range "像素坐标超出范围".
    Pixel& getPixel(int16_t x, int16_t y);
    const Pixel& getPixel(int16_t x, int16_t y) const;
    void setPixel(int16_t x, int16_t y, const Pixel& pixel);

    // Unchecked access for the engine's hot paths; callers guarantee the bounds.
    Pixel& at(int x, int y) { return cells[size_t(y) * canvasWidth + size_t(x)]; }
    const Pixel& at(int x, int y) const { return cells[size_t(y) * canvasWidth + size_t(x)]; }
    Pixel* data() { return cells.get(); }
    const Pixel* data() const { return cells.get(); }

    void fill(const Rect& rect, const Pixel& pixel);
    void fill(const Rect& rect, const Color& bgColor, Attr attributes = Attr::None);
    // Every cell back to the default cell, as a new canvas has them.
    void clear();

    // Every cell written takes `attributes`, none unless given.
    void drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                  const Color& bgColor, Attr attributes = Attr::None);
    void drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                  Attr attributes = Attr::None);
    void drawText(const Rect& rect, std::string_view text, Attr attributes = Attr::None);

private:
    enum class TextColors { Both, Foreground, None };
    void drawTextImpl(const Rect& rect, std::string_view text, TextColors colors,
                      const Color& fgColor, const Color& bgColor, Attr attributes);
    void checkBounds(int16_t x, int16_t y) const;

    uint16_t canvasWidth;
    uint16_t canvasHeight;
    std::unique_ptr<Pixel[]> cells;
};

}  // namespace vellum

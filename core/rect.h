#pragma once

#include <cstdint>
#include <string>

namespace vellum {

// A rectangle of cells. Widths and heights of 0 or less are empty, never errors.
struct Rect {
    Rect() = default;
    Rect(int16_t x_, int16_t y_, int16_t width_, int16_t height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    // Left and top edges inside, right and bottom outside; sums in 32 bits so
    // rectangles reaching past 32767 do not wrap.
    bool isPointInRect(int16_t px, int16_t py) const {
        return x <= px && int32_t(px) < int32_t(x) + width && y <= py &&
               int32_t(py) < int32_t(y) + height;
    }

    bool operator==(const Rect& other) const = default;
    std::string toString() const;

    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

}  // namespace vellum

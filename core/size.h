#pragma once

#include <cstdint>
#include <string>

namespace vellum {

// A width and a height in cells; deliberately without equality.
struct Size {
    Size() = default;
    Size(int32_t width_, int32_t height_) : width(width_), height(height_) {}

    std::string toString() const;
    bool operator==(const Size& other) const = default;

    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace vellum

#include "core/color.h"

#include <stdexcept>

namespace vellum {

namespace {

// One lookup shared by both index forms so the bounds check cannot drift apart.
template <typename ColorT>
auto& component(ColorT& color, unsigned index) {
    switch (index) {
        case 0:
            return color.red;
        case 1:
            return color.green;
        case 2:
            return color.blue;
        default:
            throw std::out_of_range("Color index out of range");
    }
}

}  // namespace

uint8_t& Color::operator[](unsigned index) {
    return component(*this, index);
}

const uint8_t& Color::operator[](unsigned index) const {
    return component(*this, index);
}

std::string Color::toString() const {
    return "Color(" + std::to_string(red) + ", " + std::to_string(green) + ", " +
           std::to_string(blue) + ")";
}

}  // namespace vellum

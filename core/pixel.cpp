#include "core/pixel.h"

namespace vellum {

std::string Pixel::toString() const {
    // The character's bytes up to the first zero: an empty cell shows as ''.
    return "Pixel(char='" + std::string(character.bytes, size_t(character.length())) + "')";
}

}  // namespace vellum

/*
 * Formats a rectangle as text, origin first and then its size.
 */
#include "core/rect.h"

namespace vellum {

std::string Rect::toString() const {
    return "Rect(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) +
           ", " + std::to_string(height) + ")";
}

}  // namespace vellum

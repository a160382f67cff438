/*
 * Formats a size as text, width before height, in cells.
 */
#include "core/size.h"

namespace vellum {

std::string Size::toString() const {
    return "Size(" + std::to_string(width) + ", " + std::to_string(height) + ")";
}

}  // namespace vellum

#pragma once

#include <algorithm>
#include <cstdint>

namespace vellum {

// Coordinates and sizes are stored in 16 bits; wider arithmetic comes back to
// them one of two ways, and the name says which.

// Keeps the low 16 bits, as every stored coordinate does when arithmetic runs
// past the range: a position moved past 32767 comes back at -32768.
constexpr int16_t wrap16(int64_t value) {
    return static_cast<int16_t>(value);
}

// Stops at the ends of the range, for values computed from wider ones that
// must not change sign (a size, a centred position, a scroll offset).
constexpr int16_t saturate16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace vellum

#pragma once

#include <array>
#include <cstdint>

#include "core/color.h"

namespace vellum {

// The indexed palettes of terminals that cannot show 24-bit colour, as xterm
// defines them: 0-15 the ANSI colours (7 and 15 the two whites, 8 the dark
// grey), 16-231 the 6 x 6 x 6 cube with the levels 0, 95, 135, 175, 215, 255,
// 232-255 the grey ramp 8, 18, ..., 238.
const std::array<Color, 256>& xtermPalette();

// The palette entry nearest to `color` (least squared distance of the three
// components; on a tie the lower index). For 256 colours only entries 16-255
// are chosen: the ANSI sixteen are redefined by many users' terminal themes,
// while the cube and the ramp are not.
uint8_t nearestColor256(const Color& color);
uint8_t nearestColor16(const Color& color);

}  // namespace vellum

#pragma once

#include <cstdint>

#include "core/text_attributes.h"

namespace vellum {

// How many colours the terminal shows. Auto is only ever asked for: the
// engine settles it from the environment when it starts, so the depth in
// force is always one of the other four.
enum class ColorDepth : uint8_t { Auto, TrueColor, Colors256, Colors16, Monochrome };

// The depth the running engine writes in, for code that chooses colours of
// its own for shallower terminals (themes give each role a 256- and a
// 16-colour value) and cannot see the engine. TrueColor while no engine runs.
// Throws std::invalid_argument for Auto or a value that names no depth.
void setColorDepthInForce(ColorDepth depth);
ColorDepth colorDepthInForce();

// The attributes that mark a selection or the focus where colours alone
// show it: Reverse on a terminal without colours, none otherwise.
inline Attr selectionMark() {
    return colorDepthInForce() == ColorDepth::Monochrome ? Attr::Reverse : Attr::None;
}

}  // namespace vellum

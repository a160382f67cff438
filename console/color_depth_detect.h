#pragma once

#include "core/color_depth.h"

namespace vellum {

// The colour depth a terminal shows, told the way terminal programs read it
// from the environment: NO_COLOR (set and not empty) gives Monochrome;
// COLORTERM truecolor or 24bit, or a TERM ending in -direct, TrueColor; a
// TERM containing 256color, Colors256; TERM linux, screen, xterm, vt100,
// vt220, ansi or cygwin, Colors16; dumb, Monochrome; anything else, or no
// TERM at all, TrueColor. Null pointers are variables that are not set.
ColorDepth colorDepthFromEnvironment(const char* noColor, const char* colorTerm, const char* term);

// The same, read from this process's environment.
ColorDepth environmentColorDepth();

}  // namespace vellum

#pragma once

#include <cstddef>
#include <cstdint>

namespace vellum {

// One run of consecutive code points with the same segmentation properties
// (core/grapheme.h says how the byte is packed). Code points in no run are
// Other, with neither flag.
struct GraphemeRun {
    uint32_t first;
    uint32_t last;
    uint8_t properties;
};

// The generated table (grapheme_table.cpp), sorted by code point.
extern const GraphemeRun kGraphemeRuns[];
extern const size_t kGraphemeRunCount;

}  // namespace vellum

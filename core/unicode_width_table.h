#pragma once

#include <cstddef>
#include <cstdint>

namespace vellum {

// One run of consecutive code points that take the same number of columns.
// Code points in no run take one column.
struct WidthRun {
    uint32_t first;
    uint32_t last;
    int8_t width;  // -1 (not printable), 0 or 2
};

// The generated table (unicode_width_table.cpp), sorted by code point.
extern const WidthRun kWidthRuns[];
extern const size_t kWidthRunCount;

}  // namespace vellum

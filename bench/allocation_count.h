#pragma once

namespace vellum::bench {

// Heap allocations made by the whole program so far. Linking
// allocation_count.cpp replaces the global operators new and delete with ones
// that count, so a benchmark or test can tell the allocations of a frame.
long allocationsSoFar();

}  // namespace vellum::bench

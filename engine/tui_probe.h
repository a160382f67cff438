#pragma once

#include "engine/tui.h"
#include "engine/tui_state.h"

namespace vellum {

// The one way into an engine's inside for tests, benchmarks and fuzzers:
// its clock, statistics, encoder, reader thread and debug window. Library
// code never includes this header; the include check enforces it.
struct TuiProbe {
    static Tui::State& state(Tui& tui) { return stateOf(tui); }
};

}  // namespace vellum

#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/tui.h"
#include "engine/tui_state.h"

namespace vellum {

// The one way into an engine's inside for tests, benchmarks and fuzzers: each
// part they may look at or replace has a name here, so the engine's state
// stays its own. Library code never includes this header; the include check
// enforces it.
struct TuiProbe {
    // The clock the engine reads and its pacing sleeps and waits on.
    static EngineClock& clock(Tui& tui) { return stateOf(tui).clock; }
    // Frames drawn since the engine was made.
    static int32_t framesDrawn(Tui& tui) { return stateOf(tui).statistics.frameCount; }
    static FrameEncoder& encoder(Tui& tui) { return stateOf(tui).encoder; }
    // The debug window, or none (Tui(debugWindow=False)).
    static DebugTerminal* debugTerminal(Tui& tui) { return stateOf(tui).debugTerminal.get(); }
    // Whether the input reader thread runs.
    static bool readerRunning(Tui& tui) { return stateOf(tui).inputThread.joinable(); }
    // Input records queued for the next turns.
    static size_t queuedInput(Tui& tui) { return stateOf(tui).inputQueue.size(); }
    static bool hasTimers(Tui& tui) { return !stateOf(tui).timers.empty(); }
};

}  // namespace vellum

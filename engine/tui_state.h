#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "console/console_device.h"
#include "console/console_session.h"
#include "console/frame_encoder.h"
#include "console/input_queue.h"
#include "core/canvas.h"
#include "engine/debug_terminal.h"
#include "engine/engine_clock.h"
#include "engine/frame_buffers.h"
#include "engine/frame_renderer.h"
#include "engine/input_decoder.h"
#include "engine/terminal_background.h"
#include "engine/timer_queue.h"
#include "engine/tui.h"
#include "widgets/listener_list.h"
#include "widgets/scene.h"

namespace vellum {

// Everything one engine holds. The console state, the decoder state and the
// frame statistics belong to the engine object rather than to the process, so
// a new engine starts them afresh.
struct Tui::State {
    State(std::unique_ptr<ConsoleDevice> consoleDevice, TuiOptions engineOptions)
        : options(engineOptions),
          device(std::move(consoleDevice)),
          session(*device, engineOptions.extendedKeys) {}

    const TuiOptions options;

    std::unique_ptr<ConsoleDevice> device;
    ConsoleSession session;

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // The frame the screen shows and the canvas the next one is drawn on.
    FrameBuffers frames;
    // The roots, their stacking, the focus and what deleteWidgetLater
    // recorded (the engine owns no widget, so it never deletes one).
    Scene scene;
    std::atomic<bool> quitRequested{false};

    InputQueue inputQueue;
    std::thread inputThread;
    // Ends the reader without asking the engine to quit (loop left by an
    // exception, engine destroyed).
    std::atomic<bool> readerStop{false};
    // Whether inputThread runs, for threads that may not look at it.
    std::atomic<bool> readerRunning{false};
    int loopDepth = 0;
    // The thread running a turn (loop or processEvents), none between turns,
    // and how deep its turns are nested on it.
    std::atomic<std::thread::id> turnThread{};
    int turnDepth = 0;
    std::function<void()> betweenTurns;
    std::function<void(const std::function<void()>&)> waitWrapper;
    std::function<void()> signalCheck;

    InputDecoder decoder;
    TerminalBackground terminalBackground;
    FrameStatistics statistics;
    FrameEncoder encoder;
    EngineClock clock;
    bool started = false;  // the first turn sets the pacing and click timers
    // The terminal was given back (deinit) and not taken again: turns go on
    // running input, timers and callbacks, but nothing more is written.
    bool released = false;
    int64_t lastFrameTime = 0;

    // Whether the last frame changed anything outside the statistics overlay.
    bool frameChanged = false;
    // An efficient engine draws a frame only when something may have
    // changed: the change count read once the last frame was drawn, and when
    // a frame asked for in advance is due (steady clock).
    uint64_t changesDrawn = 0;
    std::optional<int64_t> frameDue;
    // Turns in a row without input, timers, resize or a changed frame.
    int quietTurns = 0;

    TimerQueue timers;
    ListenerList<void(int32_t, int32_t)> resizeListeners;

    // Created with the engine, destroyed with it (after the instance is reset).
    std::unique_ptr<DebugTerminal> debugTerminal;
};

// The engine's own sources reach its state here.
inline Tui::State& stateOf(Tui& tui) {
    return *tui.state_;
}

// Milliseconds one turn of the engine aims to take.
inline constexpr int64_t kFramePeriod = 16;
// Milliseconds of input handling after which a turn draws its frame and
// leaves the records still queued to the next turn.
inline constexpr int64_t kInputBudget = 50;
// Efficient engines: quiet turns in a row before waiting longer, and how long.
inline constexpr int kQuietTurnsBeforeIdle = 3;
inline constexpr int64_t kIdleWait = 100;
// Reads of the console per turn when the engine reads input itself: a
// terminal that never stops sending cannot hold a turn.
inline constexpr int kOwnInputBatches = 16;

}  // namespace vellum

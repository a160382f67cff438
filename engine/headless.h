#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/input_parser.h"
#include "console/screen_model.h"
#include "console/virtual_device.h"
#include "engine/tui.h"

namespace vellum {

// An engine without a terminal, for tests and the Python pilot: a Tui on the
// in-memory console, with a clock of its own that moves only when told and
// pacing that does not sleep, and the screen read back from the bytes the
// engine wrote through the library's terminal model. Input goes in as the
// bytes a terminal sends, through the console's own parser, or as console
// records.
class HeadlessEngine {
public:
    struct Options {
        int16_t width = 80;
        int16_t height = 24;
        TuiOptions engine{};
        int64_t startTime = 0;  // the clock's first reading, milliseconds
        // Columns the console gives "●" and "○", and the four arrows.
        int16_t radioWidth = 1;
        int16_t arrowWidth = 1;
    };

    // The clock and what the engine's pacing does instead of sleeping. The
    // engine's clock holds it, so it lives as long as the engine does, also
    // when the engine outlives this object (a program keeps its engine).
    struct Clock {
        int64_t now = 0;
        std::function<void(int64_t)> sleep;  // the frame pacing's sleep
        std::function<void(int64_t)> wait;   // an efficient engine's idle wait
    };

    explicit HeadlessEngine(Options options);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Tui& tui() { return *tui_; }
    // Hands the engine's ownership to the caller; tui() still reaches it.
    std::unique_ptr<Tui> releaseTui() { return std::move(owned_); }
    VirtualDevice& device() { return *device_; }
    const std::shared_ptr<Clock>& clock() const { return clock_; }

    int64_t now() const { return clock_->now; }
    // Moves the clock on; it stops at the largest time rather than wrap.
    void advance(int64_t milliseconds);

    // The bytes a terminal sends for one action (a key, a click, a paste),
    // parsed at the current time and queued for the engine as records; the
    // action is complete, so a lone ESC is the Escape key.
    void send(std::string_view bytes);
    // One console record, as the input reader queues it.
    void post(const ConsoleInputRecord& record);

    // A new console size, seen by the engine's next turn.
    void resize(int16_t width, int16_t height);
    // The screen as the bytes written so far leave it.
    const ScreenModel& screen();

private:
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<Tui> owned_;
    Tui* tui_ = nullptr;
    VirtualDevice* device_ = nullptr;
    InputParser parser_;
    ScreenModel model_;
    size_t writesRead_ = 0;
};

}  // namespace vellum

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "console/screen_model.h"
#include "console/virtual_device.h"
#include "core/color.h"
#include "engine/headless.h"
#include "engine/tui.h"

namespace vellum {

// One cell of the screen as a terminal would show it: the character ("" for
// the right half of a wide one) and its colours.
using ScreenCell = ScreenModel::Cell;

// An engine running on an in-memory console of a given size, for tests: the
// library's headless engine with the helpers tests use.
//
//   ScreenHarness h(40, 12);           // VirtualDevice 40 x 12, Tui on it, init() done
//   Widget w; w.setGeometry({2, 7, 5, 2}); w.show();
//   h.click(3, 8);                      // queues real console records
//   auto rows = h.frame();              // one processEvents, then the screen
//   EXPECT_EQ(h.region(2, 7, 5, 2), (std::vector<std::string>{"hello", "     "}));
//
// Screens are read back from the bytes the engine actually wrote to the
// console, through the library's terminal model (cursor positions, 24-bit
// colours, UTF-8 text; a wide character takes two cells and its right half
// reads as nothing). Rows 0-5 hold the engine's statistics overlay, so tests usually
// place widgets below it or look at a region.
//
// Input goes the whole way: each helper builds console input records, turns
// them into queue records with the reader's own conversion and posts them to
// the engine's queue; the next frame() or pump() decodes and delivers them.
// The engine's clock is a fake one: it stands still unless advanced, and the
// frame pacing records its sleeps instead of sleeping.
class ScreenHarness {
public:
    struct Options {
        int16_t radioWidth = 1;                 // columns the console gives "●" and "○"
        int16_t arrowWidth = 1;                 // columns the console gives the four arrows
        bool init = true;                       // call Tui::init() in the constructor
        int64_t startTime = 1'700'000'000'000;  // fake wall clock, milliseconds
        TuiOptions engine{};                    // how the engine runs
    };

    enum Modifiers : unsigned { NoMods = 0, Ctrl = 1, Shift = 2, Alt = 4 };

    ScreenHarness(int16_t width = 80, int16_t height = 24);
    ScreenHarness(int16_t width, int16_t height, Options options);
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    Tui& tui() { return engine_.tui(); }
    VirtualDevice& device() { return engine_.device(); }

    // --- frames ------------------------------------------------------------
    // One processEvents; returns the whole screen, one string per row.
    std::vector<std::string> frame();
    // One processEvents; the screen is updated but not returned.
    void pump();
    // The screen as of the last frame (or after reading any later writes).
    std::vector<std::string> screen();
    // `width` x `height` cells of the screen from (x, y), one string per row.
    std::vector<std::string> region(int x, int y, int width, int height);
    ScreenCell cell(int x, int y);

    // --- clock -------------------------------------------------------------
    int64_t now() const { return engine_.now(); }
    void advanceClock(int64_t ms) { engine_.advance(ms); }
    // Every sleep the frame pacing asked for, in milliseconds.
    const std::vector<int64_t>& sleeps() const { return sleeps_; }
    // Every wait of an efficient engine's slow idle, in milliseconds.
    const std::vector<int64_t>& waits() const { return waits_; }

    // --- input (queued; delivered by the next frame() or pump()) -----------
    void post(const ConsoleInputRecord& record);
    // Pointer to (x, y) with the buttons as they are.
    void move(int16_t x, int16_t y);
    void press(int16_t x, int16_t y);
    void release(int16_t x, int16_t y);
    void click(int16_t x, int16_t y);        // press, release
    void doubleClick(int16_t x, int16_t y);  // two clicks, no time between them
    void rightPress(int16_t x, int16_t y);
    void rightRelease(int16_t x, int16_t y);
    void rightClick(int16_t x, int16_t y);
    void wheel(int16_t x, int16_t y, bool awayFromUser);
    void keyDown(uint16_t virtualKey, char ch = 0, unsigned mods = NoMods);
    void keyUp(uint16_t virtualKey, char ch = 0, unsigned mods = NoMods);
    // Key down then key up.
    void key(uint16_t virtualKey, char ch = 0, unsigned mods = NoMods);
    // Types UTF-8 text as a terminal reports it: ASCII with US-layout key
    // codes ('\n' as Enter, '\t' as Tab), each byte of a longer character as
    // its own key with code 0.
    void type(std::string_view text);

private:
    void postMouse(int16_t x, int16_t y, uint32_t flags, int16_t wheelDelta = 0);

    int16_t width_;
    int16_t height_;
    Options options_;
    std::vector<int64_t> sleeps_;
    std::vector<int64_t> waits_;
    bool left_ = false;
    bool right_ = false;
    HeadlessEngine engine_;
};

}  // namespace vellum

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "console/console_device.h"

namespace vellum {

// Prepares the console for the engine and gives it back afterwards, and once a
// frame follows the console's size, scroll position and font. Owned by the
// engine; all of it runs on the engine's thread.
class ConsoleSession {
public:
    // Called when the console shrank: (old width, old height, new width, new height).
    using ShrinkHandler = std::function<void(int32_t, int32_t, int32_t, int32_t)>;

    explicit ConsoleSession(ConsoleDevice& device, bool extendedKeys = false)
        : device_(device), extendedKeys_(extendedKeys) {}

    // Raw input, escape-sequence output, UTF-8, key reports with every
    // modifier when the session was made with extendedKeys, and a hidden
    // cursor; measures the radio and arrow glyphs into the two widths, in
    // that order, as far as the console tells at once (a terminal: by the
    // width table), and asks the console for the exact widths without
    // waiting (takeGlyphWidths). Throws std::runtime_error at the first step
    // that fails.
    void init(int32_t& radioWidth, int32_t& arrowWidth);
    // Stops the key reports, puts the saved modes back and shows the cursor;
    // nothing unless prepared.
    void deinit();
    // Measures the visible window into the screen size, calls `onShrink`
    // before taking a smaller size, and clears the screen on the frames that
    // follow a change of size, scroll offset or font.
    void checkConsole(int32_t& screenWidth, int32_t& screenHeight, const ShrinkHandler& onShrink);

    void clearConsole(bool fullClear);
    // Whether the screen was erased since the last call: whatever the
    // terminal showed before is gone.
    bool takeCleared() { return std::exchange(cleared_, false); }
    bool clearPending() const { return cleared_; }
    void writeConsole(std::string_view bytes);
    int32_t measureGlyphWidth(std::string_view glyph, uint32_t token);
    // The widths the console answered since the last call, into the two
    // widths (each left alone when not answered); false when none came.
    bool takeGlyphWidths(int32_t& radioWidth, int32_t& arrowWidth);
    static constexpr uint32_t kRadioToken = 1;
    static constexpr uint32_t kArrowToken = 2;

    bool initialized() const { return consoleInitialized_; }
    ConsoleHandle inputHandle() const { return inputHandle_; }
    int32_t repaintCountdown() const { return repaintCountdown_; }

    // Erases the screen without touching the terminal's scroll-back, which on
    // a terminal is the user's own history.
    static constexpr std::string_view kFullClear = "\x1b[0m\x1b[2J";
    static constexpr std::string_view kHome = "\x1b[H";
    static constexpr int32_t kClearingFrames = 5;
    static constexpr int kMaximizeRepeats = 19;

    // The largest screen the engine draws: a terminal may report any size up
    // to 32767 x 32767, and a frame of that many cells would take tens of
    // gigabytes. A larger terminal shows the top-left part this size.
    static constexpr int32_t kMaxDrawnColumns = 4096;
    static constexpr int32_t kMaxDrawnRows = 4096;
    static constexpr int32_t kMaxDrawnCells = 4096 * 2048;
    struct Size {
        int32_t width;
        int32_t height;
    };
    // The size drawn for a console window of width x height cells.
    static Size drawnSize(int32_t width, int32_t height);

private:
    ConsoleDevice& device_;
    bool extendedKeys_ = false;
    ConsoleHandle inputHandle_ = kInvalidConsoleHandle;
    ConsoleHandle outputHandle_ = kInvalidConsoleHandle;
    uint32_t savedInputMode_ = 0;
    uint32_t savedOutputMode_ = 0;
    bool consoleInitialized_ = false;
    int32_t repaintCountdown_ = 0;
    bool cleared_ = false;
    int32_t lastFontWidth_ = 0;
    int32_t lastFontHeight_ = 0;
};

}  // namespace vellum

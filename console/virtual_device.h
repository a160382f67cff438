#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"

namespace vellum {

// A console that lives in memory, for tests: its size, scroll offset, font,
// maximised state, glyph widths, failures and input are scripted, and every
// write, mode change, cursor change and window call is recorded.
class VirtualDevice final : public ConsoleDevice {
public:
    static constexpr ConsoleHandle kInputHandle = 10;
    static constexpr ConsoleHandle kOutputHandle = 11;

    // Operations whose failure can be scripted.
    enum class Op {
        GetStdInputHandle,
        GetStdOutputHandle,
        GetConsoleMode,
        SetConsoleMode,
        GetScreenBufferInfo,
        GetFontSize,
    };

    struct ModeChange {
        ConsoleHandle handle;
        uint32_t mode;
        bool operator==(const ModeChange&) const = default;
    };

    enum class WindowCall { Restore, Maximize };

    VirtualDevice(int16_t width = 80, int16_t height = 24);

    // --- scripting -------------------------------------------------------
    // The visible window: `width` x `height` cells whose top-left corner sits
    // at (left, top) inside the buffer.
    void setWindow(int16_t width, int16_t height, int16_t left = 0, int16_t top = 0);
    void setFontSize(int16_t width, int16_t height);
    void setMaximized(bool maximized) { maximized_ = maximized; }
    // Columns the console advances for these exact bytes; characters without
    // a scripted width advance one column.
    void setGlyphWidth(std::string_view glyph, int16_t columns);
    void setInitialModes(uint32_t inputMode, uint32_t outputMode);
    void setLastError(uint32_t error) { lastError_ = error; }
    // The n-th call of `op` from now on (1 = the next one) fails.
    void failCall(Op op, int n = 1);
    // Every call of `op` fails until switched off again.
    void setFailing(Op op, bool failing);
    // Whether writes are kept (default) or only counted, for long runs.
    void setKeepWrites(bool keep) { keepWrites_ = keep; }
    // Queues records for readInput; any thread.
    void pushInput(const std::vector<ConsoleInputRecord>& records);
    // The terminal's reply to the background query, handed out once by
    // takeBackgroundColor; any thread.
    void setBackgroundColorReply(const Color& color) {
        std::lock_guard lock(inputMutex_);
        backgroundReply_ = color;
    }
    std::optional<Color> takeBackgroundColor() override {
        std::lock_guard lock(inputMutex_);
        std::optional<Color> got = backgroundReply_;
        backgroundReply_.reset();
        return got;
    }

    // --- what was recorded -----------------------------------------------
    const std::vector<std::string>& writes() const { return writes_; }
    size_t bytesWritten() const { return bytesWritten_; }
    // Every byte written, in order.
    std::string output() const;
    const std::vector<ModeChange>& modeChanges() const { return modeChanges_; }
    uint32_t mode(ConsoleHandle handle) const;
    const std::vector<bool>& cursorVisibilityChanges() const { return cursorChanges_; }
    bool cursorVisible() const { return cursorVisible_; }
    const std::vector<uint32_t>& outputCodePages() const { return outputCodePages_; }
    const std::vector<uint32_t>& inputCodePages() const { return inputCodePages_; }
    const std::vector<WindowCall>& windowCalls() const { return windowCalls_; }
    int callCount(Op op) const;
    int16_t cursorX() const { return cursorX_; }
    size_t pendingInput() const;
    void clearRecords();

    // --- ConsoleDevice ---------------------------------------------------
    ConsoleHandle getStdHandle(StdHandleKind kind) override;
    bool getConsoleMode(ConsoleHandle handle, uint32_t& mode) override;
    bool setConsoleMode(ConsoleHandle handle, uint32_t mode) override;
    void setOutputCodePage(uint32_t codePage) override { outputCodePages_.push_back(codePage); }
    void setInputCodePage(uint32_t codePage) override { inputCodePages_.push_back(codePage); }
    void setCursorVisible(ConsoleHandle output, bool visible) override;
    bool getScreenBufferInfo(ConsoleHandle output, ConsoleScreenInfo& info) override;
    bool getFontSize(ConsoleHandle output, ConsoleFontSize& size) override;
    bool isWindowMaximized() override { return maximized_; }
    void restoreWindow() override;
    void maximizeWindow() override;
    void write(ConsoleHandle output, std::string_view bytes) override;
    uint32_t lastError() override { return lastError_; }
    size_t readInput(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity) override;
    void wakeReader() override;
    size_t pollInput(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity,
                     int32_t timeoutMs) override;

private:
    // With inputMutex_ held: takes up to `capacity` queued records, or the
    // pending wake-up.
    size_t takeInput(ConsoleInputRecord* records, size_t capacity);
    bool fails(Op op);
    void advanceCursor(std::string_view bytes);
    static size_t lastCursorPosition(std::string_view bytes);

    ConsoleWindowRect window_;
    ConsoleFontSize font_{8, 16};
    bool maximized_ = false;
    std::map<std::string, int16_t, std::less<>> glyphWidths_;
    bool asciiScripted_ = false;  // a one-byte glyph has a scripted width
    uint32_t inputMode_ = 0x1F7;
    uint32_t outputMode_ = 0x3;
    uint32_t lastError_ = 0;
    std::map<Op, int> calls_;
    std::map<Op, std::set<int>> scriptedFailures_;  // absolute call numbers
    std::set<Op> failing_;

    std::vector<std::string> writes_;
    bool keepWrites_ = true;
    size_t bytesWritten_ = 0;
    std::vector<ModeChange> modeChanges_;
    std::vector<bool> cursorChanges_;
    bool cursorVisible_ = true;
    std::vector<uint32_t> outputCodePages_;
    std::vector<uint32_t> inputCodePages_;
    std::vector<WindowCall> windowCalls_;
    int16_t cursorX_ = 0;

    mutable std::mutex inputMutex_;
    std::optional<Color> backgroundReply_;
    std::condition_variable inputReady_;
    std::deque<ConsoleInputRecord> input_;
    bool wakePending_ = false;
};

}  // namespace vellum

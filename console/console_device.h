#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/color.h"
#include "core/color_depth.h"

namespace vellum {

// Handles as the console session sees them. A device gives out its own small
// numbers; kInvalidConsoleHandle is the failure value of getStdHandle.
using ConsoleHandle = intptr_t;
inline constexpr ConsoleHandle kInvalidConsoleHandle = -1;

enum class StdHandleKind { Input, Output };

// Mode words, with the meanings of the classic console flags.
inline constexpr uint32_t kInputModeMouseRaw = 0x90;  // extended flags | mouse input
inline constexpr uint32_t kOutputModeVtBits = 0x7;    // processed | wrap | virtual terminal

// What asks a terminal to report every key with its modifiers, even the ones
// its legacy bytes cannot say (Ctrl+Shift+letter, Ctrl+digit, Ctrl+Enter):
// the kitty keyboard protocol's first level pushed, xterm's modifyOtherKeys
// at level 2. Off pops that level and gives modifyOtherKeys back its
// configured value (CSI > 4 m), not a forced 0: a user whose terminal has it
// on by default keeps it. A terminal that knows neither ignores both.
inline constexpr char kExtendedKeysOn[] = "\x1b[>1u\x1b[>4;2m";
inline constexpr char kExtendedKeysOff[] = "\x1b[<u\x1b[>4m";

// Key record control-key bits.
inline constexpr uint32_t kRightAltPressed = 0x1;
inline constexpr uint32_t kLeftAltPressed = 0x2;
inline constexpr uint32_t kRightCtrlPressed = 0x4;
inline constexpr uint32_t kLeftCtrlPressed = 0x8;
inline constexpr uint32_t kShiftPressed = 0x10;

// Mouse record bits.
inline constexpr uint32_t kFromLeft1stButtonPressed = 0x1;
inline constexpr uint32_t kRightmostButtonPressed = 0x2;
inline constexpr uint32_t kFromLeft2ndButtonPressed = 0x4;
inline constexpr uint32_t kMouseMoved = 0x1;
inline constexpr uint32_t kDoubleClick = 0x2;
inline constexpr uint32_t kMouseWheeled = 0x4;
inline constexpr uint32_t kMouseHWheeled = 0x8;

struct ConsoleKeyRecord {
    bool keyDown = false;
    uint16_t virtualKeyCode = 0;
    char asciiChar = 0;
    uint32_t controlKeyState = 0;
};

struct ConsoleMouseRecord {
    int16_t x = 0;
    int16_t y = 0;
    // Low bits: buttons. For wheel records the high 16 bits, read as a signed
    // number, are positive when the wheel turned away from the user.
    uint32_t buttonState = 0;
    uint32_t eventFlags = 0;
};

// One raw console input record, as a blocking read delivers it. A terminal
// adds one kind the console does not have: a bracketed paste, its text whole.
struct ConsoleInputRecord {
    enum class Kind : uint16_t {
        Key = 1,
        Mouse = 2,
        WindowBufferSize = 4,
        Menu = 8,
        Focus = 16,
        Paste = 32,
    };

    Kind kind = Kind::Key;
    ConsoleKeyRecord key;
    ConsoleMouseRecord mouse;
    std::string text;  // Paste: the pasted bytes as the terminal sent them
};

struct ConsoleWindowRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

struct ConsoleScreenInfo {
    ConsoleWindowRect window;  // the visible window inside the buffer
    int16_t cursorX = 0;       // cursor column after the last write
};

struct ConsoleFontSize {
    int16_t width = 0;
    int16_t height = 0;
};

// The only way the engine reaches the console. One implementation drives the
// process's terminal; another lives in memory for tests. Everything except
// readInput and wakeReader is called on the engine's thread only (a size
// change may arrive as a WindowBufferSize record: it only wakes the engine).
class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    virtual ConsoleHandle getStdHandle(StdHandleKind kind) = 0;
    virtual bool getConsoleMode(ConsoleHandle handle, uint32_t& mode) = 0;
    virtual bool setConsoleMode(ConsoleHandle handle, uint32_t mode) = 0;
    virtual void setOutputCodePage(uint32_t codePage) = 0;
    virtual void setInputCodePage(uint32_t codePage) = 0;
    virtual void setCursorVisible(ConsoleHandle output, bool visible) = 0;
    virtual bool getScreenBufferInfo(ConsoleHandle output, ConsoleScreenInfo& info) = 0;
    // False when the font cannot be read; the caller then treats it as unchanged.
    virtual bool getFontSize(ConsoleHandle output, ConsoleFontSize& size) = 0;
    virtual bool isWindowMaximized() = 0;
    virtual void restoreWindow() = 0;
    virtual void maximizeWindow() = 0;
    // One console write of the whole byte string.
    virtual void write(ConsoleHandle output, std::string_view bytes) = 0;
    virtual uint32_t lastError() = 0;
    // Asks the console for, or stops, key reports with every modifier. A
    // console of escape sequences gets kExtendedKeysOn or kExtendedKeysOff.
    virtual void setExtendedKeys(ConsoleHandle output, bool on) {
        write(output, on ? kExtendedKeysOn : kExtendedKeysOff);
    }

    // Reader thread: blocks until records are available or wakeReader is
    // called; returns how many records were stored (0 after a wake-up).
    virtual size_t readInput(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity) = 0;
    // Any thread: makes a blocked (or the next) readInput return promptly.
    virtual void wakeReader() = 0;
    // Engine thread, while no reader thread runs (a program's own turns, a
    // message box before the loop): the records that have arrived, waiting
    // at most `timeoutMs` for the first; wakeReader ends the wait. A device
    // that cannot look without blocking returns 0.
    virtual size_t pollInput(ConsoleHandle, ConsoleInputRecord*, size_t, int32_t) { return 0; }

    // True once after the console was taken away and given back (a terminal
    // stopped with SIGTSTP and continued): what it shows is no longer the
    // last frame, so the next ones are drawn whole.
    virtual bool takeRedrawRequest() { return false; }

    // The terminal's background colour, once, after its reply to the
    // background query (OSC 11) came in with the input; none until then, and
    // from a device that cannot tell.
    virtual std::optional<Color> takeBackgroundColor() { return std::nullopt; }

    // Asks where the cursor is now without waiting for the answer. A device
    // whose getScreenBufferInfo can only guess the column (a terminal) sends
    // the question; its answer arrives with the input read later and comes
    // out of takeCursorColumns with `token`. Devices that know the column at
    // once answer nothing here.
    virtual void askCursorColumn(ConsoleHandle, uint32_t /*token*/) {}
    struct CursorColumn {
        uint32_t token = 0;
        int32_t column = 0;  // 0-based
    };
    // The answers received since the last call, in the order asked; any
    // thread.
    virtual std::vector<CursorColumn> takeCursorColumns() { return {}; }

    // Why the handle cannot serve as a console, in English, after a call on
    // it failed: "standard input is not a terminal (fd 0 is a pipe)". Empty
    // when the device cannot tell.
    virtual std::string describeFailure(StdHandleKind) { return {}; }
    // How many colours the console shows, for an engine told to find out
    // (never Auto). A console that cannot tell shows 24-bit colour.
    virtual ColorDepth colorDepth() { return ColorDepth::TrueColor; }
};

// The device for the process's own console: the Windows console on Windows,
// the controlling terminal (stdin and stdout) elsewhere. The only place where
// the engine's device is chosen.
std::unique_ptr<ConsoleDevice> createConsoleDevice();

}  // namespace vellum

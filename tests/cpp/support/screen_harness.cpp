/*
 * Drives an engine from a test: the input helpers build console records and post them, pump() lets
 * the engine process them, and the readers take text and cells from the engine's screen model. The
 * pressed buttons live in left_ and right_, which the press and release helpers change before
 * posting, so later moves and wheel turns carry them. Sleeps and waits asked of the clock are
 * recorded in vectors owned by the harness.
 */
#include "screen_harness.h"

#include <algorithm>
#include <cstring>

#include "console/input_reader.h"
#include "engine/tui_probe.h"

namespace vellum {

namespace {

// The index is the digit on the same key: '!' is at index 1, so usKey gives '0' + 1, code 49, with
// Shift.
const char* const kShiftedDigits = ")!@#$%^&*(";

// A virtual key code and whether Shift is held with it. Code 0 without Shift is the answer for a
// character usKey does not know.
struct KeyCode {
    uint16_t vk;
    bool shift;
};

// US-layout key of a printable ASCII character.
KeyCode usKey(char c) {
    // Both cases of a letter share the code of the capital: 'a' and 'A' give 65 and differ only in
    // Shift.
    if (c >= 'a' && c <= 'z') return {uint16_t(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {uint16_t(c), true};
    if (c >= '0' && c <= '9') return {uint16_t(c), false};
    if (c == ' ') return {32, false};
    // strchr also finds the terminating zero, so without the test of `c` a null character would
    // match at index 10 and give code 58.
    if (const char* p = std::strchr(kShiftedDigits, c); p && c) {
        return {uint16_t('0' + (p - kShiftedDigits)), true};
    }
    static const struct {
        char plain, shifted;
        uint16_t vk;
    } punctuation[] = {{';', ':', 186},  {'=', '+', 187}, {',', '<', 188}, {'-', '_', 189},
                       {'.', '>', 190},  {'/', '?', 191}, {'`', '~', 192}, {'[', '{', 219},
                       {'\\', '|', 220}, {']', '}', 221}, {'\'', '"', 222}};
    for (const auto& p : punctuation) {
        if (c == p.plain) return {p.vk, false};
        if (c == p.shifted) return {p.vk, true};
    }
    return {0, false};
}

// Modifiers combine as bits, so Ctrl | Shift sets two flags. Ctrl and Alt are reported as the
// left-hand keys.
uint32_t controlState(unsigned mods) {
    uint32_t state = 0;
    if (mods & ScreenHarness::Ctrl) state |= kLeftCtrlPressed;
    if (mods & ScreenHarness::Shift) state |= kShiftPressed;
    if (mods & ScreenHarness::Alt) state |= kLeftAltPressed;
    return state;
}

}  // namespace

ScreenHarness::ScreenHarness(int16_t width, int16_t height)
    : ScreenHarness(width, height, Options{}) {}

namespace {

// `init` is not passed on; the harness constructor acts on it itself.
HeadlessEngine::Options headless(int16_t width, int16_t height,
                                 const ScreenHarness::Options& options) {
    HeadlessEngine::Options o;
    o.width = width;
    o.height = height;
    o.engine = options.engine;
    o.startTime = options.startTime;
    o.radioWidth = options.radioWidth;
    o.arrowWidth = options.arrowWidth;
    return o;
}

}  // namespace

ScreenHarness::ScreenHarness(int16_t width, int16_t height, Options options)
    : width_(width), height_(height), options_(options), engine_(headless(width, height, options)) {
    // The hooks go in before init(), so a sleep or wait requested during it is recorded too.
    engine_.clock()->sleep = [this](int64_t ms) { sleeps_.push_back(ms); };
    engine_.clock()->wait = [this](int64_t ms) { waits_.push_back(ms); };
    if (options.init) engine_.tui().init();
}

// The engine's pacing refers to this harness: it must not call back into a
// harness that is gone.
ScreenHarness::~ScreenHarness() {
    engine_.clock()->sleep = nullptr;
    engine_.clock()->wait = nullptr;
}

std::vector<std::string> ScreenHarness::frame() {
    pump();
    return screen();
}

void ScreenHarness::pump() {
    engine_.tui().processEvents();
    // The returned model is not needed here; the call makes it take in what this frame wrote.
    engine_.screen();
}

std::vector<std::string> ScreenHarness::screen() {
    return region(0, 0, width_, height_);
}

std::vector<std::string> ScreenHarness::region(int x, int y, int width, int height) {
    const ScreenModel& model = engine_.screen();
    std::vector<std::string> rows;
    // Only the right and bottom edges are clipped, so x and y must not be negative. On a 40 x 12
    // screen, region(38, 10, 5, 5) gives two rows of two cells.
    for (int row = y; row < y + height && row < height_; ++row) {
        std::string text;
        for (int col = x; col < x + width && col < width_; ++col) text += model.cell(col, row).text;
        rows.push_back(std::move(text));
    }
    return rows;
}

ScreenCell ScreenHarness::cell(int x, int y) {
    return engine_.screen().cell(x, y);
}

// --- input -------------------------------------------------------------------

void ScreenHarness::post(const ConsoleInputRecord& record) {
    engine_.post(record);
}

void ScreenHarness::postMouse(int16_t x, int16_t y, uint32_t flags, int16_t wheelDelta) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Mouse;
    record.mouse.x = x;
    record.mouse.y = y;
    // The low half holds the buttons and the high half the signed wheel delta: -120 becomes 0xFF88
    // and then 0xFF880000, which leaves the button bits alone.
    record.mouse.buttonState = (left_ ? kFromLeft1stButtonPressed : 0) |
                               (right_ ? kRightmostButtonPressed : 0) |
                               (uint32_t(uint16_t(wheelDelta)) << 16);
    record.mouse.eventFlags = flags;
    post(record);
}

void ScreenHarness::move(int16_t x, int16_t y) {
    postMouse(x, y, kMouseMoved);
}

void ScreenHarness::press(int16_t x, int16_t y) {
    // Set before posting, because a record describes the buttons after the change. The flag stays
    // set until release(), so a move() in between is a drag.
    left_ = true;
    postMouse(x, y, 0);
}

void ScreenHarness::release(int16_t x, int16_t y) {
    left_ = false;
    postMouse(x, y, 0);
}

void ScreenHarness::click(int16_t x, int16_t y) {
    press(x, y);
    release(x, y);
}

// Posts four plain button records, none of them flagged as a double click.
void ScreenHarness::doubleClick(int16_t x, int16_t y) {
    click(x, y);
    click(x, y);
}

void ScreenHarness::rightPress(int16_t x, int16_t y) {
    right_ = true;
    postMouse(x, y, 0);
}

void ScreenHarness::rightRelease(int16_t x, int16_t y) {
    right_ = false;
    postMouse(x, y, 0);
}

void ScreenHarness::rightClick(int16_t x, int16_t y) {
    rightPress(x, y);
    rightRelease(x, y);
}

void ScreenHarness::wheel(int16_t x, int16_t y, bool awayFromUser) {
    postMouse(x, y, kMouseWheeled, awayFromUser ? 120 : -120);
}

// Modifiers apply to this record alone; no held key is remembered, so a matching keyUp needs them
// passed again.
void ScreenHarness::keyDown(uint16_t virtualKey, char ch, unsigned mods) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Key;
    record.key.keyDown = true;
    record.key.virtualKeyCode = virtualKey;
    record.key.asciiChar = ch;
    record.key.controlKeyState = controlState(mods);
    post(record);
}

void ScreenHarness::keyUp(uint16_t virtualKey, char ch, unsigned mods) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Key;
    record.key.keyDown = false;
    record.key.virtualKeyCode = virtualKey;
    record.key.asciiChar = ch;
    record.key.controlKeyState = controlState(mods);
    post(record);
}

void ScreenHarness::key(uint16_t virtualKey, char ch, unsigned mods) {
    keyDown(virtualKey, ch, mods);
    keyUp(virtualKey, ch, mods);
}

void ScreenHarness::type(std::string_view text) {
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would land in the control
        // branch below if compared directly.
        const auto b = static_cast<unsigned char>(c);
        // Newline and tab must be tested before the control branch, which would otherwise send
        // them as Ctrl+J and Ctrl+I.
        if (c == '\n') {
            key(13, '\r');
        } else if (c == '\t') {
            key(9, '\t');
        } else if (b >= 0x80) {
            key(0, c);
        } else if (b < 0x20) {
            // A control byte is the letter 64 places higher with Ctrl held: byte 1 gives code 65,
            // Ctrl+A.
            key(uint16_t(64 + b), c, Ctrl);
        } else if (b == 0x7F) {
            key(8, '\b');
        } else {
            const KeyCode code = usKey(c);
            key(code.vk, c, code.shift ? Shift : NoMods);
        }
    }
}

}  // namespace vellum

#include "screen_harness.h"

#include <algorithm>
#include <cstring>

#include "console/cell_width.h"
#include "console/input_reader.h"
#include "engine/tui_probe.h"

namespace vellum {

namespace {

const char* const kShiftedDigits = ")!@#$%^&*(";

struct KeyCode {
    uint16_t vk;
    bool shift;
};

// US-layout key of a printable ASCII character.
KeyCode usKey(char c) {
    if (c >= 'a' && c <= 'z') return {uint16_t(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {uint16_t(c), true};
    if (c >= '0' && c <= '9') return {uint16_t(c), false};
    if (c == ' ') return {32, false};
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

ScreenHarness::ScreenHarness(int16_t width, int16_t height, Options options)
    : width_(width), height_(height), options_(options), now_(options.startTime) {
    cells_.resize(size_t(width_) * size_t(height_));
    auto device = std::make_unique<VirtualDevice>(width, height);
    for (const char* glyph : {"\xE2\x97\x8F", "\xE2\x97\x8B"})
        device->setGlyphWidth(glyph, options.radioWidth);
    for (const char* glyph : {"\xE2\x86\x90", "\xE2\x86\x91", "\xE2\x86\x92", "\xE2\x86\x93"})
        device->setGlyphWidth(glyph, options.arrowWidth);
    device_ = device.get();
    tui_ = std::make_unique<Tui>(std::move(device), options.engine);
    EngineClock& clock = TuiProbe::state(*tui_).clock;
    clock.now = [this] { return now_; };
    clock.steady = [this] { return now_; };
    clock.sleep = [this](int64_t ms) { sleeps_.push_back(ms); };
    clock.wait = [this](int64_t ms) { waits_.push_back(ms); };
    if (options.init) tui_->init();
}

// The engine goes first: its clock refers to this harness.
ScreenHarness::~ScreenHarness() {
    tui_.reset();
}

std::vector<std::string> ScreenHarness::frame() {
    pump();
    return screen();
}

void ScreenHarness::pump() {
    tui_->processEvents();
    readOutput();
}

std::vector<std::string> ScreenHarness::screen() {
    return region(0, 0, width_, height_);
}

std::vector<std::string> ScreenHarness::region(int x, int y, int width, int height) {
    readOutput();
    std::vector<std::string> rows;
    for (int row = y; row < y + height && row < height_; ++row) {
        std::string text;
        for (int col = x; col < x + width && col < width_; ++col) text += at(col, row).cell.text;
        rows.push_back(std::move(text));
    }
    return rows;
}

ScreenCell ScreenHarness::cell(int x, int y) {
    readOutput();
    return at(x, y).cell;
}

// --- input -------------------------------------------------------------------

void ScreenHarness::post(const ConsoleInputRecord& record) {
    if (auto event = toInputEvent(record)) tui_->postInputEvent(*event);
}

void ScreenHarness::postMouse(int16_t x, int16_t y, uint32_t flags, int16_t wheelDelta) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Mouse;
    record.mouse.x = x;
    record.mouse.y = y;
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
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            key(13, '\r');
        } else if (c == '\t') {
            key(9, '\t');
        } else if (b >= 0x80) {
            key(0, c);
        } else if (b < 0x20) {
            key(uint16_t(64 + b), c, Ctrl);
        } else if (b == 0x7F) {
            key(8, '\b');
        } else {
            const KeyCode code = usKey(c);
            key(code.vk, c, code.shift ? Shift : NoMods);
        }
    }
}

// --- terminal model ----------------------------------------------------------

void ScreenHarness::readOutput() {
    const auto& writes = device_->writes();
    for (; writesRead_ < writes.size(); ++writesRead_) {
        std::string_view bytes = writes[writesRead_];
        size_t i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
                if (j >= bytes.size()) break;
                applySequence(bytes[j], bytes.substr(i + 2, j - i - 2));
                i = j + 1;
                continue;
            }
            size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (len > bytes.size() - i) len = bytes.size() - i;
            writeText(bytes.substr(i, len));
            i += len;
        }
    }
}

void ScreenHarness::applySequence(char final, std::string_view params) {
    std::vector<int> numbers;
    int value = 0;
    bool any = false;
    for (char c : params) {
        if (c == ';') {
            numbers.push_back(any ? value : 0);
            value = 0;
            any = false;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    }
    if (any || !params.empty()) numbers.push_back(any ? value : 0);
    if (!params.empty() && params[0] == '?') return;  // private modes do not draw

    if (final == 'H') {
        cursorY_ = (numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1) - 1;
        cursorX_ = (numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1) - 1;
        if (cursorY_ >= height_) cursorY_ = height_ - 1;
        if (cursorX_ >= width_) cursorX_ = width_ - 1;
    } else if (final == 'C') {
        const int columns = numbers.empty() || numbers[0] == 0 ? 1 : numbers[0];
        cursorX_ = std::min(cursorX_ + columns, width_ - 1);
    } else if (final == 'J' && !numbers.empty() && numbers[0] == 2) {
        for (ModelCell& c : cells_) c = ModelCell{ScreenCell{" ", fg_, bg_}};
    } else if (final == 'm') {
        if (numbers.empty() || (numbers.size() == 1 && numbers[0] == 0)) {
            fg_ = Color(255, 255, 255);
            bg_ = Color(0, 0, 0);
        } else if (numbers.size() == 10 && numbers[0] == 48 && numbers[5] == 38) {
            bg_ = Color(uint8_t(numbers[2]), uint8_t(numbers[3]), uint8_t(numbers[4]));
            fg_ = Color(uint8_t(numbers[7]), uint8_t(numbers[8]), uint8_t(numbers[9]));
        }
    }
}

void ScreenHarness::writeText(std::string_view ch) {
    Utf8Char u8c;
    for (size_t k = 0; k < ch.size() && k < 4; ++k) u8c.bytes[k] = ch[k];
    CellWidth widths;
    widths.setGlyphWidths(options_.radioWidth, options_.arrowWidth);
    const int columns = widths.columns(u8c) == 2 ? 2 : 1;

    if (cursorX_ + columns > width_) {  // the terminal wraps before the character
        cursorX_ = 0;
        ++cursorY_;
    }
    if (cursorY_ >= height_) return;

    // Overwriting half of a wide character blanks its other half: the left
    // half of one whose right half is the first cell written, the right half
    // of one whose left half is the last cell written.
    ModelCell& target = at(cursorX_, cursorY_);
    const int last = cursorX_ + columns - 1;
    if (target.rightHalf && cursorX_ > 0) at(cursorX_ - 1, cursorY_) = ModelCell{{" ", fg_, bg_}};
    if (at(last, cursorY_).wide && last + 1 < width_ && !(columns == 2 && target.wide))
        at(last + 1, cursorY_) = ModelCell{{" ", fg_, bg_}};

    target = ModelCell{{std::string(ch), fg_, bg_}, columns == 2, false};
    if (columns == 2) at(cursorX_ + 1, cursorY_) = ModelCell{{"", fg_, bg_}, false, true};
    cursorX_ += columns;
}

}  // namespace vellum

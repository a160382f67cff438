#include "console/input_parser.h"

#include <array>

namespace vellum {
namespace {

constexpr uint8_t kEsc = 0x1B;
// ESC occurs only as the first byte here. pasteByte() relies on that when a partial match fails,
// so a marker with a repeated prefix would need a different search.
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int16_t kWheelNotch = 120;

// Virtual-key codes of the keys that send no character.
constexpr uint16_t kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkEscape = 27, kVkSpace = 32;
constexpr uint16_t kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36;
constexpr uint16_t kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr uint16_t kVkInsert = 45, kVkDelete = 46, kVkF1 = 112, kVkF13 = 124;
// The kitty keyboard protocol numbers the keys that have no character in
// Unicode's first private use area; F13 to F20 are these.
constexpr uint32_t kKittyF13 = 57376, kKittyF20 = 57383;
constexpr uint32_t kPrivateUseFirst = 0xE000, kPrivateUseLast = 0xF8FF, kPrivatePlanes = 0xF0000;
// Its modifier bits beyond Shift, Alt and Ctrl: Super, Hyper, Meta. A key
// record cannot say them, and dropping the key is better than typing its
// character as if no modifier were held.
constexpr uint32_t kKittyUnsayable = 8 | 16 | 32;

// A key and whether Shift is needed to type the character with it. A vk of 0 means no key is
// known.
struct KeyCode {
    uint16_t vk = 0;
    bool shift = false;
};

// The key a US keyboard presses for a printable ASCII character.
KeyCode printableKey(uint8_t c) {
    // Both cases of a letter share the uppercase code and differ only in shift: 'a' gives 65
    // without it, 'A' gives 65 with it.
    if (c >= 'a' && c <= 'z') return {uint16_t(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    switch (c) {
        case ' ':
            return {kVkSpace, false};
        case ';':
            return {186, false};
        case '=':
            return {187, false};
        case ',':
            return {188, false};
        case '-':
            return {189, false};
        case '.':
            return {190, false};
        case '/':
            return {191, false};
        case '`':
            return {192, false};
        case '[':
            return {219, false};
        case '\\':
            return {220, false};
        case ']':
            return {221, false};
        case '\'':
            return {222, false};
        case ')':
            return {'0', true};
        case '!':
            return {'1', true};
        case '@':
            return {'2', true};
        case '#':
            return {'3', true};
        case '$':
            return {'4', true};
        case '%':
            return {'5', true};
        case '^':
            return {'6', true};
        case '&':
            return {'7', true};
        case '*':
            return {'8', true};
        case '(':
            return {'9', true};
        // Both characters of a punctuation key must return the same code: ';' and ':' both give
        // 186, and only shift tells them apart.
        case ':':
            return {186, true};
        case '+':
            return {187, true};
        case '<':
            return {188, true};
        case '_':
            return {189, true};
        case '>':
            return {190, true};
        case '?':
            return {191, true};
        case '~':
            return {192, true};
        case '{':
            return {219, true};
        case '|':
            return {220, true};
        case '}':
            return {221, true};
        case '"':
            return {222, true};
        default:
            return {};
    }
}

// Appends the press and the matching release together, so no key is left held down for the reader
// of the records. The vector gets a copy each time, which is why one record can be changed and
// pushed again.
void pushKey(std::vector<ConsoleInputRecord>& out, uint16_t vk, uint8_t ch, uint32_t modifiers) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Key;
    record.key.keyDown = true;
    record.key.virtualKeyCode = vk;
    record.key.asciiChar = static_cast<char>(ch);
    record.key.controlKeyState = modifiers;
    out.push_back(record);
    record.key.keyDown = false;
    out.push_back(record);
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
uint32_t modifiersFromParameter(uint32_t parameter) {
    // A missing parameter reads as 0 and must stop here, since subtracting 1 would wrap around and
    // set all the bits. As an example, 6 gives bits 5, which is Shift and Ctrl.
    if (parameter < 2) return 0;
    uint32_t bits = parameter - 1;
    uint32_t state = 0;
    if (bits & 1) state |= kShiftPressed;
    if (bits & 2) state |= kLeftAltPressed;
    if (bits & 4) state |= kLeftCtrlPressed;
    return state;
}

uint16_t tildeKey(uint32_t code) {
    switch (code) {
        case 1:
        case 7:
            return kVkHome;
        case 4:
        case 8:
            return kVkEnd;
        case 2:
            return kVkInsert;
        case 3:
            return kVkDelete;
        case 5:
            return kVkPrior;
        case 6:
            return kVkNext;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return uint16_t(kVkF1 + code - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return uint16_t(kVkF1 + 5 + code - 17);
        case 23:
            return kVkF1 + 10;
        case 24:
            return kVkF1 + 11;
        case 25:
        case 26:
            return uint16_t(kVkF13 + code - 25);
        case 28:
        case 29:
            return uint16_t(kVkF13 + 2 + code - 28);
        case 31:
        case 32:
        case 33:
        case 34:
            return uint16_t(kVkF13 + 4 + code - 31);
        default:
            return 0;
    }
}

// Shared by CSI and SS3, so ESC [ A and ESC O A both give the Up key. Callers test the result as a
// condition, with 0 meaning that the final byte is no cursor key.
uint16_t cursorKey(uint8_t final) {
    switch (final) {
        case 'A':
            return kVkUp;
        case 'B':
            return kVkDown;
        case 'C':
            return kVkRight;
        case 'D':
            return kVkLeft;
        case 'H':
            return kVkHome;
        case 'F':
            return kVkEnd;
        default:
            return 0;
    }
}

// Parameters of a control sequence: an optional private marker, then decimal
// numbers separated by ';'. Anything else (sub-parameters, intermediates, too
// many numbers) makes the sequence one this parser does not know.
struct Parameters {
    static constexpr size_t kMax = 16;
    char marker = 0;
    std::array<uint32_t, kMax> values{};
    size_t count = 0;

    // Expects a freshly constructed object, because it adds to the values already there. Empty
    // text succeeds with count 0, while a lone ';' gives two numbers that are both 0.
    bool parse(std::string_view text) {
        size_t i = 0;
        if (!text.empty() && text[0] >= '<' && text[0] <= '?') marker = text[i++];
        if (i == text.size()) return true;
        count = 1;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c >= '0' && c <= '9') {
                uint32_t& v = values[count - 1];
                v = v * 10 + uint32_t(c - '0');
                // Clamping after each digit keeps the next multiplication by 10 well inside 32
                // bits, however many digits arrive.
                if (v > InputParser::kMaxNumber) v = InputParser::kMaxNumber;
            } else if (c == ';') {
                if (count == kMax) return false;
                ++count;
            } else {
                return false;
            }
        }
        return true;
    }
    // A number that was not sent reads as 0, the same as an empty one.
    uint32_t at(size_t index) const { return index < count ? values[index] : 0; }
};

// The character a US keyboard types for `c` with Shift held: `c` itself when
// it already is a shifted character or has no shifted form.
uint8_t shiftedCharacter(uint8_t c) {
    const KeyCode base = printableKey(c);
    if (base.vk == 0 || base.shift || c == ' ') return c;
    for (uint8_t other = 0x21; other < 0x7F; ++other) {
        const KeyCode code = printableKey(other);
        if (code.shift && code.vk == base.vk) return other;
    }
    return c;
}

// Converts a 1-based report to a 0-based cell that fits in 16 bits: 1 gives 0, 80 gives 79, and
// 40000 is held at 32767. A 0 also gives cell 0 instead of -1.
int16_t cellFromReport(uint32_t oneBased) {
    if (oneBased < 1) return 0;
    if (oneBased > 32768) return 32767;
    return int16_t(oneBased - 1);
}

// How many continuation bytes follow a UTF-8 lead byte. Bytes that cannot start a character, such
// as 0xC0 or 0xF5, give 0, as does ASCII.
uint8_t utf8Continuations(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

}  // namespace

void InputParser::feed(std::string_view bytes, Clock::time_point now,
                       std::vector<ConsoleInputRecord>& out) {
    if (bytes.empty()) return;
    flush(now, out);
    feedTime_ = now;
    for (char c : bytes) byte(static_cast<uint8_t>(c), out);
    lastByte_ = now;
}

// Calling flush() at exactly the returned time settles the pending input, since flush() only holds
// back while the elapsed time is less than the delay.
std::optional<InputParser::Clock::time_point> InputParser::deadline() const {
    if (state_ == State::Ground) return std::nullopt;
    return lastByte_ + (state_ == State::Paste ? kPasteIdle : kEscapeDelay);
}

void InputParser::flush(Clock::time_point now, std::vector<ConsoleInputRecord>& out) {
    if (state_ == State::Paste) {
        if (now - lastByte_ < kPasteIdle) return;
        // A partly matched end marker was held back from the text and is given back here. This has
        // to come before emitPaste(), which sets the match count to 0.
        paste_.append(kPasteEnd.substr(0, pasteEndMatch_));
        emitPaste(out);
        reset();
        return;
    }
    if (state_ == State::Ground || now - lastByte_ < kEscapeDelay) return;
    // The state and the emptiness of the sequence are read before reset() wipes them. A pending
    // state that matches no branch below is dropped without a record.
    State pending = state_;
    // An empty sequence_ alone does not prove that nothing followed the introducer, because an
    // overflow empties it too.
    bool bare = sequence_.empty() && !overflow_;
    reset();
    if (pending == State::Escape) {
        pushKey(out, kVkEscape, kEsc, 0);
    } else if (pending == State::Csi && bare) {
        ground('[', kLeftAltPressed, out);
    } else if (pending == State::Ss3 && bare) {
        ground('O', kLeftAltPressed, out);
    } else if (pending == State::String && stringEmpty_) {
        // ESC P, ESC ] and the like alone were Alt with that key.
        ground(introducer_, kLeftAltPressed, out);
    }
}

// "11;rgb:R/G/B" with one to four hex digits per channel, as xterm answers
// the background query; each channel is scaled to 8 bits.
void InputParser::finishString_() {
    const std::string body = std::move(oscBody_);
    oscBody_.clear();
    if (introducer_ != ']') return;
    constexpr std::string_view kPrefix = "11;rgb:";
    if (body.size() <= kPrefix.size() || body.compare(0, kPrefix.size(), kPrefix) != 0) return;
    uint8_t channels[3] = {};
    size_t pos = kPrefix.size();
    for (int i = 0; i < 3; ++i) {
        uint32_t value = 0;
        size_t digits = 0;
        while (pos < body.size() && digits < 5) {
            const char c = body[pos];
            const int v = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (v < 0) break;
            value = value * 16 + uint32_t(v);
            ++digits;
            ++pos;
        }
        if (digits == 0 || digits > 4) return;
        const uint32_t max = (1u << (4 * digits)) - 1;
        channels[i] = uint8_t((value * 255 + max / 2) / max);
        if (i < 2) {
            if (pos >= body.size() || body[pos] != '/') return;
            ++pos;
        }
    }
    if (pos != body.size()) return;
    backgroundReport_ = BackgroundReport{channels[0], channels[1], channels[2]};
}

std::optional<InputParser::BackgroundReport> InputParser::takeBackgroundReport() {
    std::optional<BackgroundReport> got = backgroundReport_;
    backgroundReport_.reset();
    return got;
}

// Returns to Ground but leaves the paste text, the held buttons and the stored replies alone. Code
// that enters another state must assign state_ after this call.
void InputParser::reset() {
    state_ = State::Ground;
    sequence_.clear();
    overflow_ = false;
}

void InputParser::byte(uint8_t b, std::vector<ConsoleInputRecord>& out) {
    switch (state_) {
        case State::Ground:
            if (altContinuations_ > 0 && b >= 0x80 && b <= 0xBF) {
                --altContinuations_;
                ground(b, kLeftAltPressed, out);
                return;
            }
            altContinuations_ = 0;
            if (b == kEsc) {
                state_ = State::Escape;
            } else {
                ground(b, 0, out);
            }
            return;

        case State::Escape:
            switch (b) {
                case '[':
                    state_ = State::Csi;
                    return;
                case 'O':
                    state_ = State::Ss3;
                    return;
                case ']':
                case 'P':
                case 'X':
                case '^':
                case '_':
                    state_ = State::String;
                    introducer_ = b;
                    stringEmpty_ = true;
                    oscBody_.clear();
                    return;
                case kEsc:
                    // Escape pressed twice: the first one stands alone.
                    pushKey(out, kVkEscape, kEsc, 0);
                    return;
                default:
                    state_ = State::Ground;
                    altContinuations_ = utf8Continuations(b);
                    ground(b, kLeftAltPressed, out);
                    return;
            }

        case State::Csi:
        case State::Ss3:
            if (b >= 0x40 && b <= 0x7E) {
                State which = state_;
                if (which == State::Csi && b == '~' && sequence_ == "200" && bracketedPaste_) {
                    reset();
                    state_ = State::Paste;
                    pasteEndMatch_ = 0;
                    return;
                }
                if (which == State::Csi && b == 'M' && sequence_.empty() && !overflow_) {
                    // ESC [ M: an X10 mouse report, three raw bytes follow.
                    reset();
                    state_ = State::X10Mouse;
                    x10Count_ = 0;
                    return;
                }
                if (!overflow_) {
                    if (which == State::Csi) {
                        finishCsi(b, out);
                    } else {
                        finishSs3(b, out);
                    }
                }
                reset();
            } else if (b >= 0x20 && b <= 0x3F) {
                if (sequence_.size() < kMaxSequenceLength) {
                    sequence_.push_back(char(b));
                } else {
                    // Too long to be anything we know: skip the rest without
                    // keeping it, and free what was kept.
                    overflow_ = true;
                    std::string().swap(sequence_);
                }
            } else {
                // A byte that cannot be inside a sequence ends it unfinished;
                // the byte itself is input of its own (Ctrl+C must get through).
                reset();
                byte(b, out);
            }
            return;

        case State::String:
            if (b == 0x07) {
                finishString_();
                reset();
            } else if (b == kEsc) {
                state_ = State::StringEscape;
            } else if (b < 0x20) {
                reset();
                byte(b, out);
            } else {
                stringEmpty_ = false;
                // A colour reply is short; anything longer is no reply.
                if (introducer_ == ']' && oscBody_.size() < kMaxColorReply) oscBody_ += char(b);
            }
            return;

        case State::X10Mouse:
            // Raw bytes, whatever their value: a column past 95 is a byte from
            // 128 up, never the start of a character.
            x10Bytes_[x10Count_++] = b;
            if (x10Count_ == 3) {
                reset();
                auto cell = [](uint8_t v) { return v > 32 ? uint32_t(v) - 32 : 0u; };
                legacyMouse(x10Bytes_[0], cell(x10Bytes_[1]), cell(x10Bytes_[2]), out);
            }
            return;

        case State::Paste:
            pasteByte(b, out);
            return;

        case State::StringEscape:
            if (b == '\\') {
                finishString_();
                reset();
            } else {
                // Not a string terminator: the string is abandoned and this
                // ESC starts something new.
                reset();
                state_ = State::Escape;
                byte(b, out);
            }
            return;
    }
}

ConsoleKeyRecord typedKey(uint8_t b, uint32_t modifiers) {
    ConsoleKeyRecord key;
    key.keyDown = true;
    auto set = [&key](uint16_t vk, uint8_t ch, uint32_t state) {
        key.virtualKeyCode = vk;
        key.asciiChar = static_cast<char>(ch);
        key.controlKeyState = state;
    };
    if (b == '\r') {
        set(kVkReturn, '\r', modifiers);
    } else if (b == 0x7F || b == 0x08) {
        set(kVkBack, 0x08, modifiers);
    } else if (b == '\t') {
        set(kVkTab, '\t', modifiers);
    } else if (b == kEsc) {
        set(kVkEscape, kEsc, modifiers);
    } else if (b < 0x20) {
        set(b == 0 ? kVkSpace : uint16_t(64 + b), b, modifiers | kLeftCtrlPressed);
    } else if (b < 0x7F) {
        KeyCode code = printableKey(b);
        set(code.vk, b, modifiers | (code.shift ? kShiftPressed : 0));
    } else {
        set(0, b, modifiers);
    }
    return key;
}

void InputParser::ground(uint8_t b, uint32_t modifiers, std::vector<ConsoleInputRecord>& out) {
    const ConsoleKeyRecord key = typedKey(b, modifiers);
    pushKey(out, key.virtualKeyCode, static_cast<uint8_t>(key.asciiChar), key.controlKeyState);
}

void InputParser::finishCsi(uint8_t final, std::vector<ConsoleInputRecord>& out) {
    Parameters params;
    if (!params.parse(sequence_)) return;

    if (params.marker == '<') {
        if ((final == 'M' || final == 'm') && params.count == 3)
            mouse(params.values.data(), final == 'm', out);
        return;
    }
    if (params.marker == '?') {
        if (final == 'c') queries_.answer(TerminalQueries::Kind::DeviceAttributes, feedTime_);
        return;
    }
    if (params.marker != 0) return;

    if (final == 'M' && params.count == 3) {
        legacyMouse(params.values[0], params.values[1], params.values[2], out);
        return;
    }

    if (final == 'R' && params.count == 2 && params.values[0] >= 1 && params.values[1] >= 1 &&
        queries_.awaiting(TerminalQueries::Kind::CursorPosition, feedTime_)) {
        queries_.answer(TerminalQueries::Kind::CursorPosition, feedTime_, params.values[0],
                        params.values[1]);
        return;
    }
    if (final == 'Z') {
        if (params.count == 0) pushKey(out, kVkTab, '\t', kShiftPressed);
        return;
    }
    if (final == 'u' && params.count >= 1 && params.count <= 2) {
        codeKey(params.values[0], params.at(1), out);
        return;
    }
    if (final == '~' && params.count == 3 && params.values[0] == 27) {
        codeKey(params.values[2], params.values[1], out);
        return;
    }
    if (params.count > 2) return;
    uint32_t modifiers = modifiersFromParameter(params.at(1));
    // F1 to F4 with modifiers: CSI 1 ; m P to S. F3's form is also a cursor
    // report's, taken above only while a position query waits; the rest of
    // that form (CSI R, CSI 0 ; 0 R) is a stray report and no key.
    const bool f3 = final == 'R' && params.count == 2 && params.values[0] == 1;
    if (((final >= 'P' && final <= 'S' && final != 'R') || f3) && params.at(0) <= 1) {
        pushKey(out, uint16_t(kVkF1 + final - 'P'), 0, modifiers);
        return;
    }
    if (uint16_t vk = cursorKey(final)) {
        pushKey(out, vk, 0, modifiers);
    } else if (final == '~' && params.count >= 1) {
        if (uint16_t vk = tildeKey(params.values[0])) pushKey(out, vk, 0, modifiers);
    }
}

// A key given by its character code and modifier parameter, as the kitty
// protocol (CSI code ; modifiers u) and xterm's modifyOtherKeys (CSI 27 ;
// modifiers ; code ~) send it. The record is the one the same key gives in
// the legacy forms: Enter, Tab, Backspace and Escape keep their character;
// Ctrl with a letter or one of @ [ \ ] ^ _ carries its control byte, Ctrl
// with anything else no character (as a key that types nothing); a
// character past ASCII is a record pair per UTF-8 byte.
void InputParser::codeKey(uint32_t code, uint32_t parameter, std::vector<ConsoleInputRecord>& out) {
    if (parameter > 1 && ((parameter - 1) & kKittyUnsayable)) return;
    uint32_t modifiers = modifiersFromParameter(parameter);
    if (code >= kKittyF13 && code <= kKittyF20) {
        pushKey(out, uint16_t(kVkF13 + code - kKittyF13), 0, modifiers);
        return;
    }
    switch (code) {
        case 13:
            pushKey(out, kVkReturn, '\r', modifiers);
            return;
        case 9:
            pushKey(out, kVkTab, '\t', modifiers);
            return;
        case 27:
            pushKey(out, kVkEscape, kEsc, modifiers);
            return;
        case 8:
        case 127:
            pushKey(out, kVkBack, 0x08, modifiers);
            return;
        default:
            break;
    }
    if (code >= 0x20 && code < 0x7F) {
        uint8_t c = uint8_t(code);
        if (modifiers & kShiftPressed) c = shiftedCharacter(c);
        const KeyCode key = printableKey(c);
        if (key.shift) modifiers |= kShiftPressed;
        uint8_t ch = c;
        if (modifiers & kLeftCtrlPressed) {
            const uint8_t upper = (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c;
            ch = (upper >= '@' && upper <= '_') ? uint8_t(upper & 0x1F) : 0;
        }
        pushKey(out, key.vk, ch, modifiers);
        return;
    }
    // Control codes, surrogates, private keys this parser does not know and
    // numbers past Unicode type nothing.
    if (code < 0xA0 || (code >= 0xD800 && code <= 0xDFFF)) return;
    if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return;
    // Planes 15 and 16 are private use whole (and a clamped number lands there).
    if (code >= kPrivatePlanes) return;
    uint8_t bytes[4];
    size_t length = 0;
    if (code < 0x800) {
        bytes[length++] = uint8_t(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        bytes[length++] = uint8_t(0xE0 | (code >> 12));
        bytes[length++] = uint8_t(0x80 | ((code >> 6) & 0x3F));
    } else {
        bytes[length++] = uint8_t(0xF0 | (code >> 18));
        bytes[length++] = uint8_t(0x80 | ((code >> 12) & 0x3F));
        bytes[length++] = uint8_t(0x80 | ((code >> 6) & 0x3F));
    }
    bytes[length++] = uint8_t(0x80 | (code & 0x3F));
    for (size_t i = 0; i < length; ++i) pushKey(out, 0, bytes[i], modifiers);
}

void InputParser::finishSs3(uint8_t final, std::vector<ConsoleInputRecord>& out) {
    Parameters params;
    if (!params.parse(sequence_) || params.marker != 0 || params.count > 2) return;
    // Some terminals put the modifier parameter alone after SS3.
    uint32_t modifiers =
        modifiersFromParameter(params.count == 2 ? params.values[1] : params.at(0));
    if (uint16_t vk = cursorKey(final)) {
        pushKey(out, vk, 0, modifiers);
    } else if (final >= 'P' && final <= 'S') {
        // P to S are F1 to F4, so 'R' gives 112 + 2, which is F3.
        pushKey(out, uint16_t(kVkF1 + final - 'P'), 0, modifiers);
    }
}

// Decodes a button code whose low two bits name the button, with 32 for motion, 64 for the wheel
// and 128 for extra buttons. The flags are tested from the highest down, because the low bits mean
// something else under each. legacyMouse() must remove its offset before calling this.
void InputParser::mouse(const uint32_t* params, bool release,
                        std::vector<ConsoleInputRecord>& out) {
    uint32_t code = params[0];
    // Every real button code fits in a byte (button, modifiers, motion, wheel, extra).
    if (code > 255) return;
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Mouse;
    record.mouse.x = cellFromReport(params[1]);
    record.mouse.y = cellFromReport(params[2]);

    // Indexed by the low two bits of the code. Value 3 names no button, so it has to be excluded
    // before each lookup.
    static constexpr uint32_t kButtonBits[3] = {kFromLeft1stButtonPressed,
                                                kFromLeft2ndButtonPressed, kRightmostButtonPressed};
    uint32_t low = code & 3;
    int16_t wheel = 0;
    if (code & 128) {
        // Buttons 8 to 11: reported where they happen, not tracked.
        if (code & 32) record.mouse.eventFlags = kMouseMoved;
    } else if (code & 64) {
        // A wheel notch has no release, and reporting one would scroll twice.
        if (release) return;
        if (low < 2) {
            record.mouse.eventFlags = kMouseWheeled;
            wheel = low == 0 ? kWheelNotch : -kWheelNotch;
        } else {
            record.mouse.eventFlags = kMouseHWheeled;
            // Horizontal notches have the opposite order to vertical ones: 64 (up) is positive,
            // while 66 (left) is negative and 67 (right) positive.
            wheel = low == 3 ? kWheelNotch : -kWheelNotch;
        }
    } else if (code & 32) {
        record.mouse.eventFlags = kMouseMoved;
        // Motion with no button says every button is up, whatever we missed.
        if (low == 3) {
            buttons_ = 0;
        } else {
            // A drag proves that the button is down, even if its press was never received.
            buttons_ |= kButtonBits[low];
        }
    } else if (release) {
        // Releasing button 3 means that the terminal did not say which one, so all are cleared.
        buttons_ &= low == 3 ? 0 : ~kButtonBits[low];
    } else if (low != 3) {
        buttons_ |= kButtonBits[low];
    }
    // The wheel amount sits in the high 16 bits as a signed value above the button bits. The cast
    // to uint16_t keeps the sign of -120 from spilling over: it becomes 0xFF88, giving 0xFF880000
    // with no button held.
    record.mouse.buttonState = buttons_ | (uint32_t(uint16_t(wheel)) << 16);
    out.push_back(record);
}

// Inside a paste every byte is text, control bytes and escape sequences
// included, until the end marker.
void InputParser::pasteByte(uint8_t b, std::vector<ConsoleInputRecord>& out) {
    // Matching bytes are only counted, not stored, since they may belong to the end marker. The
    // index stays below the marker's length because emitPaste() clears it on a full match.
    if (char(b) == kPasteEnd[pasteEndMatch_]) {
        if (++pasteEndMatch_ == kPasteEnd.size()) {
            emitPaste(out);
            reset();
        }
        return;
    }
    if (pasteEndMatch_ > 0) {
        // Not the end marker after all: what looked like its start is text.
        paste_.append(kPasteEnd.substr(0, pasteEndMatch_));
        pasteEndMatch_ = 0;
        // The mismatching byte can itself begin the real marker. In ESC [ 2 ESC [ 2 0 1 ~ the
        // first three bytes become text and matching restarts at the second ESC.
        if (char(b) == kPasteEnd[0]) {
            pasteEndMatch_ = 1;
            return;
        }
    }
    paste_.push_back(char(b));
    // The state remains Paste, so the text that follows is collected into the next record.
    if (paste_.size() >= kMaxPasteRecord) emitPaste(out);
}

// Sends the collected text as one record, or nothing if there is none. It leaves state_ alone, so
// callers that end the paste must also call reset().
void InputParser::emitPaste(std::vector<ConsoleInputRecord>& out) {
    pasteEndMatch_ = 0;
    if (paste_.empty()) return;
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::Paste;
    record.text = std::move(paste_);
    // A moved-from string has unspecified contents, so it is replaced before the next paste adds
    // to it.
    paste_ = std::string();
    out.push_back(std::move(record));
}

void InputParser::legacyMouse(uint32_t code, uint32_t column, uint32_t row,
                              std::vector<ConsoleInputRecord>& out) {
    // Codes below 32 are not reports; a cell 0 means the terminal could not
    // encode the position (past column 223 in the X10 form).
    if (code < 32 || column == 0 || row == 0) return;
    // Without the offset the code has the same layout as in SGR reports: 32 becomes 0 (left
    // press), 35 becomes 3 (release) and 96 becomes 64 (wheel up).
    code -= 32;
    // The legacy forms say "released" with button 3 and do not tell which.
    const bool release = (code & 3) == 3 && !(code & (32 | 64 | 128));
    const uint32_t params[3] = {code, column, row};
    mouse(params, release, out);
}

}  // namespace vellum

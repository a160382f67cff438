#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "console/terminal_queries.h"

namespace vellum {

// The key-down record a terminal's byte gives outside any escape sequence,
// with `modifiers` added (the key-up record is the same with keyDown false).
ConsoleKeyRecord typedKey(uint8_t byte, uint32_t modifiers = 0);

// Turns the bytes a terminal sends into console key and mouse records. Pure:
// no I/O, time is passed in. Keys become a key-down record followed by an
// identical key-up record (terminals report no releases); SGR mouse reports
// become mouse records with the buttons tracked across reports; the legacy
// X10 (ESC [ M and three bytes) and 1015 (CSI b ; x ; y M) reports too, so a
// terminal that ignores the SGR request never types its reports as text. Escape
// sequences split across feeds are reassembled; unknown or broken ones are
// dropped whole. Keys the legacy forms cannot tell apart (Ctrl+Shift+letter,
// Ctrl+digit, Ctrl+Enter) arrive whole in the kitty keyboard protocol's
// CSI code ; modifiers u and xterm's modifyOtherKeys CSI 27 ; modifiers ;
// code ~, when the terminal was asked for them. The state it keeps between
// feeds is bounded.
class InputParser {
public:
    using Clock = std::chrono::steady_clock;

    // With bracketedPaste, text between CSI 200 ~ and CSI 201 ~ becomes one
    // Paste record instead of keys; without, the markers are dropped as
    // unknown keys and the text is typed.
    explicit InputParser(bool bracketedPaste = true) : bracketedPaste_(bracketedPaste) {}

    // How long a lone ESC (or a sequence cut short) waits for its next byte
    // before it is settled: a lone ESC becomes the Escape key, an introducer
    // with nothing after it ("ESC [", "ESC O", "ESC P", ...) becomes Alt with
    // that key, anything longer is dropped.
    static constexpr std::chrono::milliseconds kEscapeDelay{50};
    // A control sequence longer than this is dropped whole; its remaining
    // bytes are skipped without being stored.
    static constexpr size_t kMaxSequenceLength = 256;
    // A paste whose end marker has not come after this long without a byte
    // is taken as ended: a terminal that never sends it cannot swallow every
    // later key.
    static constexpr std::chrono::milliseconds kPasteIdle{1000};
    // A paste longer than this arrives as several Paste records of this size.
    static constexpr size_t kMaxPasteRecord = size_t(16) << 20;
    // Report numbers larger than this are taken as this.
    static constexpr uint32_t kMaxNumber = 1000000;
    // The longest OSC body read as a colour reply ("11;rgb:RRRR/GGGG/BBBB").
    static constexpr size_t kMaxColorReply = 32;

    // Parses bytes received at `now`, appending the finished records to `out`.
    void feed(std::string_view bytes, Clock::time_point now, std::vector<ConsoleInputRecord>& out);
    // Settles a pending ESC or sequence whose delay has run out by `now`.
    void flush(Clock::time_point now, std::vector<ConsoleInputRecord>& out);
    // When flush has something to settle, if anything is pending.
    std::optional<Clock::time_point> deadline() const;

    // The queries sent to the terminal whose replies are awaited: whoever
    // sends one notes it here, and takes the replies from here. A reply is not
    // input. A cursor report (CSI row ; column R) nobody waits for is the key
    // it looks like when it is one (CSI 1 ; 2 R is Shift+F3), else nothing.
    TerminalQueries& queries() { return queries_; }
    // The reply to the background colour query (OSC 11 ; ? ST): the colour's
    // channels scaled to 8 bits, each 0-255.
    struct BackgroundReport {
        uint8_t red = 0, green = 0, blue = 0;
    };
    std::optional<BackgroundReport> takeBackgroundReport();

    // Buttons held according to the mouse reports seen so far.
    uint32_t mouseButtons() const { return buttons_; }
    // Bytes of an unfinished sequence being kept (never more than kMaxSequenceLength).
    size_t pendingSize() const { return sequence_.size(); }

private:
    enum class State : uint8_t {
        Ground,
        Escape,        // after ESC
        Csi,           // after ESC [
        Ss3,           // after ESC O
        String,        // OSC, DCS, SOS, PM or APC body
        StringEscape,  // ESC inside a string: ST or the start of something new
        X10Mouse,      // after ESC [ M: three raw bytes of a legacy mouse report
        Paste,         // between the bracketed paste markers
    };

    void byte(uint8_t b, std::vector<ConsoleInputRecord>& out);
    void ground(uint8_t b, uint32_t modifiers, std::vector<ConsoleInputRecord>& out);
    void finishCsi(uint8_t final, std::vector<ConsoleInputRecord>& out);
    void codeKey(uint32_t code, uint32_t parameter, std::vector<ConsoleInputRecord>& out);
    void finishSs3(uint8_t final, std::vector<ConsoleInputRecord>& out);
    void mouse(const uint32_t* params, bool release, std::vector<ConsoleInputRecord>& out);
    // A legacy (X10 or 1015) report: button code offset by 32, 1-based cells.
    void legacyMouse(uint32_t code, uint32_t column, uint32_t row,
                     std::vector<ConsoleInputRecord>& out);
    void reset();
    void pasteByte(uint8_t b, std::vector<ConsoleInputRecord>& out);
    void emitPaste(std::vector<ConsoleInputRecord>& out);

    State state_ = State::Ground;
    std::string sequence_;  // parameter and intermediate bytes of a CSI or SS3
    bool overflow_ = false;
    uint8_t introducer_ = 0;  // the byte after ESC that opened a string
    bool stringEmpty_ = false;
    bool bracketedPaste_ = true;
    std::string paste_;          // the paste so far
    uint8_t pasteEndMatch_ = 0;  // bytes of the end marker seen so far
    uint8_t x10Bytes_[3] = {};
    uint8_t x10Count_ = 0;
    uint8_t altContinuations_ = 0;  // UTF-8 continuation bytes still owed Alt
    Clock::time_point lastByte_{};
    Clock::time_point feedTime_{};  // when the bytes being parsed arrived
    uint32_t buttons_ = 0;
    TerminalQueries queries_;
    // The body of an OSC string so far, while it may still be a colour reply.
    std::string oscBody_;
    std::optional<BackgroundReport> backgroundReport_;
    void finishString_();
};

}  // namespace vellum

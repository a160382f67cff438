#include "console/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/color_depth_detect.h"
#include "console/cursor_column.h"
#include "console/input_parser.h"
#include "console/terminal_restore.h"

namespace vellum {
namespace {

using Clock = InputParser::Clock;

// Input mode bits, in the console's own meaning.
constexpr uint32_t kProcessedInput = 0x1;  // ISIG
constexpr uint32_t kLineInput = 0x2;       // ICANON
constexpr uint32_t kEchoInput = 0x4;       // ECHO
constexpr uint32_t kMouseInput = 0x10;
constexpr uint32_t kExtendedFlags = 0x80;
constexpr uint32_t kOutputBase = 0x3;  // processed output | wrap at end of line
constexpr uint32_t kVirtualTerminal = 0x4;

constexpr char kSyncBegin[] = "\x1b[?2026h";
constexpr char kSyncEnd[] = "\x1b[?2026l";
// The device attributes query after the position query: every terminal
// answers it, so its reply says no position reply is coming any more.
constexpr char kCursorQuery[] = "\x1b[6n\x1b[c";
constexpr size_t kReadChunk = 4096;
// How long giving the terminal back waits for replies still outstanding.
constexpr std::chrono::milliseconds kSettleTime{200};
constexpr int kWakePollMs = 100;

int millisecondsUntil(Clock::time_point deadline) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return int(std::min<decltype(ms)>(ms, 60000));
}

// Writes every part in order, as few system calls as the descriptor allows:
// one writev, then whatever it left is finished piece by piece.
bool writeParts(int fd, iovec* parts, int count) {
    ssize_t written;
    do {
        written = ::writev(fd, parts, count);
    } while (written < 0 && errno == EINTR);
    size_t done = written > 0 ? size_t(written) : 0;
    for (int i = 0; i < count; ++i) {
        size_t skip = std::min(done, parts[i].iov_len);
        done -= skip;
        auto* base = static_cast<const char*>(parts[i].iov_base) + skip;
        if (!TerminalRestore::writeAll(fd, base, parts[i].iov_len - skip)) return false;
    }
    return true;
}

// A size change wakes whoever waits for input, so an idle engine redraws at
// once instead of at the end of its wait: the handler writes to the waiting
// device's wake pipe (write is safe in a handler) and marks the change.
std::atomic<int> resizeWakeFd{-1};
std::atomic<bool> resizeSignalled{false};
struct sigaction previousResizeAction {};

void onResize(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    resizeSignalled = true;
    const int fd = resizeWakeFd.load();
    if (fd >= 0) {
        char token = 'r';
        [[maybe_unused]] ssize_t ignored = ::write(fd, &token, 1);
    }
    // Whoever handled the signal before keeps getting it.
    if (previousResizeAction.sa_flags & SA_SIGINFO) {
        if (previousResizeAction.sa_sigaction)
            previousResizeAction.sa_sigaction(signal, info, context);
    } else if (previousResizeAction.sa_handler != SIG_DFL &&
               previousResizeAction.sa_handler != SIG_IGN) {
        previousResizeAction.sa_handler(signal);
    }
    errno = savedErrno;
}

void watchResizes(int wakeFd) {
    if (wakeFd < 0 || resizeWakeFd.load() >= 0) return;
    struct sigaction action {};
    action.sa_sigaction = onResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    if (sigaction(SIGWINCH, &action, &previousResizeAction) == 0) resizeWakeFd = wakeFd;
}

void unwatchResizes(int wakeFd) {
    if (wakeFd < 0 || resizeWakeFd.load() != wakeFd) return;
    struct sigaction current {};
    // A handler installed after ours stays; ours goes only if still in place.
    if (sigaction(SIGWINCH, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
        current.sa_sigaction == onResize)
        sigaction(SIGWINCH, &previousResizeAction, nullptr);
    resizeWakeFd = -1;
}

class TerminalDevice final : public ConsoleDevice {
public:
    TerminalDevice(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {
        if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
        watchResizes(wakePipe_[1]);
    }

    ~TerminalDevice() override {
        unwatchResizes(wakePipe_[1]);
        // The engine gives the terminal back in deinit; if it did not, the
        // device does it on the way out.
        if (TerminalRestore::prepared()) TerminalRestore::restore();
        for (int fd : wakePipe_) {
            if (fd >= 0) close(fd);
        }
    }

    ConsoleHandle getStdHandle(StdHandleKind kind) override {
        int fd = kind == StdHandleKind::Input ? inputFd_ : outputFd_;
        if (fcntl(fd, F_GETFD) == -1) {
            lastErrno_ = errno;
            return kInvalidConsoleHandle;
        }
        return fd;
    }

    bool getConsoleMode(ConsoleHandle handle, uint32_t& mode) override {
        termios current{};
        if (!readTermios(handle, current)) return false;
        if (handle == inputFd_) {
            mode = inputWord(current);
        } else {
            mode = kOutputBase | (TerminalRestore::altScreenActive() ? kVirtualTerminal : 0);
        }
        return true;
    }

    bool setConsoleMode(ConsoleHandle handle, uint32_t mode) override {
        termios current{};
        if (!readTermios(handle, current)) return false;
        if (handle == inputFd_) return setInputMode(int(handle), current, mode);
        return setOutputMode(int(handle), mode);
    }

    // The terminal speaks UTF-8 already.
    void setOutputCodePage(uint32_t) override {}
    void setInputCodePage(uint32_t) override {}

    void setCursorVisible(ConsoleHandle output, bool visible) override {
        if (visible) {
            rawWrite(int(output), TerminalRestore::kCursorShow);
            TerminalRestore::noteCursorHidden(false);
        } else {
            TerminalRestore::noteCursorHidden(true);
            rawWrite(int(output), TerminalRestore::kCursorHide);
        }
    }

    void setExtendedKeys(ConsoleHandle output, bool on) override {
        if (on == TerminalRestore::extendedKeysActive()) return;
        // As for the mouse: no terminal commands into a file or a pipe.
        if (on && !isatty(int(output))) return;
        TerminalRestore::noteOutputFd(int(output));
        if (on) {
            TerminalRestore::noteExtendedKeys(true);
            rawWrite(int(output), kExtendedKeysOn);
        } else {
            rawWrite(int(output), kExtendedKeysOff);
            TerminalRestore::noteExtendedKeys(false);
        }
    }

    bool getScreenBufferInfo(ConsoleHandle output, ConsoleScreenInfo& info) override {
        winsize size{};
        if (ioctl(int(output), TIOCGWINSZ, &size) != 0) {
            lastErrno_ = errno;
            return false;
        }
        int columns = size.ws_col ? std::min<int>(size.ws_col, 32767) : 80;
        int rows = size.ws_row ? std::min<int>(size.ws_row, 32767) : 24;
        info.window = ConsoleWindowRect{0, 0, int16_t(columns - 1), int16_t(rows - 1)};
        info.cursorX = int16_t(std::clamp<int32_t>(cursorColumn_, 0, 32767));
        return true;
    }

    bool getFontSize(ConsoleHandle output, ConsoleFontSize& font) override {
        winsize size{};
        if (ioctl(int(output), TIOCGWINSZ, &size) != 0) {
            lastErrno_ = errno;
            return false;
        }
        font.width = size.ws_col && size.ws_xpixel ? int16_t(size.ws_xpixel / size.ws_col) : 0;
        font.height = size.ws_row && size.ws_ypixel ? int16_t(size.ws_ypixel / size.ws_row) : 0;
        if (font.width == 0 || font.height == 0) font = ConsoleFontSize{};
        return true;
    }

    // A terminal has no window of its own to maximise.
    bool isWindowMaximized() override { return false; }
    void restoreWindow() override {}
    void maximizeWindow() override {}

    void write(ConsoleHandle output, std::string_view bytes) override {
        if (bytes.empty()) return;
        // One frame, one update: terminals that know synchronized output
        // show the whole string at once; the others ignore the marks. The
        // marks go with the frame in one system call, without copying it.
        iovec parts[3] = {{const_cast<char*>(kSyncBegin), sizeof kSyncBegin - 1},
                          {const_cast<char*>(bytes.data()), bytes.size()},
                          {const_cast<char*>(kSyncEnd), sizeof kSyncEnd - 1}};
        if (!writeParts(int(output), parts, 3)) lastErrno_ = errno;
        cursorColumn_ = columnAfter(cursorColumn_, bytes);
    }

    void askCursorColumn(ConsoleHandle output, uint32_t token) override {
        // Only a terminal in raw mode answers without echoing the answer.
        if (!TerminalRestore::rawActive()) return;
        std::lock_guard lock(inputMutex_);
        const auto deadline = Clock::now() + kReplyTimeout;
        if (!rawWrite(int(output), kCursorQuery)) return;
        TerminalQueries& queries = parser_.queries();
        queries.expect(TerminalQueries::Kind::CursorPosition, token, deadline);
        queries.expect(TerminalQueries::Kind::DeviceAttributes, 0, deadline);
    }

    std::vector<CursorColumn> takeCursorColumns() override {
        std::lock_guard lock(inputMutex_);
        std::vector<CursorColumn> columns;
        for (const TerminalQueries::Reply& reply : parser_.queries().take()) {
            if (reply.kind != TerminalQueries::Kind::CursorPosition) continue;
            columns.push_back(
                CursorColumn{reply.token, int32_t(std::min<uint32_t>(reply.column, 32768) - 1)});
        }
        return columns;
    }

    uint32_t lastError() override { return uint32_t(lastErrno_); }

    bool takeRedrawRequest() override { return TerminalRestore::takeResumed(); }

    ColorDepth colorDepth() override { return environmentColorDepth(); }

    std::optional<Color> takeBackgroundColor() override {
        std::lock_guard lock(inputMutex_);
        const auto report = parser_.takeBackgroundReport();
        if (!report) return std::nullopt;
        return Color(report->red, report->green, report->blue);
    }

    std::string describeFailure(StdHandleKind kind) override {
        const bool input = kind == StdHandleKind::Input;
        const int fd = input ? inputFd_ : outputFd_;
        const std::string name = input ? "standard input" : "standard output";
        const std::string number = "fd " + std::to_string(fd);
        struct stat info {};
        if (fstat(fd, &info) != 0) return name + " is not open (" + number + ")";
        errno = 0;
        const bool terminal = isatty(fd);
        // A terminal that hung up (closed by its emulator, or taken from the
        // session) fails every call with EIO, where anything else says ENOTTY.
        if (!terminal && errno == EIO && S_ISCHR(info.st_mode)) {
            return "the terminal hung up: " + name + " (" + number +
                   ") is a terminal that was closed or taken from this session (" +
                   std::strerror(EIO) + ")";
        }
        if (terminal) {
            return name + " is a terminal, but it refused (" + number + ": " +
                   std::strerror(lastErrno_) + ")";
        }
        const char* what = S_ISFIFO(info.st_mode)   ? "a pipe"
                           : S_ISREG(info.st_mode)  ? "a file"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                           : S_ISCHR(info.st_mode)  ? "a device that is not a terminal"
                           : S_ISDIR(info.st_mode)  ? "a directory"
                                                    : "not a terminal";
        return name + " is not a terminal (" + number + " is " + what + ")";
    }

    size_t readInput(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity) override {
        return readRecords(input, records, capacity, std::nullopt);
    }

    size_t pollInput(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity,
                     int32_t timeoutMs) override {
        return readRecords(input, records, capacity,
                           Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs)));
    }

    void wakeReader() override {
        wakeRequested_ = true;
        if (wakePipe_[1] < 0) return;
        char token = 'w';
        // A full pipe already holds a wake-up; nothing more is needed.
        while (::write(wakePipe_[1], &token, 1) < 0 && errno == EINTR) {
        }
    }

private:
    bool readTermios(ConsoleHandle handle, termios& current) {
        if (handle < 0 || tcgetattr(int(handle), &current) != 0) {
            lastErrno_ = errno;
            return false;
        }
        return true;
    }

    static uint32_t inputWord(const termios& t) {
        uint32_t word = kExtendedFlags;
        if (t.c_lflag & ISIG) word |= kProcessedInput;
        if (t.c_lflag & ICANON) word |= kLineInput;
        if (t.c_lflag & ECHO) word |= kEchoInput;
        if (TerminalRestore::mouseActive()) word |= kMouseInput;
        return word;
    }

    bool setInputMode(int fd, const termios& current, uint32_t mode) {
        bool raw = !(mode & (kProcessedInput | kLineInput | kEchoInput));
        if (TerminalRestore::rawActive() && mode == originalWord_) raw = false;
        bool mouse = raw && (mode & kMouseInput);

        if (!raw) {
            setMouse(false);
            if (TerminalRestore::rawActive()) {
                settleQueries();
                // Drain what was written, drop unread input (late mouse
                // reports), then put the found settings back.
                if (tcsetattr(fd, TCSAFLUSH, &TerminalRestore::originalTermios()) != 0) {
                    lastErrno_ = errno;
                    return false;
                }
                TerminalRestore::forgetRaw();
            }
            return true;
        }
        if (!TerminalRestore::rawActive()) {
            termios rawMode = current;
            cfmakeraw(&rawMode);
            originalWord_ = inputWord(current);
            TerminalRestore::noteOutputFd(outputFd_);
            TerminalRestore::noteRaw(fd, current, rawMode);
            if (tcsetattr(fd, TCSANOW, &rawMode) != 0) {
                lastErrno_ = errno;
                TerminalRestore::forgetRaw();
                return false;
            }
        }
        setMouse(mouse);
        return true;
    }

    // Mouse reporting is asked of the terminal on its output side.
    void setMouse(bool on) {
        if (on == TerminalRestore::mouseActive()) return;
        // Output that is not a terminal (a file, a pipe) gets no terminal
        // commands: they would only end up as bytes in it.
        if (on && !isatty(outputFd_)) return;
        if (on) {
            TerminalRestore::noteMouse(true);
            rawWrite(outputFd_, TerminalRestore::kMouseOn);
        } else {
            rawWrite(outputFd_, TerminalRestore::kMouseOff);
            TerminalRestore::noteMouse(false);
        }
    }

    bool setOutputMode(int fd, uint32_t mode) {
        bool alternate = mode & kVirtualTerminal;
        if (alternate == TerminalRestore::altScreenActive()) return true;
        TerminalRestore::noteOutputFd(fd);
        if (alternate) {
            TerminalRestore::noteAltScreen(true);
            if (!rawWrite(fd, TerminalRestore::kAltScreenOn)) {
                TerminalRestore::noteAltScreen(false);
                return false;
            }
        } else {
            if (!rawWrite(fd, TerminalRestore::kAltScreenOff)) return false;
            TerminalRestore::noteAltScreen(false);
        }
        return true;
    }

    template <size_t N>
    bool rawWrite(int fd, const char (&text)[N]) {
        if (TerminalRestore::writeAll(fd, text, N - 1)) return true;
        lastErrno_ = errno;
        return false;
    }

    // Before the terminal goes back to its own settings: a reply still on
    // its way would be echoed to the user's screen and read by the shell, so
    // queries asked and not yet answered get a short while to be answered
    // (a terminal answers in well under that; one that never does costs it
    // once). What arrives meanwhile is parsed and kept as input.
    void settleQueries() {
        std::lock_guard lock(inputMutex_);
        const auto end = Clock::now() + kSettleTime;
        std::vector<ConsoleInputRecord> parsed;
        char bytes[kReadChunk];
        while (!inputGone_ && !parser_.queries().empty()) {
            const int left = millisecondsUntil(end);
            if (left <= 0) break;
            pollfd fd{inputFd_, POLLIN, 0};
            const int ready = poll(&fd, 1, left);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            const ssize_t count = read(inputFd_, bytes, sizeof bytes);
            if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (count <= 0) break;
            parser_.feed(std::string_view(bytes, size_t(count)), Clock::now(), parsed);
            appendPending(parsed);
            parser_.queries().awaiting(TerminalQueries::Kind::CursorPosition, Clock::now());
        }
    }

    void appendPending(std::vector<ConsoleInputRecord>& parsed) {
        pending_.insert(pending_.end(), parsed.begin(), parsed.end());
        parsed.clear();
    }

    // Blocks until records are parsed or a wake-up comes; with `end`, returns
    // by then too (after looking at the terminal at least once). A wake-up
    // never costs a read: what the terminal has sent is read and returned
    // with it, so a program that wakes the engine all the time (a thread
    // adding timers) cannot starve its keys.
    size_t readRecords(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity,
                       std::optional<Clock::time_point> end) {
        std::vector<ConsoleInputRecord> parsed;
        char bytes[kReadChunk];
        bool looked = false;
        for (;;) {
            bool woken = wakeRequested_.exchange(false);
            std::optional<Clock::time_point> deadline;
            {
                std::lock_guard lock(inputMutex_);
                if (!pending_.empty()) return takePending(records, capacity);
                deadline = parser_.deadline();
            }
            if (end && looked && Clock::now() >= *end) return 0;
            looked = true;
            bool gone = inputGone_;
            pollfd fds[2] = {{int(input), POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
            int timeout = deadline ? millisecondsUntil(*deadline) : -1;
            // Without a wake pipe the wake-up flag is looked at now and then.
            if (wakePipe_[0] < 0 && (timeout < 0 || timeout > kWakePollMs)) timeout = kWakePollMs;
            int goneTimeout = wakePipe_[0] < 0 ? kWakePollMs : -1;
            if (end) {
                const int left = millisecondsUntil(*end);
                timeout = timeout < 0 ? left : std::min(timeout, left);
                goneTimeout = goneTimeout < 0 ? left : std::min(goneTimeout, left);
            }
            // Woken already: only look at what is there.
            if (woken) timeout = goneTimeout = 0;
            int ready = gone ? poll(fds + 1, 1, goneTimeout) : poll(fds, 2, timeout);
            if (ready < 0) {
                // Input that cannot even be waited on counts as gone.
                if (errno != EINTR) inputGone_ = true;
                if (woken) return wokenUp(records, capacity);
                continue;
            }
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
                wakeRequested_ = false;
                woken = true;
            }
            if (ready == 0 && !gone) {
                std::lock_guard lock(inputMutex_);
                parser_.flush(Clock::now(), parsed);
                appendPending(parsed);
            }
            if (!gone && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
                ssize_t count = read(int(input), bytes, sizeof bytes);
                if (count > 0) {
                    std::lock_guard lock(inputMutex_);
                    parser_.feed(std::string_view(bytes, size_t(count)), Clock::now(), parsed);
                    appendPending(parsed);
                } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                    // The terminal is gone: settle what is pending, then wait
                    // only for a wake-up instead of spinning on end of file.
                    inputGone_ = true;
                    std::lock_guard lock(inputMutex_);
                    parser_.flush(Clock::now() + InputParser::kEscapeDelay, parsed);
                    appendPending(parsed);
                }
            }
            if (woken) return wokenUp(records, capacity);
        }
    }

    // After a wake-up: what was read meanwhile, and a size change handed on
    // as a record of its own, so the engine's wait ends for it; any other
    // wake-up with nothing read returns nothing.
    size_t wokenUp(ConsoleInputRecord* records, size_t capacity) {
        drainWakePipe();
        std::lock_guard lock(inputMutex_);
        if (resizeSignalled.exchange(false)) {
            pending_.emplace_back();
            pending_.back().kind = ConsoleInputRecord::Kind::WindowBufferSize;
        }
        return takePending(records, capacity);
    }

    size_t takePending(ConsoleInputRecord* records, size_t capacity) {
        size_t count = std::min(capacity, pending_.size());
        std::move(pending_.begin(), pending_.begin() + ptrdiff_t(count), records);
        pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(count));
        return count;
    }

    void drainWakePipe() {
        char sink[64];
        while (read(wakePipe_[0], sink, sizeof sink) > 0) {
        }
    }

    const int inputFd_;
    const int outputFd_;
    int wakePipe_[2] = {-1, -1};
    int lastErrno_ = 0;
    uint32_t originalWord_ = 0;

    // Cursor column as worked out from the bytes written.
    int32_t cursorColumn_ = 0;

    std::atomic<bool> inputGone_{false};
    std::atomic<bool> wakeRequested_{false};
    std::mutex inputMutex_;  // the parser and the records it produced
    InputParser parser_;
    std::deque<ConsoleInputRecord> pending_;
};

}  // namespace

std::unique_ptr<ConsoleDevice> createTerminalDevice(int inputFd, int outputFd) {
    return std::make_unique<TerminalDevice>(inputFd, outputFd);
}

std::unique_ptr<ConsoleDevice> createTerminalDevice() {
    return createTerminalDevice(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace vellum

#include "console/terminal_restore.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace vellum {
namespace {

// Everything the handlers read is either a lock-free atomic or written before
// the atomic flag that publishes it.
std::atomic<int> inputFd{0};
std::atomic<int> outputFd{1};
termios original{};
termios rawSettings{};
std::atomic<bool> rawOn{false};
std::atomic<bool> mouseOn{false};
std::atomic<bool> extendedKeysOn{false};
std::atomic<bool> altOn{false};
std::atomic<bool> cursorHidden{false};
std::atomic<bool> restoring{false};
std::atomic<bool> armed{false};
std::atomic<bool> resumed{false};

std::terminate_handler previousTerminate = nullptr;

// Signals that end the process by default: caught only while nobody else
// handles them, so a program's own handler (Python's SIGINT) keeps working.
constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
// Signals of a fault: always caught; whoever handled them before is called
// after the terminal is given back.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

struct sigaction previousActions[NSIG];

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handlers rely on lock-free atomics");

void onSignal(int signal) {
    int savedErrno = errno;
    TerminalRestore::restore();
    // Let the signal take its course as if we had never been here: the
    // previous disposition (usually the default) acts on it once this handler
    // returns and the signal is unblocked.
    sigaction(signal, &previousActions[signal], nullptr);
    raise(signal);
    errno = savedErrno;
}

// A stop asked of the process: give the terminal back, stop for real, and
// once continued take it again. The stop happens inside this handler (the
// signal is raised with its default action and unblocked here), so the code
// after it runs when the process continues, or at once where the stop does
// not happen (a process group without a job-control shell to continue it).
void onStop(int signal) {
    int savedErrno = errno;
    const bool raw = rawOn, mouse = mouseOn, keys = extendedKeysOn, alt = altOn,
               cursor = cursorHidden;
    TerminalRestore::restore();

    struct sigaction ours {};
    sigaction(signal, &previousActions[signal], &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigset_t before;
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &only, &before);
    // ... stopped here until SIGCONT ...
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(signal, &ours, nullptr);

    const int out = outputFd;
    if (raw) {
        rawOn = true;
        tcsetattr(inputFd, TCSANOW, &rawSettings);
    }
    if (alt) {
        altOn = true;
        TerminalRestore::writeAll(out, TerminalRestore::kAltScreenOn,
                                  sizeof TerminalRestore::kAltScreenOn - 1);
    }
    if (mouse) {
        mouseOn = true;
        TerminalRestore::writeAll(out, TerminalRestore::kMouseOn,
                                  sizeof TerminalRestore::kMouseOn - 1);
    }
    if (keys) {
        extendedKeysOn = true;
        TerminalRestore::writeAll(out, kExtendedKeysOn, sizeof kExtendedKeysOn - 1);
    }
    if (cursor) {
        cursorHidden = true;
        TerminalRestore::writeAll(out, TerminalRestore::kCursorHide,
                                  sizeof TerminalRestore::kCursorHide - 1);
    }
    resumed = true;
    errno = savedErrno;
}

void onTerminate() {
    TerminalRestore::restore();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void restoreAtExit() {
    TerminalRestore::restore();
}

bool isDefault(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

bool isIgnored(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

void install(int signal) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // No second signal of ours may interrupt a restore half-way.
    for (int s : kTerminationSignals) sigaddset(&action.sa_mask, s);
    for (int s : kFatalSignals) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(signal, &action, nullptr);
}

void arm() {
    if (armed.exchange(true)) return;
    std::atexit(restoreAtExit);
    previousTerminate = std::set_terminate(onTerminate);
    for (int signal : kTerminationSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && isDefault(current)) {
            previousActions[signal] = current;
            install(signal);
        }
    }
    for (int signal : kFatalSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && !isIgnored(current)) {
            previousActions[signal] = current;
            install(signal);
        }
    }
    // A stop, only while nobody else handles it (nor ignores it).
    struct sigaction current {};
    if (sigaction(SIGTSTP, nullptr, &current) == 0 && isDefault(current)) {
        previousActions[SIGTSTP] = current;
        struct sigaction action {};
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        for (int s : kTerminationSignals) sigaddset(&action.sa_mask, s);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTSTP, &action, nullptr);
    }
}

void append(char* buffer, size_t& length, const char* text, size_t textLength) {
    std::memcpy(buffer + length, text, textLength);
    length += textLength;
}

}  // namespace

void TerminalRestore::noteRaw(int fd, const termios& saved, const termios& raw) {
    arm();
    inputFd = fd;
    original = saved;
    rawSettings = raw;
    rawOn = true;
}

bool TerminalRestore::takeResumed() {
    return resumed.exchange(false);
}

void TerminalRestore::forgetRaw() {
    rawOn = false;
}
bool TerminalRestore::rawActive() {
    return rawOn;
}
const termios& TerminalRestore::originalTermios() {
    return original;
}

void TerminalRestore::noteOutputFd(int fd) {
    outputFd = fd;
}

void TerminalRestore::noteMouse(bool on) {
    if (on) arm();
    mouseOn = on;
}

bool TerminalRestore::mouseActive() {
    return mouseOn;
}

void TerminalRestore::noteExtendedKeys(bool on) {
    if (on) arm();
    extendedKeysOn = on;
}

bool TerminalRestore::extendedKeysActive() {
    return extendedKeysOn;
}

void TerminalRestore::noteAltScreen(bool on) {
    if (on) arm();
    altOn = on;
}

bool TerminalRestore::altScreenActive() {
    return altOn;
}

void TerminalRestore::noteCursorHidden(bool hidden) {
    if (hidden) arm();
    cursorHidden = hidden;
}

bool TerminalRestore::prepared() {
    return rawOn || mouseOn || extendedKeysOn || altOn || cursorHidden;
}

void TerminalRestore::restore() {
    if (restoring.exchange(true)) return;
    static constexpr char kEndSync[] = "\x1b[?2026l\x1b[0m";
    char bytes[sizeof kEndSync + sizeof kExtendedKeysOff + sizeof kMouseOff + sizeof kAltScreenOff +
               sizeof kCursorShow];
    size_t length = 0;
    if (mouseOn || extendedKeysOn || altOn || cursorHidden) {
        append(bytes, length, kEndSync, sizeof kEndSync - 1);
        if (extendedKeysOn) append(bytes, length, kExtendedKeysOff, sizeof kExtendedKeysOff - 1);
        if (mouseOn) append(bytes, length, kMouseOff, sizeof kMouseOff - 1);
        if (altOn) append(bytes, length, kAltScreenOff, sizeof kAltScreenOff - 1);
        if (cursorHidden) append(bytes, length, kCursorShow, sizeof kCursorShow - 1);
        writeAll(outputFd, bytes, length);
        mouseOn = false;
        extendedKeysOn = false;
        altOn = false;
        cursorHidden = false;
    }
    if (rawOn) {
        int fd = inputFd;
        tcsetattr(fd, TCSANOW, &original);
        // Mouse reports already on their way would otherwise land in the shell.
        tcflush(fd, TCIFLUSH);
        rawOn = false;
    }
    restoring = false;
}

bool TerminalRestore::writeAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= size_t(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking descriptor that is full: wait a while for room,
            // but never hang forever on a terminal that stopped reading.
            pollfd waitFor{fd, POLLOUT, 0};
            int ready = poll(&waitFor, 1, 1000);
            if (ready == 0) {
                errno = EAGAIN;
                return false;
            }
            if (ready < 0 && errno != EINTR) return false;
        } else {
            if (written == 0) errno = EIO;
            return false;
        }
    }
    return true;
}

}  // namespace vellum

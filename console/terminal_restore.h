#pragma once

#include <termios.h>

#include <cstddef>

#include "console/console_device.h"

namespace vellum {

// The process-wide record of what has been changed on the terminal, so that
// it can be given back from wherever the process ends: an orderly deinit, a
// normal exit, std::terminate, or a terminating or fatal signal. The first
// change arms the exit hooks (atexit, terminate handler, signal handlers).
//
// Each change is noted before it is made and forgotten after it is undone, so
// a signal arriving in between at worst undoes something twice.
class TerminalRestore {
public:
    // Raw mode (`raw`) is about to be set on `inputFd`; `original` is what to
    // put back. `raw` is set again when the process continues after a stop.
    static void noteRaw(int inputFd, const termios& original, const termios& raw);
    static void forgetRaw();
    static bool rawActive();
    // The termios saved by noteRaw (valid while rawActive()).
    static const termios& originalTermios();

    static void noteOutputFd(int outputFd);
    static void noteMouse(bool on);
    static bool mouseActive();
    static void noteExtendedKeys(bool on);
    static bool extendedKeysActive();
    static void noteAltScreen(bool on);
    static bool altScreenActive();
    static void noteCursorHidden(bool hidden);

    // Something is still changed.
    static bool prepared();

    // Undoes every change: synchronized output ended, colours reset, key
    // reports with modifiers off, mouse reporting off, alternate screen left, cursor shown, termios
    // restored. Uses only async-signal-safe calls.
    static void restore();

    // A stop (SIGTSTP: Ctrl+Z in a shell, kill -TSTP) gives the terminal back
    // as on exit; when the process continues, everything that was on is set
    // again and this turns true once, so the next frame is drawn whole.
    static bool takeResumed();

    // The byte strings that turn input reporting on and off: mouse reports,
    // then bracketed paste (a paste arrives marked, so it can be taken as one
    // edit rather than as typed keys); off in the reverse order.
    static constexpr const char kMouseOn[] =
        "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[?2004h";
    static constexpr const char kMouseOff[] =
        "\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
    static constexpr const char kAltScreenOn[] = "\x1b[?1049h";
    static constexpr const char kAltScreenOff[] = "\x1b[?1049l";
    static constexpr const char kCursorShow[] = "\x1b[?25h";
    static constexpr const char kCursorHide[] = "\x1b[?25l";

    // Writes every byte, retrying short writes and EINTR, waiting while the
    // descriptor is non-blocking and full. Async-signal-safe. False with
    // errno set when the descriptor fails.
    static bool writeAll(int fd, const char* bytes, size_t length);
};

}  // namespace vellum

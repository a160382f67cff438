#pragma once

#include <chrono>
#include <memory>

#include "console/console_device.h"

namespace vellum {

// The console on a POSIX terminal. createTerminalDevice() uses stdin and
// stdout; the other form takes any pair of descriptors, so a test can put the
// device on a pseudo-terminal of its own.
//
// How the console's words and calls map onto the terminal:
// - Handles are the file descriptors. A descriptor that is not a terminal
//   fails every mode read and write.
// - Input mode word: bit 0x1 is ISIG, 0x2 ICANON, 0x4 ECHO, 0x10 mouse
//   reporting, 0x80 always set; a terminal in its own settings typically reads
//   0x87. Setting a word without 0x1/0x2/0x4 puts the terminal in raw mode
//   (cfmakeraw), and with 0x10 also turns on mouse reporting (buttons, drag,
//   any motion, SGR coordinates), so 0x90 is raw mode with the mouse. Setting
//   the word read before raw mode was entered, or any word with 0x1/0x2/0x4,
//   turns mouse reporting off and puts back the termios found then.
// - Output mode word: 0x3, with 0x4 while the alternate screen is in use;
//   setting 0x4 enters it, clearing 0x4 leaves it.
// - The font cell is the pixel size over the cell count; 0 x 0 (and success)
//   when the terminal reports no pixels, false only when the size cannot be
//   read at all. A terminal that reports no size at all counts as 80 x 24.
// - The cursor column is worked out from the bytes written with the
//   generated width table (core/unicode_width.h), which is the C library's
//   wcwidth under a UTF-8 locale. askCursorColumn sends a cursor position
//   report query (with a device attributes query after it) and returns; the
//   reply, parsed with the input whenever that is read, comes out of
//   takeCursorColumns. A query waits for its reply at most kReplyTimeout, and
//   only while it waits is a CSI row ; column R a reply rather than a key.
// - The colour depth is the one the environment tells (NO_COLOR, COLORTERM,
//   TERM; console/color_depth_detect.h).
// Everything changed is also given back if the process ends while it is
// still changed (see TerminalRestore).
std::unique_ptr<ConsoleDevice> createTerminalDevice(int inputFd, int outputFd);
std::unique_ptr<ConsoleDevice> createTerminalDevice();

// Nothing waits for a reply, so a slow terminal (a remote link, a loaded
// machine) may take its time; a terminal that answers the device attributes
// query and not the position one is given up at that reply already.
inline constexpr std::chrono::milliseconds kReplyTimeout{5000};

}  // namespace vellum

#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "console/console_device.h"

namespace vellum {

// Hands one frame (or any other output) to the console. The device's own is
// writeConsoleA; tests put theirs in front of it to see the exact bytes.
using ConsoleWriteFunction = std::function<void(ConsoleHandle output, std::string_view bytes)>;

// One WriteConsoleA call with the whole string, as the device makes it.
void writeConsoleA(ConsoleHandle output, std::string_view bytes);

// The Windows console through its own API, for the process's standard input
// and output:
// - handles are the console handles; modes, code pages, the cursor, the
//   visible window, the cursor column, the font and the console's window are
//   the console's own calls, one each;
// - input comes from ReadConsoleInputW, no escape sequences involved: key
//   records are turned into the engine's one-byte-of-UTF-8 records by
//   WideKeyTranslator, mouse records are passed on as they are; a blocked
//   read waits on the input handle and an event together, so wakeReader ends
//   it at once;
// - a glyph written right after the cursor was sent home whose cursor column
//   reads back outside 1-2 (a console that counts bytes, not characters) is
//   given the width table's answer instead;
// - everything changed is also given back if the process ends while it is
//   still changed (see WindowsConsoleRestore).
std::unique_ptr<ConsoleDevice> createWindowsConsoleDevice(ConsoleWriteFunction write = {});

}  // namespace vellum

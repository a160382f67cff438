/*
 * Chooses the console implementation at compile time: the Windows device under _WIN32, the
 * terminal device otherwise.
 */
#include "console/console_device.h"

#if defined(_WIN32)
#include "console/windows_console_device.h"
#else
#include "console/terminal_device.h"
#endif

namespace vellum {

std::unique_ptr<ConsoleDevice> createConsoleDevice() {
#if defined(_WIN32)
    return createWindowsConsoleDevice();
#else
    return createTerminalDevice();
#endif
}

}  // namespace vellum

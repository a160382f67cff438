#pragma once

#include <memory>

#include "console/console_device.h"

namespace vellum {

// createTerminalDevice() is declared in console/console_device.h; this header
// only exists so the device's own sources have one place to include.
std::unique_ptr<ConsoleDevice> createTerminalDevice();

}  // namespace vellum

#include "console/terminal_device.h"

#include <cerrno>

namespace vellum {
namespace {

// Placeholder until the real terminal device lands: reports every handle as
// unusable so that init fails cleanly instead of touching the terminal.
class TerminalDevice final : public ConsoleDevice {
public:
    ConsoleHandle getStdHandle(StdHandleKind kind) override {
        return kind == StdHandleKind::Input ? 0 : 1;
    }
    bool getConsoleMode(ConsoleHandle, uint32_t&) override { return false; }
    bool setConsoleMode(ConsoleHandle, uint32_t) override { return false; }
    void setOutputCodePage(uint32_t) override {}
    void setInputCodePage(uint32_t) override {}
    void setCursorVisible(ConsoleHandle, bool) override {}
    bool getScreenBufferInfo(ConsoleHandle, ConsoleScreenInfo&) override { return false; }
    bool getFontSize(ConsoleHandle, ConsoleFontSize&) override { return false; }
    bool isWindowMaximized() override { return false; }
    void restoreWindow() override {}
    void maximizeWindow() override {}
    void write(ConsoleHandle, std::string_view) override {}
    uint32_t lastError() override { return static_cast<uint32_t>(errno); }
    size_t readInput(ConsoleHandle, ConsoleInputRecord*, size_t) override { return 0; }
    void wakeReader() override {}
};

}  // namespace

std::unique_ptr<ConsoleDevice> createTerminalDevice() {
    return std::make_unique<TerminalDevice>();
}

}  // namespace vellum

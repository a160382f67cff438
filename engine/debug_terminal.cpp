#include "engine/debug_terminal.h"

#include <string>

#include "widgets/terminal_window.h"

namespace vellum {

DebugTerminal::DebugTerminal() : window_(std::make_unique<TerminalWindow>(nullptr)) {
    window_->setGeometry(Rect(30, 0, 50, 20));
    window_->setTitle("调试终端");
}

DebugTerminal::~DebugTerminal() = default;

void DebugTerminal::show() {
    window_->show();
}

void DebugTerminal::hide() {
    window_->hide();
}

void DebugTerminal::logKeyDown(const KeyboardEvent& event) {
    // The character as a signed byte: bytes from 128 up come out negative.
    window_->write("KeyDown: char=" + std::to_string(int(static_cast<signed char>(event.keyChar))) +
                   ", vkCode=" + std::to_string(event.virtualKeyCode) + "\n");
}

}  // namespace vellum

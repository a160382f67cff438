#pragma once

#include <memory>

#include "core/events.h"

namespace vellum {

class TerminalWindow;

// The engine's own log window. It exists from the engine's construction to
// its destruction, is shown on top while the outermost loop runs, and gets a
// line for every key press delivered to a focused widget, shown or not.
class DebugTerminal {
public:
    // Debug mode is fixed on: the window and the key log always exist.
    static constexpr bool kDebugMode = true;

    DebugTerminal();
    ~DebugTerminal();
    DebugTerminal(const DebugTerminal&) = delete;
    DebugTerminal& operator=(const DebugTerminal&) = delete;

    void show();
    void hide();
    // "KeyDown: char=<signed byte>, vkCode=<code>" and a line feed.
    void logKeyDown(const KeyboardEvent& event);

    TerminalWindow& window() { return *window_; }

private:
    std::unique_ptr<TerminalWindow> window_;
};

}  // namespace vellum

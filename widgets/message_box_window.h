#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellum {

class CanvasWidget;

// Modal-style message boxes: a centred window with an optional icon, the
// message and a row of buttons. exec runs the engine's event processing in a
// nested loop until a button is pressed (its index), the window is closed (-2)
// or the engine is told to quit (-1; also -1 without an engine). Everything it
// builds is gone again when it returns; the icon stays the caller's.
// input asks for one line of text in a modal dialog (Window::exec): the text
// on OK or Enter, nothing on Cancel, Escape, closing or a quit.
class MessageBoxWindow {
public:
    MessageBoxWindow() = delete;

    static int exec(const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons, CanvasWidget* icon);
    static int error(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons);
    static int information(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons);
    static int question(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons);
    static int warning(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttons);
    static std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                            const std::string& defaultText = "");
};

}  // namespace vellum

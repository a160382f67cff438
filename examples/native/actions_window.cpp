#include "examples/native/actions_window.h"

#include <functional>
#include <string>

#include "core/color.h"
#include "core/rect.h"
#include "core/utf8.h"
#include "widgets/message_box_window.h"

namespace vellum::demo {

ActionsWindow::ActionsWindow(TerminalWindow& terminal) : terminal_(terminal) {
    setTitle("Actions");
    // Children sit in the client area below the title bar; they are placed
    // for a window 37 columns wide.
    write_.setGeometry(Rect(1, 0, 35, 1));
    write_.addEventListener(
        "buttonClicked", std::function<void()>([this] {
            ++linesWritten_;
            terminal_.write("Line " + std::to_string(linesWritten_) + " written by the button\n");
        }));
    write_.show();

    prompt_.setWordWrap(false);
    prompt_.setGeometry(Rect(1, 2, 35, 1));
    prompt_.show();

    addBoxButton_(information_, 1, "Information", &MessageBoxWindow::information,
                  "Buttons, labels and boxes\nall drawn in the terminal.", {"OK"});
    addBoxButton_(question_, 8, "Question", &MessageBoxWindow::question, "Do you like it?",
                  {"Yes", "No", "Not sure"});
    addBoxButton_(warning_, 19, "Warning", &MessageBoxWindow::warning,
                  "This box is only a warning.", {"Continue", "Stop"});
    addBoxButton_(error_, 29, "Error", &MessageBoxWindow::error, "Nothing went wrong, really.",
                  {"Retry", "Give up"});

    result_.setWordWrap(false);
    result_.setTextColor(Color(255, 230, 150));
    result_.setGeometry(Rect(1, 5, 35, 1));
    result_.show();
}

// The box runs its own event loop inside this click and returns the index of
// the pressed button, -2 when it was closed or -1 when the program is quitting.
void ActionsWindow::addBoxButton_(Button& button, int16_t x, const std::string& title, OpenBox open,
                                  const std::string& message, std::vector<std::string> choices) {
    button.setGeometry(Rect(x, 3, int16_t(getPrintWidth(button.getText()) + 2), 1));
    button.addEventListener("buttonClicked",
                            std::function<void()>([this, title, open, message, choices] {
                                const int index = open(title, message, choices);
                                result_.setText(title + " returned " + std::to_string(index));
                            }));
    button.show();
}

}  // namespace vellum::demo

#pragma once

#include <string>
#include <vector>

#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/terminal_window.h"
#include "widgets/window.h"

namespace vellum::demo {

// A window of buttons: one writes a line into a terminal window, four open
// the information, question, warning and error message boxes and show which
// index the box returned.
class ActionsWindow : public Window {
public:
    explicit ActionsWindow(TerminalWindow& terminal);

private:
    using OpenBox = int (*)(const std::string&, const std::string&,
                            const std::vector<std::string>&);
    void addBoxButton_(Button& button, int16_t x, const std::string& title, OpenBox open,
                       const std::string& message, std::vector<std::string> choices);

    TerminalWindow& terminal_;
    int linesWritten_ = 0;
    Button write_{"Write a line to the terminal", this};
    Label prompt_{"Open a message box:", this};
    Button information_{"Info", this};
    Button question_{"Question", this};
    Button warning_{"Warning", this};
    Button error_{"Error", this};
    Label result_{"No box opened yet", this};
};

}  // namespace vellum::demo

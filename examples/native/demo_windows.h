#pragma once

#include "examples/native/actions_window.h"
#include "examples/native/counter_window.h"
#include "examples/native/input_window.h"
#include "examples/native/scroll_demo_window.h"
#include "widgets/terminal_window.h"

namespace vellum::demo {

// The example's widget windows, laid out for a terminal of 100 x 32: a column
// on the right of the 80 x 24 area and a strip below it, clear of the engine's
// debug terminal and of the boxes the program shows in that area.
class DemoWindows {
public:
    DemoWindows();
    DemoWindows(const DemoWindows&) = delete;
    DemoWindows& operator=(const DemoWindows&) = delete;

    // Makes every window a root widget. Called before the program's other
    // roots are shown, so that on a smaller terminal, where the engine pulls
    // these windows onto the last row and column, those roots stay on top.
    void show();

private:
    CounterWindow counter_;
    InputWindow input_;
    ScrollDemoWindow scroll_;
    TerminalWindow terminal_;
    ActionsWindow actions_{terminal_};
};

}  // namespace vellum::demo

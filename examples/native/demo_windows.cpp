/*
 * The constructor fixes every position and the terminal's greeting while show() only makes the
 * windows visible, so the layout is complete before anything appears.
 */
#include "examples/native/demo_windows.h"

#include "core/rect.h"

namespace vellum::demo {

DemoWindows::DemoWindows() {
    counter_.setGeometry(Rect(80, 0, 20, 12));
    input_.setGeometry(Rect(80, 12, 20, 8));
    scroll_.setGeometry(Rect(80, 20, 20, 12));
    terminal_.setGeometry(Rect(0, 24, 43, 8));
    terminal_.setTitle("Terminal");
    terminal_.write("Press the button on the right\nto write a line here.\n");
    // Starts at column 43, where the terminal window ends, and stops at 80 (43 + 37), where the
    // right-hand column begins.
    actions_.setGeometry(Rect(43, 24, 37, 8));
}

void DemoWindows::show() {
    for (Window* window : {static_cast<Window*>(&counter_), static_cast<Window*>(&input_),
                           static_cast<Window*>(&scroll_), static_cast<Window*>(&terminal_),
                           static_cast<Window*>(&actions_)}) {
        window->show();
    }
}

}  // namespace vellum::demo

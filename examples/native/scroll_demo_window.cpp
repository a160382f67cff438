/*
 * Builds thirty numbered rows in one label inside a scroll area that fills the window.
 */
#include "examples/native/scroll_demo_window.h"

#include <cstdio>
#include <string>

#include "core/color.h"

namespace vellum::demo {

ScrollDemoWindow::ScrollDemoWindow() {
    setTitle("Scroll area");
    fill_.show();
    scrollArea_.setScrollable(true, true);
    scrollArea_.show();

    std::string text;
    for (int row = 1; row <= 30; ++row) {
        char line[64];
        // The longest row is 44 characters, so it fits the buffer; every fifth row gets the other
        // ending.
        std::snprintf(line, sizeof line, "Row %02d: scroll me %s", row,
                      row % 5 == 0 ? "down and to the right ->" : "with the bars or the wheel");
        // Newlines go between rows, leaving no empty row at the end.
        if (row > 1) text += '\n';
        text += line;
    }
    content_.setWordWrap(false);
    content_.setTextColor(Color(200, 255, 200));
    content_.setAutoResize(true);
    content_.setText(text);
    content_.show();
}

}  // namespace vellum::demo

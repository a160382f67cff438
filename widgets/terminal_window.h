#pragma once

#include <string>
#include <string_view>

#include "widgets/label.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/scroll_widget.h"
#include "widgets/window.h"

namespace vellum {

// A window showing an append-only text log on black: every write adds text at
// the end and scrolls the view to the last row. The engine's debug terminal is
// one of these.
class TerminalWindow : public Window {
public:
    explicit TerminalWindow(Widget* parent = nullptr);
    ~TerminalWindow() override;

    void draw() override;

    void write(std::string_view text);
    const std::string& getOutputText() const { return outputText; }

protected:
    MaximizeContainerWidget maximizeContainer;
    ScrollWidget scrollArea;
    Label outputLabel;
    std::string outputText;

private:
    // Gives the view the size the next frame's layout will give it, so that
    // scrolling to the bottom is measured against the real view even before
    // the window has ever been drawn.
    void fitViewToWindow_();
};

}  // namespace vellum

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "widgets/label.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/scroll_widget.h"
#include "widgets/window.h"

namespace vellum {

// A window showing an append-only text log on black: every write adds text at
// the end and scrolls the view to the last row. The engine's debug terminal is
// one of these. The log keeps at most getScrollbackLimit() rows: the oldest
// go first, so the view (whose rows are counted in 16 bits) always shows the
// last ones.
class TerminalWindow : public Window {
public:
    explicit TerminalWindow(Widget* parent = nullptr);
    ~TerminalWindow() override;

    void draw() override;

    void write(std::string_view text);
    const std::string& getOutputText() const { return outputText; }

    // The most rows the log keeps, from 1 to kMaxScrollbackLines (the default).
    // Throws std::invalid_argument outside that range and changes nothing.
    void setScrollbackLimit(int32_t lines);
    int32_t getScrollbackLimit() const { return scrollbackLimit_; }
    static constexpr int32_t kMaxScrollbackLines = 32767;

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
    // Drops the oldest rows once the log holds more than the limit. It cuts
    // an eighth of the limit below it, so a log at its limit is re-measured
    // once per that many rows rather than on every write.
    void trimToLimit_();

    int32_t scrollbackLimit_ = kMaxScrollbackLines;
    size_t lineFeeds_ = 0;  // in outputText
};

}  // namespace vellum

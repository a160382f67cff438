/*
 * Keeps a growing log in outputText and mirrors it in a label inside a scroll area. write()
 * appends to both, or lets trimToLimit_() cut the old rows and set the label anew, then sizes the
 * view and scrolls to the end. lineFeeds_ must match outputText, as the row limit is tested
 * against it.
 */
#include "widgets/terminal_window.h"

#include <algorithm>
#include <stdexcept>

namespace vellum {

TerminalWindow::TerminalWindow(Widget* parent)
    : Window(parent),
      maximizeContainer(this),
      scrollArea(&maximizeContainer),
      outputLabel("", &scrollArea) {
    maximizeContainer.show();
    scrollArea.setScrollable(true, true);
    scrollArea.show();
    outputLabel.setThemeTextColor(ThemeSlot::TerminalText);
    outputLabel.setAutoResize(true);
    outputLabel.setWordWrap(false);
    outputLabel.show();
    setTitle("终端窗口");
    setThemeBackground(ThemeSlot::TerminalBackground);
}

TerminalWindow::~TerminalWindow() = default;

void TerminalWindow::draw() {
    Window::draw();
}

void TerminalWindow::fitViewToWindow_() {
    Rect area = getChildDrawableArea(&maximizeContainer);
    Rect view(0, 0, area.width, area.height);
    maximizeContainer.setGeometry(view);
    scrollArea.setGeometry(view);
}

void TerminalWindow::write(std::string_view text) {
    changed();
    outputText.append(text);
    lineFeeds_ += size_t(std::count(text.begin(), text.end(), '\n'));
    if (lineFeeds_ + 1 > size_t(scrollbackLimit_)) {
        trimToLimit_();
    } else {
        // The label holds the same text; appending keeps a long log cheap to grow.
        outputLabel.appendText(text);
    }
    fitViewToWindow_();
    scrollArea.scrollToBottom();
}

void TerminalWindow::setScrollbackLimit(int32_t lines) {
    changed();
    if (lines < 1 || lines > kMaxScrollbackLines)
        throw std::invalid_argument("scroll-back limit must be between 1 and 32767 rows");
    scrollbackLimit_ = lines;
    if (lineFeeds_ + 1 > size_t(scrollbackLimit_)) {
        trimToLimit_();
        fitViewToWindow_();
        scrollArea.scrollToBottom();
    }
}

void TerminalWindow::trimToLimit_() {
    // Rows are the line feeds plus the row after the last one.
    const size_t keep = size_t(scrollbackLimit_ - scrollbackLimit_ / 8);
    // With a limit of 100, keep is 100 - 12 = 88; at 100 line feeds there are 101 rows, so 13 are
    // dropped.
    size_t drop = lineFeeds_ + 1 - keep;
    size_t cut = 0;
    // keep is at least 1, so drop is never more than the line feeds present and find() succeeds
    // each time.
    for (; drop > 0; --drop) cut = outputText.find('\n', cut) + 1;
    outputText.erase(0, cut);
    lineFeeds_ = keep - 1;
    outputLabel.setText(outputText);
}

}  // namespace vellum

#include "widgets/terminal_window.h"

namespace vellum {

TerminalWindow::TerminalWindow(Widget* parent)
    : Window(parent),
      maximizeContainer(this),
      scrollArea(&maximizeContainer),
      outputLabel("", &scrollArea) {
    maximizeContainer.show();
    scrollArea.setScrollable(true, true);
    scrollArea.show();
    outputLabel.setTextColor(Color(255, 255, 255));
    outputLabel.setAutoResize(true);
    outputLabel.setWordWrap(false);
    outputLabel.show();
    setTitle("终端窗口");
    setBackgroundColor(Color(0, 0, 0));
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
    outputText.append(text);
    // The label holds the same text; appending keeps a long log cheap to grow.
    outputLabel.appendText(text);
    fitViewToWindow_();
    scrollArea.scrollToBottom();
}

}  // namespace vellum

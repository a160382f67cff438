// Window as a dialog: exec() and done(), and the default and cancel buttons
// that Enter and Escape press.

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/key.h"
#include "widgets/button.h"
#include "widgets/focus_order.h"
#include "widgets/placement.h"
#include "widgets/scene.h"
#include "widgets/text_area.h"
#include "widgets/widget_host.h"
#include "widgets/window.h"

namespace vellum {

struct Window::ModalRun {
    bool finished = false;
    std::any value;
};

namespace {

bool inSubtree(const Widget* widget, const Widget* top) {
    for (int depth = 0; widget != nullptr && depth <= kMaxTreeDepth; ++depth) {
        if (widget == top) return true;
        widget = widget->getParent();
    }
    return false;
}

// The button a key presses: there, shown and enabled.
Button* pressable(const Widget::LifeGuard& guard) {
    auto* button = static_cast<Button*>(guard.get());
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) return nullptr;
    return button;
}

// Pressed as Enter presses a focused button, so a button that handles its
// own keys hears the press the same way.
void press(Button& button) {
    KeyboardEvent enter;
    enter.eventType = KeyboardEventType::KeyDown;
    enter.virtualKeyCode = static_cast<int32_t>(Key::Enter);
    enter.keyChar = '\n';
    button.keyboardEvent(enter);
}

}  // namespace

void Window::setDefaultButton(Button* button) {
    if (button != nullptr && !inSubtree(button, this))
        throw std::invalid_argument("the default button must be inside the window");
    defaultButton_.reset(button);
}

void Window::setCancelButton(Button* button) {
    if (button != nullptr && !inSubtree(button, this))
        throw std::invalid_argument("the cancel button must be inside the window");
    cancelButton_.reset(button);
}

Button* Window::getDefaultButton() const {
    return static_cast<Button*>(defaultButton_.get());
}

Button* Window::getCancelButton() const {
    return static_cast<Button*>(cancelButton_.get());
}

EventProcessResult Window::keyboardEvent(const KeyboardEvent& event) {
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    if (event.eventType != KeyboardEventType::KeyDown || event.ctrlPressed || event.altPressed)
        return EventProcessResult::PassDown;
    if (isKey(event.virtualKeyCode, Key::Enter)) {
        Button* button = pressable(defaultButton_);
        WidgetHost* host = WidgetHost::current();
        // Enter makes a new line in a text area, even in a dialog.
        if (button == nullptr ||
            (host != nullptr && dynamic_cast<TextArea*>(host->scene().focused()) != nullptr))
            return EventProcessResult::PassDown;
        press(*button);
        return EventProcessResult::Finished;
    }
    if (isKey(event.virtualKeyCode, Key::Escape)) {
        if (Button* button = pressable(cancelButton_)) {
            press(*button);
            return EventProcessResult::Finished;
        }
        if (modal_ != nullptr) {
            closeWindow();
            return EventProcessResult::Finished;
        }
    }
    return EventProcessResult::PassDown;
}

void Window::done(std::any value) {
    if (modal_ != nullptr) {
        modal_->finished = true;
        modal_->value = std::move(value);
        return;
    }
    hide();
}

std::any Window::exec() {
    if (modal_ != nullptr) throw std::runtime_error("exec() is already running for this window");
    if (parent != nullptr) throw std::invalid_argument("exec() needs a window without a parent");
    WidgetHost* host = WidgetHost::current();
    if (host == nullptr) return {};
    Scene& scene = host->scene();

    ModalRun run;
    modal_ = &run;
    LifeGuard self(*this);
    Widget* previous = scene.focused();
    const bool previousMarked = scene.hasFocusMark(previous);
    LifeGuard previousAlive(previous);

    // Whatever way the loop ends (an exception from a callback included),
    // the window leaves the modal layer hidden and the focus goes back.
    struct Ending {
        Window& window;
        LifeGuard& self;
        WidgetHost* host;
        Widget* previous;
        LifeGuard& previousAlive;
        bool previousMarked;
        ~Ending() {
            if (!self.alive()) return;
            window.modal_ = nullptr;
            if (WidgetHost::current() != host) return;
            host->scene().endModal(&window);
            window.hide();
            if (!self.alive() || WidgetHost::current() != host) return;
            host->scene().restoreFocus(previousAlive.alive() ? previous : nullptr, previousMarked);
        }
    } ending{*this, self, host, previous, previousAlive, previousMarked};

    const std::vector<Widget*>& roots = scene.roots();
    if (visible && std::find(roots.begin(), roots.end(), this) != roots.end()) {
        scene.raise(this);
    } else {
        show();
    }
    scene.beginModal(this);
    // Keys go to the dialog's first field or button, or to the window.
    std::vector<Widget*> order = focusOrder(this);
    scene.focus(order.empty() ? static_cast<Widget*>(this) : order.front());

    // Usually called from a callback of an outer turn: the host runs turns
    // nested on the same queue until the dialog is answered.
    while (!run.finished && self.alive() && visible && WidgetHost::current() == host &&
           !host->isEventLoopShouldQuit()) {
        host->processEvents();
    }
    return run.finished ? std::move(run.value) : std::any{};
}

}  // namespace vellum

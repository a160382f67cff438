#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "core/color.h"
#include "core/look_options.h"
#include "core/rect.h"
#include "widgets/listener_list.h"
#include "widgets/widget.h"
#include "widgets/window_resize_handle.h"

namespace vellum {

// The framed top-level container: a title bar with resize-mode, maximise and
// close buttons above a client area for its children. It can be dragged by the
// title, maximised into its parent's client area (or the screen), closed, and
// resized through five handles it owns.
class Button;

class Window : public Widget {
public:
    explicit Window(Widget* parent = nullptr);
    ~Window() override;

    void draw() override;
    Rect geometry() const override;
    Rect getChildDrawableArea(Widget* childWidget) const override;
    int32_t addEventListener(const std::string& eventName, std::any callback) override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    // Enter presses the default button, Escape the cancel button (or, while
    // exec() runs, closes the window), when the focused widget let the key by.
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;
    // The client area's shown children (the handles aside) and the title bar.
    Size sizeHint() const override;

    void setTitle(const std::string& newTitle) {
        title = newTitle;
        changed();
    }
    void setTitleColor(const Color& fgColor, const Color& bgColor);
    // A border around the client area below the title bar; until set, the
    // theme's choice (none in the classic theme, Single in the modern ones).
    void setBorder(BorderStyle style);
    BorderStyle getBorder() const;
    void maximizeWindow();
    void unmaximizeWindow();
    // Moves the window to the middle of the screen (of its parent's client
    // area for a child window); a window set centred stays there as the
    // screen's size changes.
    void centerOnScreen();
    void setCentered(bool centered);
    bool isCentered() const { return screenPlacement() == ScreenPlacement::Centre; }

    // Runs the window as a modal dialog: it is shown above every root and
    // takes every click and key, and the host's loop runs nested (timers and
    // drawing go on) until done(value) is called, whose value is returned, or
    // the window is closed, Escape is pressed or the loop is told to quit
    // (an empty value; also at once without a host). The window is hidden
    // again and the focus given back before it returns. Calls nest.
    std::any exec();
    // Ends exec() with `value`; outside exec() it only hides the window.
    void done(std::any value = {});
    bool isExecRunning() const { return modal_ != nullptr; }
    // The button Enter presses while the focus is in the window (not in a
    // text area, where Enter makes a new line), and the one Escape presses
    // in place of closing the window; null for none. A button outside the
    // window is refused.
    void setDefaultButton(Button* button);
    void setCancelButton(Button* button);
    Button* getDefaultButton() const;
    Button* getCancelButton() const;

    // Whether the focused widget is this window or inside it.
    bool holdsFocus_() const;

    // Called by the window's own handles for each mouse event they receive.
    void resizeByHandle(WindowResizeHandle* handle, const MouseEvent& event);

protected:
    // What the close button does: hide, then the close callbacks.
    void closeWindow();

    Color titleBgColor{255, 255, 255};
    Color titleFgColor{0, 0, 0};
    // Whether the program chose the title's colours (setTitleColor); until
    // then they are the theme's.
    bool ownTitleColors = false;
    std::optional<BorderStyle> border_;
    std::string title = "Default Window Title";
    bool dragging = false;
    bool maximized = false;
    Rect restoreGeometry;
    ListenerList<void()> closeListeners;
    bool resizeMode = false;
    WindowResizeHandle resizeHandles[5];

private:
    struct ModalRun;
    ModalRun* modal_ = nullptr;  // the exec() running, on its stack
    LifeGuard defaultButton_{nullptr};
    LifeGuard cancelButton_{nullptr};
};

}  // namespace vellum

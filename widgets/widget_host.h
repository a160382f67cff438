#pragma once

#include <cstdint>
#include <vector>

namespace vellum {

class Canvas;
class Widget;

// What widgets need from whatever runs them: the canvas of the frame being
// drawn, the root list, focus, hover, modifier state, the screen size and a
// nested turn of the loop. The engine implements it; widget tests use a small
// host of their own, so a widget tree can draw without an engine or a console.
// The widgets never see more of the engine than this.
class WidgetHost {
public:
    WidgetHost(const WidgetHost&) = delete;
    WidgetHost& operator=(const WidgetHost&) = delete;

    // The host widgets reach from anywhere (show, hide, draw); none before the
    // first host is made and after the current one is destroyed.
    static WidgetHost* current();

    // Every live host drops every reference it holds to a widget that is
    // being destroyed: a widget shown while another host was current may still
    // be listed there, and there may be no current host at all.
    static void forgetEverywhere(Widget* widget);

    virtual Canvas* getCanvas() = 0;
    virtual void addRootWidget(Widget* widget) = 0;
    virtual void removeRootWidget(Widget* widget) = 0;
    virtual void raiseRootWidget(Widget* widget) = 0;
    virtual const std::vector<Widget*>& getRootWidgets() const = 0;
    virtual uint16_t width() const = 0;
    virtual uint16_t height() const = 0;
    virtual void deleteWidgetLater(Widget* widget) = 0;
    virtual void focusWidget(Widget* widget) = 0;
    virtual Widget* getFocusedWidget() const = 0;
    // Focus moved by the keyboard, which the focused widget marks; focus given
    // by focusWidget() (a click, a program) is not marked.
    virtual void focusWidgetByKeyboard(Widget* widget) = 0;
    virtual bool hasFocusMark(const Widget* widget) const = 0;
    // The focused widget is being hidden: after keyboard traversal the focus
    // goes on to the next focusable widget of its root, otherwise it is cleared.
    virtual void focusLeaving(Widget* widget) = 0;
    // Gives the focus back as it was (with or without its mark) after a modal
    // interlude, without raising the widget's root.
    virtual void restoreFocus(Widget* widget, bool marked) = 0;
    virtual bool isAltPressed() const = 0;
    virtual bool isMouseHoverWidget(Widget* widget) = 0;
    // One turn of the loop, run from inside a callback (a modal message box).
    virtual void processEvents() = 0;
    virtual bool isEventLoopShouldQuit() const = 0;
    // While `widget`, a root, waits for an answer (a message box), raising
    // another root puts it just below the widget, never above it. A host
    // without such stacking rules may ignore it.
    virtual void pinRootWidget(Widget* /*widget*/) {}
    virtual void unpinRootWidget(Widget* /*widget*/) {}

protected:
    // A new host becomes the current one and joins the live hosts.
    WidgetHost();
    virtual ~WidgetHost();

    // Drops every reference this host holds to the widget.
    virtual void forgetWidget(Widget* widget) = 0;
    // Leaves the live hosts and, if it is the current one, the current slot.
    // A derived destructor calls it before its own members go, so no widget
    // destroyed meanwhile reaches a half-destroyed host; idempotent.
    void retire();
};

}  // namespace vellum

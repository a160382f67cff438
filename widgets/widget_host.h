#pragma once

#include <cstdint>

namespace vellum {

class Canvas;
class Scene;
class Widget;

// What a widget needs of whatever runs it: the canvas of the frame being
// drawn, the screen size, the modifier keys and the pointer's hover, a nested
// turn of the loop (a modal message box), whether the loop is quitting, the
// time, and the scene (the roots, the focus and the hit test). The engine
// implements it; widget tests use a small host of their own, so a widget
// tree can draw without an engine or a console. Services for widgets that
// come later go on the scene or on an interface of their own, not here.
class WidgetHost {
public:
    WidgetHost(const WidgetHost&) = delete;
    WidgetHost& operator=(const WidgetHost&) = delete;

    // The host widgets reach from anywhere (show, hide, draw): the one
    // current engine or test host; none before the first host is made and
    // after the current one is destroyed.
    static WidgetHost* current();

    // Every live host drops every reference it holds to a widget that is
    // being destroyed: a widget shown while another host was current may still
    // be listed there, and there may be no current host at all.
    static void forgetEverywhere(Widget* widget);

    virtual Canvas* getCanvas() = 0;
    virtual uint16_t width() const = 0;
    virtual uint16_t height() const = 0;
    virtual bool isAltPressed() const = 0;
    // Whether the pointer is over the widget: the deepest widget drawn there.
    virtual bool isMouseHoverWidget(Widget* widget) = 0;
    // One turn of the loop, run from inside a callback (a modal message box).
    virtual void processEvents() = 0;
    virtual bool isEventLoopShouldQuit() const = 0;
    // Milliseconds of the host's steady clock: the one time widgets read (a
    // text cursor's blink), so a test that sets the clock sets what they show.
    virtual int64_t now() const = 0;
    virtual Scene& scene() = 0;

protected:
    // A new host becomes the current one and joins the live hosts.
    WidgetHost();
    virtual ~WidgetHost();

    // Drops every reference this host holds to the widget (its scene's
    // included).
    virtual void forgetWidget(Widget* widget) = 0;
    // Hands the current slot back to the host that held it before this one
    // (if it is still live): a host whose making failed replaces nothing.
    void withdraw();
    // Leaves the live hosts and, if it is the current one, the current slot.
    // A derived destructor calls it before its own members go, so no widget
    // destroyed meanwhile reaches a half-destroyed host; idempotent.
    void retire();

private:
    WidgetHost* previous_ = nullptr;
    bool withdrawn_ = false;
};

}  // namespace vellum

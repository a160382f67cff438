#pragma once

namespace vellum {

class Widget;

// A widget pointer held across a call into widget code. Handlers may destroy
// widgets (a Python callback dropping the last reference); when the watched
// one goes, get() returns none instead of a dangling pointer. Lives on the
// stack of the engine's thread only.
class WatchedWidget {
public:
    explicit WatchedWidget(Widget* widget);
    ~WatchedWidget();
    WatchedWidget(const WatchedWidget&) = delete;
    WatchedWidget& operator=(const WatchedWidget&) = delete;

    Widget* get() const { return widget_; }
    void reset(Widget* widget) { widget_ = widget; }

    // Called when `widget` is destroyed: every watch on it now reads none.
    static void forget(Widget* widget);

private:
    Widget* widget_;
};

}  // namespace vellum

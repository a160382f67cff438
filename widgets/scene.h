#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "widgets/hit_test.h"
#include "widgets/key_bindings.h"

namespace vellum {

class Widget;

// The widget world one host shows: its stack of layers, the focus and the
// hit test. Bottom to top the layers are the roots (windows, in the order
// they were shown and raised; a pinned root, a message box waiting for its
// answer, stays above the roots that were below it when raised), popups
// (menus, drop-down lists: while one is open it takes clicks and keys first,
// and an outside click or Escape closes it) and notifications (drawn above
// all, never focused). Drawing, the hit test and Tab all read this one
// stack, so what is hit is what is drawn. It never owns a widget.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Roots. show() of a widget without a parent adds it; hide() removes it
    // from whichever layer holds it.
    void addRoot(Widget* widget);
    void remove(Widget* widget);
    void raise(Widget* widget);
    const std::vector<Widget*>& roots() const { return roots_; }
    void pin(Widget* widget);
    void unpin(Widget* widget);

    // Modal roots (a window running exec()): the top one and the roots shown
    // above it take every click and key; the roots below it are drawn (dimmed
    // in the modern themes) but not hit, and keys never reach them. Popups
    // and notifications stay above and reachable. They nest: the last one
    // begun is in force until it ends.
    void beginModal(Widget* root);
    void endModal(Widget* root);
    Widget* modal() const { return modals_.empty() ? nullptr : modals_.back(); }
    // Whether input may reach the root: no modal root is in force, or the
    // root is the top modal one or above it.
    bool reachable(const Widget* root) const;

    // Popups: `popup` is shown above every root and `onClose` runs once when
    // it closes (closePopup, an outside click, Escape, hide()).
    void openPopup(Widget* popup, std::function<void()> onClose = {});
    bool closePopup(Widget* popup);
    void closePopups();
    const std::vector<Widget*>& popups() const { return popups_; }
    Widget* topPopup() const { return popups_.empty() ? nullptr : popups_.back(); }

    // Notifications: shown above everything, hit by the pointer, never
    // focused and never given keys.
    void addNotification(Widget* widget);
    const std::vector<Widget*>& notifications() const { return notifications_; }

    // Every shown widget of every layer, bottom first.
    void draw();

    // The deepest widget drawn under a point, top layer first, and the way
    // down to it.
    HitPath hitPath(int16_t x, int16_t y) const;
    Widget* widgetAt(int16_t x, int16_t y) const { return hitPath(x, y).target(); }
    // The root (or popup, or notification) whose own rectangle holds the point.
    Widget* topLevelAt(int16_t x, int16_t y) const;

    // Focus. focus() is unmarked (a click, a program) and raises the
    // widget's root; focusByKeyboard() shows the focus mark. A disabled
    // widget is not focused. Each call counts as a focus request, also when
    // the widget already had the focus (focusRequests()).
    void focus(Widget* widget);
    void focusByKeyboard(Widget* widget);
    Widget* focused() const { return focused_; }
    bool hasFocusMark(const Widget* widget) const;
    // Gives the focus back as it was after a modal interlude, without
    // raising the widget's root.
    void restoreFocus(Widget* widget, bool marked);
    uint64_t focusRequests() const { return focusRequests_; }
    // Tab / Shift+Tab: the next or previous focusable widget of the focused
    // widget's root, or the first one of the top-most root that has one
    // (`skippedRoot`, an engine's own debug window, is not where to start).
    void moveFocus(bool forward, const Widget* skippedRoot = nullptr);
    // `hidden`, the focused widget or one of its ancestors, is being hidden:
    // after keyboard traversal the focus goes on to the next focusable widget
    // of its root outside `hidden`, otherwise it is cleared.
    void focusLeaving(Widget* hidden);

    // Where keys go: the focused widget, or the top popup while the focus is
    // not inside it.
    Widget* keyTarget() const;
    // The host's own key bindings, in force whatever has the focus, after
    // those of the widgets.
    KeyBindings& keyBindings() { return keyBindings_; }
    const KeyBindings& keyBindings() const { return keyBindings_; }

    void deleteLater(Widget* widget) { pendingDeletes_.push_back(widget); }
    const std::vector<Widget*>& pendingDeletes() const { return pendingDeletes_; }

    // Drops every reference to a widget that is being destroyed. Only the
    // tree is read: no widget is told of the focus it loses or gains.
    void forget(Widget* widget);

private:
    void setFocus(Widget* widget, bool marked, bool raiseRoot);
    bool isPinned(const Widget* widget) const;
    // The index in roots_ of the lowest root input reaches.
    size_t lowestReachable() const;
    // Takes the popup out of its layer; its close callback, to run next.
    std::function<void()> takePopup(Widget* popup);

    std::vector<Widget*> roots_;
    std::vector<Widget*> pinned_;
    std::vector<Widget*> modals_;  // in the order begun
    std::vector<Widget*> popups_;
    std::vector<std::function<void()>> popupCloses_;  // one per popup
    std::vector<Widget*> notifications_;
    // What deleteLater recorded. The host owns no widget and so never deletes
    // one; an entry leaves when its widget is destroyed.
    std::vector<Widget*> pendingDeletes_;
    KeyBindings keyBindings_;
    Widget* focused_ = nullptr;
    bool marked_ = false;
    uint64_t focusRequests_ = 0;
};

}  // namespace vellum

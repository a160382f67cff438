#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/color.h"
#include "core/events.h"
#include "core/frame_requests.h"
#include "core/rect.h"
#include "core/size.h"
#include "core/theme.h"
#include "widgets/listener_list.h"

namespace vellum {

class KeyBindings;

// A side of a maximum size that sets no bound.
inline constexpr int32_t kUnboundedSize = 32767;

// Base of every visible element: its place in the tree, rectangle, visibility,
// background, size policies and listener lists. A parent's children list holds
// exactly its shown children. No widget owns another.
class Widget {
public:
    class LifeGuard;

    explicit Widget(Widget* parent = nullptr);
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Virtual slots, in this order.
    virtual ~Widget();
    virtual void draw();
    virtual Rect geometry() const;
    virtual void setGeometry(const Rect& newGeometry);
    virtual Rect getChildDrawableArea(Widget* childWidget) const;
    virtual int32_t addEventListener(const std::string& eventName, std::any callback);
    virtual void removeEventListener(const std::string& eventName, int32_t listenerId);
    virtual EventProcessResult mouseEvent(const MouseEvent& event);
    virtual EventProcessResult keyboardEvent(const KeyboardEvent& event);
    virtual void hide();
    virtual SizePolicy getVerticalSizePolicy() const;
    virtual SizePolicy getHorizontalSizePolicy() const;
    virtual Size getMinimumSize() const;
    virtual void setMinimumSize(const Size& newMinSize);
    // The size the widget wants for its content, which the content-sized
    // layouts give it: by default the larger of its minimum size and the
    // extent of its shown children.
    virtual Size sizeHint() const;

    Widget* getParent() const { return parent; }
    void setParent(Widget* newParent);
    const std::vector<Widget*>& getChildren() const { return children; }
    // Changes whenever the children list does: lets a walk over a copy of the
    // list see cheaply that the copy is still right.
    uint64_t childrenVersion() const { return childrenVersion_; }
    // Whether `child`, read from the children list at `version`, is still in
    // it; compared, never touched, so a destroyed child is safe to ask about.
    bool stillLists(const Widget* child, uint64_t version) const;
    void addChild(Widget* child);
    void removeChild(Widget* child);
    void setBackgroundColor(const Color& color);
    void disableBackgroundColor();
    // The theme's part the widget fills itself with until the program sets a
    // background of its own (none: no fill).
    void setThemeBackground(std::optional<ThemeSlot> slot) {
        themeBackground = slot;
        changed();
    }
    void deleteLater();
    void show();
    bool isVisible() const { return visible; }
    void setVerticalSizePolicy(SizePolicy policy);
    void setHorizontalSizePolicy(SizePolicy policy);
    // Whether Tab and Shift+Tab stop at this widget. Clicks focus any widget.
    void setFocusable(bool newFocusable) {
        focusable = newFocusable;
        changed();
    }
    bool isFocusable() const { return focusable; }
    // A disabled widget (and what it holds) takes no input: no clicks, no
    // keys, no focus, no place in the Tab order. The classic look does not
    // change; a theme that dims disabled widgets reads isEnabled().
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Focus in (true) and out (false), as the host's scene moves it; the
    // listeners hear it under the name "focusChanged".
    using FocusChangedCallback = std::function<void(bool)>;
    int32_t on_focus_changed(FocusChangedCallback callback);
    // The scene tells the widget it gained or lost the focus.
    void announceFocus(bool focused);

    // Keys that run `callback` while the focus is inside this widget (for a
    // root, also while it is the top-most root and nothing is focused): a
    // comma-separated list of key names (core/key_names.h). The innermost
    // binding of a key wins; a priority binding runs before the focused
    // widget sees the key, the others once no widget on the way to the root
    // took it. Throws std::invalid_argument for a name that is not a key.
    int32_t bind(std::string_view keys, std::function<void()> callback,
                 std::string description = {}, bool show = true, bool priority = false);
    // False when no binding of this widget has that id.
    bool unbind(int32_t id);
    // None until the first bind.
    const KeyBindings* keyBindings() const { return keyBindings_.get(); }

    // Counts every change that can move what a point hits (show, hide,
    // destroy, geometry, children, enabling, stacking): an input record's hit
    // path stays good while it reads the same.
    static uint64_t treeGeneration();
    static void treeChanged();

    // Called right after a widget drew: in themes that fade disabled
    // widgets, fades it when it is the outermost disabled one.
    static void fadeIfDisabled(Widget& widget);

    // Asks for the widget to be drawn again: for what its setters cannot
    // know about (a draw override showing state of its own). Called while a
    // frame is being drawn, it asks for the next frame.
    void update() { frame_requests::requestFrame(); }

    // Tells the layouts above that sizeHint's answer may have changed: they
    // arrange again at their next draw.
    void updateGeometry();
    // The largest size a content-sized layout gives this widget; each side
    // unbounded (kUnboundedSize) until set.
    void setMaximumSize(const Size& newMaxSize);
    Size getMaximumSize() const { return maximumSize_; }
    // The larger, per side, of getMinimumSize() and what setMinimumSize was given:
    // the least a content-sized layout gives this widget.
    Size layoutMinimumSize() const;
    // Shares of a layout's free space (0: the content size). Setting it puts
    // the widget under the content-sized rules even when it has size policies.
    void setStretch(int32_t weight);
    int32_t getStretch() const { return stretch_ < 0 ? 0 : stretch_; }
    bool hasStretch() const { return stretch_ >= 0; }
    // Whether a layout sizes this widget by content: a stretch was set, or the
    // program never chose a size policy or a geometry for it.
    bool sizedByContent() const { return stretch_ >= 0 || !sizeChosen_; }
    // A root so set keeps the screen's size on every turn.
    void setFillScreen(bool fill);
    bool isFillScreen() const { return screenPlacement_ == ScreenPlacement::Fill; }
    enum class ScreenPlacement : uint8_t { Free, Fill, Centre };
    ScreenPlacement screenPlacement() const { return screenPlacement_; }
    // Tab stops at widgets with an index (n >= 1) first, ascending, then at the
    // rest in reading order; 0 takes the index away.
    void setTabIndex(int32_t index);
    int32_t getTabIndex() const { return tabIndex_; }

    // What a layout keeps about a child besides its geometry: the grid cell or
    // the docked edge it was added with.
    struct LayoutSlot {
        int16_t column = -1;  // -1: placed in the next free cell
        int16_t row = -1;
        int16_t columnSpan = 1;
        int16_t rowSpan = 1;
        uint8_t edge = 0;  // the dock edge, as the dock layout numbers them
        bool docked = false;
    };
    LayoutSlot& layoutSlot() { return layoutSlot_; }
    const LayoutSlot& layoutSlot() const { return layoutSlot_; }

    // A content-sized layout's record of whether it must arrange again: set by
    // changes to its children list, a child's updateGeometry, stretch, limits
    // or chosen geometry; the layout compares its own size itself.
    bool layoutPending() const { return layoutPending_; }
    void markLayoutPending() {
        layoutPending_ = true;
        changed();
    }
    void clearLayoutPending() { layoutPending_ = false; }

    // While one lives, geometry set on widgets is the library's own placing
    // (a layout, a widget sizing itself), which leaves a widget content-sized.
    class LibraryPlacing {
    public:
        LibraryPlacing();
        ~LibraryPlacing();
        LibraryPlacing(const LibraryPlacing&) = delete;
        LibraryPlacing& operator=(const LibraryPlacing&) = delete;
    };

    // How many widgets the cycle checks of show, setParent and addChild have
    // looked at so far in this process: lets tests see that the work stays
    // linear in the depth of the tree.
    static uint64_t cycleCheckVisits();

protected:
    // Every setter calls this: what a frame shows may have changed.
    static void changed() noexcept { frame_requests::noteChange(); }

    Widget* parent = nullptr;
    std::vector<Widget*> children;
    Rect geometryRect;
    bool hasBackground = false;
    Color background;
    // The theme's colour the widget fills itself with while the program has
    // set no background of its own, and not turned the background off.
    std::optional<ThemeSlot> themeBackground;
    bool backgroundDisabled = false;
    ListenerList<void(const MouseEvent&)> mouseEventListeners;
    ListenerList<void(const MouseEvent&)> mouseClickedListeners;
    ListenerList<void(const MouseEvent&)> mouseMovedListeners;
    ListenerList<void(const MouseEvent&)> mouseDragListeners;
    ListenerList<void(const KeyboardEvent&)> keyboardEventListeners;
    ListenerList<void(bool)> focusChangedListeners;
    bool visible = false;
    SizePolicy verticalPolicy = SizePolicy::Fixed;
    SizePolicy horizontalPolicy = SizePolicy::Fixed;
    Size minimumSize;
    bool focusable = false;

    void setScreenPlacement(ScreenPlacement placement) {
        screenPlacement_ = placement;
        changed();
    }

private:
    friend class LifeGuard;

    void attachTo(Widget* container);
    void detachFrom(Widget* container);
    void adoptBy(Widget* newParent);
    bool closesCycleUnder(const Widget* container) const;
    // The mouse listener list a program names, or none.
    ListenerList<void(const MouseEvent&)>* mouseListenersNamed(std::string_view name);

    // Every widget whose parent is this one, shown or not, so that destroying
    // either side never leaves a pointer to a dead widget behind.
    std::vector<Widget*> adopted_;
    // Every widget whose children list holds this one. Usually just the parent,
    // but addChild may list a widget anywhere. Subclasses therefore change
    // `children` only through addChild/removeChild/show/hide.
    std::vector<Widget*> listedIn_;
    // Guards on the stack of calls currently running on this widget.
    LifeGuard* guards_ = nullptr;

    uint64_t childrenVersion_ = 0;
    Size maximumSize_{kUnboundedSize, kUnboundedSize};
    int32_t stretch_ = -1;
    int32_t tabIndex_ = 0;
    LayoutSlot layoutSlot_;
    bool sizeChosen_ = false;
    bool layoutPending_ = true;
    ScreenPlacement screenPlacement_ = ScreenPlacement::Free;
    bool enabled_ = true;
    std::unique_ptr<KeyBindings> keyBindings_;
};

// Tells a caller whether a widget survived a call that can run user code (a
// listener, a Python override) that may drop the last reference to it: the
// one way the library knows a widget is still alive. Usually on the stack of
// the call that holds it; the Python module also keeps one on the heap for
// each widget it has lent out. Once alive() is false the widget must not be
// touched. The guards of one widget form a list the widget's destructor
// walks, so destroying a widget costs nothing for the widgets not guarded.
class Widget::LifeGuard {
public:
    explicit LifeGuard(Widget& widget);
    // A guard on no widget reads as dead until reset to one.
    explicit LifeGuard(Widget* widget);
    ~LifeGuard();
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    bool alive() const { return widget_ != nullptr; }
    // The guarded widget, or none once it is destroyed.
    Widget* get() const { return widget_; }
    // Guards another widget (or none) from now on.
    void reset(Widget* widget);

private:
    friend class Widget;
    void link(Widget* widget);
    void unlink();

    Widget* widget_ = nullptr;
    LifeGuard* prev_ = nullptr;
    LifeGuard* next_ = nullptr;
};

}  // namespace vellum

#include "widgets/widget.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "widgets/key_bindings.h"
#include "widgets/painter.h"
#include "widgets/placement.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

using MouseCallback = std::function<void(const MouseEvent&)>;
using KeyboardCallback = std::function<void(const KeyboardEvent&)>;

const char* const kUnsupportedEvent = "不支持的事件类型";
constexpr std::string_view kKeyboardEventName = "keyboardEvent";
const char* const kMouseCallbackExpected =
    "回调函数类型错误，期望 std::function<void(const MouseEvent&)>";
const char* const kKeyboardCallbackExpected =
    "回调函数类型错误，期望 std::function<void(const KeyboardEvent&)>";
constexpr std::string_view kFocusChangedEventName = "focusChanged";
const char* const kFocusCallbackExpected = "回调函数类型错误，期望 std::function<void(bool)>";
// A widget drawn or hit-tested inside itself would recurse without end.
const char* const kCycle = "控件不能成为它自身或其后代控件的子控件";

// Removes the first occurrence; true if there was one.
bool eraseFirst(std::vector<Widget*>& list, const Widget* widget) {
    auto it = std::find(list.begin(), list.end(), widget);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool contains(const std::vector<Widget*>& list, const Widget* widget) {
    return std::find(list.begin(), list.end(), widget) != list.end();
}

}  // namespace

// A guard unlinks itself when it goes; GCC cannot see that once the
// constructor is inlined into a caller holding the guard on its stack.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
void Widget::LifeGuard::link(Widget* widget) {
    widget_ = widget;
    prev_ = nullptr;
    next_ = nullptr;
    if (widget == nullptr) return;
    next_ = widget->guards_;
    if (next_ != nullptr) next_->prev_ = this;
    widget->guards_ = this;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void Widget::LifeGuard::unlink() {
    if (widget_ == nullptr) return;
    if (prev_ != nullptr) {
        prev_->next_ = next_;
    } else {
        widget_->guards_ = next_;
    }
    if (next_ != nullptr) next_->prev_ = prev_;
    widget_ = nullptr;
}

Widget::LifeGuard::LifeGuard(Widget& widget) {
    link(&widget);
}

Widget::LifeGuard::LifeGuard(Widget* widget) {
    link(widget);
}

Widget::LifeGuard::~LifeGuard() {
    unlink();
}

void Widget::LifeGuard::reset(Widget* widget) {
    unlink();
    link(widget);
}

Widget::Widget(Widget* parent) {
    // Constructing a widget inside itself is impossible to reach from Python
    // and would make the tree cyclic, so such a parent is simply not taken.
    if (parent != this) adoptBy(parent);
}

Widget::~Widget() {
    changed();
    for (LifeGuard* guard = guards_; guard != nullptr; guard = guard->next_) {
        guard->widget_ = nullptr;
    }
    // Not only the current host: one that is no longer current may still
    // list this widget, and there may be no current host at all.
    WidgetHost::forgetEverywhere(this);
    treeChanged();
    for (Widget* container : listedIn_) {
        eraseFirst(container->children, this);
        ++container->childrenVersion_;
    }
    for (Widget* child : children) eraseFirst(child->listedIn_, this);
    if (parent != nullptr) eraseFirst(parent->adopted_, this);
    for (Widget* orphan : adopted_) orphan->parent = nullptr;
}

// Moves this widget into newParent's bookkeeping without touching any list of
// shown children.
void Widget::adoptBy(Widget* newParent) {
    if (parent != nullptr) eraseFirst(parent->adopted_, this);
    parent = newParent;
    if (parent != nullptr) parent->adopted_.push_back(this);
}

namespace {

// Library placing in progress on this thread (widgets live on one thread).
int libraryPlacingDepth = 0;

// A change to a widget's children or content size reaches every layout above
// it: each one's own content size may change with it.
// Every change that makes layouts arrange again changes what is drawn too.
void markPendingUpwards(Widget* widget) {
    frame_requests::noteChange();
    for (int depth = 0; widget != nullptr && depth <= kMaxTreeDepth; ++depth) {
        widget->markLayoutPending();
        widget = widget->getParent();
    }
}

}  // namespace

Widget::LibraryPlacing::LibraryPlacing() {
    ++libraryPlacingDepth;
}

Widget::LibraryPlacing::~LibraryPlacing() {
    --libraryPlacingDepth;
}

void Widget::attachTo(Widget* container) {
    if (contains(container->children, this)) return;
    container->children.push_back(this);
    ++container->childrenVersion_;
    listedIn_.push_back(container);
    markPendingUpwards(container);
}

void Widget::detachFrom(Widget* container) {
    if (eraseFirst(container->children, this)) {
        ++container->childrenVersion_;
        eraseFirst(listedIn_, container);
        markPendingUpwards(container);
    }
}

namespace {
uint64_t cycleVisits = 0;
// Widgets change on any thread between turns, so the count is atomic; its
// order against other memory does not matter.
std::atomic<uint64_t> generation{0};

// Whether the focus of the current host lies in this widget's subtree.
bool holdsFocus(const Widget* widget, WidgetHost* host) {
    if (host == nullptr) return false;
    const Widget* w = host->scene().focused();
    for (int depth = 0; w != nullptr && depth <= kMaxTreeDepth; ++depth, w = w->getParent()) {
        if (w == widget) return true;
    }
    return false;
}
}  // namespace

uint64_t Widget::treeGeneration() {
    return generation.load(std::memory_order_relaxed);
}

void Widget::treeChanged() {
    generation.fetch_add(1, std::memory_order_relaxed);
    // What moves a hit moves what is drawn too.
    frame_requests::noteChange();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    treeChanged();
    WidgetHost* host = WidgetHost::current();
    if (!enabled && holdsFocus(this, host)) host->scene().focusLeaving(this);
}

int32_t Widget::on_focus_changed(FocusChangedCallback callback) {
    return focusChangedListeners.add(std::move(callback));
}

void Widget::announceFocus(bool focused) {
    focusChangedListeners.call(focused);
}

// Whether listing this widget in container's children would close a cycle:
// true when this widget is container itself or lists it somewhere below,
// found by walking up from container through the lists that hold it. Each
// widget above container is looked at once, so the walk is linear in its
// depth; a widget that lists nothing has nothing below it to close a cycle.
bool Widget::closesCycleUnder(const Widget* container) const {
    if (container == this) return true;
    if (children.empty()) return false;
    std::vector<const Widget*> pending{container};
    std::unordered_set<const Widget*> seen{container};
    while (!pending.empty()) {
        const Widget* w = pending.back();
        pending.pop_back();
        ++cycleVisits;
        if (w == this) return true;
        for (const Widget* up : w->listedIn_) {
            if (seen.insert(up).second) pending.push_back(up);
        }
    }
    return false;
}

uint64_t Widget::cycleCheckVisits() {
    return cycleVisits;
}

void Widget::draw() {
    if (!visible) return;
    LifeGuard guard(*this);
    if (hasBackground || (themeBackground && !backgroundDisabled)) {
        Painter painter(*this);
        Rect g = geometry();
        painter.fill(Rect(0, 0, g.width, g.height),
                     hasBackground ? background : currentTheme()->slot(*themeBackground));
    }
    // The size is read on every step: a child's draw may change the list.
    for (size_t i = 0; guard.alive() && i < children.size(); ++i) {
        Widget* child = children[i];
        if (!child->visible) continue;
        child->draw();
        if (guard.alive() && i < children.size() && children[i] == child) fadeIfDisabled(*child);
    }
}

void Widget::fadeIfDisabled(Widget& widget) {
    if (widget.isEnabled() || !currentTheme()->fadesDisabled()) return;
    // Faded once, by the outermost disabled widget: what it holds is in its area.
    for (const Widget* up = widget.getParent(); up != nullptr; up = up->getParent()) {
        if (!up->isEnabled()) return;
    }
    Painter(widget).fade();
}

Rect Widget::geometry() const {
    return geometryRect;
}

void Widget::setGeometry(const Rect& newGeometry) {
    // A rectangle the program chose makes this a child the layouts size by
    // its policies; their own placing leaves it as it was.
    if (libraryPlacingDepth == 0) {
        sizeChosen_ = true;
        if (!(newGeometry == geometryRect)) markPendingUpwards(parent);
    }
    if (!(newGeometry == geometryRect)) changed();
    geometryRect = newGeometry;
    treeChanged();
}

Rect Widget::getChildDrawableArea(Widget* /*childWidget*/) const {
    Rect g = geometry();
    return Rect(0, 0, g.width, g.height);
}

// The one table of the names programs listen by: each mouse name with its
// list; keyboardEvent is the one keyboard name.
ListenerList<void(const MouseEvent&)>* Widget::mouseListenersNamed(std::string_view name) {
    using List = ListenerList<void(const MouseEvent&)>;
    static constexpr std::pair<std::string_view, List Widget::*> kMouseNames[] = {
        {"mouseEvent", &Widget::mouseEventListeners},
        {"mouseClicked", &Widget::mouseClickedListeners},
        {"mouseMoved", &Widget::mouseMovedListeners},
        {"mouseDrag", &Widget::mouseDragListeners},
    };
    for (const auto& [listened, list] : kMouseNames) {
        if (listened == name) return &(this->*list);
    }
    return nullptr;
}

int32_t Widget::addEventListener(const std::string& eventName, std::any callback) {
    if (auto* list = mouseListenersNamed(eventName)) {
        auto* fn = std::any_cast<MouseCallback>(&callback);
        if (fn == nullptr) throw std::invalid_argument(kMouseCallbackExpected);
        return list->add(std::move(*fn));
    }
    if (eventName == kKeyboardEventName) {
        auto* fn = std::any_cast<KeyboardCallback>(&callback);
        if (fn == nullptr) throw std::invalid_argument(kKeyboardCallbackExpected);
        return keyboardEventListeners.add(std::move(*fn));
    }
    if (eventName == kFocusChangedEventName) {
        auto* fn = std::any_cast<FocusChangedCallback>(&callback);
        if (fn == nullptr) throw std::invalid_argument(kFocusCallbackExpected);
        return focusChangedListeners.add(std::move(*fn));
    }
    throw std::invalid_argument(kUnsupportedEvent);
}

void Widget::removeEventListener(const std::string& eventName, int32_t listenerId) {
    if (auto* list = mouseListenersNamed(eventName)) {
        list->remove(listenerId);
    } else if (eventName == kKeyboardEventName) {
        keyboardEventListeners.remove(listenerId);
    } else if (eventName == kFocusChangedEventName) {
        focusChangedListeners.remove(listenerId);
    } else {
        throw std::invalid_argument(kUnsupportedEvent);
    }
}

EventProcessResult Widget::mouseEvent(const MouseEvent& event) {
    LifeGuard guard(*this);
    mouseEventListeners.call(event);
    if (!guard.alive()) return EventProcessResult::PassDown;
    switch (event.eventType) {
        case MouseEventType::Click:
            mouseClickedListeners.call(event);
            break;
        case MouseEventType::Move:
            mouseMovedListeners.call(event);
            break;
        case MouseEventType::Drag:
            mouseDragListeners.call(event);
            break;
        default:
            break;
    }
    return EventProcessResult::PassDown;
}

EventProcessResult Widget::keyboardEvent(const KeyboardEvent& event) {
    keyboardEventListeners.call(event);
    return EventProcessResult::PassDown;
}

void Widget::hide() {
    changed();
    // While still shown, so the focus can move on from its place in the
    // order; the focus anywhere inside goes as the widget's own would.
    WidgetHost* host = WidgetHost::current();
    if (holdsFocus(this, host)) host->scene().focusLeaving(this);
    visible = false;
    treeChanged();
    if (parent != nullptr) {
        detachFrom(parent);
    } else if (host != nullptr) {
        host->scene().remove(this);
    }
}

SizePolicy Widget::getVerticalSizePolicy() const {
    return verticalPolicy;
}

SizePolicy Widget::getHorizontalSizePolicy() const {
    return horizontalPolicy;
}

Size Widget::getMinimumSize() const {
    return minimumSize;
}

void Widget::setMinimumSize(const Size& newMinSize) {
    changed();
    minimumSize = newMinSize;
    markPendingUpwards(parent);
}

Size Widget::sizeHint() const {
    Size hint = layoutMinimumSize();
    for (const Widget* child : children) {
        const Rect g = child->geometry();
        hint.width = std::max(hint.width, int32_t(g.x) + g.width);
        hint.height = std::max(hint.height, int32_t(g.y) + g.height);
    }
    return hint;
}

Size Widget::layoutMinimumSize() const {
    const Size reported = getMinimumSize();
    return Size(std::max({reported.width, minimumSize.width, 0}),
                std::max({reported.height, minimumSize.height, 0}));
}

void Widget::updateGeometry() {
    markPendingUpwards(parent);
}

void Widget::setMaximumSize(const Size& newMaxSize) {
    if (newMaxSize.width < 0 || newMaxSize.height < 0)
        throw std::invalid_argument("maximum size must not be negative");
    maximumSize_ = Size(std::min(newMaxSize.width, kUnboundedSize),
                        std::min(newMaxSize.height, kUnboundedSize));
    markPendingUpwards(parent);
}

void Widget::setStretch(int32_t weight) {
    if (weight < 0) throw std::invalid_argument("stretch must not be negative");
    stretch_ = weight;
    markPendingUpwards(parent);
}

void Widget::setFillScreen(bool fill) {
    changed();
    screenPlacement_ = fill ? ScreenPlacement::Fill : ScreenPlacement::Free;
}

void Widget::setTabIndex(int32_t index) {
    if (index < 0) throw std::invalid_argument("tab index must not be negative");
    tabIndex_ = index;
}

void Widget::setVerticalSizePolicy(SizePolicy policy) {
    verticalPolicy = policy;
    sizeChosen_ = true;
    markPendingUpwards(parent);
}

void Widget::setHorizontalSizePolicy(SizePolicy policy) {
    horizontalPolicy = policy;
    sizeChosen_ = true;
    markPendingUpwards(parent);
}

void Widget::setParent(Widget* newParent) {
    changed();
    for (const Widget* w = newParent; w != nullptr; w = w->parent) {
        if (w == this) throw std::invalid_argument(kCycle);
    }
    if (!visible) {
        adoptBy(newParent);
        return;
    }
    if (newParent != nullptr && closesCycleUnder(newParent)) throw std::invalid_argument(kCycle);
    LifeGuard guard(*this);
    hide();
    if (!guard.alive()) return;
    adoptBy(newParent);
    visible = true;
    treeChanged();
    if (parent != nullptr) {
        attachTo(parent);
    } else if (WidgetHost* host = WidgetHost::current()) {
        host->scene().addRoot(this);
    }
}

void Widget::addChild(Widget* child) {
    changed();
    if (child == nullptr || contains(children, child)) return;
    if (child->closesCycleUnder(this)) throw std::invalid_argument(kCycle);
    child->attachTo(this);
    treeChanged();
}

bool Widget::stillLists(const Widget* child, uint64_t version) const {
    return version == childrenVersion_ || contains(children, child);
}

void Widget::removeChild(Widget* child) {
    changed();
    if (child != nullptr) child->detachFrom(this);
    treeChanged();
}

void Widget::setBackgroundColor(const Color& color) {
    changed();
    background = color;
    hasBackground = true;
    backgroundDisabled = false;
}

void Widget::disableBackgroundColor() {
    changed();
    hasBackground = false;
    backgroundDisabled = true;
}

void Widget::deleteLater() {
    if (WidgetHost* host = WidgetHost::current()) host->scene().deleteLater(this);
}

void Widget::show() {
    changed();
    if (parent != nullptr && !contains(parent->children, this) && closesCycleUnder(parent)) {
        throw std::invalid_argument(kCycle);
    }
    visible = true;
    treeChanged();
    if (parent != nullptr) {
        attachTo(parent);
    } else if (WidgetHost* host = WidgetHost::current()) {
        host->scene().addRoot(this);
    }
}

int32_t Widget::bind(std::string_view keys, std::function<void()> callback, std::string description,
                     bool show, bool priority) {
    // add() parses before it changes anything: a refused name leaves the
    // widget as it was.
    if (keyBindings_) {
        return keyBindings_->add(keys, std::move(callback), std::move(description), show, priority);
    }
    auto bindings = std::make_unique<KeyBindings>();
    const int32_t id =
        bindings->add(keys, std::move(callback), std::move(description), show, priority);
    keyBindings_ = std::move(bindings);
    return id;
}

bool Widget::unbind(int32_t id) {
    return keyBindings_ != nullptr && keyBindings_->remove(id);
}

}  // namespace vellum

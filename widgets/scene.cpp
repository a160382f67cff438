#include "widgets/scene.h"

#include <algorithm>
#include <utility>

#include "core/canvas.h"
#include "core/frame_requests.h"
#include "core/theme.h"
#include "widgets/focus_order.h"
#include "widgets/scroll_widget.h"
#include "widgets/widget.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

bool listed(const std::vector<Widget*>& list, const Widget* widget) {
    return std::find(list.begin(), list.end(), widget) != list.end();
}

void eraseAll(std::vector<Widget*>& list, const Widget* widget) {
    list.erase(std::remove(list.begin(), list.end(), widget), list.end());
}

bool inSubtreeOf(const Widget* widget, const Widget* top) {
    for (int depth = 0; widget != nullptr && depth <= kMaxTreeDepth; ++depth) {
        if (widget == top) return true;
        widget = widget->getParent();
    }
    return false;
}

// By index with the size read again: drawing may show or hide widgets.
void drawLayer(const std::vector<Widget*>& layer) {
    for (size_t i = 0; i < layer.size(); ++i) {
        Widget* widget = layer[i];
        if (!widget->isVisible()) continue;
        Widget::LifeGuard guard(*widget);
        widget->draw();
        if (guard.alive()) Widget::fadeIfDisabled(*widget);
    }
}

// Down to `lowest`: the roots below a modal one are not hit.
HitPath hitLayer(const std::vector<Widget*>& layer, int16_t x, int16_t y, size_t lowest = 0) {
    for (size_t i = layer.size(); i-- > lowest;) {
        if (i >= layer.size()) continue;
        HitPath path = hitPathFromRoot(*layer[i], x, y);
        if (!path.levels.empty()) return path;
    }
    return {};
}

// Scrolls every ScrollWidget above the widget so that the widget's rectangle
// is in its view, innermost first. Costs nothing without such an ancestor.
void revealInScrollers(Widget& widget) {
    bool anyScroller = false;
    Widget* up = widget.getParent();
    for (int depth = 0; up != nullptr && !anyScroller && depth < kMaxTreeDepth; ++depth) {
        anyScroller = dynamic_cast<ScrollWidget*>(up) != nullptr;
        up = up->getParent();
    }
    if (!anyScroller) return;
    Widget::LifeGuard guard(widget);
    Rect area = widget.geometry();
    Widget* child = &widget;
    for (int depth = 0; guard.alive() && depth < kMaxTreeDepth; ++depth) {
        Widget* up = child->getParent();
        if (up == nullptr) break;
        if (auto* scroller = dynamic_cast<ScrollWidget*>(up)) scroller->scrollIntoView(area);
        // From the parent's child space to its own cells, then to its parent's.
        const Rect ca = up->getChildDrawableArea(child);
        const Rect g = up->geometry();
        area.x = int16_t(area.x + ca.x + g.x);
        area.y = int16_t(area.y + ca.y + g.y);
        child = up;
    }
}

// What is behind a modal window steps back: every cell at half its
// brightness, so the window in front is where the eye goes.
void dimCanvas() {
    WidgetHost* host = WidgetHost::current();
    Canvas* canvas = host != nullptr ? host->getCanvas() : nullptr;
    if (canvas == nullptr) return;
    auto half = [](const Color& c) {
        return Color(uint8_t(c.r() / 2), uint8_t(c.g() / 2), uint8_t(c.b() / 2));
    };
    Pixel* cell = canvas->data();
    const size_t count = size_t(canvas->width()) * canvas->height();
    for (size_t i = 0; i < count; ++i) {
        cell[i].foregroundColor = half(cell[i].foregroundColor);
        cell[i].backgroundColor = half(cell[i].backgroundColor);
    }
}

}  // namespace

void Scene::addRoot(Widget* widget) {
    // A root shown twice is listed twice, as it always was; a popup or a
    // notification stays in its own layer.
    if (widget == nullptr || listed(popups_, widget) || listed(notifications_, widget)) return;
    roots_.push_back(widget);
    Widget::treeChanged();
}

void Scene::remove(Widget* widget) {
    // A root listed twice (shown twice) leaves one listing per removal.
    auto it = std::find(roots_.begin(), roots_.end(), widget);
    if (it != roots_.end()) roots_.erase(it);
    eraseAll(notifications_, widget);
    std::function<void()> onClose = takePopup(widget);
    Widget::treeChanged();
    if (onClose) onClose();
}

std::function<void()> Scene::takePopup(Widget* popup) {
    auto it = std::find(popups_.begin(), popups_.end(), popup);
    if (it == popups_.end()) return {};
    const auto at = size_t(it - popups_.begin());
    std::function<void()> onClose = std::move(popupCloses_[at]);
    popups_.erase(it);
    popupCloses_.erase(popupCloses_.begin() + long(at));
    return onClose;
}

void Scene::raise(Widget* widget) {
    auto it = std::find(roots_.begin(), roots_.end(), widget);
    if (it == roots_.end()) return;
    // A waiting message box stays above the roots that were below it: the
    // raised root goes just below the first pinned root above it.
    auto pinned = pinned_.empty() ? roots_.end()
                                  : std::find_if(it + 1, roots_.end(),
                                                 [this](Widget* w) { return isPinned(w); });
    if (pinned == roots_.end()) {
        if (it + 1 == roots_.end()) return;
        roots_.erase(it);
        roots_.push_back(widget);
    } else {
        std::rotate(it, it + 1, pinned);
    }
    Widget::treeChanged();
}

bool Scene::isPinned(const Widget* widget) const {
    return listed(pinned_, widget);
}

void Scene::pin(Widget* widget) {
    if (widget != nullptr && !isPinned(widget)) pinned_.push_back(widget);
    frame_requests::noteChange();
}

void Scene::unpin(Widget* widget) {
    eraseAll(pinned_, widget);
    frame_requests::noteChange();
}

void Scene::beginModal(Widget* root) {
    if (root == nullptr) return;
    eraseAll(modals_, root);
    modals_.push_back(root);
    pin(root);
    Widget::treeChanged();
}

void Scene::endModal(Widget* root) {
    if (!listed(modals_, root)) return;
    eraseAll(modals_, root);
    unpin(root);
    Widget::treeChanged();
}

size_t Scene::lowestReachable() const {
    if (modals_.empty()) return 0;
    auto it = std::find(roots_.begin(), roots_.end(), modals_.back());
    // A modal root that is not shown holds nothing back.
    return it == roots_.end() ? 0 : size_t(it - roots_.begin());
}

bool Scene::reachable(const Widget* root) const {
    if (listed(popups_, root) || listed(notifications_, root)) return true;
    auto it = std::find(roots_.begin(), roots_.end(), root);
    return it != roots_.end() && size_t(it - roots_.begin()) >= lowestReachable();
}

void Scene::openPopup(Widget* popup, std::function<void()> onClose) {
    if (popup == nullptr || listed(popups_, popup)) return;
    Widget::LifeGuard guard(*popup);
    popup->show();
    if (!guard.alive()) return;
    eraseAll(roots_, popup);
    eraseAll(notifications_, popup);
    popups_.push_back(popup);
    popupCloses_.push_back(std::move(onClose));
    Widget::treeChanged();
}

bool Scene::closePopup(Widget* popup) {
    if (!listed(popups_, popup)) return false;
    popup->hide();
    // A hide() override that does not reach the base still closes it.
    std::function<void()> onClose = takePopup(popup);
    if (onClose) onClose();
    return true;
}

void Scene::closePopups() {
    while (Widget* top = topPopup()) closePopup(top);
}

void Scene::addNotification(Widget* widget) {
    if (widget == nullptr || listed(notifications_, widget)) return;
    Widget::LifeGuard guard(*widget);
    widget->show();
    if (!guard.alive()) return;
    eraseAll(roots_, widget);
    std::function<void()> onClose = takePopup(widget);
    notifications_.push_back(widget);
    Widget::treeChanged();
    if (onClose) onClose();
}

void Scene::draw() {
    const size_t lowest = lowestReachable();
    if (lowest > 0 && currentTheme()->isModern()) {
        // Drawn in two parts, the canvas dimmed between them.
        for (size_t i = 0; i < roots_.size() && i < lowest; ++i) {
            if (roots_[i]->isVisible()) roots_[i]->draw();
        }
        dimCanvas();
        for (size_t i = lowestReachable(); i < roots_.size(); ++i) {
            if (roots_[i]->isVisible()) roots_[i]->draw();
        }
    } else {
        drawLayer(roots_);
    }
    drawLayer(popups_);
    drawLayer(notifications_);
}

HitPath Scene::hitPath(int16_t x, int16_t y) const {
    for (const std::vector<Widget*>* layer : {&notifications_, &popups_}) {
        HitPath path = hitLayer(*layer, x, y);
        if (!path.levels.empty()) return path;
    }
    HitPath path = hitLayer(roots_, x, y, lowestReachable());
    if (!path.levels.empty()) return path;
    HitPath none;
    none.generation = Widget::treeGeneration();
    return none;
}

void Scene::setFocus(Widget* widget, bool marked, bool raiseRoot) {
    ++focusRequests_;
    if (widget != nullptr && !widget->isEnabled()) return;
    Widget* before = focused_;
    const bool markedBefore = marked_;
    focused_ = widget;
    marked_ = marked && widget != nullptr;
    // The focus and its mark are drawn.
    if (before != widget || markedBefore != marked_) frame_requests::noteChange();
    if (before == widget) return;
    Widget::LifeGuard old(before);
    Widget::LifeGuard now(widget);
    // Only a root itself rises; focus inside a root leaves the stacking alone.
    if (widget != nullptr && raiseRoot) raise(widget);
    if (old.get() != nullptr) old.get()->announceFocus(false);
    if (now.get() != nullptr && focused_ == now.get()) {
        revealInScrollers(*now.get());
        if (now.get() != nullptr) now.get()->announceFocus(true);
    }
}

void Scene::focus(Widget* widget) {
    setFocus(widget, false, true);
}

void Scene::focusByKeyboard(Widget* widget) {
    setFocus(widget, true, true);
}

bool Scene::hasFocusMark(const Widget* widget) const {
    // Modern themes show the focus however it came; the classic look only
    // after the keyboard moved it.
    return (marked_ || currentTheme()->focusAlwaysMarked()) && widget != nullptr &&
           focused_ == widget;
}

void Scene::restoreFocus(Widget* widget, bool marked) {
    setFocus(widget, marked, false);
}

void Scene::moveFocus(bool forward, const Widget* skippedRoot) {
    Widget* next = nullptr;
    Widget* root = focused_ != nullptr ? rootOf(focused_) : nullptr;
    if (root != nullptr && (listed(roots_, root) || listed(popups_, root)) && reachable(root)) {
        next = nextInFocusOrder(focused_, forward);
    } else {
        for (const std::vector<Widget*>* layer : {&popups_, &roots_}) {
            // Below a modal root Tab finds nothing to enter.
            const size_t lowest = layer == &roots_ ? lowestReachable() : 0;
            for (size_t i = layer->size(); i-- > lowest && next == nullptr;) {
                if ((*layer)[i] == skippedRoot) continue;
                std::vector<Widget*> order = focusOrder((*layer)[i]);
                if (!order.empty()) next = forward ? order.front() : order.back();
            }
            if (next != nullptr) break;
        }
    }
    if (next != nullptr) focusByKeyboard(next);
}

Widget* Scene::keyTarget() const {
    Widget* popup = topPopup();
    if (popup == nullptr) {
        // Under a modal window keys reach only what input may reach; a focus
        // left below it (a program may move it there) gives way to the window.
        Widget* top = modal();
        if (top == nullptr || focused_ == nullptr) return focused_ != nullptr ? focused_ : top;
        return reachable(rootOf(focused_)) ? focused_ : top;
    }
    if (inSubtreeOf(focused_, popup)) return focused_;
    return popup;
}

void Scene::focusLeaving(Widget* hidden) {
    Widget* from = focused_;
    if (from == nullptr || !inSubtreeOf(from, hidden)) return;
    Widget* next = marked_ ? nextInFocusOrder(from, true, hidden) : nullptr;
    if (next == from) next = nullptr;
    if (next != nullptr) {
        focusByKeyboard(next);
    } else {
        focus(nullptr);
    }
}

void Scene::forget(Widget* widget) {
    const bool listedSomewhere =
        listed(roots_, widget) || listed(popups_, widget) || listed(notifications_, widget);
    eraseAll(roots_, widget);
    eraseAll(notifications_, widget);
    // The popup's close callback is dropped unrun: its widget is going.
    takePopup(widget);
    eraseAll(pendingDeletes_, widget);
    eraseAll(pinned_, widget);
    eraseAll(modals_, widget);
    if (listedSomewhere) Widget::treeChanged();
    if (focused_ == widget) {
        frame_requests::noteChange();
        Widget* next = marked_ ? nextInFocusOrder(widget, true, widget) : nullptr;
        focused_ = next != widget ? next : nullptr;
        marked_ = focused_ != nullptr;
    }
}

}  // namespace vellum

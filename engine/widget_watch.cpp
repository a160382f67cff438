#include "engine/widget_watch.h"

#include <algorithm>
#include <vector>

namespace vellum {

namespace {

std::vector<WatchedWidget*>& activeWatches() {
    static std::vector<WatchedWidget*> watches;
    return watches;
}

}  // namespace

WatchedWidget::WatchedWidget(Widget* widget) : widget_(widget) {
    activeWatches().push_back(this);
}

WatchedWidget::~WatchedWidget() {
    auto& watches = activeWatches();
    // Watches nest like the calls that hold them, so this one is almost always last.
    auto it = std::find(watches.rbegin(), watches.rend(), this);
    if (it != watches.rend()) watches.erase(std::next(it).base());
}

void WatchedWidget::forget(Widget* widget) {
    for (WatchedWidget* watch : activeWatches())
        if (watch->widget_ == widget) watch->widget_ = nullptr;
}

}  // namespace vellum

#include "widgets/widget_host.h"

#include <algorithm>
#include <vector>

namespace vellum {

namespace {

WidgetHost* currentHost = nullptr;

std::vector<WidgetHost*>& liveHosts() {
    static std::vector<WidgetHost*> hosts;
    return hosts;
}

}  // namespace

WidgetHost::WidgetHost() : previous_(currentHost) {
    currentHost = this;
    liveHosts().push_back(this);
}

WidgetHost::~WidgetHost() {
    retire();
}

void WidgetHost::withdraw() {
    auto& hosts = liveHosts();
    const bool previousLive = std::find(hosts.begin(), hosts.end(), previous_) != hosts.end();
    if (currentHost == this) currentHost = previousLive ? previous_ : nullptr;
    withdrawn_ = true;
}

void WidgetHost::retire() {
    // The newest host is current; destroying an older one still empties the
    // slot, as a program that makes a second engine expects only one at a time.
    if (!withdrawn_) currentHost = nullptr;
    auto& hosts = liveHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

WidgetHost* WidgetHost::current() {
    return currentHost;
}

void WidgetHost::forgetEverywhere(Widget* widget) {
    for (WidgetHost* host : liveHosts()) host->forgetWidget(widget);
}

}  // namespace vellum

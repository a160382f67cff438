#pragma once

#include "widgets/label.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/scroll_widget.h"
#include "widgets/window.h"

namespace vellum::demo {

// A window holding a scroll area over a text wider and taller than the
// window: the bars, their arrows, thumbs and the wheel (with Alt for the
// horizontal direction) move the view.
class ScrollDemoWindow : public Window {
public:
    ScrollDemoWindow();

private:
    MaximizeContainerWidget fill_{this};
    ScrollWidget scrollArea_{&fill_};
    Label content_{"", &scrollArea_};
};

}  // namespace vellum::demo

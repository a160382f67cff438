#pragma once

#include "widgets/widget.h"

namespace vellum {

// One of the five bright blocks on a window's edges and corners that resize it
// while dragged; it hands every mouse event to the window that owns it.
class WindowResizeHandle : public Widget {
public:
    explicit WindowResizeHandle(Widget* parent = nullptr) : Widget(parent) {}
    ~WindowResizeHandle() override = default;

    void draw() override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
};

}  // namespace vellum

/*
 * Paints a resize handle as a solid block in the theme's colour and passes its mouse events to the
 * parent window, which does the resizing.
 */
#include "widgets/window_resize_handle.h"

#include <stdexcept>

#include "widgets/painter.h"
#include "widgets/window.h"

namespace vellum {

void WindowResizeHandle::draw() {
    const Rect g = geometry();
    Painter painter(*this);
    painter.fill(Rect(0, 0, g.width, g.height), currentTheme()->slot(ThemeSlot::ResizeHandle));
}

EventProcessResult WindowResizeHandle::mouseEvent(const MouseEvent& event) {
    auto* window = dynamic_cast<Window*>(parent);
    // Without a Window as parent only a drag is an error; other events are swallowed.
    if (window == nullptr) {
        if (event.eventType == MouseEventType::Drag)
            throw std::invalid_argument("Invalid resize handle");
        return EventProcessResult::Finished;
    }
    window->resizeByHandle(this, event);
    return EventProcessResult::Finished;
}

}  // namespace vellum

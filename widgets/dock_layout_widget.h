#pragma once

#include <cstdint>

#include "widgets/layout_widget.h"

namespace vellum {

// The side of a dock layout a child is docked to.
enum class Edge : uint8_t { Top, Bottom, Left, Right };

// Places children along its edges in the order they were docked, each taking
// its content size in the docked direction (or, with a stretch, that many
// shares of what is left against the centre's one) and the whole length of
// what is left along the edge; the last child set as the centre fills the rest.
// Children shown without an edge dock to the top. Arranged again only after a
// change.
class DockLayoutWidget : public LayoutWidget {
public:
    explicit DockLayoutWidget(Widget* parent = nullptr) : LayoutWidget(parent) {}
    ~DockLayoutWidget() override = default;

    void draw() override;
    Size sizeHint() const override;

    // Makes the widget a shown child docked to `edge`, after those docked before.
    void dock(Widget* widget, Edge edge);
    void setCenter(Widget* widget);

private:
    void adopt(Widget* widget);
};

}  // namespace vellum

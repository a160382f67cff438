#pragma once

#include "widgets/button.h"
#include "widgets/canvas_widget.h"
#include "widgets/label.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/table_widget.h"
#include "widgets/vertical_layout_widget.h"
#include "widgets/window.h"

namespace vellum::demo {

// A window whose vertical layout stacks a label, a button that counts its
// clicks into that label and into a small table, the table, and a canvas
// with a little picture.
class CounterWindow : public Window {
public:
    CounterWindow();

private:
    void countClick_();
    void paintPicture_();

    MaximizeContainerWidget fill_{this};
    VerticalLayoutWidget layout_{&fill_};
    Label countLabel_{"Clicks: 0", &layout_};
    Button button_{"Click me", &layout_};
    TableWidget table_{&layout_};
    CanvasWidget picture_{&layout_};
    int clicks_ = 0;
};

}  // namespace vellum::demo

#pragma once

#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/radio_button.h"
#include "widgets/radio_button_group.h"
#include "widgets/window.h"

namespace vellum::demo {

// A window with a text field whose text is echoed into a label below it, and
// three radio buttons in one group whose choice another label shows.
class InputWindow : public Window {
public:
    InputWindow();

private:
    LineTextInput input_{this};
    Label echo_{"Echo: ", this};
    RadioButton small_{"Small", this};
    RadioButton medium_{"Medium", this};
    RadioButton large_{"Large", this};
    RadioButtonGroup sizes_;
    Label choice_{"Chosen: Medium", this};
};

}  // namespace vellum::demo

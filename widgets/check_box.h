#pragma once

#include <string>

#include "widgets/toggle_widget.h"

namespace vellum {

// A one-line on/off option: "[x] text" or "[ ] text" in ASCII. A click,
// Enter or Space toggles it; every change of state is reported to the
// "checkedChanged" callbacks. Focus moved by the keyboard shows as the text
// in reversed colours.
class CheckBox : public ToggleWidget {
public:
    explicit CheckBox(Widget* parent = nullptr);
    CheckBox(const std::string& text, Widget* parent = nullptr);
    ~CheckBox() override = default;

    void draw() override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    void toggle() { setChecked(!checked); }

protected:
    void press() override { toggle(); }
};

}  // namespace vellum

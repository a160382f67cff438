#pragma once

#include <string>
#include <vector>

#include "widgets/toggle_widget.h"

namespace vellum {

class RadioButtonGroup;

// A one-line option: a circle glyph (filled when checked) followed by text.
// A click checks it, never unchecks it; every change of state is reported to
// the "checkedChanged" callbacks. Enter or Space check a focused one, and
// focus moved by the keyboard shows as the text in reversed colours.
class RadioButton : public ToggleWidget {
public:
    explicit RadioButton(Widget* parent = nullptr);
    RadioButton(const std::string& text, Widget* parent = nullptr);
    ~RadioButton() override;

    void draw() override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

protected:
    void press() override { setChecked(true); }

private:
    friend class RadioButtonGroup;
    // Groups this button is in, once per membership, so that whichever of the
    // two is destroyed first the other is left without a dangling pointer.
    std::vector<RadioButtonGroup*> groups_;
};

}  // namespace vellum

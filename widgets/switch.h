#pragma once

#include <string>

#include "widgets/toggle_widget.h"

namespace vellum {

// An on/off setting drawn as a toggle: a knob at the left of its track while
// off and at the right, in the theme's success colour, while on, with an
// optional text after it. A click, Enter or Space flips it; every change of
// state is reported to the "checkedChanged" callbacks.
class Switch : public ToggleWidget {
public:
    explicit Switch(Widget* parent = nullptr);
    Switch(const std::string& text, Widget* parent = nullptr);
    ~Switch() override = default;

    void draw() override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    bool isOn() const { return checked; }
    void setOn(bool on) { setChecked(on); }
    void toggle() { setChecked(!checked); }

protected:
    void press() override { toggle(); }
};

}  // namespace vellum

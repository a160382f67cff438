#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "widgets/listener_list.h"
#include "widgets/widget.h"

namespace vellum {

class Painter;

// What the two-state options (CheckBox, RadioButton) share: a text beside a
// state glyph, the "checkedChanged" callbacks told of every change of state,
// Enter or Space as the press of a focused one, and the mark of focus moved
// by the keyboard, the text in reversed colours.
class ToggleWidget : public Widget {
public:
    using CheckedChangedCallback = std::function<void(bool)>;

    ~ToggleWidget() override = default;

    int32_t addEventListener(const std::string& eventName, std::any callback) override;
    void removeEventListener(const std::string& eventName, int32_t listenerId) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;

    void setText(const std::string& newText) {
        text = newText;
        updateGeometry();
        changed();
    }
    const std::string& getText() const { return text; }
    // The text's colour in place of the theme's.
    void setTextColor(const Color& color) {
        textColor_ = color;
        changed();
    }
    bool isChecked() const { return checked; }
    void setChecked(bool newChecked);

protected:
    ToggleWidget(std::string text, Widget* parent);

    // What Enter or Space does to the option.
    virtual void press() = 0;
    // A mouse record for options a click presses: the mouse listeners hear
    // it first, then a click presses the option.
    EventProcessResult pressOnClick(const MouseEvent& event);
    // With the keyboard's focus, the text drawn from column x is reversed
    // up to the widget's width.
    void drawFocusMark(Painter& painter, int32_t x, int32_t width);

    std::string text;
    bool checked = false;
    ListenerList<void(bool)> checkedListeners;
    std::optional<Color> textColor_;
};

}  // namespace vellum

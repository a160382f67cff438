#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "widgets/listener_list.h"
#include "widgets/widget.h"

namespace vellum {

class RadioButtonGroup;

// A one-line option: a circle glyph (filled when checked) followed by text.
// A click checks it, never unchecks it; every change of state is reported to
// the "checkedChanged" callbacks. Enter or Space check a focused one, and
// focus moved by the keyboard shows as the text in reversed colours.
class RadioButton : public Widget {
public:
    using CheckedChangedCallback = std::function<void(bool)>;

    explicit RadioButton(Widget* parent = nullptr);
    RadioButton(const std::string& text, Widget* parent = nullptr);
    ~RadioButton() override;

    void draw() override;
    int32_t addEventListener(const std::string& eventName, std::any callback) override;
    void removeEventListener(const std::string& eventName, int32_t listenerId) override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    void setText(const std::string& newText) {
        text = newText;
        updateGeometry();
    }
    const std::string& getText() const { return text; }
    bool isChecked() const { return checked; }
    void setChecked(bool newChecked);

protected:
    std::string text;
    bool checked = false;
    ListenerList<void(bool)> checkedListeners;

private:
    friend class RadioButtonGroup;
    // Groups this button is in, once per membership, so that whichever of the
    // two is destroyed first the other is left without a dangling pointer.
    std::vector<RadioButtonGroup*> groups_;
};

}  // namespace vellum

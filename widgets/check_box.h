#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "widgets/listener_list.h"
#include "widgets/widget.h"

namespace vellum {

// A one-line on/off option: "[x] text" or "[ ] text" in ASCII. A click,
// Enter or Space toggles it; every change of state is reported to the
// "checkedChanged" callbacks. Focus moved by the keyboard shows as the text
// in reversed colours.
class CheckBox : public Widget {
public:
    using CheckedChangedCallback = std::function<void(bool)>;

    explicit CheckBox(Widget* parent = nullptr);
    CheckBox(const std::string& text, Widget* parent = nullptr);
    ~CheckBox() override = default;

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
    void toggle() { setChecked(!checked); }

protected:
    std::string text;
    bool checked = false;
    ListenerList<void(bool)> checkedListeners;
};

}  // namespace vellum

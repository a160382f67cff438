#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "core/look_options.h"
#include "core/size.h"
#include "widgets/listener_list.h"
#include "widgets/widget.h"

namespace vellum {

// A clickable one-line text button: a grey block with its text centred in
// white, darker while held down under the pointer; calls its "buttonClicked"
// callbacks on each click, and on Enter or Space while it has the focus.
// Focused from the keyboard, it shows brackets at its ends.
// Enter or Space pressed without Ctrl or Alt: the keys that press a focused
// button, radio button or check box.
bool isPressKey(const KeyboardEvent& event);

class Button : public Widget {
public:
    explicit Button(Widget* parent = nullptr) : Widget(parent) { focusable = true; }
    explicit Button(const std::string& text, Widget* parent = nullptr)
        : Widget(parent), text(text) {
        focusable = true;
    }
    ~Button() override = default;

    void draw() override;
    int32_t addEventListener(const std::string& eventName, std::any callback) override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;
    void setMinimumSize(const Size& newMinSize) override;

    void setText(const std::string& newText) {
        text = newText;
        updateGeometry();
        changed();
    }
    const std::string& getText() const { return text; }
    // The face and (if given) text colours, in place of the theme's; the
    // background of setBackgroundColor stays hidden under the face.
    void setColors(const Color& face, std::optional<Color> textColor = std::nullopt);
    // A variant button's face takes its role's colour (Default: the
    // theme's button colours); colours of setColors still win.
    void setVariant(ButtonVariant variant);
    ButtonVariant getVariant() const { return variant_; }

protected:
    std::string text;
    ListenerList<void()> clickListeners;
    bool pressed = false;
    Size minimumSizeOverride{-1, -1};
    std::optional<Color> ownFace;
    std::optional<Color> ownText;
    // The theme's part whose colour a variant button's face takes.
    std::optional<ThemeSlot> variantFace;
    ButtonVariant variant_ = ButtonVariant::Default;
};

}  // namespace vellum

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/color.h"
#include "core/size.h"
#include "core/utf8.h"
#include "widgets/widget.h"

namespace vellum {

// Shows a possibly multi-line text in one colour, optionally on a text
// background; wraps at the right edge or cuts every row there, can centre the
// block and can keep itself exactly as large as its text.
class Label : public Widget {
public:
    explicit Label(const std::string& text = "", Widget* parent = nullptr)
        : Widget(parent), text(text) {}
    ~Label() override = default;

    void draw() override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    void setText(const std::string& newText);
    // Adds to the end of the text. With auto-resize on, only the appended
    // rows are measured, so a log that grows by small pieces costs the size
    // of each piece rather than the size of the whole text.
    void appendText(std::string_view more);
    const std::string& getText() const { return text; }
    void setTextColor(const Color& color) {
        textColor = color;
        ownTextColor = true;
        changed();
    }
    // The theme's part the text takes until setTextColor.
    void setThemeTextColor(ThemeSlot slot) {
        textSlot = slot;
        changed();
    }
    void setTextBackgroundColor(const Color& color);
    void disableTextBackgroundColor() {
        hasTextBackground = false;
        changed();
    }
    void setWordWrap(bool enable);
    void setAutoResize(bool enable);
    void alignTextToRowCenter(bool enable) {
        alignCenter = enable;
        changed();
    }
    void resizeToContent();

protected:
    Color textBackgroundColor{0, 0, 0};
    bool hasTextBackground = false;
    Color textColor{255, 255, 255};
    bool ownTextColor = false;
    ThemeSlot textSlot = ThemeSlot::LabelText;
    std::string text;
    bool wordWrap = true;
    bool autoResize = false;
    bool alignCenter = false;

private:
    // What appendText measured: the complete rows (up to and including the
    // last line feed) of the text as it was when `text` had measuredFor_
    // bytes. Any other length means the text changed some other way.
    size_t measuredFor_ = SIZE_MAX;
    size_t measuredEnd_ = 0;
    int64_t measuredRows_ = 0;
    int32_t measuredWidest_ = 0;
    WidthRule measuredRule_ = WidthRule::Fixed;
    // The width rule of the last auto-resize; a frame drawn under another
    // rule sizes the label again first.
    std::optional<WidthRule> sizedRule_;
};

}  // namespace vellum

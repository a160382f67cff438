#pragma once

#include <string>

#include "core/color.h"
#include "core/size.h"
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

    void setText(const std::string& newText);
    const std::string& getText() const { return text; }
    void setTextColor(const Color& color) { textColor = color; }
    void setTextBackgroundColor(const Color& color);
    void disableTextBackgroundColor() { hasTextBackground = false; }
    void setWordWrap(bool enable);
    void setAutoResize(bool enable);
    void alignTextToRowCenter(bool enable) { alignCenter = enable; }
    void resizeToContent();

protected:
    Color textBackgroundColor{0, 0, 0};
    bool hasTextBackground = false;
    Color textColor{255, 255, 255};
    std::string text;
    bool wordWrap = true;
    bool autoResize = false;
    bool alignCenter = false;
};

}  // namespace vellum

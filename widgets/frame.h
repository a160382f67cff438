#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/look_options.h"
#include "core/size.h"
#include "widgets/widget.h"

namespace vellum {

// A container that draws a border with an optional title in its top edge and
// gives its children the area inside the border and the padding: a child's
// geometry is relative to that area and it is clipped to it; a child whose
// size policy is Expanding is stretched over it in that direction, and one
// the program never sized (a layout put in the frame) fills it. Its size hint
// is its children's plus the border, so layouts size a frame by what it holds.
// The border takes the theme's focused colour while the focus is inside it.
class Frame : public Widget {
public:
    explicit Frame(Widget* parent = nullptr) : Widget(parent) {}
    ~Frame() override = default;

    void draw() override;
    Rect getChildDrawableArea(Widget* childWidget) const override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    void setTitle(const std::string& newTitle) {
        title_ = newTitle;
        changed();
    }
    const std::string& getTitle() const { return title_; }
    void setBorder(BorderStyle style);
    BorderStyle getBorder() const { return border_; }
    // Start (the default), Center or End; Stretch places it as Start does.
    void setTitleAlignment(Align alignment);
    Align getTitleAlignment() const { return titleAlignment_; }
    // Empty cells between the border and the children; negative values are
    // refused (std::invalid_argument) and change nothing.
    void setPadding(int16_t top, int16_t right, int16_t bottom, int16_t left);
    // The border's colour in place of the theme's (both focus states).
    void setBorderColor(const Color& color) {
        borderColor_ = color;
        changed();
    }

    // Whether the focused widget is inside this frame.
    bool holdsFocus() const;

private:
    // Rows and columns the border and title take on each side.
    int16_t edgeTop_() const;
    int16_t edge_() const;
    void drawEdges_();

    std::string title_;
    BorderStyle border_ = BorderStyle::Rounded;
    Align titleAlignment_ = Align::Start;
    int16_t padTop_ = 0;
    int16_t padRight_ = 0;
    int16_t padBottom_ = 0;
    int16_t padLeft_ = 0;
    std::optional<Color> borderColor_;
};

}  // namespace vellum

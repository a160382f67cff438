#pragma once

#include <string>

#include "core/color.h"
#include "core/text_attributes.h"
#include "core/utf8_char.h"

namespace vellum {

// One terminal cell: foreground, background, one character and the
// attributes its text is shown with (none unless a program asks).
struct Pixel {
    Pixel() = default;
    Pixel(const Color& fg, const Color& bg, const Utf8Char& ch, Attr attrs = Attr::None)
        : foregroundColor(fg), backgroundColor(bg), character(ch), attributes(attrs) {}

    std::string toString() const;

    Color foregroundColor{255, 255, 255};
    Color backgroundColor{0, 0, 0};
    Utf8Char character{' '};
    Attr attributes = Attr::None;
};

}  // namespace vellum

#pragma once

#include <string>

#include "core/color.h"
#include "core/utf8_char.h"

namespace vellum {

// One terminal cell: foreground, background and one character.
struct Pixel {
    Pixel() = default;
    Pixel(const Color& fg, const Color& bg, const Utf8Char& ch)
        : foregroundColor(fg), backgroundColor(bg), character(ch) {}

    std::string toString() const;

    Color foregroundColor{255, 255, 255};
    Color backgroundColor{0, 0, 0};
    Utf8Char character{' '};
};

}  // namespace vellum

#pragma once

#include <cstdint>

namespace vellum {

// The colour role a button takes its background from; Default keeps the
// button's own colours.
enum class ButtonVariant : uint8_t { Default, Primary, Success, Warning, Error };

// The lines a frame, window or table is drawn with. NoBorder draws none and
// Ascii draws with + - | for terminals without box-drawing glyphs.
enum class BorderStyle : uint8_t { NoBorder, Single, Double, Rounded, Heavy, Ascii };

// Where something sits along one direction of the space it is given:
// at its start, centred, at its end, or stretched over all of it.
enum class Align : uint8_t { Start, Center, End, Stretch };

}  // namespace vellum

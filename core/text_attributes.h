#pragma once

#include <cstdint>

namespace vellum {

// How a cell's text is rendered besides its colours: a set of flags, so any
// combination can be set on one cell. None is the plain text every cell has
// unless a program or a theme asks for more.
enum class Attr : uint8_t {
    None = 0,
    Bold = 1 << 0,
    Dim = 1 << 1,
    Italic = 1 << 2,
    Underline = 1 << 3,
    Strikethrough = 1 << 4,
    Reverse = 1 << 5,
    DoubleUnderline = 1 << 6,
    Overline = 1 << 7,
};

constexpr Attr operator|(Attr a, Attr b) {
    return Attr(uint8_t(uint8_t(a) | uint8_t(b)));
}
constexpr Attr operator&(Attr a, Attr b) {
    return Attr(uint8_t(uint8_t(a) & uint8_t(b)));
}
constexpr Attr operator~(Attr a) {
    return Attr(uint8_t(~uint8_t(a)));
}
constexpr Attr& operator|=(Attr& a, Attr b) {
    return a = a | b;
}
constexpr Attr& operator&=(Attr& a, Attr b) {
    return a = a & b;
}
// Whether `set` has every flag of `flags` (and `flags` is not None).
constexpr bool hasAttr(Attr set, Attr flags) {
    return flags != Attr::None && (set & flags) == flags;
}

}  // namespace vellum

#pragma once

#include <cstdint>
#include <string>

namespace vellum {

// A 24-bit colour: red, green and blue, one byte each, nothing else.
class Color {
public:
    Color() = default;
    Color(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}

    uint8_t r() const { return red; }
    uint8_t g() const { return green; }
    uint8_t b() const { return blue; }
    void setR(uint8_t v) { red = v; }
    void setG(uint8_t v) { green = v; }
    void setB(uint8_t v) { blue = v; }
    void setRGB(uint8_t r, uint8_t g, uint8_t b) {
        red = r;
        green = g;
        blue = b;
    }

    // 0 red, 1 green, 2 blue; anything else throws std::out_of_range.
    uint8_t& operator[](unsigned index);
    const uint8_t& operator[](unsigned index) const;

    bool operator==(const Color& other) const = default;
    std::string toString() const;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

}  // namespace vellum

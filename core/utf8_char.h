#pragma once

#include <cstdint>
#include <cstring>

namespace vellum {

// One UTF-8 encoded character in four bytes, zero padded. Four zero bytes is
// the empty character: the right half of a wide character on a canvas.
struct Utf8Char {
    constexpr Utf8Char() = default;
    constexpr Utf8Char(char b0, char b1 = 0, char b2 = 0, char b3 = 0) : bytes{b0, b1, b2, b3} {}

    bool empty() const { return bytes[0] == 0; }
    bool isAscii() const { return static_cast<unsigned char>(bytes[0]) < 0x80; }
    // Number of bytes before the first zero byte (0 to 4).
    int length() const {
        int n = 0;
        while (n < 4 && bytes[n] != 0) ++n;
        return n;
    }
    // The four bytes as one word, so comparisons are a single integer compare.
    uint32_t word() const {
        uint32_t w;
        std::memcpy(&w, bytes, 4);
        return w;
    }
    bool operator==(const Utf8Char& other) const { return word() == other.word(); }

    char bytes[4] = {0, 0, 0, 0};
};

inline constexpr Utf8Char RADIO_BTN_UNCHECKED{'\xE2', '\x97', '\x8B'};  // ○
inline constexpr Utf8Char RADIO_BTN_CHECKED{'\xE2', '\x97', '\x8F'};    // ●
inline constexpr Utf8Char ARROW_LEFT{'\xE2', '\x86', '\x90'};           // ←
inline constexpr Utf8Char ARROW_UP{'\xE2', '\x86', '\x91'};             // ↑
inline constexpr Utf8Char ARROW_RIGHT{'\xE2', '\x86', '\x92'};          // →
inline constexpr Utf8Char ARROW_DOWN{'\xE2', '\x86', '\x93'};           // ↓

}  // namespace vellum

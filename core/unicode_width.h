#pragma once

#include <cstdint>

#include "core/utf8_char.h"

namespace vellum {

// Columns a terminal gives one code point, as the C library's wcwidth answers
// under a UTF-8 locale, taken from a table generated from it so that every
// platform answers alike: -1 for control characters, surrogates and code
// points with no character; 0 for combining marks and other zero-width
// characters; 2 for East Asian wide and fullwidth characters and emoji; 1 for
// everything else.
int unicodeColumns(char32_t codePoint);

// The code point of exactly one well-formed UTF-8 character (no overlong
// form, no surrogate, nothing past U+10FFFF, nothing after it), or -1.
int32_t decodeUtf8Char(const Utf8Char& ch);

}  // namespace vellum

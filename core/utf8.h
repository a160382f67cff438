#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utf8_char.h"

namespace vellum {

// Splits UTF-8 text into characters; throws std::invalid_argument "不正确的UTF-8序列"
// on a continuation byte where a character should start, or on a sequence cut
// short by the end of the text.
std::vector<Utf8Char> getUtf8Chars(std::string_view str);
std::string u8cArrayToString(const std::vector<Utf8Char>& u8cArray);

// How text is measured, for the whole process. Fixed: ASCII 1, every other
// character 2 (suits Chinese text; leaves gaps after accented letters, box
// drawing and symbols, which terminals draw one column wide). Unicode: text is
// taken by grapheme clusters (core/grapheme.h), each in one cell of the
// columns the terminal gives it (unicode_width.h, getGraphemePrintWidth), so
// a letter and its combining marks, a ZWJ emoji sequence or a flag are
// measured, cut, drawn and edited as one. Under both, the radio and arrow
// glyphs take their measured width.
enum class WidthRule : uint8_t { Fixed, Unicode };

// The rule is read whenever text is measured or drawn, so a change shows in
// the next frame. Throws std::invalid_argument for a value that names no rule.
void setWidthRule(WidthRule rule);
WidthRule getWidthRule();

// The one width function: every measurement of text ends here. Under Fixed:
// ASCII 1, the radio and arrow glyphs their measured width, every other
// character 2. Under Unicode: ASCII 1 (control characters included, as under
// Fixed), the glyphs their measured width once measured, every other
// character its terminal width, with characters the terminal does not print
// (and broken sequences) counted as one column.
uint8_t getPrintWidth(const Utf8Char& u8c);
// The same by a rule given, for a walk that must measure every character by
// one rule even if another thread switches it meanwhile.
uint8_t getPrintWidth(const Utf8Char& u8c, WidthRule rule);
// Text and sequences of characters: under Fixed the sum of the characters'
// widths, under Unicode the sum of the clusters'.
int32_t getPrintWidth(std::string_view str);
int32_t getPrintWidth(const std::vector<Utf8Char>& u8cArray);
int32_t getPrintWidth(const Utf8Char* chars, size_t count);

// Columns one grapheme cluster takes under the Unicode rule, given its first
// character and the rest (`tail`, possibly empty): the first character's
// width (or, if that is 0, the first later character's that is not), except
// that an emoji presentation sequence (a character with an emoji style and
// U+FE0F, "❤️") and a flag (two regional indicators) take 2.
uint8_t getGraphemePrintWidth(const Utf8Char& first, std::string_view tail);
uint8_t getGraphemePrintWidth(const Utf8Char* chars, size_t count);

// Byte length of what one cell shows under the Unicode rule: the grapheme
// cluster at str[pos], except that CR and LF stay characters of their own (as
// every control character is one cell, and a line feed breaks a row where
// text is drawn by rows). Throws as utf8CharLength does.
size_t graphemeCellLength(std::string_view str, size_t pos);

// What one cell shows from str[pos] under `rule`: under Fixed one character,
// under Unicode one cluster (graphemeCellLength). Returns its byte length and
// puts its width (getPrintWidth's, by clusters under Unicode) in `columns`.
// For walkers that lay text out cell by cell as drawing does.
size_t textCellLength(std::string_view str, size_t pos, WidthRule rule, uint8_t& columns);

// The longest run of whole characters from byte beginByte that fits in width
// columns, counting every non-ASCII character as 2 under Fixed; under Unicode
// the longest run of whole clusters, each as getGraphemePrintWidth measures
// it (zero-width ones join the run). Throws std::out_of_range
// "invalid string_view position" when beginByte lies past the end.
std::string_view limitStrPrintWidth(std::string_view str, uint32_t width, size_t beginByte = 0);
std::string_view limitStrPrintWidth(std::string_view str, uint32_t width, size_t beginByte,
                                    WidthRule rule);

// (rows, widest row) of text split at line feeds.
std::pair<int32_t, int32_t> getMultiRowPrintSize(std::string_view str);

// Byte length of the character that starts at str[pos] (pos < str.size()), as
// its lead byte says; throws the invalid-sequence error for a continuation byte
// or a sequence the text ends inside. For walkers that must not allocate.
size_t utf8CharLength(std::string_view str, size_t pos);

// Builds characters from bytes that arrive one at a time (typed keys, a
// paste), keeping only well-formed UTF-8: no overlong form, no surrogate,
// nothing past U+10FFFF. Bytes that can no longer become such a character are
// dropped as soon as that is certain: a stray continuation byte, a lead byte
// that never starts one, a sequence broken by a byte that cannot continue it.
class Utf8Assembler {
public:
    // True when `byte` completes a character, which is then in `out` (an
    // ASCII byte is one at once and drops an unfinished sequence before it).
    bool feed(unsigned char byte, Utf8Char& out);
    // Drops an unfinished sequence.
    void reset() { have_ = 0; }
    bool pending() const { return have_ > 0; }

private:
    Utf8Char pending_;
    int have_ = 0;
    int need_ = 0;
};

// The engine publishes the widths it measured on the terminal here, the one
// place they are kept; see utf8.cpp. 0 until measured.
void setMeasuredGlyphWidths(int32_t radioWidth, int32_t arrowWidth);
int32_t measuredRadioGlyphWidth();
int32_t measuredArrowGlyphWidth();

}  // namespace vellum

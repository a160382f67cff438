#include "core/utf8.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

#include "core/frame_requests.h"
#include "core/grapheme.h"
#include "core/unicode_width.h"

namespace vellum {

namespace {

// The measured widths of the radio and arrow glyphs. They live here rather than
// in the engine so that text can be measured with or without an engine. Both
// start at 0 because that is what the engine holds before it has measured the
// terminal: text measured before any engine exists, or after the last one is
// gone (it resets them to 0), then agrees with an engine that has not measured
// yet, and widgets laid out at either moment come out the same. Atomics, since
// the engine may publish from another thread than the one measuring text.
std::atomic<int32_t> measuredRadioWidth{0};
std::atomic<int32_t> measuredArrowWidth{0};

// Read on every measurement rather than captured anywhere, so switching it
// between frames lays out and draws the next frame entirely by the new rule.
std::atomic<WidthRule> widthRule{WidthRule::Fixed};

// A non-ASCII character under the Unicode rule. Characters the terminal does
// not print keep one column: the frame encoder shows them as a blank there, so
// neither the text around them nor a cursor moving over them loses its place.
uint8_t unicodeWidth(const Utf8Char& u8c) {
    const int32_t cp = decodeUtf8Char(u8c);
    if (cp < 0) return 1;
    const int columns = unicodeColumns(char32_t(cp));
    return columns < 0 ? 1 : uint8_t(columns);
}

[[noreturn]] void throwInvalidSequence() {
    throw std::invalid_argument("不正确的UTF-8序列");
}

// Only the lead byte decides the length; continuation bytes are not examined.
size_t lengthFromLead(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) throwInvalidSequence();
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

Utf8Char charAt(std::string_view str, size_t pos, size_t len) {
    Utf8Char u8c;
    for (size_t i = 0; i < len; ++i) u8c.bytes[i] = str[pos + i];
    return u8c;
}

// Sums that cannot be represented stop at the largest value instead of wrapping.
int32_t saturate(int64_t sum) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    return sum > kMax ? int32_t(kMax) : int32_t(sum);
}

}  // namespace

void setWidthRule(WidthRule rule) {
    if (rule != WidthRule::Fixed && rule != WidthRule::Unicode) {
        throw std::invalid_argument("unknown width rule");
    }
    if (widthRule.exchange(rule, std::memory_order_relaxed) != rule) frame_requests::noteChange();
}

WidthRule getWidthRule() {
    return widthRule.load(std::memory_order_relaxed);
}

void setMeasuredGlyphWidths(int32_t radioWidth, int32_t arrowWidth) {
    const int32_t oldRadio = measuredRadioWidth.exchange(radioWidth, std::memory_order_relaxed);
    const int32_t oldArrow = measuredArrowWidth.exchange(arrowWidth, std::memory_order_relaxed);
    const bool differ = oldRadio != radioWidth || oldArrow != arrowWidth;
    // Drawing reads these widths: a frame drawn with the old ones is stale.
    if (differ) frame_requests::noteChange();
}

int32_t measuredRadioGlyphWidth() {
    return measuredRadioWidth.load(std::memory_order_relaxed);
}

int32_t measuredArrowGlyphWidth() {
    return measuredArrowWidth.load(std::memory_order_relaxed);
}

size_t utf8CharLength(std::string_view str, size_t pos) {
    size_t len = lengthFromLead(static_cast<unsigned char>(str[pos]));
    // A sequence the text ends inside is refused rather than read past the end
    // or silently shortened into a different character.
    if (len > str.size() - pos) throwInvalidSequence();
    return len;
}

std::vector<Utf8Char> getUtf8Chars(std::string_view str) {
    std::vector<Utf8Char> chars;
    for (size_t pos = 0; pos < str.size();) {
        size_t len = utf8CharLength(str, pos);
        chars.push_back(charAt(str, pos, len));
        pos += len;
    }
    return chars;
}

std::string u8cArrayToString(const std::vector<Utf8Char>& u8cArray) {
    std::string out;
    out.reserve(u8cArray.size());
    for (const Utf8Char& u8c : u8cArray) out.append(u8c.bytes, size_t(u8c.length()));
    return out;
}

uint8_t getPrintWidth(const Utf8Char& u8c) {
    return getPrintWidth(u8c, getWidthRule());
}

uint8_t getPrintWidth(const Utf8Char& u8c, WidthRule rule) {
    if (u8c.isAscii()) return 1;
    const uint32_t w = u8c.word();
    const bool unicode = rule == WidthRule::Unicode;
    bool glyph = true;
    uint8_t measured = 0;
    if (w == RADIO_BTN_UNCHECKED.word() || w == RADIO_BTN_CHECKED.word()) {
        measured = uint8_t(measuredRadioWidth.load(std::memory_order_relaxed) & 0xFF);
    } else if (w == ARROW_LEFT.word() || w == ARROW_UP.word() || w == ARROW_RIGHT.word() ||
               w == ARROW_DOWN.word()) {
        measured = uint8_t(measuredArrowWidth.load(std::memory_order_relaxed) & 0xFF);
    } else {
        glyph = false;
    }
    if (!unicode) return glyph ? measured : 2;
    // Under Unicode a glyph not measured yet (no engine, or before init) takes
    // the width the table gives it rather than vanishing as a 0-column one.
    if (glyph && measured != 0) return measured;
    return unicodeWidth(u8c);
}

namespace {

const Utf8Char kEmojiPresentation{'\xEF', '\xB8', '\x8F'};  // U+FE0F

// The one place a cluster's width is decided; `rest` reads the characters
// after the first, one per call, until it returns false.
template <typename Rest>
uint8_t clusterWidth(const Utf8Char& first, Rest&& rest) {
    uint8_t width = getPrintWidth(first, WidthRule::Unicode);
    Utf8Char second;
    if (!rest(second)) return width;
    const GraphemeProperties head = graphemeProperties(first);
    if (second == kEmojiPresentation && head.emojiStyle()) return 2;
    if (head.breakValue() == GraphemeBreak::RegionalIndicator &&
        graphemeProperties(second).breakValue() == GraphemeBreak::RegionalIndicator)
        return 2;
    for (Utf8Char next = second; width == 0;) {
        width = getPrintWidth(next, WidthRule::Unicode);
        if (!rest(next)) break;
    }
    return width;
}

}  // namespace

uint8_t getGraphemePrintWidth(const Utf8Char& first, std::string_view tail) {
    size_t pos = 0;
    return clusterWidth(first, [&](Utf8Char& next) {
        if (pos >= tail.size()) return false;
        const size_t len = std::min<size_t>(utf8CharLength(tail, pos), 4);
        next = charAt(tail, pos, len);
        pos += len;
        return true;
    });
}

uint8_t getGraphemePrintWidth(const Utf8Char* chars, size_t count) {
    if (count == 0) return 0;
    size_t i = 1;
    return clusterWidth(chars[0], [&](Utf8Char& next) {
        if (i >= count) return false;
        next = chars[i++];
        return true;
    });
}

size_t graphemeCellLength(std::string_view str, size_t pos) {
    const char lead = str[pos];
    if (lead == '\r' || lead == '\n') return 1;
    const size_t len = graphemeLength(str, pos);
    // A cluster ends before a CR anyway; only CR LF itself is split.
    return len;
}

size_t textCellLength(std::string_view str, size_t pos, WidthRule rule, uint8_t& columns) {
    const size_t first = utf8CharLength(str, pos);
    const size_t len = rule == WidthRule::Unicode ? graphemeCellLength(str, pos) : first;
    if (len == 1) {
        columns = 1;
    } else if (len == first) {
        columns = getPrintWidth(charAt(str, pos, first), rule);
    } else {
        columns = getGraphemePrintWidth(charAt(str, pos, std::min<size_t>(first, 4)),
                                        str.substr(pos + first, len - first));
    }
    return len;
}

int32_t getPrintWidth(std::string_view str) {
    int64_t sum = 0;
    const WidthRule rule = getWidthRule();
    for (size_t pos = 0; pos < str.size();) {
        uint8_t columns;
        pos += textCellLength(str, pos, rule, columns);
        sum += columns;
    }
    return saturate(sum);
}

int32_t getPrintWidth(const Utf8Char* chars, size_t count) {
    int64_t sum = 0;
    const WidthRule rule = getWidthRule();
    if (rule != WidthRule::Unicode) {
        for (size_t i = 0; i < count; ++i) sum += getPrintWidth(chars[i], rule);
        return saturate(sum);
    }
    // One walk over the characters; CR and LF stay cells of their own, as in
    // text.
    size_t start = 0;
    GraphemeWalker walker(chars, count, 0);
    while (start < count) {
        const char lead = chars[start].bytes[0];
        size_t end;
        if (lead == '\r' || lead == '\n') {
            end = start + 1;
            walker = GraphemeWalker(chars, count, end);
        } else {
            end = walker.next();
        }
        sum += getGraphemePrintWidth(chars + start, end - start);
        start = end;
    }
    return saturate(sum);
}

int32_t getPrintWidth(const std::vector<Utf8Char>& u8cArray) {
    return getPrintWidth(u8cArray.data(), u8cArray.size());
}

std::string_view limitStrPrintWidth(std::string_view str, uint32_t width, size_t beginByte) {
    return limitStrPrintWidth(str, width, beginByte, getWidthRule());
}

std::string_view limitStrPrintWidth(std::string_view str, uint32_t width, size_t beginByte,
                                    WidthRule rule) {
    if (beginByte > str.size()) throw std::out_of_range("invalid string_view position");
    uint64_t sum = 0;
    size_t pos = beginByte;
    const bool unicode = rule == WidthRule::Unicode;
    while (pos < str.size()) {
        const bool ascii = static_cast<unsigned char>(str[pos]) < 0x80;
        // Under Fixed deliberately not the measured widths: a cut must hold
        // whatever the terminal turns out to draw, so every non-ASCII
        // character counts 2. Under Unicode the cut counts exactly what
        // drawing will use, whole clusters, so a row is filled to its last
        // column and no cluster is split.
        size_t len;
        if (unicode) {
            uint8_t columns;
            len = textCellLength(str, pos, rule, columns);
            sum += columns;
        } else {
            len = ascii ? 1 : utf8CharLength(str, pos);
            sum += len == 1 ? 1 : 2;
        }
        if (sum > width) break;
        pos += len;
    }
    return str.substr(beginByte, pos - beginByte);
}

bool Utf8Assembler::feed(unsigned char byte, Utf8Char& out) {
    if (byte < 0x80) {
        have_ = 0;
        out = Utf8Char(char(byte));
        return true;
    }
    if ((byte & 0xC0) != 0x80) {
        // A lead byte: whatever was unfinished is dropped.
        have_ = 0;
        if (byte >= 0xC2 && byte <= 0xDF) {
            need_ = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            need_ = 3;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            need_ = 4;
        } else {
            return false;  // C0, C1 (overlong) and F5-FF start nothing
        }
        pending_ = Utf8Char(char(byte));
        have_ = 1;
        return false;
    }
    if (have_ == 0) return false;  // a continuation byte of nothing
    if (have_ == 1) {
        // The second byte alone rules out the overlong forms, the surrogates
        // and what lies past U+10FFFF.
        const auto lead = static_cast<unsigned char>(pending_.bytes[0]);
        const bool fits = (lead == 0xE0 && byte >= 0xA0) || (lead == 0xED && byte <= 0x9F) ||
                          (lead == 0xF0 && byte >= 0x90) || (lead == 0xF4 && byte <= 0x8F) ||
                          (lead != 0xE0 && lead != 0xED && lead != 0xF0 && lead != 0xF4);
        if (!fits) {
            have_ = 0;
            return false;
        }
    }
    pending_.bytes[have_++] = char(byte);
    if (have_ < need_) return false;
    have_ = 0;
    out = pending_;
    return true;
}

std::pair<int32_t, int32_t> getMultiRowPrintSize(std::string_view str) {
    int64_t rows = 1;
    int32_t widest = 0;
    size_t rowBegin = 0;
    while (true) {
        size_t lineFeed = str.find('\n', rowBegin);
        std::string_view row =
            str.substr(rowBegin, lineFeed == std::string_view::npos ? std::string_view::npos
                                                                    : lineFeed - rowBegin);
        int32_t w = getPrintWidth(row);
        if (w > widest) widest = w;
        if (lineFeed == std::string_view::npos) break;
        ++rows;
        rowBegin = lineFeed + 1;
    }
    return {saturate(rows), widest};
}

}  // namespace vellum

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/utf8_char.h"

namespace vellum {

// Extended grapheme clusters, Unicode's user-perceived characters (UAX #29):
// a letter with its combining marks, a Hangul syllable spelt in jamo, an
// emoji with its modifiers, variation selector and ZWJ-joined partners, a
// pair of regional indicators (a flag). Under WidthRule::Unicode text is
// measured, cut, drawn and edited by these, so none is ever split.

// The Grapheme_Cluster_Break values, numbered as the generated table
// (scripts/gen_grapheme_table.py) stores them.
enum class GraphemeBreak : uint8_t {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
};

// What segmentation and measuring know of one code point, packed in a byte:
// the break value in the low four bits, then two flags.
struct GraphemeProperties {
    static constexpr uint8_t kExtendedPictographic = 0x10;
    static constexpr uint8_t kEmojiStyle = 0x20;

    GraphemeBreak breakValue() const { return GraphemeBreak(bits & 0x0F); }
    bool extendedPictographic() const { return (bits & kExtendedPictographic) != 0; }
    // Has an emoji presentation sequence: followed by U+FE0F it is drawn as
    // a two-column emoji.
    bool emojiStyle() const { return (bits & kEmojiStyle) != 0; }

    uint8_t bits = 0;
};

GraphemeProperties graphemeProperties(char32_t codePoint);
// Of one Utf8Char: a broken sequence counts as a control character, so it
// always stands alone.
GraphemeProperties graphemeProperties(const Utf8Char& ch);

// Finds cluster boundaries walking forwards, one character at a time, with
// the little context the rules need (an emoji ZWJ sequence under way, the
// length of a run of regional indicators).
class GraphemeBreaker {
public:
    // True when a cluster ends before a character with `props`; always true
    // for the first character.
    bool breakBefore(GraphemeProperties props);

private:
    enum class Pictographic : uint8_t { None, Base, Joined };
    bool started_ = false;
    GraphemeBreak previous_ = GraphemeBreak::Other;
    Pictographic pictographic_ = Pictographic::None;  // ExtPict Extend* (ZWJ)
    uint32_t regionalRun_ = 0;                        // regional indicators just before
};

// Walks the clusters of a sequence of characters from a cluster boundary
// (its start, or a boundary found before), feeding each character to the
// rules once: a whole line costs its length, however long its runs of
// regional indicators or joined emoji. With `clusters` false every character
// is a cluster of its own (the Fixed width rule's walk).
class GraphemeWalker {
public:
    GraphemeWalker(const Utf8Char* chars, size_t count, size_t from, bool clusters = true)
        : chars_(chars), count_(count), pos_(from), clusters_(clusters) {}
    // The end of the cluster at the walker's place, which then becomes its
    // place; `count` once at the end.
    size_t next();
    size_t position() const { return pos_; }

private:
    const Utf8Char* chars_;
    size_t count_;
    size_t pos_;
    bool clusters_;
    bool fedCurrent_ = false;  // chars_[pos_] was seen as the end of the last cluster
    GraphemeBreaker breaker_;
};

// Byte length of the cluster that starts at str[pos] (pos < str.size()).
// Characters are taken as utf8CharLength takes them, and its error is thrown
// for a continuation byte or a sequence the text ends inside.
size_t graphemeLength(std::string_view str, size_t pos);

// For text kept as characters (the text widgets): the boundary after the
// cluster that starts at or contains chars[index] (index < count), and the
// start of the cluster that ends at or contains index (0 < index <= count).
// Only the characters around index are read, not the whole sequence.
size_t nextGraphemeBoundary(const Utf8Char* chars, size_t count, size_t index);
size_t previousGraphemeBoundary(const Utf8Char* chars, size_t count, size_t index);

}  // namespace vellum

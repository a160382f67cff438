/*
 * Cuts text into clusters by looking up each character's break class in a sorted run table and
 * asking whether a cluster ends before it. pairRule settles what two neighbours alone can settle;
 * GraphemeBreaker adds the state for emoji joined by ZWJ and for regional indicators, so it must
 * be fed every character in order. The walker and graphemeLength go forwards from a known
 * boundary. The two boundary functions may be asked about the middle of a cluster, so they first
 * step back to a certain start.
 */
#include "core/grapheme.h"

#include <algorithm>
#include <array>

#include "core/grapheme_table.h"
#include "core/unicode_width.h"
#include "core/utf8.h"

namespace vellum {

namespace {

using B = GraphemeBreak;

GraphemeProperties lookUp(char32_t codePoint) {
    const GraphemeRun* end = kGraphemeRuns + kGraphemeRunCount;
    // Finds the first run that starts beyond the code point; the run before it is then the only
    // one that can hold it, which relies on the table being sorted.
    const GraphemeRun* run =
        std::upper_bound(kGraphemeRuns, end, uint32_t(codePoint),
                         [](uint32_t cp, const GraphemeRun& r) { return cp < r.first; });
    if (run == kGraphemeRuns) return {};
    --run;
    return uint32_t(codePoint) <= run->last ? GraphemeProperties{run->properties}
                                            : GraphemeProperties{};
}

// ASCII is most text: its properties are read from a small copy of the table.
const std::array<GraphemeProperties, 128>& asciiProperties() {
    static const std::array<GraphemeProperties, 128> table = [] {
        std::array<GraphemeProperties, 128> t{};
        for (char32_t cp = 0; cp < 128; ++cp) t[cp] = lookUp(cp);
        return t;
    }();
    return table;
}

bool isControl(B b) {
    return b == B::Control || b == B::CR || b == B::LF;
}

// What the rules that look at two neighbours alone say about the place
// between them; the two rules that need more context (emoji ZWJ sequences,
// regional indicator pairs) are left to the caller.
enum class Pair : uint8_t { Break, Join, Context };

Pair pairRule(GraphemeProperties before, GraphemeProperties after) {
    const B p = before.breakValue();
    const B c = after.breakValue();
    // The order of the tests counts: CR LF must join before the control test parts it, and
    // controls must part before GB9, so a combining mark after a newline starts its own cluster.
    if (p == B::CR && c == B::LF) return Pair::Join;       // GB3
    if (isControl(p) || isControl(c)) return Pair::Break;  // GB4, GB5
    if (p == B::L && (c == B::L || c == B::V || c == B::LV || c == B::LVT))
        return Pair::Join;                                                             // GB6
    if ((p == B::LV || p == B::V) && (c == B::V || c == B::T)) return Pair::Join;      // GB7
    if ((p == B::LVT || p == B::T) && c == B::T) return Pair::Join;                    // GB8
    if (c == B::Extend || c == B::ZWJ || c == B::SpacingMark) return Pair::Join;       // GB9, GB9a
    if (p == B::Prepend) return Pair::Join;                                            // GB9b
    if (p == B::ZWJ && after.extendedPictographic()) return Pair::Context;             // GB11
    if (p == B::RegionalIndicator && c == B::RegionalIndicator) return Pair::Context;  // GB12, GB13
    return Pair::Break;                                                                // GB999
}

GraphemeProperties propertiesAt(std::string_view str, size_t pos, size_t len) {
    if (len == 1) return graphemeProperties(char32_t(static_cast<unsigned char>(str[pos])));
    Utf8Char ch;
    for (size_t i = 0; i < len && i < 4; ++i) ch.bytes[i] = str[pos + i];
    return graphemeProperties(ch);
}

}  // namespace

GraphemeProperties graphemeProperties(char32_t codePoint) {
    if (codePoint < 128) return asciiProperties()[codePoint];
    return lookUp(codePoint);
}

GraphemeProperties graphemeProperties(const Utf8Char& ch) {
    const int32_t cp = decodeUtf8Char(ch);
    if (cp < 0) return GraphemeProperties{uint8_t(B::Control)};
    return graphemeProperties(char32_t(cp));
}

bool GraphemeBreaker::breakBefore(GraphemeProperties props) {
    const B c = props.breakValue();
    bool brk = true;
    if (started_) {
        // Only the break value of the previous character is kept. That is enough because pairRule
        // reads the pictographic flag of the later character alone.
        const GraphemeProperties before{uint8_t(previous_)};
        switch (pairRule(before, props)) {
            case Pair::Break:
                brk = true;
                break;
            case Pair::Join:
                brk = false;
                break;
            case Pair::Context:
                // An even run before this indicator means the earlier ones are all paired. For
                // four in a row the runs are 1, 2 and 3 before the second, third and fourth: join,
                // break, join, so two flags.
                brk = c == B::RegionalIndicator ? regionalRun_ % 2 == 0
                                                : pictographic_ != Pictographic::Joined;
                break;
        }
    }
    // The state moves on only after the decision, which needs what stood before this character.
    started_ = true;
    previous_ = c;
    if (props.extendedPictographic()) {
        pictographic_ = Pictographic::Base;
    } else if (c == B::Extend && pictographic_ == Pictographic::Base) {
        // Extend* after the pictograph keeps the sequence open.
    } else if (c == B::ZWJ && pictographic_ == Pictographic::Base) {
        pictographic_ = Pictographic::Joined;
    } else {
        pictographic_ = Pictographic::None;
    }
    regionalRun_ = c == B::RegionalIndicator ? regionalRun_ + 1 : 0;
    return brk;
}

size_t GraphemeWalker::next() {
    if (pos_ >= count_) return count_;
    if (!clusters_) return ++pos_;
    // The character that ended the last cluster has already gone through the breaker. Feeding it
    // again would count a regional indicator twice and shift the pairing.
    if (!fedCurrent_) breaker_.breakBefore(graphemeProperties(chars_[pos_]));
    size_t end = pos_ + 1;
    fedCurrent_ = false;
    for (; end < count_; ++end) {
        if (breaker_.breakBefore(graphemeProperties(chars_[end]))) {
            fedCurrent_ = true;
            break;
        }
    }
    pos_ = end;
    return end;
}

size_t graphemeLength(std::string_view str, size_t pos) {
    const auto lead = static_cast<unsigned char>(str[pos]);
    size_t end = pos + (lead < 0x80 ? 1 : utf8CharLength(str, pos));
    // Two ASCII characters always part, except CR LF.
    if (end == str.size()) return end - pos;
    if (lead < 0x80 && static_cast<unsigned char>(str[end]) < 0x80)
        return lead == '\r' && str[end] == '\n' ? 2 : 1;
    GraphemeBreaker breaker;
    breaker.breakBefore(propertiesAt(str, pos, end - pos));
    while (end < str.size()) {
        const size_t len = utf8CharLength(str, end);
        if (breaker.breakBefore(propertiesAt(str, end, len))) break;
        end += len;
    }
    return end - pos;
}

namespace {

// The nearest place at or before `index` where a cluster certainly begins,
// whatever comes before it: the walk forwards can start there afresh.
size_t certainStart(const Utf8Char* chars, size_t index) {
    size_t p = index;
    while (p > 0) {
        // Context is no certain break, so a run of regional indicators is walked back to its
        // first, where the pairing starts.
        if (pairRule(graphemeProperties(chars[p - 1]), graphemeProperties(chars[p])) == Pair::Break)
            break;
        --p;
    }
    return p;
}

}  // namespace

size_t nextGraphemeBoundary(const Utf8Char* chars, size_t count, size_t index) {
    if (index >= count) return count;
    GraphemeBreaker breaker;
    size_t i = certainStart(chars, index);
    breaker.breakBefore(graphemeProperties(chars[i]));
    for (++i; i < count; ++i) {
        // The breaker is asked before the index is compared, so characters up to index still feed
        // its state while their boundaries are passed over.
        if (breaker.breakBefore(graphemeProperties(chars[i])) && i > index) break;
    }
    return i;
}

size_t previousGraphemeBoundary(const Utf8Char* chars, size_t count, size_t index) {
    if (index == 0) return 0;
    if (index > count) index = count;
    // Starts from the character before index, whose cluster is the one wanted. For four regional
    // indicators and index 4 the walk starts at 0, finds a boundary at 2 and returns 2.
    size_t i = certainStart(chars, index - 1);
    size_t boundary = i;
    GraphemeBreaker breaker;
    breaker.breakBefore(graphemeProperties(chars[i]));
    for (++i; i < index; ++i) {
        if (breaker.breakBefore(graphemeProperties(chars[i]))) boundary = i;
    }
    return boundary;
}

}  // namespace vellum

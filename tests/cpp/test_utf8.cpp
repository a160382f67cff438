#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "support/expect_error.h"

namespace vellum {
namespace {

constexpr const char* kBadSequence = "不正确的UTF-8序列";

// Every test starts and ends with the widths an unmeasured engine has.
class Utf8Test : public ::testing::Test {
protected:
    void SetUp() override { setMeasuredGlyphWidths(0, 0); }
    void TearDown() override { setMeasuredGlyphWidths(0, 0); }
};

std::vector<uint8_t> bytesOf(const Utf8Char& c) {
    return {uint8_t(c.bytes[0]), uint8_t(c.bytes[1]), uint8_t(c.bytes[2]), uint8_t(c.bytes[3])};
}

TEST_F(Utf8Test, TextWidthCountsAsciiOneAndEverythingElseTwo) {
    struct Case {
        std::string text;
        int32_t width;
    };
    const Case cases[] = {
        {"a你b", 4},
        {"", 0},
        {"\n", 1},
        {"\t\r\x01\x7F", 4},
        {"\xD0\x96", 2},          // Cyrillic Ж
        {"é", 2},                 // C3 A9
        {"\xF0\x9F\x98\x80", 2},  // 4-byte emoji
        {"\xCC\x81", 2},          // a combining mark is not zero width here
        {"\xF8\x80\x80\x80", 2},  // lead bytes F8-FF still mean four bytes
        {"\xC0\x80", 2},          // continuation bytes are never examined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(getPrintWidth(std::string_view(c.text)), c.width);
        EXPECT_EQ(getPrintWidth(getUtf8Chars(c.text)), c.width);
    }
}

TEST_F(Utf8Test, GlyphsTakeTheirMeasuredWidth) {
    // Unmeasured: the six glyphs are 0 columns wide.
    EXPECT_EQ(getPrintWidth(std::string_view("○")), 0);
    EXPECT_EQ(getPrintWidth(ARROW_UP), 0);

    setMeasuredGlyphWidths(1, 2);
    EXPECT_EQ(getPrintWidth(std::string_view("○")), 1);
    EXPECT_EQ(getPrintWidth(std::string_view("○x")), 2);
    EXPECT_EQ(getPrintWidth(std::string_view("\xF0\x9F\x98\x80●")), 3);
    EXPECT_EQ(getPrintWidth(std::string_view("←↑→↓")), 8);
    EXPECT_EQ(getPrintWidth(std::vector<Utf8Char>{RADIO_BTN_CHECKED, ARROW_DOWN}), 3);
    // A neighbour of the glyphs is an ordinary wide character.
    EXPECT_EQ(getPrintWidth(Utf8Char('\xE2', '\x97', '\x8C')), 2);
    EXPECT_EQ(getPrintWidth(Utf8Char('\xE2', '\x86', '\x94')), 2);

    // Only the low 8 bits of a measurement count.
    setMeasuredGlyphWidths(0x101, 0x1FE);
    EXPECT_EQ(getPrintWidth(RADIO_BTN_UNCHECKED), 1);
    EXPECT_EQ(getPrintWidth(ARROW_LEFT), 0xFE);

    setMeasuredGlyphWidths(0, 0);
    EXPECT_EQ(getPrintWidth(RADIO_BTN_CHECKED), 0);
}

TEST_F(Utf8Test, OneCharacterWidthOfAsciiAndEmpty) {
    EXPECT_EQ(getPrintWidth(Utf8Char()), 1);
    EXPECT_EQ(getPrintWidth(Utf8Char('\n')), 1);
    EXPECT_EQ(getPrintWidth(Utf8Char('z')), 1);
    EXPECT_EQ(getPrintWidth(Utf8Char('\xE4', '\xBD', '\xA0')), 2);
}

TEST_F(Utf8Test, SplitsIntoZeroPaddedCharactersAndJoinsBack) {
    const std::vector<Utf8Char> chars = getUtf8Chars("a你");
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(bytesOf(chars[0]), (std::vector<uint8_t>{0x61, 0, 0, 0}));
    EXPECT_EQ(bytesOf(chars[1]), (std::vector<uint8_t>{0xE4, 0xBD, 0xA0, 0}));
    EXPECT_EQ(u8cArrayToString(chars), "a你");

    const std::string mixed = "Жé\xF0\x9F\x98\x80\n";
    const std::vector<Utf8Char> split = getUtf8Chars(mixed);
    ASSERT_EQ(split.size(), 4u);
    EXPECT_EQ(bytesOf(split[2]), (std::vector<uint8_t>{0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(u8cArrayToString(split), mixed);

    EXPECT_TRUE(getUtf8Chars("").empty());
    // An empty element adds nothing to the text.
    EXPECT_EQ(u8cArrayToString({Utf8Char('a'), Utf8Char(), Utf8Char('b')}), "ab");
}

TEST_F(Utf8Test, LimitCutsWholeCharactersCountingNonAsciiAsTwo) {
    struct Case {
        std::string text;
        uint32_t width;
        size_t begin;
        std::string expected;
    };
    const Case cases[] = {
        {"abcde", 3, 0, "abc"},
        {"a你b", 2, 0, "a"},
        {"a你b", 3, 0, "a你"},
        {"a你b", 4, 0, "a你b"},
        {"abc", 10, 0, "abc"},
        {"abc", 2, 1, "bc"},
        {"abc", 5, 3, ""},
        {"abc", 0, 0, ""},
        {"", 5, 0, ""},
        {"你", 1, 0, ""},
        {"a你b", 2, 1, "你"},
        {"a\nb", 2, 0, "a\n"},
        // The walk stops at the first character that does not fit, so a bad
        // byte after the cut is never met.
        {"ab\x80", 1, 0, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " width " + std::to_string(c.width) + " begin " +
                     std::to_string(c.begin));
        std::string_view cut = limitStrPrintWidth(c.text, c.width, c.begin);
        EXPECT_EQ(cut, c.expected);
        // A view into the caller's text, not a copy.
        EXPECT_EQ(cut.data(), c.text.data() + c.begin);
    }
}

TEST_F(Utf8Test, LimitIgnoresMeasuredGlyphWidths) {
    setMeasuredGlyphWidths(1, 1);
    EXPECT_EQ(limitStrPrintWidth("○○", 3), "○");
    EXPECT_EQ(limitStrPrintWidth("↑↑", 4), "↑↑");
}

TEST_F(Utf8Test, LimitRejectsBadStartPositions) {
    EXPECT_THROW_MESSAGE(limitStrPrintWidth("abc", 2, 4), std::out_of_range,
                         "invalid string_view position");
    EXPECT_THROW_MESSAGE(limitStrPrintWidth("", 2, 1), std::out_of_range,
                         "invalid string_view position");
    // A byte offset into the middle of a character meets a continuation byte.
    EXPECT_THROW_MESSAGE(limitStrPrintWidth("你", 2, 1), std::invalid_argument, kBadSequence);
}

TEST_F(Utf8Test, MultiRowSizeCountsLineFeedsAndTheWidestRow) {
    struct Case {
        std::string text;
        int32_t rows;
        int32_t widest;
    };
    const Case cases[] = {
        {"ab\n你你你", 2, 6}, {"", 1, 0},        {"\n", 2, 0}, {"abc", 1, 3},
        {"a\n\nbcd\n", 4, 3}, {"ab\r\nc", 2, 3},  // a carriage return is one more column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(getMultiRowPrintSize(c.text), std::make_pair(c.rows, c.widest));
    }
    setMeasuredGlyphWidths(1, 1);
    EXPECT_EQ(getMultiRowPrintSize("○○○\n你"), std::make_pair(2, 3));
}

// Each walker over text, as one callable, for the invalid-input table.
const std::vector<std::pair<const char*, std::function<void(std::string_view)>>>& walkers() {
    static const std::vector<std::pair<const char*, std::function<void(std::string_view)>>> all = {
        {"getUtf8Chars", [](std::string_view s) { getUtf8Chars(s); }},
        {"getPrintWidth", [](std::string_view s) { getPrintWidth(s); }},
        {"limitStrPrintWidth", [](std::string_view s) { limitStrPrintWidth(s, 1000); }},
        {"getMultiRowPrintSize", [](std::string_view s) { getMultiRowPrintSize(s); }},
    };
    return all;
}

TEST_F(Utf8Test, EveryWalkerRejectsAContinuationByteAsLead) {
    for (const std::string text : {"\x80", "\xBF", "a\x80", "你\xA0", "ab\ncd\x9F"}) {
        for (const auto& [name, walk] : walkers()) {
            SCOPED_TRACE(std::string(name) + " on " + text);
            EXPECT_THROW_MESSAGE(walk(text), std::invalid_argument, kBadSequence);
        }
    }
}

TEST_F(Utf8Test, EveryWalkerRejectsASequenceCutShortByTheEnd) {
    // The whole character sits in the buffer but the view ends inside it: a
    // walker that read past the end of the view would accept it.
    const std::string buffer =
        "a你\xF0\x9F\x98\x80"
        "\xC3\xA9";
    const std::string_view truncated[] = {
        std::string_view(buffer).substr(0, 2),  // a + E4
        std::string_view(buffer).substr(0, 3),  // a + E4 BD
        std::string_view(buffer).substr(1, 1),  // E4
        std::string_view(buffer).substr(4, 3),  // F0 9F 98
        std::string_view(buffer).substr(8, 1),  // C3
    };
    for (std::string_view text : truncated) {
        for (const auto& [name, walk] : walkers()) {
            SCOPED_TRACE(std::string(name) + " on " + std::to_string(text.size()) + " bytes");
            EXPECT_THROW_MESSAGE(walk(text), std::invalid_argument, kBadSequence);
        }
    }
    // A line feed byte inside a cut-short sequence still ends the row.
    EXPECT_THROW_MESSAGE(getMultiRowPrintSize("\xE4\n\xA0"), std::invalid_argument, kBadSequence);
}

}  // namespace
}  // namespace vellum

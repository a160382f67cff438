/*
 * Checks how UTF-8 text is measured and cut to a number of columns under the two width rules,
 * Fixed and Unicode. The rule and the measured glyph widths are global settings rather than
 * arguments, so a test sets them first and the calls that follow depend on them. Two tests walk
 * tables that pair each text with one expected result per rule, which puts the differences between
 * the rules side by side.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/utf8.h"

namespace vellum {
namespace {

// Every test starts and ends under the default rule with unmeasured glyphs.
class WidthRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        setWidthRule(WidthRule::Fixed);
        setMeasuredGlyphWidths(0, 0);
    }
    // Runs after a failed assertion too, so a test that stops under Unicode or with measured
    // glyphs does not change the results of the next one.
    void TearDown() override {
        setWidthRule(WidthRule::Fixed);
        setMeasuredGlyphWidths(0, 0);
    }
};

TEST_F(WidthRuleTest, FixedIsTheDefaultAndTheRuleCanBeSwitched) {
    EXPECT_EQ(getWidthRule(), WidthRule::Fixed);
    setWidthRule(WidthRule::Unicode);
    EXPECT_EQ(getWidthRule(), WidthRule::Unicode);
    // A value outside the enum is refused before anything is stored: the check below still finds
    // Unicode.
    EXPECT_THROW(setWidthRule(WidthRule(7)), std::invalid_argument);
    EXPECT_EQ(getWidthRule(), WidthRule::Unicode);
}

// The same texts measured by both rules, with the glyphs measured 1 column
// wide (as most terminals draw them).
TEST_F(WidthRuleTest, WidthsUnderBothRules) {
    struct Case {
        const char* name;
        std::string text;
        // Apart from measured glyphs, these add 1 for an ASCII character and 2 for any other code
        // point, marks and joiners included. "世界 and é" gives 4 + 5 + 2 = 11, and the family's
        // five code points give 10.
        int32_t fixed;
        // Here é counts 1, so the same mixed text gives 4 + 5 + 1 = 10. Regional indicators pair
        // up from the left: three of them make one flag of 2 columns and a single one of 1,
        // together 3.
        int32_t unicode;
    };
    const Case cases[] = {
        {"ASCII", "hello|", 6, 6},
        {"e acute", "é", 2, 1},
        {"e + combining acute", "e\xCC\x81", 3, 1},
        {"CJK", "世", 2, 2},
        {"box drawing", "─", 2, 1},
        {"lower block", "▁", 2, 1},
        {"radio glyph", "●", 1, 1},
        {"arrow glyph", "↑", 1, 1},
        {"emoji", "\xF0\x9F\x98\x80", 2, 2},
        {"control character", "\x07", 1, 1},
        {"line feed", "\n", 1, 1},
        {"C1 control", "\xC2\x85", 2, 1},
        {"zero width space", "\xE2\x80\x8B", 2, 0},
        {"unassigned", "\xCD\xB8", 2, 1},
        {"broken sequence", "\xC0\x80", 2, 1},
        {"mixed", "世界 and é", 11, 10},
        {"words", "Café crème", 12, 10},
        {"eighth blocks", "▁▂▃▄▅▆▇█", 16, 8},
        // Under Unicode by grapheme clusters, each as wide as one cell shows it.
        {"Hangul jamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 6, 2},
        {"family (ZWJ sequence)",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 10, 2},
        {"heart", "\xE2\x9D\xA4", 2, 1},
        {"heart + U+FE0F", "\xE2\x9D\xA4\xEF\xB8\x8F", 4, 2},
        {"keycap one", "1\xEF\xB8\x8F\xE2\x83\xA3", 5, 2},
        {"thumbs up + skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 4, 2},
        {"one regional indicator", "\xF0\x9F\x87\xAB", 2, 1},
        {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 8, 4},
        {"a flag and half of one", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9", 6, 3},
        {"mark before any letter",
         "\xCC\x81"
         "a",
         3, 1},
    };
    // The fixture leaves both widths at 0, under which Fixed would give the radio and arrow rows 0
    // instead of 1.
    setMeasuredGlyphWidths(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (WidthRule rule : {WidthRule::Fixed, WidthRule::Unicode}) {
            setWidthRule(rule);
            const int32_t expected = rule == WidthRule::Fixed ? c.fixed : c.unicode;
            EXPECT_EQ(getPrintWidth(std::string_view(c.text)), expected);
            EXPECT_EQ(getPrintWidth(getUtf8Chars(c.text)), expected);
            // Two equal rows are as wide as one, so "hello|" twice gives 6, not a sum. A line feed
            // counts 1 in getPrintWidth but only separates rows here, so that case has nothing but
            // empty rows and width 0.
            EXPECT_EQ(getMultiRowPrintSize(c.text + "\n" + c.text).second,
                      c.text == "\n" ? 0 : expected);
        }
    }
}

TEST_F(WidthRuleTest, GlyphsKeepTheirMeasuredWidthUnderUnicode) {
    setWidthRule(WidthRule::Unicode);
    // Not measured yet: the table's width, not a vanishing 0.
    EXPECT_EQ(getPrintWidth(RADIO_BTN_CHECKED), 1);
    EXPECT_EQ(getPrintWidth(ARROW_UP), 1);
    setMeasuredGlyphWidths(2, 2);
    // The measurement covers the other radio and arrow glyphs as well, not just the two checked
    // above.
    EXPECT_EQ(getPrintWidth(RADIO_BTN_UNCHECKED), 2);
    EXPECT_EQ(getPrintWidth(ARROW_LEFT), 2);
    // Under Fixed, unmeasured glyphs stay 0 columns wide.
    setMeasuredGlyphWidths(0, 0);
    setWidthRule(WidthRule::Fixed);
    EXPECT_EQ(getPrintWidth(RADIO_BTN_CHECKED), 0);
}

TEST_F(WidthRuleTest, CutsFollowTheRule) {
    struct Case {
        std::string text;
        // An upper limit, not a target: 世 cut at 3 columns fills only 2, because the next
        // character would need 4.
        uint32_t width;
        // A byte offset into the text: 3 skips the three bytes of ▁, so the cut starts at ▂.
        size_t begin;
        std::string fixed;
        std::string unicode;
    };
    const Case cases[] = {
        {"héllo|", 3, 0, "hé", "hél"},
        {"Café crème", 8, 0, "Café cr", "Café crè"},
        {"世界 and é", 3, 0, "世", "世"},
        {"世界 and é", 10, 0, "世界 and ", "世界 and é"},
        // A zero-width mark stays with the character before it.
        {"e\xCC\x81x", 1, 0, "e", "e\xCC\x81"},
        {"e\xCC\x81x", 3, 0, "e\xCC\x81", "e\xCC\x81x"},
        {"▁▂▃", 2, 3, "▂", "▂▃"},
        {"○○", 1, 0, "", "○"},
        // A cluster is never split: it fits whole or waits for the next row.
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9x", 1, 0, "", ""},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9x", 2, 0, "\xF0\x9F\x91\xA8",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"},
        {"a\xE2\x9D\xA4\xEF\xB8\x8F"
         "b",
         2, 0, "a", "a"},
        {"a\xE2\x9D\xA4\xEF\xB8\x8F"
         "b",
         3, 0, "a\xE2\x9D\xA4", "a\xE2\x9D\xA4\xEF\xB8\x8F"},
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 3, 0,
         "\xF0\x9F\x87\xAB", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"
         "x",
         2, 0, "\xE1\x84\x92", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"},
    };
    setMeasuredGlyphWidths(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.width));
        setWidthRule(WidthRule::Fixed);
        // The cut ends at the first piece that does not fit, even if a later one would: with 2
        // columns, "a", a 2-column heart and "b" give "a", never "ab".
        EXPECT_EQ(limitStrPrintWidth(c.text, c.width, c.begin), c.fixed);
        setWidthRule(WidthRule::Unicode);
        EXPECT_EQ(limitStrPrintWidth(c.text, c.width, c.begin), c.unicode);
    }
}

}  // namespace
}  // namespace vellum

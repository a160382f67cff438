// The generated width table against the C library it was generated from.
// Windows builds have no wcwidth: this test is for the platforms that do.
#include <gtest/gtest.h>
#include <locale.h>
#include <wchar.h>

#include <initializer_list>

#include "core/unicode_width.h"
#include "core/unicode_width_table.h"

namespace vellum {
namespace {

// Systems name their UTF-8 locale differently, so the first one that loads is taken. Only the
// character type category is set, which is the one wcwidth depends on. The caller must free the
// result; null means none was found.
locale_t utf8Locale() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
        if (locale_t found = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr))) return found;
    }
    return locale_t(nullptr);
}

TEST(UnicodeWidth, TableAgreesWithWcwidthForEveryCodePoint) {
    const locale_t locale = utf8Locale();
    if (!locale) GTEST_SKIP() << "no UTF-8 locale on this system";
    // Switches the locale of this thread only. It has to be switched back before freelocale,
    // because a locale in use must not be freed.
    const locale_t previous = uselocale(locale);
    int mismatches = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        const int expected = wcwidth(wchar_t(cp));
        const int actual = unicodeColumns(cp);
        // Every mismatch is counted, but only the first ten are reported.
        if (actual != expected && ++mismatches <= 10) {
            ADD_FAILURE() << std::hex << "U+" << uint32_t(cp) << ": table " << actual
                          << ", wcwidth " << expected;
        }
    }
    uselocale(previous);
    freelocale(locale);
    EXPECT_EQ(mismatches, 0) << "run scripts/gen_width_table.py and commit the table";
}

TEST(UnicodeWidth, TableRunsAreSortedAndDisjoint) {
    ASSERT_GT(kWidthRunCount, 0u);
    for (size_t i = 0; i < kWidthRunCount; ++i) {
        EXPECT_LE(kWidthRuns[i].first, kWidthRuns[i].last) << i;
        // Width 1 is what a code point outside the runs gets, so a run for it would be redundant.
        EXPECT_NE(kWidthRuns[i].width, 1) << i;
        if (i > 0) {
            EXPECT_LT(kWidthRuns[i - 1].last, kWidthRuns[i].first) << i;
        }
    }
}

TEST(UnicodeWidth, DecodeAcceptsExactlyOneWellFormedCharacter) {
    struct Case {
        Utf8Char ch;
        int32_t codePoint;
    };
    // The first four cover lengths of one to four bytes. For C3 A9, the low bits 3 and 0x29
    // combine to 3 * 64 + 0x29 = 0xE9. Everything else must give -1.
    const Case cases[] = {
        {Utf8Char('a'), 0x61},
        {Utf8Char('\xC3', '\xA9'), 0xE9},
        {Utf8Char('\xE4', '\xB8', '\x96'), 0x4E16},
        {Utf8Char('\xF0', '\x9F', '\x98', '\x80'), 0x1F600},
        {Utf8Char(), -1},
        {Utf8Char('\xC0', '\x80'), -1},                  // overlong
        {Utf8Char('\xED', '\xA0', '\x80'), -1},          // surrogate
        {Utf8Char('\xF4', '\x90', '\x80', '\x80'), -1},  // past U+10FFFF
        {Utf8Char('\xC3'), -1},                          // cut short
        {Utf8Char('\xC3', '\xA9', 'x'), -1},             // something after it
        {Utf8Char('\x80'), -1},                          // no lead byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8Char(c.ch), c.codePoint) << std::hex << c.ch.word();
    }
}

}  // namespace
}  // namespace vellum

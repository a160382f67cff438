// Cluster boundaries against the Unicode Consortium's own test cases
// (GraphemeBreakTest.txt from Debian's unicode-data). Windows builds do not
// see that file: this test is for the platforms that do.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/grapheme.h"
#include "core/utf8.h"

#ifndef VELLUM_UNICODE_DATA
#define VELLUM_UNICODE_DATA "/usr/share/unicode"
#endif

namespace vellum {
namespace {

Utf8Char encode(char32_t cp) {
    Utf8Char c;
    if (cp < 0x80) {
        c.bytes[0] = char(cp);
    } else if (cp < 0x800) {
        c.bytes[0] = char(0xC0 | (cp >> 6));
        c.bytes[1] = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        c.bytes[0] = char(0xE0 | (cp >> 12));
        c.bytes[1] = char(0x80 | ((cp >> 6) & 0x3F));
        c.bytes[2] = char(0x80 | (cp & 0x3F));
    } else {
        c.bytes[0] = char(0xF0 | (cp >> 18));
        c.bytes[1] = char(0x80 | ((cp >> 12) & 0x3F));
        c.bytes[2] = char(0x80 | ((cp >> 6) & 0x3F));
        c.bytes[3] = char(0x80 | (cp & 0x3F));
    }
    return c;
}

// One line of the file: the characters and, for each place 0..n between
// them, whether a cluster boundary lies there.
struct Case {
    std::string line;
    std::vector<Utf8Char> chars;
    std::vector<bool> boundary;
};

std::vector<Case> readCases() {
    std::ifstream file(VELLUM_UNICODE_DATA "/auxiliary/GraphemeBreakTest.txt");
    std::vector<Case> cases;
    for (std::string line; std::getline(file, line);) {
        const std::string body = line.substr(0, line.find('#'));
        if (body.find_first_not_of(" \t") == std::string::npos) continue;
        Case c{line, {}, {}};
        std::istringstream words(body);
        for (std::string word; words >> word;) {
            if (word == "\xC3\xB7") {  // ÷
                c.boundary.push_back(true);
            } else if (word == "\xC3\x97") {  // ×
                c.boundary.push_back(false);
            } else {
                c.chars.push_back(encode(char32_t(std::stoul(word, nullptr, 16))));
            }
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

TEST(GraphemeBreak, EveryCaseOfTheUnicodeTestFile) {
    const std::vector<Case> cases = readCases();
    ASSERT_GT(cases.size(), 500u) << "install Debian's unicode-data (scripts/setup.sh does)";
    for (const Case& c : cases) {
        ASSERT_EQ(c.boundary.size(), c.chars.size() + 1) << c.line;
        const size_t n = c.chars.size();
        // As text: the clusters graphemeLength finds one after another.
        const std::string text = u8cArrayToString(c.chars);
        std::vector<bool> found(n + 1, false);
        found[0] = true;
        size_t index = 0;
        for (size_t pos = 0; pos < text.size();) {
            const size_t length = graphemeLength(text, pos);
            ASSERT_GT(length, 0u) << c.line;
            const size_t end = pos + length;
            for (size_t b = pos; b < end; index += 1) b += size_t(c.chars[index].length());
            found[index] = true;
            pos = end;
        }
        EXPECT_EQ(found, c.boundary) << c.line;

        // As characters, walked from the start.
        std::vector<bool> walked(n + 1, false);
        walked[0] = true;
        GraphemeWalker walker(c.chars.data(), n, 0);
        for (size_t end = walker.next(); end <= n; end = walker.next()) {
            walked[end] = true;
            if (end == n) break;
        }
        EXPECT_EQ(walked, c.boundary) << c.line;

        // As characters, from every place, the middle of a cluster included.
        for (size_t i = 0; i <= n; ++i) {
            size_t next = i + 1;
            while (next < n && !c.boundary[next]) ++next;
            if (i < n) {
                EXPECT_EQ(nextGraphemeBoundary(c.chars.data(), n, i), next)
                    << c.line << " from " << i;
            }
            if (i > 0) {
                size_t previous = i - 1;
                while (previous > 0 && !c.boundary[previous]) --previous;
                EXPECT_EQ(previousGraphemeBoundary(c.chars.data(), n, i), previous)
                    << c.line << " from " << i;
            }
        }
    }
}

}  // namespace
}  // namespace vellum

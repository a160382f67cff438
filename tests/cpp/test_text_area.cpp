#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/unicode_width.h"
#include "core/utf8.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "widgets/text_area.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using testing::TestHost;

class WidthRuleGuard {
public:
    ~WidthRuleGuard() { setWidthRule(WidthRule::Fixed); }
};

void typeBytes(TextArea& area, const std::string& bytes) {
    for (char byte : bytes) {
        KeyboardEvent key;
        key.eventType = KeyboardEventType::CharInput;
        key.keyChar = byte;
        area.keyboardEvent(key);
    }
}

// Every character of the text decodes as one well-formed UTF-8 character.
bool wellFormed(const std::string& text) {
    const std::vector<Utf8Char> chars = getUtf8Chars(text);
    return std::all_of(chars.begin(), chars.end(),
                       [](const Utf8Char& c) { return decodeUtf8Char(c) >= 0; });
}

// Bytes that are no character are dropped, whether typed or pasted; the
// whole characters around them stay.
TEST(TextAreaText, KeepsOnlyWellFormedCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"a surrogate",
         "a\xED\xA0\x80"
         "b",
         "ab"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         "ab"},
        {"an overlong three-byte form",
         "a\xE0\x80\xAF"
         "b",
         "ab"},
        {"past U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b",
         "ab"},
        {"a lead byte that starts nothing",
         "a\xF6\x80\x80\x80"
         "b\xFF"
         "c",
         "abc"},
        {"a stray continuation byte",
         "a\x80\xBF"
         "b",
         "ab"},
        {"a character cut by the next",
         "a\xE4\xBD"
         "b\xE4\xBD\xC3\xA9",
         "ab\xC3\xA9"},
        {"whole characters of every length",
         "\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x99\x82\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
         "\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x99\x82\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextArea typed;
        std::vector<std::string> seen;
        typed.addEventListener("textChanged",
                               std::function<void(const std::string&)>(
                                   [&](const std::string& text) { seen.push_back(text); }));
        typeBytes(typed, c.bytes);
        EXPECT_EQ(typed.getText(), c.kept);
        for (const std::string& text : seen) EXPECT_TRUE(wellFormed(text)) << text;

        TextArea pasted;
        pasted.pasteText(c.bytes);
        EXPECT_EQ(pasted.getText(), c.kept);
    }
}

TEST(TextAreaText, AWidthRuleChangeRewrapsInTheNextFrame) {
    WidthRuleGuard rule;
    TestHost host(20, 4);
    TextArea area;
    area.setGeometry(Rect(0, 0, 12, 3));  // ten columns of text beside the bar
    area.setText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 end");
    area.show();
    host.draw();
    // Under Fixed each "é" takes two columns: five fill a row.
    EXPECT_EQ(host.rows(0, 0, 10, 3), (Rows{"ééééé", "é end    ", "          "}));
    setWidthRule(WidthRule::Unicode);
    // Before any frame, the cursor already moves over the rows of the new
    // rule: the text is one row now, so Down has nowhere to go.
    area.setCursorPosition(0, 0);
    KeyboardEvent down;
    down.eventType = KeyboardEventType::SpecialInput;
    down.virtualKeyCode = 40;
    area.keyboardEvent(down);
    EXPECT_EQ(area.getCursorPosition(), (std::pair<int32_t, int32_t>{0, 0}));
    host.draw();
    EXPECT_EQ(host.rows(0, 0, 10, 3), (Rows{"éééééé end", "          ", "          "}));
}

// CPU time of pasting `lines` lines at the top of a text of as many lines.
std::clock_t pasteCost(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
    std::clock_t best = 0;
    for (int run = 0; run < 3; ++run) {
        TextArea area;
        area.setGeometry(Rect(0, 0, 40, 10));
        area.setText(text);
        area.setCursorPosition(0, 0);
        const std::clock_t start = std::clock();
        area.pasteText(text);
        const std::clock_t cost = std::clock() - start;
        EXPECT_EQ(area.getLineCount(), 2 * lines + 1);
        if (run == 0 || cost < best) best = cost;
    }
    return std::max<std::clock_t>(best, 1);
}

// The paste is one range insert: ten times the lines cost about ten times
// as much, not a hundred times.
TEST(TextAreaText, APasteCostsInProportionToTheText) {
    const double ratio = double(pasteCost(100'000)) / double(pasteCost(10'000));
    EXPECT_LT(ratio, 30.0);
}

TEST(TextAreaDraw, WrapsAtWordsOrScrollsSideways) {
    ScreenHarness h(30, 12);
    TextArea area;
    area.setGeometry(Rect(0, 7, 12, 3));  // ten columns of text beside the bar
    area.setText("alpha beta gamma\nxy");
    area.show();
    h.frame();
    EXPECT_EQ(h.region(0, 7, 10, 3), (Rows{"alpha     ", "beta gamma", "xy        "}));
    area.setWordWrap(false);
    area.setCursorPosition(0, 16);
    h.frame();
    // The view follows the cursor to the end of the long line.
    EXPECT_EQ(h.region(0, 7, 10, 1), (Rows{"eta gamma "}));
    area.setCursorPosition(0, 0);
    h.frame();
    EXPECT_EQ(h.region(0, 7, 10, 1), (Rows{"alpha beta"}));
}

TEST(TextAreaKeys, MultiByteCharactersArriveWholeAndEditsReportOnce) {
    ScreenHarness h(30, 12);
    TextArea area;
    area.setGeometry(Rect(0, 7, 20, 3));
    area.show();
    std::vector<std::string> seen;
    area.addEventListener("textChanged",
                          std::function<void(const std::string&)>(
                              [&](const std::string& text) { seen.push_back(text); }));
    h.tui().focusWidget(&area);
    h.type("aé");
    h.pump();
    // Two reports: the 'a' and the whole 'é', never half of it.
    EXPECT_EQ(seen, (Rows{"a", "aé"}));
    h.type("\nb");
    h.key(37);  // Left
    h.key(37);  // Left, to the end of the first line
    h.key(46);  // Delete joins the lines
    h.pump();
    EXPECT_EQ(area.getText(), "aéb");
    EXPECT_EQ(seen.back(), "aéb");
    EXPECT_EQ(seen.size(), 5u);
}

TEST(TextAreaPaste, OneEditWithLineBreaksKeptAndControlsDropped) {
    TextArea area;
    std::vector<std::string> seen;
    area.addEventListener("textChanged",
                          std::function<void(const std::string&)>(
                              [&](const std::string& text) { seen.push_back(text); }));
    area.setText("<>");
    area.setCursorPosition(0, 1);
    seen.clear();
    // CR LF and a lone CR are one break each, a tab a space; an escape, a
    // stray continuation byte and a cut-off character are not text.
    area.pasteText("a\r\nb\rc\td\x1b[31m\x80\xc3\xa9\xe4");
    EXPECT_EQ(area.getText(), "<a\nb\nc d[31m\xc3\xa9>");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(area.getCursorPosition(), (std::pair<int32_t, int32_t>{2, 8}));
}

}  // namespace
}  // namespace vellum

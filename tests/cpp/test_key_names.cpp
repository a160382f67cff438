/*
 * Checks the textual names of keys: different spellings must parse to equal values, a parsed name
 * must yield one fixed label, and it must match the keyboard records that the key produces.
 * parseKeyName feeds both keyLabel and matches, so the label and matching tests rest on the
 * parsing rules that the first and last tests pin down.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/key_names.h"

namespace vellum {
namespace {

TEST(KeyNames, SpellingsOfOneKeyAreTheSameKey) {
    // A lone capital carries Shift, so Q equals shift+q, but beside Ctrl the letter's case is
    // ignored and ctrl+Q equals ctrl+q. Modifier order and outer spaces do not count.
    const std::vector<std::pair<std::string, std::string>> same = {
        {"Q", "shift+q"},
        {"shift+Q", "Q"},
        {"shift+1", "!"},
        {"shift+slash", "?"},
        {"Ctrl+S", "ctrl+s"},
        {"ctrl+Q", "ctrl+q"},
        {"alt+ctrl+up", "ctrl+alt+up"},
        {"esc", "escape"},
        {"return", "enter"},
        {"comma", ","},
        {"plus", "+"},
        {"ctrl+?", "ctrl+shift+slash"},
        {" f5 ", "F5"},
    };
    for (const auto& [a, b] : same) EXPECT_EQ(parseKeyName(a), parseKeyName(b)) << a << " " << b;
    EXPECT_NE(parseKeyName("q"), parseKeyName("Q"));
    EXPECT_NE(parseKeyName("tab"), parseKeyName("shift+tab"));
}

TEST(KeyNames, LabelsForTheUser) {
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"ctrl+s", "Ctrl+S"},
        {"f1", "F1"},
        {"f20", "F20"},
        {"shift+tab", "Shift+Tab"},
        {"q", "q"},
        {"Q", "Q"},
        {"?", "?"},
        {"alt+x", "Alt+x"},
        {"ctrl+shift+up", "Ctrl+Shift+Up"},
        {"space", "Space"},
        {"ctrl+?", "Ctrl+?"},
        {"ctrl+comma", "Ctrl+,"},
        {"escape", "Escape"},
        {"ctrl+1", "Ctrl+1"},
        {"ctrl+shift+a", "Ctrl+Shift+A"},
    };
    for (const auto& [name, label] : labels) EXPECT_EQ(keyLabel(parseKeyName(name)), label);
}

TEST(KeyNames, MatchesTheRecordsOfTheKeys) {
    KeyboardEvent typedQ;
    typedQ.keyChar = 'q';
    typedQ.virtualKeyCode = 81;
    typedQ.eventType = KeyboardEventType::CharInput;
    EXPECT_TRUE(parseKeyName("q").matches(typedQ));
    // Alt must agree both ways: with it held, the same character and key code stop matching q and
    // match alt+q.
    typedQ.altPressed = true;
    EXPECT_FALSE(parseKeyName("q").matches(typedQ));
    EXPECT_TRUE(parseKeyName("alt+q").matches(typedQ));

    // Ctrl+S as a terminal sends it: the control byte, the letter's code.
    KeyboardEvent ctrlS;
    ctrlS.ctrlPressed = true;
    ctrlS.keyChar = 0x13;
    ctrlS.virtualKeyCode = 83;
    ctrlS.eventType = KeyboardEventType::SpecialInput;
    EXPECT_TRUE(parseKeyName("ctrl+s").matches(ctrlS));
    EXPECT_FALSE(parseKeyName("s").matches(ctrlS));
    EXPECT_FALSE(parseKeyName("ctrl+shift+s").matches(ctrlS));

    KeyboardEvent backTab;
    backTab.shiftPressed = true;
    backTab.keyChar = '\t';
    backTab.virtualKeyCode = 9;
    EXPECT_TRUE(parseKeyName("shift+tab").matches(backTab));
    EXPECT_FALSE(parseKeyName("tab").matches(backTab));
}

TEST(KeyNames, ListsAndRefusals) {
    EXPECT_EQ(parseKeyList("q, ctrl+q").size(), 2u);
    // f0 and f21 lie just outside the accepted numbers, f01 has a leading zero, and an empty item
    // beside a comma is refused, not skipped.
    for (const char* bad : {"", "q,", ",q", "q,,w", "ctrl", "ctrl+", "+q", "meta+q", "f0", "f21",
                            "f01", "é", "pgup"}) {
        EXPECT_THROW(parseKeyList(bad), std::invalid_argument) << bad;
    }
    try {
        parseKeyName("hyper+x");
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        // rfind with position 0 finds a match at the start or nowhere, so this pins the message's
        // beginning and leaves its ending free.
        EXPECT_EQ(std::string(error.what()).rfind("\"hyper+x\" is not a key name", 0), 0u);
    }
}

}  // namespace
}  // namespace vellum

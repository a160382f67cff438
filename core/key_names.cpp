/*
 * Turns written key names into KeyChord values, tests them against keyboard events and writes them
 * back as labels. A chord takes one of two forms: a typed character, for printable keys without
 * Ctrl, or a virtual key code with its modifiers, for named keys, function keys and anything with
 * Ctrl. parseKeyName chooses the form, and matches and keyLabel tell them apart by whether
 * character is zero. The tables and the US layout strings serve both directions, so a change to
 * them alters parsing and labels together.
 */
#include "core/key_names.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "core/key.h"

namespace vellum {

namespace {

// The name must be lower case, since it is compared with lowered input. Several names may share a
// code; keyLabel then shows the label of the first.
struct NamedKey {
    std::string_view name;
    int32_t code;
    std::string_view label;
};

// Keys without a character of their own, by name, as the input parser
// reports them.
constexpr std::array kNamedKeys{
    NamedKey{"enter", 13, "Enter"},   NamedKey{"return", 13, "Enter"},
    NamedKey{"tab", 9, "Tab"},        NamedKey{"escape", 27, "Escape"},
    NamedKey{"esc", 27, "Escape"},    NamedKey{"backspace", 8, "Backspace"},
    NamedKey{"up", 38, "Up"},         NamedKey{"down", 40, "Down"},
    NamedKey{"left", 37, "Left"},     NamedKey{"right", 39, "Right"},
    NamedKey{"home", 36, "Home"},     NamedKey{"end", 35, "End"},
    NamedKey{"pageup", 33, "PageUp"}, NamedKey{"pagedown", 34, "PageDown"},
    NamedKey{"insert", 45, "Insert"}, NamedKey{"delete", 46, "Delete"},
};

// Characters a name stands for: those the list and modifier syntax takes
// (comma, plus), space, and the rest of the punctuation for symmetry.
constexpr std::array<std::pair<std::string_view, char>, 34> kCharacterNames{{
    {"space", ' '},      {"comma", ','},       {"plus", '+'},         {"period", '.'},
    {"minus", '-'},      {"equals", '='},      {"underscore", '_'},   {"semicolon", ';'},
    {"colon", ':'},      {"slash", '/'},       {"question", '?'},     {"backslash", '\\'},
    {"pipe", '|'},       {"quote", '\''},      {"doublequote", '"'},  {"backquote", '`'},
    {"tilde", '~'},      {"leftbracket", '['}, {"rightbracket", ']'}, {"leftbrace", '{'},
    {"rightbrace", '}'}, {"exclamation", '!'}, {"at", '@'},           {"hash", '#'},
    {"dollar", '$'},     {"percent", '%'},     {"caret", '^'},        {"ampersand", '&'},
    {"asterisk", '*'},   {"leftparen", '('},   {"rightparen", ')'},   {"less", '<'},
    {"greater", '>'},    {"backtick", '`'},
}};

// The US layout, which the input parser reports key codes by: each
// punctuation key's code, and the character Shift makes of each key.
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";
// Paired with kUnshifted by position, so both must keep the same length and order: index 11 is =
// in one and + in the other.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";

// Gives 0 for a character that is no unshifted punctuation key, letters and digits included.
int32_t punctuationCode(char c) {
    switch (c) {
        case ';':
            return 186;
        case '=':
            return 187;
        case ',':
            return 188;
        case '-':
            return 189;
        case '.':
            return 190;
        case '/':
            return 191;
        case '`':
            return 192;
        case '[':
            return 219;
        case '\\':
            return 220;
        case ']':
            return 221;
        case '\'':
            return 222;
        default:
            return 0;
    }
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // may hold for bytes above 127.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void refuse(std::string_view name) {
    throw std::invalid_argument(
        "\"" + std::string(name) +
        "\" is not a key name: expected ctrl, alt or shift joined by + to a key (enter, tab, "
        "escape, space, backspace, up, down, left, right, home, end, pageup, pagedown, insert, "
        "delete, f1-f20) or to one printable character; write , and + as comma and plus");
}

bool printable(char c) {
    return c >= ' ' && c <= '~';
}

// A character without a Shift partner, such as a space, a capital or one already shifted, comes
// back unchanged.
char shifted(char c) {
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    const auto at = kUnshifted.find(c);
    return at == std::string_view::npos ? c : kShifted[at];
}

// The key a character is typed with, and whether it takes Shift.
std::pair<int32_t, bool> keyOf(char c) {
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    if (c == ' ') return {32, false};
    const auto at = kShifted.find(c);
    if (at != std::string_view::npos) {
        const char base = kUnshifted[at];
        // Digit keys use their ASCII value as code, so ! gives 49 with Shift, while + goes through
        // = to 187 with Shift.
        return {base >= '0' && base <= '9' ? int32_t(base) : punctuationCode(base), true};
    }
    return {punctuationCode(c), false};
}

}  // namespace

bool KeyChord::matches(const KeyboardEvent& event) const {
    // The event's Shift state is not compared here, because the character already shows it: A and
    // a are different characters.
    if (character != 0)
        return event.keyChar == character && event.altPressed == alt && !event.ctrlPressed;
    return event.virtualKeyCode == virtualKeyCode && event.ctrlPressed == ctrl &&
           event.altPressed == alt && event.shiftPressed == shift;
}

KeyChord parseKeyName(std::string_view text) {
    const std::string_view name = trim(text);
    if (name.empty()) refuse(text);
    KeyChord key;
    std::string_view rest = name;
    // Modifiers before the last +; a one-character name is the character
    // itself, + included.
    while (rest.size() > 1) {
        // Each pass takes one modifier off the front, so "ctrl++" leaves "+" as the key. Spaces
        // inside are not trimmed, so "ctrl + s" is refused.
        const auto plus = rest.find('+');
        if (plus == std::string_view::npos) break;
        const std::string modifier = lower(rest.substr(0, plus));
        if (modifier == "ctrl") {
            key.ctrl = true;
        } else if (modifier == "alt") {
            key.alt = true;
        } else if (modifier == "shift") {
            key.shift = true;
        } else {
            refuse(text);
        }
        rest.remove_prefix(plus + 1);
    }
    // Reached by a name that ends in its joining +, such as "ctrl+".
    if (rest.empty()) refuse(text);

    char character = 0;
    if (rest.size() == 1) {
        character = rest.front();
        if (!printable(character)) refuse(text);
    } else {
        const std::string keyName = lower(rest);
        // Named keys return before Shift is folded into a character, so "shift+tab" keeps its
        // Shift flag.
        for (const NamedKey& named : kNamedKeys) {
            if (named.name == keyName) {
                key.virtualKeyCode = named.code;
                return key;
            }
        }
        for (const auto& [characterName, c] : kCharacterNames) {
            if (characterName == keyName) character = c;
        }
        if (character == 0) {
            // What is left can only be a function key, f with one or two digits.
            if (keyName.size() < 2 || keyName.size() > 3 || keyName[0] != 'f') refuse(text);
            int number = 0;
            for (char digit : keyName.substr(1)) {
                if (digit < '0' || digit > '9') refuse(text);
                number = number * 10 + (digit - '0');
            }
            // The first test refuses a leading zero, as in "f05". For "f5" the code is 112 + 5 - 1
            // = 116.
            if (keyName[1] == '0' || number < 1 || number > 20) refuse(text);
            key.virtualKeyCode = static_cast<int32_t>(Key::F1) + number - 1;
            return key;
        }
    }

    // With Ctrl a letter's case is no Shift: a terminal sends Ctrl+S and
    // Ctrl+Shift+S alike, and "Ctrl+S" is how the key is written and shown.
    if (key.ctrl && character >= 'A' && character <= 'Z') character = char(character - 'A' + 'a');
    // Shift becomes part of the character: "shift+1" turns into ! and "shift+a" into A.
    if (key.shift) character = shifted(character);
    if (!key.ctrl) {
        // The character says Shift; it is what is typed.
        key.character = character;
        // Cleared so that "shift+a" and "A" give the same chord.
        key.shift = false;
        return key;
    }
    const auto [code, withShift] = keyOf(character);
    key.virtualKeyCode = code;
    // For "ctrl+shift+1" the character is by now !, and keyOf gives 49 with Shift. The flag
    // already set still matters for space, which has no shifted form and would otherwise lose its
    // Shift.
    key.shift = key.shift || withShift;
    return key;
}

std::vector<KeyChord> parseKeyList(std::string_view names) {
    std::vector<KeyChord> keys;
    size_t start = 0;
    while (true) {
        const auto comma = names.find(',', start);
        const std::string_view one =
            names.substr(start, comma == std::string_view::npos ? names.npos : comma - start);
        // Tested here so that the error quotes the whole list, not the empty item. An empty list,
        // a doubled comma and a trailing comma are all refused.
        if (trim(one).empty()) refuse(names);
        keys.push_back(parseKeyName(one));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return keys;
}

std::string keyLabel(const KeyChord& key) {
    std::string label;
    if (key.ctrl) label += "Ctrl+";
    if (key.alt) label += "Alt+";
    // The character form needs no Shift prefix, as the character shows it. Space is spelt out
    // because it would be invisible in a label.
    if (key.character != 0) {
        label += key.character == ' ' ? std::string("Space") : std::string(1, key.character);
        return label;
    }
    const int32_t code = key.virtualKeyCode;
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == code) {
            if (key.shift) label += "Shift+";
            label += named.label;
            return label;
        }
    }
    const auto f1 = static_cast<int32_t>(Key::F1);
    if (code >= f1 && code < f1 + 20) {
        if (key.shift) label += "Shift+";
        return label + "F" + std::to_string(code - f1 + 1);
    }
    if (code == 32) return label + (key.shift ? "Shift+Space" : "Space");
    if (code >= 'A' && code <= 'Z') {
        if (key.shift) label += "Shift+";
        return label + char(code);
    }
    // A digit or punctuation key: with Shift, the character it then types.
    char base = 0;
    if (code >= '0' && code <= '9') base = char(code);
    for (char c : kUnshifted) {
        if (base == 0 && punctuationCode(c) == code) base = c;
    }
    if (base == 0) return label + "?";
    // With Ctrl and Shift, code 187 finds = as its base and is shown as "Ctrl++", which
    // parseKeyName reads back to the same code and modifiers.
    return label + (key.shift ? shifted(base) : base);
}

}  // namespace vellum

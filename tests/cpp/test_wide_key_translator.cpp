// UTF-16 key records as the Windows console delivers them, turned into the
// engine's one-byte-of-UTF-8 records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input_reader.h"
#include "console/wide_key_translator.h"

using namespace vellum;

namespace {

constexpr uint32_t kCtrl = kLeftCtrlPressed;

// One key record in short form, with its fields in the order WideKeyRecord takes them. The
// modifiers default to none, so most rows can leave them out.
struct Pressed {
    bool down;
    uint16_t vk;
    char16_t unit;
    uint32_t controls = 0;
};

// The bytes of every record, with each record's direction, key and state.
struct Got {
    // Bytes are gathered by direction, so a test can check that releases spell the same text as
    // presses however the two are interleaved.
    std::string downBytes, upBytes;
    std::vector<uint16_t> keys;
    std::vector<uint32_t> controls;
};

// Feeds all records through one translator, because a surrogate pair arrives as two records and
// the first half has to be remembered until the second comes.
Got translate(const std::vector<Pressed>& records) {
    WideKeyTranslator translator;
    std::vector<ConsoleInputRecord> out;
    for (const Pressed& p : records)
        translator.translate(WideKeyRecord{p.down, p.vk, p.unit, p.controls}, out);
    Got got;
    for (const ConsoleInputRecord& r : out) {
        // EXPECT is needed here, since a fatal ASSERT can only be used in a function returning
        // void.
        EXPECT_EQ(r.kind, ConsoleInputRecord::Kind::Key);
        (r.key.keyDown ? got.downBytes : got.upBytes) += r.key.asciiChar;
        got.keys.push_back(r.key.virtualKeyCode);
        got.controls.push_back(r.key.controlKeyState);
    }
    return got;
}

// Follows each press at once with its release, so {0xD83D, 0xDE00} gives down D83D, up D83D, down
// DE00, up DE00. A release then falls between the two pressed halves, so the translator must keep
// the pending half of each direction apart.
std::vector<Pressed> pressAndRelease(std::initializer_list<char16_t> units, uint16_t vk = 0) {
    std::vector<Pressed> records;
    for (char16_t u : units) {
        records.push_back({true, vk, u});
        records.push_back({false, vk, u});
    }
    return records;
}

TEST(WideKeyTranslator, EachCharacterBecomesOneRecordPerUtf8Byte) {
    struct Case {
        const char* what;
        std::vector<Pressed> records;
        std::string bytes;
    } cases[] = {
        {"ASCII", pressAndRelease({u'a'}), "a"},
        {"no character (Shift alone)", pressAndRelease({0}), std::string(1, '\0')},
        {"two bytes", pressAndRelease({0xE9}), "\xC3\xA9"},
        {"three bytes", pressAndRelease({0x4E16}), "\xE4\xB8\x96"},
        {"surrogate pair, each half pressed and released", pressAndRelease({0xD83D, 0xDE00}),
         "\xF0\x9F\x98\x80"},
        {"surrogate pair, both presses then both releases",
         {{true, 0, 0xD83D}, {true, 0, 0xDE00}, {false, 0, 0xD83D}, {false, 0, 0xDE00}},
         "\xF0\x9F\x98\x80"},
        {"low half alone", pressAndRelease({0xDE00}), "\xEF\xBF\xBD"},
        {"high half followed by a letter", pressAndRelease({0xD83D, u'x'}), "\xEF\xBF\xBDx"},
    };
    // The pair D83D DE00 combines to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is F0 9F 98
    // 80 in UTF-8. A half without its partner becomes U+FFFD, EF BF BD, and the letter after a
    // lone high half is still delivered. A key without a character yields one record holding a
    // zero byte, so that expected string has length one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Got got = translate(c.records);
        EXPECT_EQ(got.downBytes, c.bytes);
        EXPECT_EQ(got.upBytes, c.bytes);
    }
}

TEST(WideKeyTranslator, EveryByteKeepsTheKeyAndModifiers) {
    Got got = translate({{true, 0x32, 0xE9, kShiftPressed | kCtrl}});
    // 0xE9 takes two bytes in UTF-8, so one press gives two records, and each must repeat the key
    // and the whole modifier mask.
    ASSERT_EQ(got.keys.size(), 2u);
    EXPECT_EQ(got.keys, (std::vector<uint16_t>{0x32, 0x32}));
    EXPECT_EQ(got.controls, (std::vector<uint32_t>{kShiftPressed | kCtrl, kShiftPressed | kCtrl}));
}

// Ctrl+C with processed input off: the character 3 with Ctrl, which the
// engine's decoder takes as the way out of loop().
TEST(WideKeyTranslator, CtrlCStaysTheCharacterThreeWithCtrl) {
    WideKeyTranslator translator;
    std::vector<ConsoleInputRecord> out;
    translator.translate(WideKeyRecord{true, 'C', 3, kCtrl}, out);
    ASSERT_EQ(out.size(), 1u);
    // The character 3 is a single byte, so one record comes out, and it must still convert to an
    // event with Ctrl set.
    auto event = toInputEvent(out[0]);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->keyboard.keyChar, 3);
    EXPECT_TRUE(event->keyboard.ctrlPressed);
    EXPECT_EQ(event->keyboard.virtualKeyCode, 'C');
    EXPECT_EQ(event->keyboard.eventType, KeyboardEventType::KeyDown);
}

}  // namespace

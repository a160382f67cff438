/*
 * Feeds terminal byte strings to an InputParser and compares the console records that come out
 * with expected ones. Both sides are turned into short text lines, so a mismatch can be read
 * directly. A large table covers the mapping of mouse reports, keys and broken sequences, and is
 * run whole, byte by byte and in random pieces. The remaining tests cover the escape delay,
 * replies to terminal queries, and limits on numbers and sequence length. Time is passed in with
 * each feed and flush, so no test sleeps.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/input_parser.h"

namespace vellum {
namespace {

using Clock = InputParser::Clock;
using namespace std::chrono_literals;

// Times in these tests are this fixed instant plus an offset, which makes the cases at the exact
// edge of a delay repeatable.
const Clock::time_point t0 = Clock::time_point{} + 1h;

// Only these three bits are written out by modifiers(); other state bits do not appear in the
// compared text.
constexpr uint32_t S = kShiftPressed;
constexpr uint32_t A = kLeftAltPressed;
constexpr uint32_t C = kLeftCtrlPressed;

// Records as short lines of text, so a failure shows what came out. A key-down
// record directly followed by the identical key-up record is one "key" line;
// anything else shows up as a lone "down" or "up".
std::string modifiers(uint32_t state) {
    // The letters come in a fixed order, so S | C reads "SC" however the bits were combined, and
    // no modifier at all reads "-".
    std::string text;
    if (state & S) text += 'S';
    if (state & A) text += 'A';
    if (state & C) text += 'C';
    return text.empty() ? "-" : text;
}

// Used both for expected lines and by describe for real records, so the two agree in format. For
// example, key('X', 'X', S | A) gives "key vk=88 ch=88 SA".
std::string key(int vk, int ch, uint32_t mods = 0) {
    return "key vk=" + std::to_string(vk) + " ch=" + std::to_string(ch) + " " + modifiers(mods);
}

// The wheel delta is its own argument here, although a record packs it into the upper half of the
// button state; describe takes the two apart.
std::string mouse(int x, int y, uint32_t buttons, uint32_t flags = 0, int wheel = 0) {
    return "mouse " + std::to_string(x) + "," + std::to_string(y) +
           " buttons=" + std::to_string(buttons) + " flags=" + std::to_string(flags) +
           " wheel=" + std::to_string(wheel);
}

std::vector<std::string> describe(const std::vector<ConsoleInputRecord>& records) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        if (r.kind == ConsoleInputRecord::Kind::Mouse) {
            // The low 16 bits hold the buttons and the high 16 bits the signed wheel delta. The
            // int16_t cast restores the sign: 0xFF88 becomes -120.
            lines.push_back(mouse(r.mouse.x, r.mouse.y, r.mouse.buttonState & 0xFFFF,
                                  r.mouse.eventFlags, int16_t(r.mouse.buttonState >> 16)));
            continue;
        }
        // Through unsigned char a UTF-8 byte such as 0xC3 reads as 195 and not as a negative
        // number.
        std::string text = key(r.key.virtualKeyCode, static_cast<unsigned char>(r.key.asciiChar),
                               r.key.controlKeyState);
        // Null for the last record, so a key-down at the very end is reported as a lone "down".
        const auto* next = i + 1 < records.size() ? &records[i + 1] : nullptr;
        // Key code, character and modifiers must all agree. A release that differs in one of them
        // leaves both records to be shown on their own.
        if (r.key.keyDown && next && next->kind == ConsoleInputRecord::Kind::Key &&
            !next->key.keyDown && next->key.virtualKeyCode == r.key.virtualKeyCode &&
            next->key.asciiChar == r.key.asciiChar &&
            next->key.controlKeyState == r.key.controlKeyState) {
            lines.push_back(text);
            // Steps over the key-up that was just folded into the "key" line.
            ++i;
        } else {
            lines.push_back((r.key.keyDown ? "down " : "up ") + text);
        }
    }
    return lines;
}

// Feeds the pieces at one instant, then lets the escape delay run out.
std::vector<std::string> parsePieces(const std::vector<std::string>& pieces) {
    InputParser parser;
    std::vector<ConsoleInputRecord> out;
    // All pieces carry the same time, so no escape delay can run out between them and the way the
    // bytes are cut must not affect the result.
    for (const auto& piece : pieces) parser.feed(piece, t0, out);
    // Settles what is still pending, such as a lone ESC, which would otherwise be missing from the
    // output.
    parser.flush(t0 + 1s, out);
    return describe(out);
}

std::vector<std::string> parseWhole(const std::string& bytes) {
    return parsePieces({bytes});
}

std::vector<std::string> parseBytewise(const std::string& bytes) {
    std::vector<std::string> pieces;
    // Builds a string of one character by count, which also works for the NUL byte of Ctrl+Space.
    for (char c : bytes) pieces.emplace_back(1, c);
    return parsePieces(pieces);
}

// Cuts the bytes into pieces of 1 to 7, so that breaks fall inside sequences at varying places.
// The fixed seed lets a failing split be repeated.
std::vector<std::string> parseRandomChunks(const std::string& bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> pieces;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = std::uniform_int_distribution<size_t>(1, 7)(random);
        // substr shortens the last piece by itself; at may then pass the end, which finishes the
        // loop.
        pieces.push_back(bytes.substr(at, length));
        at += length;
    }
    return parsePieces(pieces);
}

// The input is a std::string rather than a C string because one row consists of a single NUL byte.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

// Rows must leave the mouse buttons up, since the stream test below joins rows in one parser and a
// held button would leak into the next row's reports. An empty expected list means that the
// sequence is swallowed without typing anything.
std::vector<Case> mappingTable() {
    // Terminal positions count from 1 and records from 0, so SGR 10;5 is 9,4. X10 bytes have 32
    // added: '*' is 42, less 33 gives column 9. Modifier numbers are one more than a bit sum of
    // Shift 1, Alt 2 and Ctrl 4. So 6 is Shift+Ctrl, and 197 is Ctrl plus two lock bits, which are
    // ignored. In 9, 17 and 33 the bit set is one that a record cannot express, and the key is
    // dropped.
    std::vector<Case> cases = {
        // SGR mouse, with the buttons tracked from report to report.
        {"left press, drag, release",
         "\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m",
         {mouse(9, 4, 1), mouse(11, 5, 1, kMouseMoved), mouse(11, 5, 0)}},
        {"right press and release", "\x1b[<2;1;1M\x1b[<2;1;1m", {mouse(0, 0, 2), mouse(0, 0, 0)}},
        {"both buttons at once",
         "\x1b[<0;3;3M\x1b[<2;3;3M\x1b[<0;3;3m\x1b[<2;3;3m",
         {mouse(2, 2, 1), mouse(2, 2, 3), mouse(2, 2, 2), mouse(2, 2, 0)}},
        {"motion without buttons", "\x1b[<35;7;8M", {mouse(6, 7, 0, kMouseMoved)}},
        {"motion without buttons forgets a missed release",
         "\x1b[<0;1;1M\x1b[<35;2;1M",
         {mouse(0, 0, 1), mouse(1, 0, 0, kMouseMoved)}},
        {"wheel away from the user", "\x1b[<64;5;6M", {mouse(4, 5, 0, kMouseWheeled, 120)}},
        {"wheel towards the user", "\x1b[<65;5;6M", {mouse(4, 5, 0, kMouseWheeled, -120)}},
        {"wheel while the left button is down",
         "\x1b[<0;1;1M\x1b[<64;1;1M\x1b[<0;1;1m",
         {mouse(0, 0, 1), mouse(0, 0, 1, kMouseWheeled, 120), mouse(0, 0, 0)}},
        {"horizontal wheel",
         "\x1b[<66;1;1M\x1b[<67;1;1M",
         {mouse(0, 0, 0, kMouseHWheeled, -120), mouse(0, 0, 0, kMouseHWheeled, 120)}},
        {"middle button",
         "\x1b[<1;4;4M\x1b[<1;4;4m",
         {mouse(3, 3, kFromLeft2ndButtonPressed), mouse(3, 3, 0)}},
        // The legacy forms a terminal may send when it ignores the SGR
        // request: decoded, never typed into a field as text.
        {"X10 press and release, then a key",
         "\x1b[M *%\x1b[M#*%x",
         {mouse(9, 4, 1), mouse(9, 4, 0), key('X', 'x')}},
        {"X10 column past 95 is a raw byte, not a character", "\x1b[M \xa0%", {mouse(127, 4, 1)}},
        {"X10 drag and wheel",
         "\x1b[M !!\x1b[M@\"!\x1b[M`\"!",
         {mouse(0, 0, 1), mouse(1, 0, 1, kMouseMoved), mouse(1, 0, 1, kMouseWheeled, 120)}},
        {"X10 report with a code below 32", "\x1b[M\x10!!y", {key('Y', 'y')}},
        {"1015 press and release", "\x1b[32;10;5M\x1b[35;10;5M", {mouse(9, 4, 1), mouse(9, 4, 0)}},
        {"1015 right button and motion",
         "\x1b[34;2;3M\x1b[66;4;3M\x1b[35;4;3M",
         {mouse(1, 2, 2), mouse(3, 2, 2, kMouseMoved), mouse(3, 2, 0)}},

        // Keys that send one byte.
        {"lower-case letter", "a", {key('A', 'a')}},
        {"upper-case letter", "Z", {key('Z', 'Z', S)}},
        {"digit", "7", {key('7', '7')}},
        {"space", " ", {key(32, ' ')}},
        {"Enter", "\r", {key(13, 13)}},
        {"Backspace as DEL", "\x7f", {key(8, 8)}},
        {"Backspace as BS", "\x08", {key(8, 8)}},
        {"Tab", "\t", {key(9, 9)}},
        {"Shift+Tab", "\x1b[Z", {key(9, 9, S)}},
        {"Escape alone", "\x1b", {key(27, 27)}},
        {"Escape twice", "\x1b\x1b", {key(27, 27), key(27, 27)}},
        {"Ctrl+C", "\x03", {key('C', 3, C)}},
        {"Ctrl+A", "\x01", {key('A', 1, C)}},
        {"Ctrl+Space", std::string(1, '\0'), {key(32, 0, C)}},
        {"Ctrl+J (line feed)", "\n", {key('J', 10, C)}},
        {"Ctrl+Z", "\x1a", {key('Z', 26, C)}},
        {"last control byte", "\x1f", {key(95, 31, C)}},

        // Alt is an ESC in front.
        {"Alt+letter", "\x1bx", {key('X', 'x', A)}},
        {"Alt+Shift+letter", "\x1bX", {key('X', 'X', S | A)}},
        {"Alt+Ctrl+letter", "\x1b\x03", {key('C', 3, A | C)}},
        {"Alt+Backspace", "\x1b\x7f", {key(8, 8, A)}},
        {"Alt+Enter", "\x1b\r", {key(13, 13, A)}},
        {"Alt on every byte of a UTF-8 character",
         "\x1b\xc3\xa9x",
         {key(0, 0xC3, A), key(0, 0xA9, A), key('X', 'x')}},

        // Cursor keys, both forms, with modifiers.
        {"arrows CSI",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {key(38, 0), key(40, 0), key(39, 0), key(37, 0)}},
        {"arrows SS3",
         "\x1bOA\x1bOB\x1bOC\x1bOD",
         {key(38, 0), key(40, 0), key(39, 0), key(37, 0)}},
        {"Shift+Up", "\x1b[1;2A", {key(38, 0, S)}},
        {"Alt+Down", "\x1b[1;3B", {key(40, 0, A)}},
        {"Ctrl+Right", "\x1b[1;5C", {key(39, 0, C)}},
        {"Shift+Alt+Ctrl+Left", "\x1b[1;8D", {key(37, 0, S | A | C)}},
        {"Home in four forms",
         "\x1b[H\x1bOH\x1b[1~\x1b[7~",
         {key(36, 0), key(36, 0), key(36, 0), key(36, 0)}},
        {"End in four forms",
         "\x1b[F\x1bOF\x1b[4~\x1b[8~",
         {key(35, 0), key(35, 0), key(35, 0), key(35, 0)}},
        {"Insert, Delete, PgUp, PgDn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {key(45, 0), key(46, 0), key(33, 0), key(34, 0)}},
        {"Ctrl+Delete", "\x1b[3;5~", {key(46, 0, C)}},
        {"Shift+End", "\x1b[1;2F", {key(35, 0, S)}},

        // Function keys.
        {"F1-F4 SS3",
         "\x1bOP\x1bOQ\x1bOR\x1bOS",
         {key(112, 0), key(113, 0), key(114, 0), key(115, 0)}},
        {"F1-F5 CSI",
         "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
         {key(112, 0), key(113, 0), key(114, 0), key(115, 0), key(116, 0)}},
        {"F6-F10",
         "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {key(117, 0), key(118, 0), key(119, 0), key(120, 0), key(121, 0)}},
        {"F11, F12", "\x1b[23~\x1b[24~", {key(122, 0), key(123, 0)}},
        {"Ctrl+F5", "\x1b[15;5~", {key(116, 0, C)}},
        {"F13-F20",
         "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
         {key(124, 0), key(125, 0), key(126, 0), key(127, 0), key(128, 0), key(129, 0), key(130, 0),
          key(131, 0)}},
        {"Shift+F20", "\x1b[34;2~", {key(131, 0, S)}},
        {"no key between F14 and F15, F16 and F17", "\x1b[27~\x1b[30~x", {key('X', 'x')}},
        {"F1, F2, F4 with modifiers, CSI form",
         "\x1b[1;5P\x1b[1;2Q\x1b[1;3S\x1b[P",
         {key(112, 0, C), key(113, 0, S), key(115, 0, A), key(112, 0)}},

        // Keys the legacy bytes cannot say, in the kitty protocol's
        // CSI code ; modifiers u and in xterm's CSI 27 ; modifiers ; code ~.
        {"Ctrl+Shift+letter", "\x1b[97;6u\x1b[27;6;65~", {key('A', 1, S | C), key('A', 1, S | C)}},
        {"Ctrl+C", "\x1b[99;5u\x1b[27;5;99~", {key('C', 3, C), key('C', 3, C)}},
        {"Ctrl+digit", "\x1b[49;5u\x1b[27;5;57~", {key('1', 0, C), key('9', 0, C)}},
        {"Ctrl+Enter", "\x1b[13;5u\x1b[27;5;13~", {key(13, 13, C), key(13, 13, C)}},
        {"Ctrl+Shift+Enter, Ctrl+Tab, Ctrl+Backspace",
         "\x1b[13;6u\x1b[9;5u\x1b[127;5u",
         {key(13, 13, S | C), key(9, 9, C), key(8, 8, C)}},
        {"Escape at once", "\x1b[27u", {key(27, 27)}},
        {"Alt+letter", "\x1b[97;3u", {key('A', 'a', A)}},
        {"Shift+digit types its symbol in both forms",
         "\x1b[49;4u\x1b[27;4;33~",
         {key('1', '!', S | A), key('1', '!', S | A)}},
        {"Ctrl+bracket is the control byte, Ctrl+Space has none",
         "\x1b[91;5u\x1b[32;5u",
         {key(219, 27, C), key(32, 0, C)}},
        {"Ctrl+Alt+Shift+Z", "\x1b[122;8u", {key('Z', 26, S | A | C)}},
        {"lock keys are ignored", "\x1b[97;197u", {key('A', 1, C)}},
        {"a character past ASCII, per UTF-8 byte",
         "\x1b[233;3u\x1b[8364;5u",
         {key(0, 0xC3, A), key(0, 0xA9, A), key(0, 0xE2, C), key(0, 0x82, C), key(0, 0xAC, C)}},
        {"F13 and F20 as kitty numbers", "\x1b[57376u\x1b[57383;5u", {key(124, 0), key(131, 0, C)}},
        {"Super, Hyper or Meta cannot be said: dropped",
         "\x1b[97;9u\x1b[97;17u\x1b[97;33u\x1b[27;9;97~x",
         {key('X', 'x')}},
        {"private keys, surrogates, control codes and past Unicode type nothing",
         "\x1b[57358u\x1b[55296u\x1b[5;5u\x1b[1114112u\x1b[150u\x1b[27;5;0~x",
         {key('X', 'x')}},
        {"malformed forms",
         "\x1b[97;5;1u\x1b[27;5~\x1b[>1u\x1b[?1u\x1b[97:65;5ux",
         {key('X', 'x')}},

        // UTF-8: a record pair per byte.
        {"two-byte character", "\xc3\xa9", {key(0, 0xC3), key(0, 0xA9)}},
        {"three-byte character", "\xe2\x82\xac", {key(0, 0xE2), key(0, 0x82), key(0, 0xAC)}},
        {"four-byte character",
         "\xf0\x9f\x98\x80",
         {key(0, 0xF0), key(0, 0x9F), key(0, 0x98), key(0, 0x80)}},

        // Unknown and broken sequences go away whole; what follows stays.
        {"unknown tilde key", "\x1b[99~x", {key('X', 'x')}},
        {"too many parameters", "\x1b[1;2;3A", {}},
        {"sub-parameters", "\x1b[::::x", {}},
        {"intermediate byte", "\x1b[1 q", {}},
        {"private marker on a key", "\x1b[>1A", {}},
        {"device attributes reply", "\x1b[?62;22cq", {key('Q', 'q')}},
        {"cursor report", "\x1b[12;40R", {}},
        {"cursor report of zeros", "\x1b[0;0R", {}},
        {"OSC with BEL", "\x1b]11;rgb:0000/0000/0000\x07z", {key('Z', 'z')}},
        {"OSC with ST", "\x1b]11;?\x1b\\z", {key('Z', 'z')}},
        {"DCS", "\x1bP1$r0m\x1b\\z", {key('Z', 'z')}},
        {"mouse with two numbers", "\x1b[<0;1M", {}},
        {"mouse with a wrong final", "\x1b[<0;1;1X", {}},
        {"sequence cut by a control byte", "\x1b[1;5\x03", {key('C', 3, C)}},
        {"sequence cut by a new one", "\x1b[12\x1b[B", {key(40, 0)}},
        {"string cut by a new sequence", "\x1b]0;title\x1b[A", {key(38, 0)}},
    };

    // Every printable ASCII character, with its US-layout key.
    const std::string unshifted = ";=,-./`[\\]'";
    // Runs parallel to the string above: entry i is the key code for character i. Both have 11
    // entries and must be changed together.
    const int unshiftedKeys[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    for (size_t i = 0; i < unshifted.size(); ++i) {
        cases.push_back(
            {"punctuation", std::string(1, unshifted[i]), {key(unshiftedKeys[i], unshifted[i])}});
    }
    const std::string shifted = ")!@#$%^&*(:+<_>?~{|}\"";
    // Parallel to the 21 shifted characters: first those on the digit keys, starting with ')' on
    // 0, then those on the punctuation keys. Here S is expected as well, because the character
    // implies the Shift key.
    const int shiftedKeys[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 186,
                               187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    for (size_t i = 0; i < shifted.size(); ++i) {
        cases.push_back(
            {"shifted symbol", std::string(1, shifted[i]), {key(shiftedKeys[i], shifted[i], S)}});
    }
    // A letter's key code is its capital, 32 below the small letter: 'a' is 97 and its key 65.
    for (char c = 'a'; c <= 'z'; ++c)
        cases.push_back({"letter", std::string(1, c), {key(c - 32, c)}});
    for (char c = 'A'; c <= 'Z'; ++c)
        cases.push_back({"capital", std::string(1, c), {key(c, c, S)}});
    for (char c = '0'; c <= '9'; ++c) cases.push_back({"digit", std::string(1, c), {key(c, c)}});
    return cases;
}

// The parser keeps unfinished sequences between feeds, so a row has to give the same records
// whole, one byte at a time, and in five random splits.
TEST(InputParser, EveryRowOfTheMappingInAnyChunking) {
    for (const auto& c : mappingTable()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseWhole(c.bytes), c.expected);
        EXPECT_EQ(parseBytewise(c.bytes), c.expected);
        for (unsigned seed = 1; seed <= 5; ++seed)
            EXPECT_EQ(parseRandomChunks(c.bytes, seed), c.expected);
    }
}

TEST(InputParser, AllRowsInOneStreamMatchTheRowsOneByOne) {
    // Everything back to back, minus the rows that need a pause to settle
    // (a lone ESC, ESC X that might open a string).
    std::string stream;
    std::vector<std::string> expected;
    for (const auto& c : mappingTable()) {
        // A fresh parser per row shows whether the row ends with something still pending. If it
        // does, deadline() has a value, and the bytes of the next row could be read as its
        // continuation, so the row is left out of the stream.
        InputParser probe;
        std::vector<ConsoleInputRecord> ignored;
        probe.feed(c.bytes, t0, ignored);
        if (probe.deadline()) continue;
        stream += c.bytes;
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    }
    // Mouse buttons carry over between rows; every row above ends with them up.
    EXPECT_EQ(parseWhole(stream), expected);
    // Random cuts can now also join the end of one row with the start of the next in a single
    // piece.
    for (unsigned seed = 10; seed < 15; ++seed)
        EXPECT_EQ(parseRandomChunks(stream, seed), expected);
}

// An ESC may be the key itself or the start of a sequence, so it is held back until its deadline.
// A flush 1 ms early delivers nothing; a flush at the exact deadline delivers the key and clears
// the deadline.
TEST(InputParser, LoneEscapeWaitsForTheDelay) {
    InputParser parser;
    std::vector<ConsoleInputRecord> out;
    parser.feed("\x1b", t0, out);
    ASSERT_TRUE(parser.deadline().has_value());
    EXPECT_EQ(*parser.deadline(), t0 + InputParser::kEscapeDelay);
    parser.flush(t0 + InputParser::kEscapeDelay - 1ms, out);
    EXPECT_TRUE(out.empty());
    parser.flush(t0 + InputParser::kEscapeDelay, out);
    EXPECT_EQ(describe(out), std::vector<std::string>{key(27, 27)});
    EXPECT_FALSE(parser.deadline().has_value());
}

// The time given to feed decides, with no flush in between. An 'a' 1 ms before the delay ends
// makes Alt+a, while one exactly at its end finds the Escape already a key of its own.
TEST(InputParser, ByteAfterTheDelayIsNotAltEvenWithoutAFlush) {
    InputParser parser;
    std::vector<ConsoleInputRecord> out;
    parser.feed("\x1b", t0, out);
    parser.feed("a", t0 + InputParser::kEscapeDelay - 1ms, out);
    EXPECT_EQ(describe(out), std::vector<std::string>{key('A', 'a', A)});

    out.clear();
    // The same parser goes on, so this time is later than the ones before it; the Alt key above
    // must have left nothing pending.
    parser.feed("\x1b", t0 + 1s, out);
    parser.feed("a", t0 + 1s + InputParser::kEscapeDelay, out);
    EXPECT_EQ(describe(out), (std::vector<std::string>{key(27, 27), key('A', 'a')}));
}

TEST(InputParser, IntroducersLeftAloneBecomeAltKeysAndLongerRemainsAreDropped) {
    // ESC and one introducer can still be a typed Alt key: '[' gives Alt alone, while the capital
    // 'O' brings Shift too. With more bytes after it, it can only be a broken sequence and yields
    // nothing.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"\x1b[", {key(219, '[', A)}},
        {"\x1bO", {key('O', 'O', S | A)}},
        {"\x1bP", {key('P', 'P', S | A)}},
        {"\x1b]", {key(221, ']', A)}},
        {"\x1b[1;", {}},
        {"\x1b]0;half a title", {}},
        {"\x1b]0;title\x1b", {}},
    };
    for (const auto& [bytes, expected] : cases) {
        InputParser parser;
        std::vector<ConsoleInputRecord> out;
        parser.feed(bytes, t0, out);
        parser.flush(t0 + InputParser::kEscapeDelay, out);
        // The extra key shows that the flush left the parser in its ground state: it must arrive
        // as a plain q, neither swallowed nor given Alt.
        parser.feed("q", t0 + 1s, out);
        auto withQ = expected;
        withQ.push_back(key('Q', 'q'));
        // Leaves out the leading ESC, so the failure message does not send a control sequence to
        // the terminal that prints it.
        EXPECT_EQ(describe(out), withQ) << bytes.substr(1);
    }
}

TEST(InputParser, RepliesAreKeptApartFromInputWhileTheirQueryIsOutstanding) {
    using Kind = TerminalQueries::Kind;
    InputParser parser;
    // The token, 7 here, is handed back with the matching reply, so a caller can tell which query
    // was answered. The last argument is the time at which the query is given up.
    parser.queries().expect(Kind::CursorPosition, 7, t0 + 1s);
    parser.queries().expect(Kind::DeviceAttributes, 0, t0 + 1s);
    std::vector<ConsoleInputRecord> out;
    // The report of zeros is dropped without using up the position query, so the 24;80 after it is
    // the one that answers. The keys around the replies come through in order.
    parser.feed("x\x1b[0;0R\x1b[24;80Ry\x1b[?1;2c", t0, out);
    EXPECT_EQ(describe(out), (std::vector<std::string>{key('X', 'x'), key('Y', 'y')}));
    // take() hands over the collected replies and leaves none behind, as the second call below
    // confirms. With both queries answered, none is outstanding either.
    auto replies = parser.queries().take();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].kind, Kind::CursorPosition);
    EXPECT_EQ(replies[0].token, 7u);
    EXPECT_EQ(replies[0].row, 24u);
    EXPECT_EQ(replies[0].column, 80u);
    EXPECT_EQ(replies[1].kind, Kind::DeviceAttributes);
    EXPECT_TRUE(parser.queries().take().empty());
    EXPECT_TRUE(parser.queries().empty());
}

// CSI 1 ; 2 R is both Shift+F3 and a cursor report of row 1, column 2: a
// report only while a position query waits for its reply.
TEST(InputParser, ShiftF3OrACursorReportByWhetherAQueryIsOutstanding) {
    using Kind = TerminalQueries::Kind;
    constexpr int kF1 = 112;  // the F1 key code
    // F3 is two codes after F1, so this is key 114 with Shift.
    const std::string shiftF3 = key(kF1 + 2, 0, S);
    struct Case {
        const char* what;
        std::function<void(TerminalQueries&)> asked;
        std::string bytes;
        std::vector<std::string> keys;
        size_t replies;
    };
    // A position query turns one report into a reply and is then used up, so a second CSI 1;2R is
    // the key again. A query whose deadline is t0 has already lapsed for bytes fed at t0.
    const std::vector<Case> cases = {
        {"nothing asked", [](TerminalQueries&) {}, "\x1b[1;2R", {shiftF3}, 0},
        {"asked",
         [](TerminalQueries& q) { q.expect(Kind::CursorPosition, 1, t0 + 1s); },
         "\x1b[1;2R",
         {},
         1},
        {"asked, answered, then the key",
         [](TerminalQueries& q) { q.expect(Kind::CursorPosition, 1, t0 + 1s); },
         "\x1b[3;4R\x1b[1;2R",
         {shiftF3},
         1},
        {"asked, given up at the deadline",
         [](TerminalQueries& q) { q.expect(Kind::CursorPosition, 1, t0); },
         "\x1b[1;2R",
         {shiftF3},
         0},
        {"given up when the attributes reply after it came first",
         [](TerminalQueries& q) {
             // The order of these two calls matters. The attributes were asked for second, so
             // their reply arriving first means that the position query will get none, and the
             // later CSI 1;2R is read as Shift+F3. The one reply counted is the attributes.
             q.expect(Kind::CursorPosition, 1, t0 + 1s);
             q.expect(Kind::DeviceAttributes, 0, t0 + 1s);
         },
         "\x1b[?62c\x1b[1;2R",
         {shiftF3},
         1},
        // Other modified function keys in the same form, and a stray report
        // that is no key.
        {"Ctrl+F1, F4",
         [](TerminalQueries&) {},
         "\x1b[1;5P\x1bOS",
         {key(kF1, 0, C), key(kF1 + 3, 0, 0)},
         0},
        {"a stray report", [](TerminalQueries&) {}, "\x1b[24;80R", {}, 0},
    };
    for (const Case& c : cases) {
        InputParser parser;
        // The queries have to be registered before the bytes arrive, since the same bytes are read
        // differently with and without them.
        c.asked(parser.queries());
        std::vector<ConsoleInputRecord> out;
        parser.feed(c.bytes, t0, out);
        EXPECT_EQ(describe(out), c.keys) << c.what;
        EXPECT_EQ(parser.queries().take().size(), c.replies) << c.what;
    }
}

TEST(InputParser, BackgroundColourRepliesAreReadAndNeverTyped) {
    struct Case {
        std::string bytes;
        // Empty when the sequence must be swallowed without giving a colour.
        std::optional<std::array<int, 3>> colour;
    };
    // A component has one to four hex digits and is scaled by its own maximum: 8 of f is 8 * 255 /
    // 15 = 136, and 800 of fff is 127.5, rounded to 128. Five digits, a wrong number of
    // components, or a letter that is no hex digit spoil the whole report.
    const std::vector<Case> cases = {
        {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", std::array<int, 3>{255, 255, 255}},
        {"\x1b]11;rgb:1e1e/2020/0000\x07", std::array<int, 3>{30, 32, 0}},
        {"\x1b]11;rgb:f/8/0\x07", std::array<int, 3>{255, 136, 0}},
        {"\x1b]11;rgb:fff/000/800\x07", std::array<int, 3>{255, 0, 128}},
        {"\x1b]10;rgb:ffff/ffff/ffff\x07", std::nullopt},  // the foreground's
        {"\x1b]11;rgb:ffff/ffff\x07", std::nullopt},
        {"\x1b]11;rgb:fffff/0/0\x07", std::nullopt},
        {"\x1b]11;rgb:ff/gg/00\x07", std::nullopt},
        {"\x1b]11;rgb:ff/00/00/00\x07", std::nullopt},
        {"\x1b]11;?\x07", std::nullopt},
        {"\x1b]11;rgb:" + std::string(300, 'f') + "\x07", std::nullopt},
    };
    for (const Case& c : cases) {
        // Whole, and cut at every byte: a reply may arrive in pieces.
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            InputParser parser;
            std::vector<ConsoleInputRecord> out;
            // The letters on both sides show that the reply neither types anything nor takes a
            // neighbouring key with it. A cut at 0 or at the full length puts the reply in one
            // piece.
            parser.feed("a" + c.bytes.substr(0, cut), t0, out);
            parser.feed(c.bytes.substr(cut) + "b", t0, out);
            EXPECT_EQ(describe(out), (std::vector<std::string>{key('A', 'a'), key('B', 'b')}))
                << c.bytes.substr(1);
            auto report = parser.takeBackgroundReport();
            // An ASSERT, because the comparison below reads *c.colour, which is only there when
            // both sides have a value.
            ASSERT_EQ(report.has_value(), c.colour.has_value()) << c.bytes.substr(1);
            if (report) {
                EXPECT_EQ((std::array<int, 3>{report->red, report->green, report->blue}), *c.colour)
                    << c.bytes.substr(1);
            }
            // Taking the report removes it, so one reply is not acted on twice.
            EXPECT_FALSE(parser.takeBackgroundReport().has_value());
        }
    }
}

TEST(InputParser, HugeNumbersClampInsteadOfOverflowing) {
    const std::string twenty = "99999999999999999999";
    // Both positions stop at 32767, the largest int16_t. Plain truncation would give 69999 - 65536
    // = 4463 for the column and 0 for the row, which look like real cells.
    EXPECT_EQ(parseWhole("\x1b[<0;70000;65537M\x1b[<0;70000;65537m"),
              (std::vector<std::string>{mouse(32767, 32767, 1), mouse(32767, 32767, 0)}));
    // Twenty nines do not fit even in 64 bits, so the limit has to be applied while the digits are
    // read. The release at 1;1 leaves the button up again.
    EXPECT_EQ(parseWhole("\x1b[<0;" + twenty + ";" + twenty + "M\x1b[<0;1;1m"),
              (std::vector<std::string>{mouse(32767, 32767, 1), mouse(0, 0, 0)}));
    // No real button code is that big: the report means nothing.
    EXPECT_EQ(parseWhole("\x1b[<" + twenty + ";1;1M"), std::vector<std::string>{});
    // The first sequence names no known key and is dropped. In the second the key is known, and
    // the huge modifier number reads as all three modifiers.
    EXPECT_EQ(parseWhole("\x1b[" + twenty + ";" + twenty + "~\x1b[1;" + twenty + "A"),
              (std::vector<std::string>{key(38, 0, S | A | C)}));

    InputParser parser;
    parser.queries().expect(TerminalQueries::Kind::CursorPosition, 1, t0 + 1s);
    std::vector<ConsoleInputRecord> out;
    parser.feed("\x1b[" + twenty + ";" + twenty + "R", t0, out);
    auto replies = parser.queries().take();
    ASSERT_EQ(replies.size(), 1u);
    // Query replies are held at the parser's general number limit, not at the int16_t range used
    // for mouse positions.
    EXPECT_EQ(replies[0].row, InputParser::kMaxNumber);
}

TEST(InputParser, EndlessSequencesStayBoundedAndLetTheNextKeyThrough) {
    // 64 KiB of digits is a parameter list that does not end; the x's below do the same for the
    // two string forms.
    const std::string body(64 * 1024, '1');
    const std::string textBody(64 * 1024, 'x');
    const std::pair<const char*, std::string> openings[] = {
        {"CSI", "\x1b[" + body},
        {"OSC", "\x1b]" + textBody},
        {"DCS", "\x1bP" + textBody},
    };
    // What ends the endless part: a new sequence, a control key, or a pause.
    for (const auto& [name, opening] : openings) {
        SCOPED_TRACE(name);
        InputParser parser;
        std::vector<ConsoleInputRecord> out;
        parser.feed(opening, t0, out);
        EXPECT_TRUE(out.empty());
        // The pending bytes stay within the limit however much was fed, so an unfinished sequence
        // cannot make the parser grow.
        EXPECT_LE(parser.pendingSize(), InputParser::kMaxSequenceLength);
        parser.feed("\x1b[A", t0, out);
        EXPECT_EQ(describe(out), std::vector<std::string>{key(38, 0)});

        // Only the output is cleared. The parser is kept, so the second and third rounds also show
        // that it recovered from the round before.
        out.clear();
        parser.feed(opening, t0, out);
        parser.feed("\x03", t0, out);
        EXPECT_EQ(describe(out), std::vector<std::string>{key('C', 3, C)});

        out.clear();
        parser.feed(opening, t0, out);
        // Without the pause this 'a' would be taken as part of the open sequence. Arriving at the
        // end of the delay, it finds the sequence given up and counts as a plain key.
        parser.feed("a", t0 + InputParser::kEscapeDelay, out);
        EXPECT_EQ(describe(out), std::vector<std::string>{key('A', 'a')});
    }
}

// One MiB of random bytes per seed may leave the parser in whatever state; the test asks only that
// its pending bytes stay within the limit and that the next real key is recognised.
TEST(InputParser, RandomBytesKeepTheStateBoundedAndLetTheNextKeyThrough) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string noise(1 << 20, '\0');
        for (char& c : noise) c = static_cast<char>(random() & 0xFF);

        InputParser parser;
        std::vector<ConsoleInputRecord> out;
        for (size_t at = 0; at < noise.size(); at += 4096) {
            parser.feed(std::string_view(noise).substr(at, 4096), t0, out);
            // Checked after each piece, since a limit overstepped in between could be back within
            // bounds by the end.
            ASSERT_LE(parser.pendingSize(), InputParser::kMaxSequenceLength);
        }
        // Whatever state the noise left behind, a pause settles it and the
        // next key arrives as itself; a cursor key needs no pause at all.
        const size_t before = out.size();
        parser.feed("q", t0 + 1s, out);
        // A key makes two records, down and up. There may be more than two new ones, because the
        // pause can also release a key that the noise left pending, so only the last two are
        // compared.
        ASSERT_GE(out.size(), before + 2);
        EXPECT_EQ(describe({out.end() - 2, out.end()}), std::vector<std::string>{key('Q', 'q')});
        parser.feed(noise.substr(0, 4096), t0 + 2s, out);
        // Fed at the same instant as the noise, so it is the ESC and not a pause that ends
        // whatever was open.
        parser.feed("\x1b[B", t0 + 2s, out);
        EXPECT_EQ(describe({out.end() - 2, out.end()}), std::vector<std::string>{key(40, 0)});
    }
}

TEST(InputParser, OverlongSequenceIsDroppedEvenWhenItEndsLikeAKey) {
    // 300 parameter bytes then 'A' would be Up if the length were not capped.
    std::string bytes = "\x1b[" + std::string(150, '1') + ";" + std::string(149, '5') + "A" + "b";
    // The 150 digits, the semicolon and the 149 digits are the 300 parameter bytes. The parser has
    // to go on discarding up to the final 'A' after the limit is reached; giving up earlier would
    // type the remaining digits as keys.
    EXPECT_EQ(parseWhole(bytes), std::vector<std::string>{key('B', 'b')});
    // Byte by byte the limit is reached across many feeds, so the discarding has to be remembered
    // from one to the next.
    EXPECT_EQ(parseBytewise(bytes), std::vector<std::string>{key('B', 'b')});
}

// The letters come out at once, while the ESC waits for the flush that parsePieces makes one
// second later.
TEST(InputParser, EscapeAtTheVeryEndIsDeliveredOnFlush) {
    EXPECT_EQ(parseWhole("ab\x1b"),
              (std::vector<std::string>{key('A', 'a'), key('B', 'b'), key(27, 27)}));
}

}  // namespace
}  // namespace vellum

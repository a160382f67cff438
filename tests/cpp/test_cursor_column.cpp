/*
 * Checks two ways of working out the column the cursor stands in after bytes are written to the
 * console: advanceColumn and columnAfter. Fixed cases pin the answers, random strings compare the
 * two results with each other, and a FrameEncoder frame tests them on real output. Columns here
 * count from 0, while those in escape sequences count from 1.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/cursor_column.h"
#include "console/frame_encoder.h"
#include "core/canvas.h"

using namespace vellum;

namespace {

// In "absolute position" the sequence names column 10, which is 9 from zero, and two letters lead
// to 11; the starting 7 no longer matters. Relative moves stop at the left edge: 10 + 3 - 20 gives
// 0.
struct Case {
    const char* name;
    int32_t from;
    std::string bytes;
    int32_t column;
};

// Each case is read both ways: forward from the start and backward to the
// last place that sets the column; both must land on the same column.
const Case kCases[] = {
    {"plain text", 3, "abc", 6},
    {"wide characters count two", 0, "\xe4\xbd\xa0\xe5\xa5\xbd", 4},
    {"carriage return", 5, "abc\rde", 2},
    {"absolute position", 7, "xx\x1b[3;10Hab", 11},
    {"position without parameters", 7, "xx\x1b[Hab", 2},
    {"column only", 9, "\x1b[4Gz", 4},
    {"colour after a position", 0, "\x1b[1;5H\x1b[48;2;1;2;3;38;2;4;5;6mabc", 7},
    {"relative moves after a position", 0, "\x1b[1;5H\x1b[3C\x1b[2Dq", 6},
    {"moves without a position", 10, "\x1b[3C\x1b[20D", 0},
    {"tab and backspace", 1, "\tab\b", 9},
    {"cut-short sequence", 4, "a\x1b[1;", 5},
    {"position cut short before its final", 2, "\x1b[1;9Hab\x1b[1;3", 10},
    {"broken UTF-8 counts as one replacement", 0, "\xe4\xbd", 1},
    {"sequence ended by a control byte", 0, "\x1b[5\rxy", 2},
    {"other escapes", 2,
     "\x1b"
     "7ab",
     4},
    {"empty", 6, "", 6},
};

TEST(CursorColumn, ForwardAndBackwardReadingsAgree) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(advanceColumn(c.from, c.bytes), c.column);
        EXPECT_EQ(columnAfter(c.from, c.bytes), c.column);
    }
}

TEST(CursorColumn, RandomWellFormedWritesAgree) {
    // The fixed seed repeats the same strings on each run.
    std::mt19937 random(7);
    const char* pieces[] = {"a",         "Z",       " ",       "\xe4\xbd\xa0", "\xc3\xa9",
                            "\r",        "\t",      "\b",      "\x1b[2;7H",    "\x1b[H",
                            "\x1b[5G",   "\x1b[3C", "\x1b[2D", "\x1b[0m",      "\x1b[48;2;1;2;3m",
                            "\x1b[?25l", "\n"};
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        int count = int(random() % 24);
        // Joins whole pieces, so no character or sequence is cut short; a count of 0 tests the
        // empty string.
        for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
        int32_t from = int32_t(random() % 50);
        ASSERT_EQ(columnAfter(from, bytes), advanceColumn(from, bytes)) << round;
    }
}

TEST(CursorColumn, AFrameLeavesTheCursorBelowItsOrigin) {
    Canvas canvas(7, 3);
    canvas.drawText(Rect(0, 2, 7, 1), "hi\xe4\xbd\xa0");
    FrameEncoder encoder;
    std::string_view frame = encoder.encode(canvas, 4, 1);
    EXPECT_EQ(columnAfter(0, frame), advanceColumn(0, frame));
    EXPECT_EQ(columnAfter(0, frame), 4);
    // Without its closing position the cursor stands after the last row.
    std::string_view rows = frame.substr(0, frame.rfind('\x1b'));
    EXPECT_EQ(columnAfter(0, rows), advanceColumn(0, rows));
    // The last row starts at column 4 and fills 7 columns, the wide character taking two of them.
    EXPECT_EQ(columnAfter(0, rows), 4 + 7);
}

}  // namespace

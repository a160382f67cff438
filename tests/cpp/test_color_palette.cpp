/*
 * Checks the palette lookups in three ways: fixed entries of the table, hand-picked colours with
 * known answers, and a sweep that compares both nearest-colour functions with a brute-force
 * search. The search ranks entries by squared RGB distance, so the functions must agree with it on
 * ties too. The last test changes a colour depth that outlives it and puts it back.
 */
#include <gtest/gtest.h>

#include "core/color_depth.h"
#include "core/color_palette.h"

namespace vellum {
namespace {

int distance(const Color& a, const Color& b) {
    const int dr = a.r() - b.r(), dg = a.g() - b.g(), db = a.b() - b.b();
    return dr * dr + dg * dg + db * db;
}

// The entry of [first, last] a full search finds, lowest index on a tie.
int searched(const Color& c, int first, int last) {
    int best = first;
    for (int i = first + 1; i <= last; ++i)
        if (distance(c, xtermPalette()[size_t(i)]) < distance(c, xtermPalette()[size_t(best)]))
            best = i;
    return best;
}

TEST(ColorPalette, EntriesAreXtermsDefaults) {
    const auto& p = xtermPalette();
    EXPECT_EQ(p[1], Color(205, 0, 0));
    EXPECT_EQ(p[8], Color(127, 127, 127));
    EXPECT_EQ(p[12], Color(92, 92, 255));
    EXPECT_EQ(p[16], Color(0, 0, 0));
    EXPECT_EQ(p[17], Color(0, 0, 95));
    EXPECT_EQ(p[52], Color(95, 0, 0));
    EXPECT_EQ(p[231], Color(255, 255, 255));
    EXPECT_EQ(p[232], Color(8, 8, 8));
    EXPECT_EQ(p[255], Color(238, 238, 238));
}

TEST(ColorPalette, Nearest256AtCubeEdgesAndGreys) {
    struct Case {
        Color color;
        int index;
    } cases[] = {
        {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{255, 0, 0}, 196},  {{95, 95, 95}, 59},
        {{128, 128, 128}, 244}, {{47, 47, 47}, 236},    {{8, 8, 8}, 232},    {{3, 3, 3}, 16},
        {{238, 238, 238}, 255}, {{250, 250, 250}, 231}, {{0, 135, 255}, 33}, {{48, 0, 0}, 233},
    };
    // (48, 0, 0) shows that a grey can beat both neighbouring reds: entry 233 (18, 18, 18) is at
    // 900 + 324 + 324 = 1548, 52 (95, 0, 0) at 2209 and 16 (black) at 2304.
    for (const Case& c : cases) EXPECT_EQ(nearestColor256(c.color), c.index) << c.color.toString();
}

TEST(ColorPalette, NearestAgreesWithAFullSearch) {
    // Every level boundary of the cube and the ramp lies on one of these.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                const Color c{uint8_t(r), uint8_t(g), uint8_t(b)};
                // The search starts at 16, so an index below that fails even where its colour
                // matches exactly.
                ASSERT_EQ(nearestColor256(c), searched(c, 16, 255)) << c.toString();
                ASSERT_EQ(nearestColor16(c), searched(c, 0, 15)) << c.toString();
            }
    // The strides above meet on r = g = b only at 0, 105 and 210, so greys get their own pass. It
    // includes ties: 13 is 75 from both 232 (8) and 233 (18), and 232 must win.
    for (int v = 0; v < 256; ++v) {
        const Color grey{uint8_t(v), uint8_t(v), uint8_t(v)};
        ASSERT_EQ(nearestColor256(grey), searched(grey, 16, 255)) << v;
    }
}

TEST(ColorPalette, Nearest16) {
    EXPECT_EQ(nearestColor16({0, 0, 0}), 0);
    EXPECT_EQ(nearestColor16({200, 10, 10}), 1);
    EXPECT_EQ(nearestColor16({128, 128, 128}), 8);
    EXPECT_EQ(nearestColor16({200, 200, 200}), 7);
    EXPECT_EQ(nearestColor16({250, 250, 250}), 15);
    // Entry 12 has the full blue of 255, but its red and green of 92 put it farther away than 4.
    EXPECT_EQ(nearestColor16({0, 0, 255}), 4);
}

TEST(ColorDepthInForce, SetAndRefused) {
    EXPECT_EQ(colorDepthInForce(), ColorDepth::TrueColor);
    setColorDepthInForce(ColorDepth::Colors16);
    EXPECT_EQ(colorDepthInForce(), ColorDepth::Colors16);
    EXPECT_THROW(setColorDepthInForce(ColorDepth::Auto), std::invalid_argument);
    EXPECT_THROW(setColorDepthInForce(ColorDepth(9)), std::invalid_argument);
    // A refused value must leave the earlier setting in place.
    EXPECT_EQ(colorDepthInForce(), ColorDepth::Colors16);
    // Later tests in the same process would otherwise start with 16 colours.
    setColorDepthInForce(ColorDepth::TrueColor);
}

}  // namespace
}  // namespace vellum

#include "core/color_palette.h"

namespace vellum {

namespace {

constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

std::array<Color, 256> makePalette() {
    std::array<Color, 256> p{};
    constexpr uint8_t ansi[16][3] = {
        {0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
        {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
        {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    for (int i = 0; i < 16; ++i) p[size_t(i)] = Color(ansi[i][0], ansi[i][1], ansi[i][2]);
    for (int i = 0; i < 216; ++i)
        p[size_t(16 + i)] = Color(kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]);
    for (int i = 0; i < 24; ++i) {
        const auto v = uint8_t(8 + 10 * i);
        p[size_t(232 + i)] = Color(v, v, v);
    }
    return p;
}

// The nearest cube level of each component value, so the nearest cube entry
// is three lookups: with the levels on a grid, the nearest point of the cube
// is the nearest level on each axis.
constexpr std::array<uint8_t, 256> makeLevelIndex() {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
        int best = 0;
        for (int l = 1; l < 6; ++l) {
            const int d = v - kCubeLevels[l], bd = v - kCubeLevels[best];
            if (d * d < bd * bd) best = l;
        }
        t[size_t(v)] = uint8_t(best);
    }
    return t;
}

constexpr std::array<uint8_t, 256> kLevelIndex = makeLevelIndex();

const std::array<Color, 256>& palette() {
    static const std::array<Color, 256> table = makePalette();
    return table;
}

int distance(const Color& a, const Color& b) {
    const int dr = int(a.red) - b.red, dg = int(a.green) - b.green, db = int(a.blue) - b.blue;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

const std::array<Color, 256>& xtermPalette() {
    return palette();
}

uint8_t nearestColor256(const Color& color) {
    const int cube =
        16 + 36 * kLevelIndex[color.red] + 6 * kLevelIndex[color.green] + kLevelIndex[color.blue];
    // The nearest grey is the ramp entry nearest to the components' mean:
    // the distance to a grey g is 3 (g - mean)^2 plus what does not depend on g.
    const int sum = int(color.red) + color.green + color.blue;
    int grey = 0;
    for (int i = 1; i < 24; ++i) {
        const int d = 3 * (8 + 10 * i) - sum, bd = 3 * (8 + 10 * grey) - sum;
        if (d * d < bd * bd) grey = i;
    }
    const int greyIndex = 232 + grey;
    return uint8_t(distance(color, palette()[size_t(greyIndex)]) <
                           distance(color, palette()[size_t(cube)])
                       ? greyIndex
                       : cube);
}

uint8_t nearestColor16(const Color& color) {
    const auto& p = palette();
    int best = 0;
    int bestDistance = distance(color, p[0]);
    for (int i = 1; i < 16; ++i) {
        const int d = distance(color, p[size_t(i)]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return uint8_t(best);
}

}  // namespace vellum

// The frame encoder's text attributes and colour depths, byte for byte.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "bench/allocation_count.h"
#include "console/frame_encoder.h"
#include "core/canvas.h"

namespace vellum {
namespace {

const Color kBlack(0, 0, 0);
const Color kWhite(255, 255, 255);
const std::string kEsc = "\x1b[";

std::string pos(int row, int column) {
    return kEsc + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string rgb(const Color& c) {
    return std::to_string(c.red) + ";" + std::to_string(c.green) + ";" + std::to_string(c.blue);
}

// The 24-bit pair, after any attribute codes ("1;" ...).
std::string style(const std::string& attributes, const Color& bg, const Color& fg) {
    return kEsc + attributes + "48;2;" + rgb(bg) + ";38;2;" + rgb(fg) + "m";
}

const std::string kStart = pos(1, 1) + style("", kBlack, kBlack);
const std::string kWhiteOnBlack = style("", kBlack, kWhite);

void put(Canvas& canvas, int x, char ch, Attr attributes, Color fg = kWhite, Color bg = kBlack) {
    canvas.setPixel(int16_t(x), 0, Pixel(fg, bg, Utf8Char(ch), attributes));
}

// A row of characters, each with its attributes.
Canvas row(const std::string& text, const std::vector<Attr>& attributes) {
    Canvas canvas(uint16_t(text.size()), 1);
    for (size_t i = 0; i < text.size(); ++i) put(canvas, int(i), text[i], attributes[i]);
    return canvas;
}

std::string encode(const Canvas& canvas, ColorDepth depth = ColorDepth::TrueColor) {
    FrameEncoder encoder;
    encoder.setColorDepth(depth);
    return std::string(encoder.encode(canvas, 0, 0));
}

constexpr Attr N = Attr::None;
constexpr Attr B = Attr::Bold;

TEST(FrameEncoderAttributes, SwitchedOnAndOffWhereTheyChange) {
    struct Case {
        const char* name;
        std::vector<Attr> attributes;
        std::string first;    // attribute codes in the first cell's colour sequence
        std::string between;  // what follows "a": "b", "c" and the sequences before them
    } cases[] = {
        {"none", {N, N, N}, "", "bc"},
        {"on and off", {N, B, N}, "", kEsc + "1mb" + kEsc + "22mc"},
        {"run kept", {B, B, N}, "1;", "b" + kEsc + "22mc"},
        {"bold to dim", {B, Attr::Dim, N}, "1;", kEsc + "22;2mb" + kEsc + "22mc"},
        {"one underline of two",
         {Attr::Underline | Attr::DoubleUnderline, Attr::DoubleUnderline, N},
         "4;21;",
         kEsc + "24;21mb" + kEsc + "24mc"},
        {"each its own off code",
         {Attr::Italic | Attr::Strikethrough | Attr::Reverse | Attr::Overline, N, N},
         "3;9;7;53;",
         kEsc + "23;29;27;55mbc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(row("abc", c.attributes)),
                  kStart + style(c.first, kBlack, kWhite) + "a" + c.between + pos(2, 1))
            << c.name;
    }
}

TEST(FrameEncoderAttributes, NothingStaysOnPastTheFrame) {
    // Only a frame that ends with attributes on resets them, after its last cell.
    EXPECT_EQ(encode(row("ab", {N, Attr::Underline})),
              kStart + kWhiteOnBlack + "a" + kEsc + "4mb" + pos(2, 1) + kEsc + "0m");
    // A second frame starts plain again: the same bytes.
    FrameEncoder encoder;
    const Canvas canvas = row("ab", {B, B});
    const std::string first(encoder.encode(canvas, 0, 0));
    EXPECT_EQ(std::string(encoder.encode(canvas, 0, 0)), first);
    EXPECT_EQ(first, kStart + style("1;", kBlack, kWhite) + "ab" + pos(2, 1) + kEsc + "0m");
}

TEST(FrameEncoderAttributes, ChangeOnlyFramesCarryAttributes) {
    FrameEncoder encoder;
    bool outside = false;
    const Rect quiet(0, 0, 0, 0);
    const Canvas before = row("abcdef", {N, N, N, N, N, N});
    // Attributes alone changed on two cells; the plain gap between them is
    // skipped, not written again in the bold cell's attributes.
    const Canvas after = row("abcdef", {N, B, N, N, B, N});
    EXPECT_EQ(std::string(encoder.encodeChanges(after, before, quiet, outside)),
              pos(1, 2) + style("1;", kBlack, kWhite) + "b" + kEsc + "2Ce" + kEsc + "0m");
    EXPECT_TRUE(outside);
    // And back: plain, so the plain gap is shorter written again than skipped.
    EXPECT_EQ(std::string(encoder.encodeChanges(before, after, quiet, outside)),
              pos(1, 2) + kWhiteOnBlack + "bcde");
    // A short gap in the attributes in force is written again.
    const Canvas run = row("abcdef", {N, B, B, B, B, N});
    const Canvas ends = row("abcdef", {N, B, B, B, B, N});
    Canvas changed = row("abcdef", {N, B, B, B, B, N});
    put(changed, 1, 'B', B);
    put(changed, 4, 'E', B);
    EXPECT_EQ(std::string(encoder.encodeChanges(changed, run, quiet, outside)),
              pos(1, 2) + style("1;", kBlack, kWhite) + "BcdE" + kEsc + "0m");
    EXPECT_TRUE(std::string(encoder.encodeChanges(ends, run, quiet, outside)).empty());
}

TEST(FrameEncoderAttributes, HostileTextKeepsItsRulesInAttributes) {
    Canvas canvas(3, 1);
    canvas.setPixel(0, 0, Pixel(kWhite, kBlack, Utf8Char('\x1b'), Attr::Reverse));
    canvas.setPixel(1, 0, Pixel(kWhite, kBlack, Utf8Char('x')));
    EXPECT_EQ(encode(canvas),
              kStart + style("7;", kBlack, kWhite) + " " + kEsc + "27mx " + pos(2, 1));
}

// One scene in every depth: plain white on black, red on blue, bold grey on
// dark red, then another grey whose palette entries are the same.
Canvas scene() {
    Canvas canvas(4, 1);
    put(canvas, 0, 'a', N);
    put(canvas, 1, 'b', N, Color(255, 0, 0), Color(0, 0, 238));
    put(canvas, 2, 'c', B, Color(130, 130, 130), Color(200, 10, 10));
    put(canvas, 3, 'd', B, Color(128, 128, 128), Color(200, 10, 10));
    return canvas;
}

TEST(FrameEncoderDepth, EachDepthOnAFixedScene) {
    const std::string end = pos(2, 1) + kEsc + "0m";
    EXPECT_EQ(encode(scene(), ColorDepth::TrueColor),
              kStart + kWhiteOnBlack + "a" + style("", Color(0, 0, 238), Color(255, 0, 0)) + "b" +
                  style("1;", Color(200, 10, 10), Color(130, 130, 130)) + "c" +
                  style("", Color(200, 10, 10), Color(128, 128, 128)) + "d" + end);
    EXPECT_EQ(encode(scene(), ColorDepth::Colors256),
              pos(1, 1) + kEsc + "48;5;16;38;5;16m" + kEsc + "38;5;231ma" + kEsc +
                  "48;5;21;38;5;196mb" + kEsc + "1;48;5;160;38;5;244mcd" + end);
    EXPECT_EQ(
        encode(scene(), ColorDepth::Colors16),
        pos(1, 1) + kEsc + "40;30m" + kEsc + "97ma" + kEsc + "44;91mb" + kEsc + "1;41;90mcd" + end);
    EXPECT_EQ(encode(scene(), ColorDepth::Monochrome), pos(1, 1) + "ab" + kEsc + "1mcd" + end);
}

// Without colours, dark on light is written reversed so that fields and
// selections stay apart from the light-on-dark rest; a cell drawn reversed
// that is dark on light is written plain, as it shows light on dark.
TEST(FrameEncoderDepth, MonochromeReversesDarkOnLight) {
    Canvas canvas(5, 1);
    put(canvas, 0, 'a', N);                  // white on black
    put(canvas, 1, 'b', N, kBlack, kWhite);  // black on white
    put(canvas, 2, 'c', Attr::Reverse, kBlack, Color(200, 200, 200));
    put(canvas, 3, 'd', Attr::Reverse, kWhite, Color(80, 80, 80));  // a selection
    put(canvas, 4, 'e', B, Color(0, 0, 0), Color(0, 110, 200));     // dark on blue
    EXPECT_EQ(encode(canvas, ColorDepth::Monochrome), pos(1, 1) + "a" + kEsc + "7mb" + kEsc +
                                                          "27mc" + kEsc + "7md" + kEsc + "1me" +
                                                          pos(2, 1) + kEsc + "0m");
}

TEST(FrameEncoderDepth, ChangeOnlyFramesInTheDepth) {
    FrameEncoder encoder;
    encoder.setColorDepth(ColorDepth::Colors16);
    bool outside = false;
    Canvas before = scene();
    Canvas after = scene();
    put(after, 3, 'D', B, Color(0, 250, 0), Color(200, 10, 10));
    EXPECT_EQ(std::string(encoder.encodeChanges(after, before, Rect(0, 0, 0, 0), outside)),
              pos(1, 4) + kEsc + "1;41;92mD" + kEsc + "0m");
}

TEST(FrameEncoderDepth, MappingAllocatesNothingPerFrame) {
    Canvas steady(120, 40);
    Canvas other(120, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            steady.setPixel(
                int16_t(x), int16_t(y),
                Pixel(Color(uint8_t(x * 2), 200, uint8_t(y)), Color(0, uint8_t(y * 6), 255),
                      Utf8Char('a'), (x % 3 == 0) ? Attr::Bold : Attr::None));
            other.setPixel(int16_t(x), int16_t(y),
                           Pixel(Color(uint8_t(y), uint8_t(x), 9), Color(uint8_t(x), 0, 0),
                                 Utf8Char('b'), Attr::Italic));
        }
    for (ColorDepth depth : {ColorDepth::Colors256, ColorDepth::Colors16}) {
        FrameEncoder encoder;
        encoder.setColorDepth(depth);
        const std::string first(encoder.encode(steady, 0, 0));
        const long before = vellum::bench::allocationsSoFar();
        // Colours not seen before, then the first ones again.
        encoder.encode(other, 0, 0);
        const std::string_view again = encoder.encode(steady, 0, 0);
        EXPECT_EQ(vellum::bench::allocationsSoFar(), before);
        EXPECT_EQ(again, first);
    }
}

TEST(FrameEncoderDepth, AutoAndUnknownDepthsRefused) {
    FrameEncoder encoder;
    encoder.setColorDepth(ColorDepth::Colors256);
    for (ColorDepth bad : {ColorDepth::Auto, ColorDepth(7)}) {
        try {
            encoder.setColorDepth(bad);
            ADD_FAILURE() << "accepted " << int(bad);
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "unknown colour depth");
        }
    }
    EXPECT_EQ(encoder.colorDepth(), ColorDepth::Colors256);
}

}  // namespace
}  // namespace vellum

// Which colour depth an engine writes in, and the terminal model reading
// every depth and attribute back.
#include <gtest/gtest.h>

#include <memory>

#include "console/color_depth_detect.h"
#include "console/screen_model.h"
#include "console/virtual_device.h"
#include "core/color_depth.h"
#include "engine/tui.h"

namespace vellum {
namespace {

// The values are passed in, with nullptr for an unset variable. A non-empty NO_COLOR outranks the
// rest, then a COLORTERM of "truecolor" or "24bit" wins even over a "dumb" TERM; another value
// such as "yes" leaves the choice to TERM. An unset or empty TERM gives full colour.
TEST(ColorDepthDetect, TheEnvironmentAsTerminalProgramsReadIt) {
    struct Case {
        const char* noColor;
        const char* colorTerm;
        const char* term;
        ColorDepth depth;
    } cases[] = {
        {nullptr, nullptr, nullptr, ColorDepth::TrueColor},
        {"1", "truecolor", "xterm-direct", ColorDepth::Monochrome},
        {"", nullptr, "linux", ColorDepth::Colors16},  // empty NO_COLOR does not count
        {nullptr, "truecolor", "xterm", ColorDepth::TrueColor},
        {nullptr, "24bit", "dumb", ColorDepth::TrueColor},
        {nullptr, nullptr, "foot-direct", ColorDepth::TrueColor},
        {nullptr, nullptr, "xterm-256color", ColorDepth::Colors256},
        {nullptr, "yes", "screen-256color", ColorDepth::Colors256},
        {nullptr, nullptr, "linux", ColorDepth::Colors16},
        {nullptr, nullptr, "screen", ColorDepth::Colors16},
        {nullptr, nullptr, "xterm", ColorDepth::Colors16},
        {nullptr, nullptr, "vt100", ColorDepth::Colors16},
        {nullptr, nullptr, "vt220", ColorDepth::Colors16},
        {nullptr, nullptr, "ansi", ColorDepth::Colors16},
        {nullptr, nullptr, "cygwin", ColorDepth::Colors16},
        {nullptr, nullptr, "dumb", ColorDepth::Monochrome},
        {nullptr, nullptr, "xterm-kitty", ColorDepth::TrueColor},
        {nullptr, nullptr, "", ColorDepth::TrueColor},
    };
    for (const Case& c : cases) {
        // A null char pointer must not be streamed, so an unset variable is printed as "-".
        EXPECT_EQ(colorDepthFromEnvironment(c.noColor, c.colorTerm, c.term), c.depth)
            << (c.noColor ? c.noColor : "-") << " " << (c.colorTerm ? c.colorTerm : "-") << " "
            << (c.term ? c.term : "-");
    }
}

TEST(ColorDepthEngine, SettledWhenMadeAndInForceWhileInitialised) {
    // An in-memory console shows 24-bit colour (the environment is the
    // terminal device's to read).
    {
        // No options are given, and the block destroys this engine before the next one is made.
        Tui tui(std::make_unique<VirtualDevice>(20, 5));
        EXPECT_EQ(tui.getColorDepth(), ColorDepth::TrueColor);
    }
    TuiOptions options;
    options.colorDepth = ColorDepth::Colors16;
    Tui tui(std::make_unique<VirtualDevice>(20, 5), options);
    EXPECT_EQ(tui.getColorDepth(), ColorDepth::Colors16);
    // The engine knows its depth from construction, but the depth in force is shared state that
    // changes only with init and goes back with deinit.
    EXPECT_EQ(colorDepthInForce(), ColorDepth::TrueColor);
    tui.init();
    EXPECT_EQ(colorDepthInForce(), ColorDepth::Colors16);
    tui.deinit();
    EXPECT_EQ(colorDepthInForce(), ColorDepth::TrueColor);
}

TEST(ColorDepthEngine, AnUnknownDepthIsRefused) {
    TuiOptions options;
    // The cast makes a value outside the known depths; the constructor must refuse it, before any
    // init.
    options.colorDepth = ColorDepth(12);
    EXPECT_THROW(Tui(std::make_unique<VirtualDevice>(20, 5), options), std::invalid_argument);
}

TEST(ScreenModelStyle, ReadsEveryDepthAndAttributeBack) {
    ScreenModel screen(8, 1);
    // Style is a running state: a sequence changes only what it names, and the letter after its
    // closing "m" is printed in the result. Thus "b" is still underlined after 22 has ended bold.
    screen.feed(
        "\x1b[1;1H\x1b[1;4;48;2;1;2;3;38;2;4;5;6ma"  // 24-bit, bold and underlined
        "\x1b[22;48;5;21;38;5;244mb"                 // 256: the cube and the ramp
        "\x1b[41;97mc"                               // 16: dark red behind bright white
        "\x1b[24;3;7;9;53;101;30md"                  // bright red, black; more attributes
        "\x1b[23;27;29;55;21;2me"
        "\x1b[0mf");
    auto cell = [&](int x) { return screen.cell(x, 0); };
    EXPECT_EQ(cell(0).bg, Color(1, 2, 3));
    EXPECT_EQ(cell(0).fg, Color(4, 5, 6));
    EXPECT_EQ(cell(0).attributes, Attr::Bold | Attr::Underline);
    // Index 21 is 16 + 5, the cube's entry with no red or green and full blue. Index 244 is on the
    // grey ramp: 8 + 10 * (244 - 232) = 128.
    EXPECT_EQ(cell(1).bg, Color(0, 0, 255));
    EXPECT_EQ(cell(1).fg, Color(128, 128, 128));
    EXPECT_EQ(cell(1).attributes, Attr::Underline);
    EXPECT_EQ(cell(2).bg, Color(205, 0, 0));
    EXPECT_EQ(cell(2).fg, Color(255, 255, 255));
    EXPECT_EQ(cell(3).bg, Color(255, 0, 0));
    EXPECT_EQ(cell(3).fg, Color(0, 0, 0));
    // The underline set before "a" lasted through "c" and was ended by 24, so only the four new
    // attributes remain.
    EXPECT_EQ(cell(3).attributes,
              Attr::Italic | Attr::Reverse | Attr::Strikethrough | Attr::Overline);
    // 23, 27, 29 and 55 end those four one by one, and 21 means double underline here, not the end
    // of bold.
    EXPECT_EQ(cell(4).attributes, Attr::DoubleUnderline | Attr::Dim);
    // 0 clears the attributes and both colours at once, back to white on black.
    EXPECT_EQ(cell(5).attributes, Attr::None);
    EXPECT_EQ(cell(5).fg, Color(255, 255, 255));
    EXPECT_EQ(cell(5).bg, Color(0, 0, 0));
}

}  // namespace
}  // namespace vellum

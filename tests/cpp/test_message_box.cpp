// ctest-labels: threads
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "support/widget_test_util.h"
#include "widgets/button.h"
#include "widgets/canvas_widget.h"
#include "widgets/message_box_window.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using Widgets = std::vector<Widget*>;
using testing::backgroundPicture;
using testing::ColorKey;

// Opens modal message boxes through MessageBoxWindow and checks their layout, return values,
// stacking order and cleanup. Opening a box blocks the test until the box is answered, so a test
// first stores a step in the hook widget; the frames run by the waiting box draw the hook, and the
// step reads the screen and posts clicks. What the step observes goes into locals captured by
// reference, which the test compares after the call has returned. A step must therefore lead to an
// answer or a quit, or the call goes on waiting.
constexpr int16_t kWidth = 80;
constexpr int16_t kHeight = 25;

// A root widget that runs a step whenever it is drawn, that is once per
// frame, also in the frames a waiting message box runs. The screen it can
// read then is the previous frame's; the input it posts is decoded next.
class FrameHook : public Widget {
public:
    // Paints nothing and does not call the base draw, so the hook leaves the screen pictures
    // untouched. An empty step is skipped.
    void draw() override {
        if (step) step();
    }
    std::function<void()> step;
};

struct Spot {
    int16_t x;
    int16_t y;
};

// Where ASCII text first appears on screen below the statistics overlay.
std::optional<Spot> findOnScreen(ScreenHarness& h, const std::string& text) {
    for (int16_t y = 6; y < kHeight; ++y) {
        for (int16_t x = 0; x + int(text.size()) <= kWidth; ++x) {
            bool match = true;
            for (size_t i = 0; i < text.size() && match; ++i) {
                match = h.cell(x + int(i), y).text == std::string(1, text[i]);
            }
            if (match) return Spot{x, y};
        }
    }
    return std::nullopt;
}

// Supplies a running engine with the hook as its first root widget, so the hook comes first in the
// root lists that the tests compare.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() {
        hook.show();
        h.pump();  // the engine learns the screen size
    }

    // The top root widget, which is the box while it waits.
    Widget* topRoot() { return h.tui().getRootWidgets().back(); }

    // Clicks the first place on screen showing `text`, once it is shown.
    bool clickText(const std::string& text) {
        auto spot = findOnScreen(h, text);
        if (!spot) return false;
        h.click(spot->x, spot->y);
        return true;
    }

    // Declared before the hook, so the hook is destroyed while the engine still exists.
    ScreenHarness h{kWidth, kHeight};
    FrameHook hook;
};

TEST_F(MessageBoxTest, ErrorBoxIsSizedCentredAndBuiltAsSpecified) {
    // Stays empty if the step never gets to see the box, which makes the comparison below fail
    // instead of passing on a default value.
    std::optional<Rect> geometry;
    Rows text;
    Rows colours;
    const std::vector<ColorKey> keys{{'w', Color(255, 255, 255)}, {'m', Color(127, 127, 127)},
                                     {'b', Color(0, 162, 232)},   {'x', Color(255, 0, 0)},
                                     {'g', Color(70, 70, 70)},    {'R', Color(237, 28, 36)},
                                     {'B', Color(90, 90, 90)}};
    hook.step = [&] {
        // The first frames may still show the screen from before the box, so the step waits until
        // the button label is visible.
        if (!findOnScreen(h, "OK")) return;
        geometry = topRoot()->geometry();
        text = h.region(27, 5, 25, 14);
        colours = backgroundPicture(h, 27, 5, 25, 14, keys);
        // With the box at 27, 5 the label is found at column 27 + 12 = 39 and row 5 + 12 = 17,
        // inside the button.
        clickText("OK");
        // Must stay the last statement: it destroys the closure that is running, so no capture may
        // be used after it.
        hook.step = nullptr;
    };
    // Candidates: 1 + 6, 14 + 6 + 5 and 2 + 5 + 4; H = max(7, 1) + 7.
    EXPECT_EQ(MessageBoxWindow::error("E", "hello", {"OK"}), 0);
    // Centred with halves rounded down: (80 - 25) / 2 = 27 and (25 - 14) / 2 = 5.
    EXPECT_EQ(geometry, Rect(27, 5, 25, 14));
    // clang-format off
    EXPECT_EQ(text, (Rows{"E                        ",
                          "                         ",
                          "                         ",
                          "                         ",
                          "                         ",
                          "                         ",
                          "                  hello  ",
                          "                         ",
                          "                         ",
                          "                         ",
                          "                         ",
                          "                         ",
                          "            OK           ",
                          "                         "}));
    // The title row ends in three blocks of two columns each. The icon covers columns 2 to 15 and
    // rows 3 to 9, and the message starts two columns after it, at 18, level with the icon's
    // middle row 6.
    EXPECT_EQ(colours, (Rows{"wwwwwwwwwwwwwwwwwwwmmbbxx",
                             "ggggggggggggggggggggggggg",
                             "ggggggggggggggggggggggggg",
                             "ggRRggggggggggRRggggggggg",
                             "ggggRRggggggRRggggggggggg",
                             "ggggggRRggRRggggggggggggg",
                             "ggggggggRRggggggggggggggg",
                             "ggggggRRggRRggggggggggggg",
                             "ggggRRggggggRRggggggggggg",
                             "ggRRggggggggggRRggggggggg",
                             "ggggggggggggggggggggggggg",
                             "ggggggggggggggggggggggggg",
                             "gggggggggggBBBBgggggggggg",
                             "ggggggggggggggggggggggggg"}));
    // clang-format on
    EXPECT_EQ(h.cell(27 + 18, 5 + 6).fg, Color(255, 255, 255));
}

// One row of the parameter table. The presets share one signature, so a plain function pointer can
// select which of them to open.
struct Preset {
    const char* name;
    int (*open)(const std::string&, const std::string&, const std::vector<std::string>&);
    Color colour;
    Rows pattern;  // 7 x 7 blocks, X where the icon is coloured
};

class PresetIconTest : public MessageBoxTest, public ::testing::WithParamInterface<Preset> {};

TEST_P(PresetIconTest, DrawsItsPatternInTwoColumnBlocks) {
    const Preset& preset = GetParam();
    Rows icon;
    hook.step = [&] {
        if (!findOnScreen(h, "OK")) return;
        // Same title, message and button as the error box above: the icon
        // sits two columns into the client area, two rows below its top.
        icon = backgroundPicture(h, 29, 8, 14, 7, {{'X', preset.colour}, {'.', Color(70, 70, 70)}});
        clickText("OK");
        hook.step = nullptr;
    };
    EXPECT_EQ(preset.open("E", "hello", {"OK"}), 0);
    Rows expected;
    // Each pattern character stands for two columns, so "X.....X" becomes "XX..........XX", 14
    // columns wide like the region read above.
    for (const std::string& row : preset.pattern) {
        std::string doubled;
        for (char c : row) doubled += std::string(2, c);
        expected.push_back(doubled);
    }
    EXPECT_EQ(icon, expected);
}

// The name field becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Presets, PresetIconTest,
    ::testing::Values(
        Preset{"error",
               MessageBoxWindow::error,
               Color(237, 28, 36),
               {"X.....X", ".X...X.", "..X.X..", "...X...", "..X.X..", ".X...X.", "X.....X"}},
        Preset{"information",
               MessageBoxWindow::information,
               Color(0, 162, 232),
               {"...X...", ".......", "...X...", "...X...", "...X...", "...X...", "...X..."}},
        Preset{"question",
               MessageBoxWindow::question,
               Color(255, 201, 14),
               {"..XXX..", ".X...X.", ".....X.", "...XX..", "...X...", ".......", "...X..."}},
        Preset{"warning",
               MessageBoxWindow::warning,
               Color(255, 127, 39),
               {"...X...", "...X...", "...X...", "...X...", "...X...", ".......", "...X..."}}),
    [](const ::testing::TestParamInfo<Preset>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ReturnsTheIndexOfThePressedButtonAndLeavesNothingBehind) {
    Widget other;
    other.setGeometry(Rect(0, 20, 5, 1));
    other.show();
    h.tui().focusWidget(&other);
    // Taken after focusing, because focusing a root widget also raises it and would change the
    // order.
    const Widgets rootsBefore = h.tui().getRootWidgets();

    hook.step = [&] {
        // The step is kept until the click has found its label, then removed.
        if (clickText("Maybe")) hook.step = nullptr;
    };
    EXPECT_EQ(MessageBoxWindow::exec("T", "msg", {"Yes", "Maybe", "No"}, nullptr), 1);
    EXPECT_EQ(h.tui().getRootWidgets(), rootsBefore);
    // The pressed button had taken the focus; it went with the box.
    EXPECT_EQ(h.tui().getFocusedWidget(), nullptr);
    // Draws a frame without the box; until then the screen may still show the old one.
    h.pump();
    EXPECT_FALSE(findOnScreen(h, "Maybe"));
}

TEST_F(MessageBoxTest, AWaitingBoxStaysAboveTheWindowsThatWereThereWhenItOpened) {
    // A window filling the screen, as a maximised one does.
    Widget big;
    big.setGeometry(Rect(0, 0, kWidth, kHeight));
    big.setBackgroundColor(Color(0, 90, 0));
    big.show();
    Widgets afterClick;
    Widgets afterFocus;
    int stage = 0;
    int frames = 0;
    // Each stage acts on what the previous one caused: the click posted in stage 0 is decoded
    // before stage 1 reads the root order.
    hook.step = [&] {
        // Quitting makes exec return -1, so a buried box fails the expectation on the result
        // instead of hanging the test.
        if (++frames > 100) h.tui().quit();  // a buried box could never be answered
        if (stage == 0 && findOnScreen(h, "msg")) {
            h.click(1, 1);  // on the big window, away from the box
            stage = 1;
        } else if (stage == 1) {
            afterClick = h.tui().getRootWidgets();
            h.tui().focusWidget(&big);  // focusing raises too
            afterFocus = h.tui().getRootWidgets();
            stage = 2;
        } else if (stage == 2 && clickText("OK")) {
            stage = 3;
        }
    };
    EXPECT_EQ(MessageBoxWindow::exec("T", "msg", {"OK"}, nullptr), 0);
    // Stops here if the step never got that far, since the entries are indexed next. With the hook
    // and the big window in the first two places, the third can only be the box.
    ASSERT_EQ(afterClick.size(), 3u);
    // The box is still the top root, the big window right below it.
    EXPECT_EQ(afterClick[0], &hook);
    EXPECT_EQ(afterClick[1], &big);
    EXPECT_EQ(afterFocus, afterClick);
    // Once the box is gone, raising works as before.
    h.tui().raiseRootWidget(&hook);
    EXPECT_EQ(h.tui().getRootWidgets(), (Widgets{&big, &hook}));
}

TEST_F(MessageBoxTest, ClosingTheWindowReturnsMinusTwo) {
    std::optional<Rect> geometry;
    hook.step = [&] {
        if (!findOnScreen(h, "abcdefghij")) return;
        geometry = topRoot()->geometry();
        // The last column of the title row, here 33 + 14 - 1 = 46 in row 10, belongs to the close
        // block.
        h.click(geometry->x + geometry->width - 1, geometry->y);
        hook.step = nullptr;
    };
    // No icon and no buttons: W = 4 + 10, H = 1 + 4.
    EXPECT_EQ(MessageBoxWindow::exec("T", "abcdefghij", {}, nullptr), -2);
    EXPECT_EQ(geometry, Rect(33, 10, 14, 5));
    EXPECT_EQ(h.tui().getRootWidgets(), (Widgets{&hook}));
}

TEST_F(MessageBoxTest, QuittingTheEngineReturnsMinusOne) {
    hook.step = [&] {
        if (findOnScreen(h, "OK")) h.tui().quit();
    };
    EXPECT_EQ(MessageBoxWindow::warning("W", "careful", {"OK"}), -1);
    // The box has to leave the root list on this path too, not only after a button press.
    EXPECT_EQ(h.tui().getRootWidgets(), (Widgets{&hook}));
}

TEST_F(MessageBoxTest, AnIconOfTheCallersIsLentAndGivenBack) {
    // Lives on the test's stack and outlives the box, so the box must hand it back without a
    // parent.
    CanvasWidget icon;
    icon.setSize(2, 1);
    icon.setPixel(0, 0, Pixel(Color(0, 0, 0), Color(1, 2, 3), Utf8Char('#')));
    bool iconShown = false;
    hook.step = [&] {
        if (!clickText("OK")) return;
        // Can still be checked after the click, because the click has only been posted and the box
        // is still up.
        iconShown = icon.isVisible() && findOnScreen(h, "#").has_value();
        hook.step = nullptr;
    };
    EXPECT_EQ(MessageBoxWindow::exec("T", "m", {"OK"}, &icon), 0);
    EXPECT_TRUE(iconShown);
    EXPECT_FALSE(icon.isVisible());
    EXPECT_EQ(icon.getParent(), nullptr);
}

TEST_F(MessageBoxTest, TextThatIsNotUtf8FailsBeforeAnythingIsShown) {
    // A lone continuation byte in the title, a lead byte without its continuation in the message,
    // and a lone continuation byte in a button label. The plus turns each lambda into a function
    // pointer, giving the list a single element type.
    for (auto open : {+[] { MessageBoxWindow::exec("\x80", "m", {"OK"}, nullptr); },
                      +[] { MessageBoxWindow::exec("T", "\xC3", {"OK"}, nullptr); },
                      +[] { MessageBoxWindow::error("T", "m", {"\xBF"}); }}) {
        EXPECT_THROW_MESSAGE(open(), std::invalid_argument, "不正确的UTF-8序列");
        EXPECT_EQ(h.tui().getRootWidgets(), (Widgets{&hook}));
    }
}

// Uses no fixture, because the fixture's harness would create an engine.
TEST(MessageBoxWithoutEngine, ReturnsMinusOneAtOnce) {
    // An assertion rather than an expectation: with an engine present, the calls below would wait
    // for an answer that nobody gives.
    ASSERT_EQ(Tui::instance(), nullptr);
    EXPECT_EQ(MessageBoxWindow::exec("T", "m", {"OK"}, nullptr), -1);
    EXPECT_EQ(MessageBoxWindow::question("T", "m", {"OK"}), -1);
}

TEST(MessageBoxInLoop, BoxesOpenFromButtonCallbacksAndNest) {
    ScreenHarness h(kWidth, kHeight);
    FrameHook hook;
    hook.show();
    Button openFirst("first");
    openFirst.setGeometry(Rect(0, 6, 7, 1));
    openFirst.show();
    Button openSecond("second");
    // Row 22 lies below the centred box, which is 14 rows high and ends at row 18, so this button
    // can still be clicked while the first box waits.
    openSecond.setGeometry(Rect(0, 22, 8, 1));
    openSecond.show();

    std::vector<std::string> log;
    openFirst.addEventListener(
        "buttonClicked", std::function<void()>([&] {
            int r = MessageBoxWindow::information("1", "first box", {"One", "Two"});
            log.push_back("first " + std::to_string(r));
            // Reached only after the first box has returned, and ends the loop at the bottom of
            // the test.
            h.tui().quit();
        }));
    openSecond.addEventListener(
        "buttonClicked", std::function<void()>([&] {
            int r = MessageBoxWindow::question("2", "second box", {"Alpha", "Beta"});
            log.push_back("second " + std::to_string(r));
        }));

    // From inside the first box: open the second, answer it, then the first.
    int stage = 0;
    // The second box runs inside the first one's wait, so it returns first and its log entry comes
    // before the first box's.
    hook.step = [&] {
        if (stage == 0 && findOnScreen(h, "first box")) {
            h.click(1, 22);
            stage = 1;
        } else if (stage == 1 && findOnScreen(h, "Beta")) {
            log.push_back("roots " + std::to_string(h.tui().getRootWidgets().size()));
            h.click(findOnScreen(h, "Beta")->x, findOnScreen(h, "Beta")->y);
            // The next stage also waits for this label to vanish, so the first box is answered
            // only once the second has left the screen.
            stage = 2;
        } else if (stage == 2 && !findOnScreen(h, "Beta") && findOnScreen(h, "Two")) {
            h.click(findOnScreen(h, "Two")->x, findOnScreen(h, "Two")->y);
            stage = 3;
        }
    };
    // Posted before the loop starts, which then decodes it and runs the first button's callback.
    h.click(1, 6);
    h.tui().loop();

    // Hook, two buttons, the debug terminal and both boxes while nested.
    EXPECT_EQ(log, (Rows{"roots 6", "second 1", "first 1"}));
    // Compared without order, since clicking and focusing can raise root widgets.
    EXPECT_THAT(h.tui().getRootWidgets(),
                ::testing::UnorderedElementsAre(&hook, &openFirst, &openSecond));
}

}  // namespace
}  // namespace vellum

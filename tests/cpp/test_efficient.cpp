// ctest-labels: threads
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/frame_encoder.h"
#include "console/input_queue.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "support/screen_harness.h"
#include "widgets/painter.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;

ScreenHarness::Options efficient() {
    ScreenHarness::Options options;
    options.engine.efficient = true;
    return options;
}

// Fills itself and writes its text in its own colour.
class Patch : public Widget {
public:
    void draw() override {
        Widget::draw();
        Painter painter(*this);
        const Rect g = geometry();
        painter.drawText(Rect(0, 0, g.width, g.height), text, fg);
    }
    std::string text;
    Color fg;
};

// The whole screen, every cell with its colours.
Rows colouredScreen(ScreenHarness& h, int width, int height) {
    Rows rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const ScreenCell c = h.cell(x, y);
            row += c.text + "/" + c.fg.toString() + c.bg.toString() + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

// Runs `frames` frames of a scene that changes at random (seeded): patches of
// ASCII, wide and accented text, glyphs and blanks in a few colours move,
// resize, change text and colours, appear, disappear and overlap. Returns the
// screen after each frame.
std::vector<Rows> runScene(bool efficientEngine, unsigned seed, int frames) {
    constexpr int16_t kW = 36;
    constexpr int16_t kH = 14;
    ScreenHarness::Options options;
    options.engine.efficient = efficientEngine;
    ScreenHarness h(kW, kH, options);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const std::vector<std::string> pieces = {"a", "b",  "c",    " ",  "中", "é",  "─",
                                             "●", "xy", "文字", "ab", "  ", "zz", "é中"};
    const std::vector<Color> palette = {Color(0, 0, 0), Color(200, 30, 30), Color(30, 200, 30),
                                        Color(255, 255, 255), Color(0, 0, 128)};
    std::vector<std::unique_ptr<Patch>> patches;
    for (int i = 0; i < 7; ++i) patches.push_back(std::make_unique<Patch>());
    auto randomize = [&](Patch& p) {
        p.setGeometry(Rect(int16_t(pick(kW + 6) - 3), int16_t(pick(kH)), int16_t(1 + pick(16)),
                           int16_t(1 + pick(5))));
        p.text.clear();
        for (int n = pick(20); n > 0; --n) p.text += pieces[size_t(pick(int(pieces.size())))];
        p.fg = palette[size_t(pick(int(palette.size())))];
        p.setBackgroundColor(palette[size_t(pick(int(palette.size())))]);
    };
    for (auto& p : patches) {
        randomize(*p);
        if (pick(3) != 0) p->show();
    }

    std::vector<Rows> screens;
    for (int f = 0; f < frames; ++f) {
        // A few changes per frame, and now and then none at all.
        for (int n = pick(4); n > 0; --n) {
            Patch& p = *patches[size_t(pick(int(patches.size())))];
            switch (pick(6)) {
                case 0:
                    randomize(p);
                    break;
                case 1: {
                    const Rect g = p.geometry();
                    p.setGeometry(Rect(int16_t(g.x + pick(3) - 1), int16_t(g.y + pick(3) - 1),
                                       g.width, g.height));
                    break;
                }
                case 2:
                    // The last character goes, all of its bytes.
                    while (!p.text.empty() && (p.text.back() & 0xC0) == 0x80) p.text.pop_back();
                    if (!p.text.empty()) p.text.pop_back();
                    p.text += pieces[size_t(pick(int(pieces.size())))];
                    break;
                case 3:
                    p.fg = palette[size_t(pick(int(palette.size())))];
                    break;
                case 4:
                    if (p.isVisible()) {
                        p.hide();
                    } else {
                        p.show();
                    }
                    break;
                default:
                    h.tui().raiseRootWidget(&p);
                    break;
            }
        }
        h.pump();
        screens.push_back(colouredScreen(h, kW, kH));
    }
    return screens;
}

TEST(EfficientPresenting, ChangeOnlyFramesLeaveTheScreenAsWholeFramesDo) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        const std::vector<Rows> whole = runScene(false, seed, 100);
        const std::vector<Rows> changes = runScene(true, seed, 100);
        ASSERT_EQ(whole.size(), changes.size());
        for (size_t f = 0; f < whole.size(); ++f) {
            for (size_t y = 0; y < whole[f].size(); ++y) {
                ASSERT_EQ(changes[f][y], whole[f][y])
                    << "seed " << seed << ", frame " << f << ", row " << y;
            }
        }
    }
}

// A screen covered by a background, so that the statistics overlay is hidden
// and a frame can equal the one before.
struct CoveredScreen {
    CoveredScreen() : h(30, 8, efficient()) {
        background.setGeometry(Rect(0, 0, 30, 8));
        background.setBackgroundColor(Color(0, 0, 128));
        background.show();
        text.setGeometry(Rect(2, 4, 12, 1));
        text.setBackgroundColor(Color(0, 0, 128));
        text.fg = Color(255, 255, 0);
        text.text = "abcdefghij";
        text.show();
        // Past the clearing frames that follow the first measurement.
        for (int i = 0; i < 8; ++i) h.pump();
    }
    const std::vector<std::string>& writes() { return h.device().writes(); }

    ScreenHarness h;
    Widget background;
    Patch text;
};

const std::string kTextColours = "\x1b[48;2;0;0;128;38;2;255;255;0m";

TEST(EfficientPresenting, AnEqualFrameWritesNothing) {
    CoveredScreen s;
    const size_t before = s.writes().size();
    s.h.pump();
    s.h.pump();
    EXPECT_EQ(s.writes().size(), before);
}

TEST(EfficientPresenting, OneWriteHoldsOnlyTheChangedCells) {
    CoveredScreen s;
    size_t before = s.writes().size();
    s.text.text = "abcDefghij";
    s.h.pump();
    ASSERT_EQ(s.writes().size(), before + 1);
    EXPECT_EQ(s.writes().back(), "\x1b[5;6H" + kTextColours + "D");

    // Two changes three cells apart: the cells between are written again,
    // which is shorter than moving over them.
    s.text.text = "abcdXfgYij";
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;6H" + kTextColours + "dXfgY");

    // Further apart: the cursor moves over the unchanged cells.
    s.text.text = "AbcdXfgYiJ";
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;3H" + kTextColours + "A\x1b[8CJ");
    EXPECT_EQ(s.h.region(2, 4, 10, 1), (Rows{"AbcdXfgYiJ"}));
}

TEST(EfficientPresenting, AWideCharacterAndWhatItCoversAreWrittenTogether) {
    CoveredScreen s;
    // A wide character over two narrow cells, then back.
    s.text.text = "abc中fghij";
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;6H" + kTextColours + "中");
    EXPECT_EQ(s.h.region(2, 4, 10, 1), (Rows{"abc中fghij"}));
    s.text.text = "abcdefghij";
    s.h.pump();
    EXPECT_EQ(s.h.region(2, 4, 10, 1), (Rows{"abcdefghij"}));
}

TEST(EfficientPresenting, AWideCharacterIsWrittenAgainWhenItsRightHalfIsCoveredOrUncovered) {
    CoveredScreen s;
    s.text.text = "中";
    s.h.pump();
    Patch cover;
    cover.setGeometry(Rect(3, 4, 1, 1));
    cover.setBackgroundColor(Color(0, 0, 128));
    cover.fg = Color(255, 255, 0);
    cover.text = "x";
    // Covered: the wide character keeps its cell but gets one column, which
    // it cannot be drawn in, so it is blanked there.
    cover.show();
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;3H" + kTextColours + " x");
    EXPECT_EQ(s.h.region(2, 4, 3, 1), (Rows{" x "}));
    // Uncovered: drawn whole again, though its own cell did not change.
    cover.hide();
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;3H" + kTextColours + "中");
    EXPECT_EQ(s.h.region(2, 4, 3, 1), (Rows{"中 "}));
}

bool isWholeFrame(const std::string& bytes) {
    // A whole frame starts at the top-left in black on black; changes never do.
    return bytes.rfind("\x1b[1;1H\x1b[48;2;0;0;0;38;2;0;0;0m", 0) == 0;
}

TEST(EfficientPresenting, WholeFramesAfterInitClearAndResize) {
    CoveredScreen s;
    s.h.device().clearRecords();
    s.h.device().setWindow(28, 8);
    s.h.pump();
    // The screen is erased and drawn whole on each of the clearing frames.
    ASSERT_GE(s.writes().size(), 2u);
    EXPECT_EQ(s.writes()[0], "\x1b[0m\x1b[2J");
    EXPECT_TRUE(isWholeFrame(s.writes().back()));
    for (int i = 0; i < 8; ++i) s.h.pump();
    s.h.device().clearRecords();
    s.h.pump();
    EXPECT_TRUE(s.writes().empty());

    // deinit and init again: the screen was erased, so the next frame is whole.
    s.h.tui().deinit();
    s.h.tui().init();
    s.h.device().clearRecords();
    s.h.pump();
    EXPECT_TRUE(isWholeFrame(s.writes().back()));
}

TEST(EfficientPresenting, DefaultEnginesStillWriteWholeFramesAfterAHome) {
    ScreenHarness h(30, 8);
    for (int i = 0; i < 8; ++i) h.pump();
    h.device().clearRecords();
    h.pump();
    ASSERT_EQ(h.device().writes().size(), 2u);
    EXPECT_EQ(h.device().writes()[0], "\x1b[H");
    EXPECT_TRUE(isWholeFrame(h.device().writes()[1]));
}

TEST(EfficientPacing, TheTimestampIsTakenAfterTheSleep) {
    // Each sleep oversleeps by 3 ms. Taken before the sleep (the default),
    // the overshoot makes every other turn skip its sleep; taken after it,
    // every turn sleeps a whole period.
    auto sleepsOf = [](ScreenHarness::Options options) {
        ScreenHarness h(30, 8, options);
        std::vector<int64_t> sleeps;
        auto& clock = TuiProbe::state(h.tui()).clock;
        clock.sleep = [&](int64_t ms) {
            sleeps.push_back(ms);
            h.advanceClock(ms + 3);
        };
        for (int i = 0; i < 4; ++i) h.pump();
        return sleeps;
    };
    EXPECT_EQ(sleepsOf(ScreenHarness::Options{}), (std::vector<int64_t>{16, 16}));
    EXPECT_EQ(sleepsOf(efficient()), (std::vector<int64_t>{16, 16, 16, 16}));
}

TEST(EfficientPacing, QuietTurnsWaitLongerUntilInputOrATimer) {
    ScreenHarness h(40, 12, efficient());
    Patch field;
    field.setGeometry(Rect(0, 8, 10, 1));
    field.text = "x";
    field.show();
    // The first frames clear and draw the screen whole: busy. Then the only
    // change is the statistics overlay: quiet, and after three such turns
    // the engine waits its longest.
    for (int i = 0; i < 12; ++i) h.pump();
    ASSERT_FALSE(h.waits().empty());
    const size_t busy = h.sleeps().size();
    EXPECT_EQ(busy + h.waits().size(), 12u);
    EXPECT_EQ(h.waits().back(), kIdleWait);

    // Input makes the turn busy again: a frame period, then quiet again.
    h.key('A', 'a');
    h.pump();
    EXPECT_EQ(h.sleeps().size(), busy + 1);
    // A change on screen counts the same.
    field.text = "y";
    h.pump();
    EXPECT_EQ(h.sleeps().size(), busy + 2);
    for (int i = 0; i < 3; ++i) h.pump();
    EXPECT_EQ(h.waits().back(), kIdleWait);

    // A timer due sooner than the longest wait shortens it.
    h.tui().callLater(40, [] {});
    h.advanceClock(15);
    h.pump();
    EXPECT_EQ(h.waits().back(), 25);
}

TEST(EfficientPacing, TheQueueWaitEndsForInputAndForAWakeUp) {
    InputQueue queue;
    auto waited = [&](auto&& act) {
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            act();
        });
        const auto start = std::chrono::steady_clock::now();
        queue.waitFor(60'000);
        const auto took = std::chrono::steady_clock::now() - start;
        other.join();
        return took;
    };
    // A wait that ran to its end would take a minute.
    EXPECT_LT(waited([&] { queue.push(InputEvent{}); }), std::chrono::seconds(30));
    EXPECT_TRUE(queue.tryPop());
    EXPECT_LT(waited([&] { queue.wake(); }), std::chrono::seconds(30));
    // A wake-up before the wait ends the next wait.
    queue.wake();
    queue.waitFor(60'000);
}

TEST(DebugWindowOption, OffMeansNoWindowAndNoKeyLog) {
    ScreenHarness::Options options;
    options.engine.debugWindow = false;
    ScreenHarness h(40, 12, options);
    EXPECT_EQ(TuiProbe::state(h.tui()).debugTerminal, nullptr);
    Widget target;
    target.setGeometry(Rect(0, 8, 5, 1));
    target.show();
    h.tui().focusWidget(&target);
    std::vector<Widget*> rootsDuringLoop;
    target.addEventListener("keyboardEvent",
                            std::function<void(const KeyboardEvent&)>([&](const KeyboardEvent&) {
                                rootsDuringLoop = h.tui().getRootWidgets();
                                h.tui().quit();
                            }));
    TuiProbe::state(h.tui()).clock.sleep = EngineClock::sleepMilliseconds;
    h.key('A', 'a');
    h.tui().loop();
    EXPECT_EQ(rootsDuringLoop, (std::vector<Widget*>{&target}));
    // Nothing but the overlay and the target drew on the screen.
    for (const std::string& row : h.region(30, 8, 10, 4)) EXPECT_EQ(row, "          ");
}

}  // namespace
}  // namespace vellum

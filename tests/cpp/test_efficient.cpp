// ctest-labels: threads
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/frame_encoder.h"
#include "console/input_queue.h"
#include "core/theme.h"
#include "core/utf8.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "support/screen_harness.h"
#include "widgets/frame.h"
#include "widgets/line_text_input.h"
#include "widgets/painter.h"
#include "widgets/vertical_layout_widget.h"
#include "widgets/widget.h"
#include "widgets/window.h"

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
    // A setter, as every widget's: the change asks for a frame.
    void setText(std::string newText) {
        text = std::move(newText);
        changed();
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
    // An efficient engine skips the turns that change nothing, so its frame
    // counter would differ; the comparison is of the application alone.
    options.engine.statisticsOverlay = false;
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
                    p.update();  // state of its own drawing, not a setter's
                    break;
                case 3:
                    p.fg = palette[size_t(pick(int(palette.size())))];
                    p.update();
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
    s.text.setText("abcDefghij");
    s.h.pump();
    ASSERT_EQ(s.writes().size(), before + 1);
    EXPECT_EQ(s.writes().back(), "\x1b[5;6H" + kTextColours + "D");

    // Two changes three cells apart: the cells between are written again,
    // which is shorter than moving over them.
    s.text.setText("abcdXfgYij");
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;6H" + kTextColours + "dXfgY");

    // Further apart: the cursor moves over the unchanged cells.
    s.text.setText("AbcdXfgYiJ");
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;3H" + kTextColours + "A\x1b[8CJ");
    EXPECT_EQ(s.h.region(2, 4, 10, 1), (Rows{"AbcdXfgYiJ"}));
}

TEST(EfficientPresenting, AWideCharacterAndWhatItCoversAreWrittenTogether) {
    CoveredScreen s;
    // A wide character over two narrow cells, then back.
    s.text.setText("abc中fghij");
    s.h.pump();
    EXPECT_EQ(s.writes().back(), "\x1b[5;6H" + kTextColours + "中");
    EXPECT_EQ(s.h.region(2, 4, 10, 1), (Rows{"abc中fghij"}));
    s.text.setText("abcdefghij");
    s.h.pump();
    EXPECT_EQ(s.h.region(2, 4, 10, 1), (Rows{"abcdefghij"}));
}

TEST(EfficientPresenting, AWideCharacterIsWrittenAgainWhenItsRightHalfIsCoveredOrUncovered) {
    CoveredScreen s;
    s.text.setText("中");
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
        auto& clock = TuiProbe::clock(h.tui());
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
    field.update();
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

// An efficient engine on a screen of 1,000 windows, past its first frames,
// counting the frames it draws.
struct IdleScene {
    IdleScene() : h(60, 20, efficient()) {
        for (int i = 0; i < 1000; ++i) {
            windows.push_back(std::make_unique<Window>());
            windows.back()->setGeometry(Rect(int16_t(i % 50), int16_t(i % 15), 10, 5));
            windows.back()->show();
        }
        patch.setGeometry(Rect(2, 17, 10, 1));
        patch.text = "idle";
        patch.show();
        frame.setGeometry(Rect(20, 15, 12, 4));
        frame.show();
        column.setGeometry(Rect(40, 15, 10, 4));
        field.setParent(&column);
        field.show();
        column.show();
        settle();
    }
    int frames() { return TuiProbe::framesDrawn(h.tui()); }
    // Frames drawn in `turns` turns, the clock moved on `step` ms each turn.
    int framesIn(int turns, int64_t step = 0) {
        const int before = frames();
        for (int i = 0; i < turns; ++i) {
            h.advanceClock(step);
            h.pump();
        }
        return frames() - before;
    }
    // Past the clearing frames that follow the first measurement or a resize.
    void settle() { framesIn(10); }

    ScreenHarness h;
    std::vector<std::unique_ptr<Window>> windows;
    Patch patch;
    Frame frame;
    VerticalLayoutWidget column;
    LineTextInput field;
};

TEST(EfficientFrames, AnIdleEngineDrawsNoFrameUntilSomethingMayHaveChanged) {
    struct Case {
        const char* what;
        std::function<void(IdleScene&)> act;
    };
    const std::vector<Case> cases = {
        {"a key", [](IdleScene& s) { s.h.key('A', 'a'); }},
        {"the pointer moving", [](IdleScene& s) { s.h.move(30, 10); }},
        {"a timer",
         [](IdleScene& s) {
             s.h.tui().callLater(30, [] {});
             s.h.advanceClock(30);
         }},
        {"a resize", [](IdleScene& s) { s.h.device().setWindow(58, 20); }},
        {"update()", [](IdleScene& s) { s.patch.update(); }},
        {"a setter", [](IdleScene& s) { s.windows[3]->setTitle("new"); }},
        {"a geometry", [](IdleScene& s) { s.windows[999]->setGeometry(Rect(1, 1, 8, 4)); }},
        {"hide", [](IdleScene& s) { s.windows[999]->hide(); }},
        {"the focus", [](IdleScene& s) { s.h.tui().focusWidget(s.windows[5].get()); }},
        {"the stacking", [](IdleScene& s) { s.h.tui().raiseRootWidget(s.windows[0].get()); }},
        {"a destroyed widget", [](IdleScene& s) { s.windows.pop_back(); }},
        {"the width rule", [](IdleScene&) { setWidthRule(WidthRule::Unicode); }},
        {"the theme", [](IdleScene&) { setCurrentTheme(Theme::dark()); }},
        {"a window's border", [](IdleScene& s) { s.windows[2]->setBorder(BorderStyle::Double); }},
        {"a frame's title", [](IdleScene& s) { s.frame.setTitle("title"); }},
        {"a frame's padding", [](IdleScene& s) { s.frame.setPadding(1, 1, 1, 1); }},
        {"a layout's spacing", [](IdleScene& s) { s.column.setSpacing(1); }},
        {"a size policy", [](IdleScene& s) { s.field.setHorizontalSizePolicy(SizePolicy::Fixed); }},
        {"a colour", [](IdleScene& s) { s.field.setColors(Color(1, 2, 3)); }},
        {"disabling", [](IdleScene& s) { s.windows[7]->setEnabled(false); }},
        {"the focus mark",
         [](IdleScene& s) { s.h.tui().scene().focusByKeyboard(s.windows[998].get()); }},
        {"a popup", [](IdleScene& s) { s.h.tui().scene().openPopup(s.windows[10].get()); }},
    };
    for (const Case& c : cases) {
        IdleScene s;
        // Two seconds of idleness: no frame, not one byte written.
        s.h.device().clearRecords();
        EXPECT_EQ(s.framesIn(20, 100), 0) << c.what;
        EXPECT_TRUE(s.h.device().writes().empty()) << c.what;
        c.act(s);
        EXPECT_EQ(s.framesIn(1), 1) << c.what;
        s.settle();
        EXPECT_EQ(s.framesIn(20, 100), 0) << c.what;
        setWidthRule(WidthRule::Fixed);
        setCurrentTheme(Theme::classic());
    }
}

// Draws itself again `again` more times by asking from inside its draw.
class Animation : public Patch {
public:
    void draw() override {
        ++draws;
        Patch::draw();
        if (again > 0) {
            --again;
            update();
        }
    }
    int draws = 0;
    int again = 0;
};

TEST(EfficientFrames, UpdateFromADrawAsksForTheNextFrameAndSettersInADrawForNone) {
    ScreenHarness h(40, 12, efficient());
    Animation a;
    a.setGeometry(Rect(0, 8, 10, 1));
    a.show();
    for (int i = 0; i < 10; ++i) h.pump();
    const int settled = a.draws;
    a.again = 3;
    a.update();
    for (int i = 0; i < 10; ++i) h.pump();
    // The frame asked for, then one for each update() from its draw.
    EXPECT_EQ(a.draws - settled, 4);

    // A draw that sets its own geometry (as a layout places children) is not
    // a change of its own: the engine goes quiet.
    struct Placing : Patch {
        void draw() override {
            ++draws;
            setGeometry(Rect(0, 9, 10, 1));
            Patch::draw();
        }
        int draws = 0;
    } placing;
    placing.show();
    for (int i = 0; i < 3; ++i) h.pump();
    const int placed = placing.draws;
    for (int i = 0; i < 10; ++i) h.pump();
    EXPECT_EQ(placing.draws, placed);
}

TEST(EfficientFrames, AFocusedFieldDrawsItsBlinkWhenItIsDueAndNothingBetween) {
    ScreenHarness h(40, 12, efficient());
    // The field reads the engine's clock, which only the harness moves.
    LineTextInput field;
    field.setGeometry(Rect(0, 8, 10, 1));
    field.show();
    h.tui().focusWidget(&field);
    for (int i = 0; i < 10; ++i) h.pump();
    const int settled = TuiProbe::framesDrawn(h.tui());
    const ScreenCell before = h.cell(0, 8);
    // Between toggles the idle waits end at the next toggle, not later.
    for (int i = 0; i < 4; ++i) h.pump();
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), settled);
    EXPECT_LE(h.waits().back(), 500);
    h.advanceClock(500);
    h.pump();
    EXPECT_EQ(TuiProbe::framesDrawn(h.tui()), settled + 1);
    EXPECT_NE(h.cell(0, 8).bg, before.bg);
}

TEST(DebugWindowOption, OffMeansNoWindowAndNoKeyLog) {
    ScreenHarness::Options options;
    options.engine.debugWindow = false;
    ScreenHarness h(40, 12, options);
    EXPECT_EQ(TuiProbe::debugTerminal(h.tui()), nullptr);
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
    TuiProbe::clock(h.tui()).sleep = EngineClock::sleepMilliseconds;
    h.key('A', 'a');
    h.tui().loop();
    EXPECT_EQ(rootsDuringLoop, (std::vector<Widget*>{&target}));
    // Nothing but the overlay and the target drew on the screen.
    for (const std::string& row : h.region(30, 8, 10, 4)) EXPECT_EQ(row, "          ");
}

}  // namespace
}  // namespace vellum

/*
 * Checks timers at two levels, then the engine's resize listeners. The queue tests pass the time
 * in as a plain number, so each due time can be worked out by hand and no clock is involved. The
 * engine tests run on a harness whose clock moves when the engine sleeps or a test advances it,
 * and they pump turns until a callback has run. Many callbacks capture locals by reference, so
 * these must outlive the pumping.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/timer_queue.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "widgets/message_box_window.h"
#include "widgets/painter.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

using Log = std::vector<std::string>;
using Rows = std::vector<std::string>;

// --- the queue on its own ---------------------------------------------------

TEST(TimerQueue, RunsWhatIsDueByDueTimeThenById) {
    TimerQueue q;
    Log log;
    // The arguments are the present time, the delay, the repeat period (nullopt for a single run)
    // and the callback. This timer is added first but is due at 30, so it runs last; the next two
    // tie at 10 and run in the order they were added.
    q.add(0, 30, std::nullopt, [&] { log.push_back("c"); });
    q.add(0, 10, std::nullopt, [&] { log.push_back("a"); });
    q.add(0, 10, std::nullopt, [&] { log.push_back("b"); });
    EXPECT_EQ(q.nextDue(), 10);
    // The limit is inclusive: nothing runs at 9, and both timers due at 10 run at 10. The result
    // is the number of callbacks run.
    EXPECT_EQ(q.runDue(9), 0);
    EXPECT_EQ(q.runDue(10), 2);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(q.runDue(100), 1);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.nextDue(), std::nullopt);
}

TEST(TimerQueue, RepeatingTimerNeverRunsTwiceToCatchUp) {
    TimerQueue q;
    int runs = 0;
    q.add(0, 10, 10, [&] { ++runs; });
    q.runDue(10);
    EXPECT_EQ(q.nextDue(), 20);
    // Five periods late: one run, then a whole period from now.
    EXPECT_EQ(q.runDue(65), 1);
    EXPECT_EQ(runs, 2);
    // The next run is 65 + 10, counted from the late run. Stepping on from the missed due time 20
    // would give 70.
    EXPECT_EQ(q.nextDue(), 75);
    EXPECT_EQ(q.runDue(74), 0);
    EXPECT_EQ(q.runDue(75), 1);
    EXPECT_EQ(q.nextDue(), 85);
}

TEST(TimerQueue, CallbacksCancelAndAddTimers) {
    TimerQueue q;
    Log log;
    // The callbacks hold these ids by reference and read them only inside runDue(), after add()
    // has filled them in.
    int32_t second = 0;
    int32_t self = 0;
    int selfRuns = 0;
    q.add(0, 5, std::nullopt, [&] {
        log.push_back("first");
        EXPECT_TRUE(q.cancel(second));  // due in the same run: it does not run
        q.add(5, 0, std::nullopt, [&] { log.push_back("added"); });
    });
    second = q.add(0, 5, std::nullopt, [&] { log.push_back("second"); });
    // All three timers are due at 5. This one runs at 5, is due again at 10, and there cancels
    // itself while its own callback is running; the cancel must succeed and must also prevent
    // another run.
    self = q.add(0, 5, 5, [&] {
        log.push_back("self");
        if (++selfRuns == 2) {
            EXPECT_TRUE(q.cancel(self));
        }
    });
    q.runDue(5);
    // A timer added while timers run waits for the next run.
    EXPECT_EQ(log, (Log{"first", "self"}));
    q.runDue(10);
    // "added" was due at 5 and the repeating timer at 10, so "added" comes first.
    EXPECT_EQ(log, (Log{"first", "self", "added", "self"}));
    // An id is dead once cancelled, so a second cancel reports false.
    EXPECT_FALSE(q.cancel(self));
    EXPECT_FALSE(q.cancel(second));
    EXPECT_TRUE(q.empty());
}

TEST(TimerQueue, AnExceptionLeavesTheRestDue) {
    TimerQueue q;
    Log log;
    // Due at 1, before the other timer, so its exception leaves runDue() while the one due at 2
    // has not run yet.
    q.add(0, 1, 10, [&] {
        log.push_back("throws");
        throw std::runtime_error("timer failed");
    });
    q.add(0, 2, std::nullopt, [&] { log.push_back("later"); });
    EXPECT_THROW(q.runDue(5), std::runtime_error);
    EXPECT_EQ(log, (Log{"throws"}));
    // The failing repeating timer stays scheduled; the other one is still due.
    EXPECT_EQ(q.runDue(5), 1);
    EXPECT_EQ(log, (Log{"throws", "later"}));
    // The failing timer was given its next due time in spite of the exception. It is 1 + 10,
    // counted from the due time and not from the run at 5: a timer less than one period late keeps
    // its beat.
    EXPECT_EQ(q.nextDue(), 11);
}

TEST(TimerQueue, DueTimesSaturateInsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    TimerQueue q;
    int once = 0;
    int repeating = 0;
    // Each of these timers reaches the limit differently. Here 1000 + kMax would overflow at once;
    // the next one runs at 1010 and would overflow when its period is added; the third lands
    // exactly on kMax without overflowing.
    q.add(1000, kMax, std::nullopt, [&] { ++once; });
    q.add(1000, 10, kMax, [&] { ++repeating; });
    q.add(1000, kMax - 1000, kMax - 1000, [&] { ++repeating; });
    EXPECT_EQ(q.runDue(1010), 1);
    // The far timers are due at the end of the clock, not in its past.
    EXPECT_EQ(q.nextDue(), kMax);
    EXPECT_EQ(q.runDue(kMax - 1), 0);
    EXPECT_EQ(once, 0);
    // The one run is that of the timer due at 1010; its next run is held at kMax like the other
    // two.
    EXPECT_EQ(repeating, 1);
}

// The work of keeping timers in order, per operation, at 10^4 and at 10^5
// pending timers: it grows by the ratio of the logarithms (1.25), where work
// in proportion to the timers pending grows tenfold.
TEST(TimerQueue, AddCancelAndRunCostLogarithmicWork) {
    // Average number of comparisons for one operation of each kind.
    struct Cost {
        double add, cancel, run;
    };
    auto measure = [](int n) {
        TimerQueue q;
        std::vector<int32_t> ids;
        uint64_t before = q.comparisons();
        // 7919 shares no factor with either n, so the delays are the numbers 0 to n - 1, each
        // once, in scattered order: 0, 7919, 5838 and so on for n = 10000. Timers added in rising
        // order could make the queue look cheaper than it is.
        for (int i = 0; i < n; ++i)
            ids.push_back(q.add(0, int64_t(i) * 7919 % n, std::nullopt, [] {}));
        const double add = double(q.comparisons() - before) / n;
        before = q.comparisons();
        for (int i = 0; i < n; i += 2) EXPECT_TRUE(q.cancel(ids[size_t(i)]));
        const double cancel = double(q.comparisons() - before) / (n / 2);
        before = q.comparisons();
        // The largest delay is n - 1, so this run empties the queue of the half that was not
        // cancelled.
        const int ran = q.runDue(n);
        EXPECT_EQ(ran, n / 2);
        EXPECT_TRUE(q.empty());
        return Cost{add, cancel, double(q.comparisons() - before) / ran};
    };
    const Cost small = measure(10000);
    const Cost large = measure(100000);
    // (A cancel is mostly no comparison at all: one more is allowed.)
    EXPECT_LT(large.add, 2.0 * small.add + 1.0);
    EXPECT_LT(large.cancel, 2.0 * small.cancel + 1.0);
    EXPECT_LT(large.run, 2.0 * small.run + 1.0);
}

// --- in the engine ----------------------------------------------------------

// A harness whose pacing sleeps move its clock, as real sleeps would.
struct TimedHarness : ScreenHarness {
    TimedHarness(int16_t width = 40, int16_t height = 12) : ScreenHarness(width, height) {
        // Without this, a loop that only pumps would not bring a timer closer to its due time. The
        // function holds `this`, so the harness must stay where it was built.
        TuiProbe::clock(tui()).sleep = [this](int64_t ms) { advanceClock(ms); };
    }
};

TEST(TuiTimers, RunInTheTurnThatFindsThemDueAndChangeThatFrame) {
    TimedHarness h;
    std::string text = "before";
    // Draws whatever the string holds at that moment, so the callback changes the picture just by
    // assigning to `text`.
    struct Text : Widget {
        std::string* text;
        void draw() override {
            Painter p(*this);
            p.drawText(Rect(0, 0, 10, 1), *text, Color(255, 255, 255));
        }
    } label;
    label.text = &text;
    label.setGeometry(Rect(0, 8, 10, 1));
    label.show();
    int runs = 0;
    h.tui().callLater(100, [&] {
        ++runs;
        text = "after";
    });
    // The loop stops after the pump that ran the callback, and the screen is read without another
    // one. The new text can be there only if timers run before the frame is drawn. The blank in
    // "after " shows that the last letter of "before" was cleared.
    for (int i = 0; i < 20 && runs == 0; ++i) h.pump();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(h.region(0, 8, 6, 1), (Rows{"after "}));
    h.advanceClock(1000);
    h.pump();
    EXPECT_EQ(runs, 1);  // once
}

TEST(TuiTimers, RepeatingTimerCancelsItselfFromItsCallback) {
    TimedHarness h;
    int runs = 0;
    int32_t id = 0;
    bool cancelled = false;
    id = h.tui().callEvery(50, [&] {
        if (++runs == 3) cancelled = h.tui().cancelTimer(id);
    });
    // Far more turns than three runs need, so a timer that survived its cancel would push the
    // count past 3.
    for (int i = 0; i < 100; ++i) h.pump();
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(h.tui().cancelTimer(id));
}

TEST(TuiTimers, NegativeDelaysAreRefusedAndAddNothing) {
    TimedHarness h;
    EXPECT_THROW_MESSAGE(h.tui().callLater(-1, [] {}), std::invalid_argument,
                         "timer delay must not be negative");
    EXPECT_THROW_MESSAGE(h.tui().callEvery(-5, [] {}), std::invalid_argument,
                         "timer interval must not be negative");
    EXPECT_TRUE(!TuiProbe::hasTimers(h.tui()));
}

TEST(TuiTimers, AnExceptionLeavesProcessEventsAndTheTimerStays) {
    TimedHarness h;
    int runs = 0;
    h.tui().callEvery(10, [&] {
        if (++runs == 1) throw std::runtime_error("tick failed");
    });
    h.advanceClock(10);
    // Calls processEvents() directly to show that the callback's exception reaches the caller. The
    // next period then runs normally, which proves the timer was kept.
    EXPECT_THROW_MESSAGE(h.tui().processEvents(), std::runtime_error, "tick failed");
    h.advanceClock(10);
    h.pump();
    EXPECT_EQ(runs, 2);
}

TEST(TuiTimers, FireWhileAMessageBoxWaits) {
    TimedHarness h(80, 25);
    Log log;
    // A start value other than the expected 0, so a result that was not assigned would show.
    int result = 99;
    // The box is opened by the first timer; the second one finds it waiting
    // on top and answers it by pressing its button.
    h.tui().callLater(10, [&] {
        log.push_back("box opens");
        // exec() returns only once the box is answered, so this callback is still running while
        // the second timer fires. Timers must therefore be able to run from inside a timer
        // callback.
        result = MessageBoxWindow::exec("T", "message", {"OK"}, nullptr);
        log.push_back("box returned");
    });
    h.tui().callLater(200, [&] {
        log.push_back("tick while waiting");
        Widget* box = h.tui().getRootWidgets().back();
        log.push_back(box->geometry().width == 11 ? "box on top" : "no box");
        // The frame before this turn drew the box; click its button.
        for (int y = 0; y < 25; ++y) {
            // The bound x + 1 < 80 keeps the look at the next cell inside the row.
            for (int x = 0; x + 1 < 80; ++x) {
                if (h.cell(x, y).text == "O" && h.cell(x + 1, y).text == "K") {
                    h.click(int16_t(x), int16_t(y));
                    return;
                }
            }
        }
    });
    // The pump that opens the box does not return until the box is closed. The limit of 40 ends
    // the loop if timers stop firing in ordinary turns.
    for (int i = 0; i < 40 && log.size() < 4; ++i) h.pump();
    EXPECT_EQ(log, (Log{"box opens", "tick while waiting", "box on top", "box returned"}));
    EXPECT_EQ(result, 0);
}

TEST(TuiResize, ListenersHearEachChangeButNotTheFirstMeasurement) {
    TimedHarness h(40, 12);
    std::vector<std::pair<int32_t, int32_t>> sizes;
    int32_t id =
        h.tui().on_resize([&](int32_t w, int32_t height) { sizes.emplace_back(w, height); });
    h.pump();
    h.pump();
    EXPECT_TRUE(sizes.empty());
    // Two pumps follow this change but only one entry is expected, since the second finds the size
    // unchanged.
    h.device().setWindow(30, 10);
    h.pump();
    h.pump();
    h.device().setWindow(50, 20);
    h.pump();
    EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>>{{30, 10}, {50, 20}}));
    EXPECT_TRUE(h.tui().removeEventListener("resize", id));
    EXPECT_FALSE(h.tui().removeEventListener("resize", id));
    h.device().setWindow(40, 12);
    h.pump();
    EXPECT_EQ(sizes.size(), 2u);
    // An unknown event name throws, unlike an unknown id, which only yields false.
    EXPECT_THROW_MESSAGE(h.tui().removeEventListener("mouseEvent", id), std::invalid_argument,
                         "不支持的事件类型");
}

TEST(TuiResize, AListenerPlacesWidgetsBeforeTheFrameIsDrawn) {
    TimedHarness h(40, 12);
    Widget corner;
    corner.setBackgroundColor(Color(200, 0, 0));
    corner.setGeometry(Rect(38, 10, 2, 2));
    corner.show();
    h.tui().on_resize([&](int32_t w, int32_t height) {
        corner.setGeometry(Rect(int16_t(w - 2), int16_t(height - 2), 2, 2));
    });
    // Takes the first measurement, which listeners do not hear, so that the next size counts as a
    // change.
    h.pump();
    h.device().setWindow(30, 8);
    h.pump();
    // For 30 by 8 the listener computes (28, 6), and the square covers the last two columns and
    // rows. Only one pump follows the change, so finding the colour there shows that the listener
    // ran before drawing.
    EXPECT_EQ(corner.geometry(), Rect(28, 6, 2, 2));
    EXPECT_EQ(h.cell(28, 6).bg, Color(200, 0, 0));
    EXPECT_EQ(h.cell(29, 7).bg, Color(200, 0, 0));
}

}  // namespace
}  // namespace vellum

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_session.h"
#include "console/virtual_device.h"
#include "support/expect_error.h"

namespace vellum {
namespace {

using Op = VirtualDevice::Op;
using ModeChange = VirtualDevice::ModeChange;
constexpr ConsoleHandle kIn = VirtualDevice::kInputHandle;
constexpr ConsoleHandle kOut = VirtualDevice::kOutputHandle;
// Resets the attributes, then erases the screen. Session::check compares whole writes with this
// string, so it must match the bytes of a clear exactly.
const std::string kFullClear = "\x1b[0m\x1b[2J";
const std::string kHome = "\x1b[H";
const char* const kScreenInfoError = "无法获取控制台屏幕缓冲区信息";

struct Session {
    explicit Session(bool extendedKeys = false) : session(device, extendedKeys) {
        device.setInitialModes(0x1F7, 0x3);
        device.setGlyphWidth("\xe2\x97\x8f", 2);  // ●
        device.setGlyphWidth("\xe2\x86\x91", 1);  // ↑
    }
    void init() { session.init(radio, arrow); }
    // Runs one console check and tells whether it cleared the screen.
    bool check() {
        size_t before = device.writes().size();
        session.checkConsole(width, height, [this](int32_t ow, int32_t oh, int32_t nw, int32_t nh) {
            shrinks.push_back({ow, oh, nw, nh});
        });
        for (size_t i = before; i < device.writes().size(); ++i)
            if (device.writes()[i] == kFullClear) return true;
        return false;
    }

    VirtualDevice device;
    ConsoleSession session;
    int32_t radio = 0, arrow = 0;
    // Carried from one check to the next as the last known size. Starting at 0 x 0 makes the first
    // check see growth, not shrinking.
    int32_t width = 0, height = 0;
    // One entry per handler call: old width, old height, new width, new height.
    std::vector<std::vector<int32_t>> shrinks;
};

TEST(ConsoleSessionInit, PreparesTheConsoleAndMeasuresTheGlyphs) {
    Session s;
    s.init();
    EXPECT_TRUE(s.session.initialized());
    EXPECT_EQ(s.device.modeChanges(), (std::vector<ModeChange>{{kIn, 0x90}, {kOut, 0x3 | 0x7}}));
    EXPECT_EQ(s.device.outputCodePages(), std::vector<uint32_t>{65001});
    EXPECT_EQ(s.device.inputCodePages(), std::vector<uint32_t>{65001});
    EXPECT_EQ(s.radio, 2);
    EXPECT_EQ(s.arrow, 1);
    // Each glyph is written right after a full clear and the home sequence.
    EXPECT_EQ(s.device.writes(), (std::vector<std::string>{kFullClear, kHome, "\xe2\x97\x8f",
                                                           kFullClear, kHome, "\xe2\x86\x91"}));
    EXPECT_EQ(s.device.cursorVisibilityChanges(), std::vector<bool>{false});
}

TEST(ConsoleSessionInit, EachFailingStepStopsWithItsMessage) {
    struct Case {
        Op op;
        int call;  // which call of that operation fails
        const char* message;
        // True for steps that come after the input mode was changed to 0x90, when init has
        // something to undo.
        bool inputModeSet;
    };
    // Listed in the order init takes the steps. Calls are counted per operation: GetConsoleMode
    // reads the input mode first, then the output mode twice, and the second SetConsoleMode is the
    // one for output.
    const Case cases[] = {
        {Op::GetStdInputHandle, 1, "无法获取标准输入句柄", false},
        {Op::GetConsoleMode, 1, "无法获取原始控制台输入模式", false},
        {Op::SetConsoleMode, 1, "无法设置控制台输入模式", false},
        {Op::GetStdOutputHandle, 1, "无法获取标准输出句柄", true},
        {Op::GetConsoleMode, 2, "无法获取原始控制台输出模式", true},
        {Op::GetConsoleMode, 3, "无法获取控制台输出模式", true},
        {Op::SetConsoleMode, 2, "无法设置控制台输出模式", true},
        {Op::GetScreenBufferInfo, 1, kScreenInfoError, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Session s;
        s.device.failCall(c.op, c.call);
        EXPECT_THROW_MESSAGE(s.init(), std::runtime_error, c.message);
        // Whatever step failed, the console is given back as init found it:
        // a failed init leaves nothing raw and nothing for deinit to undo.
        EXPECT_EQ(s.device.mode(kIn), 0x1F7u);
        EXPECT_EQ(s.device.mode(kOut), 0x3u);
        EXPECT_TRUE(s.device.cursorVisible());
        EXPECT_FALSE(s.session.initialized());
        if (c.inputModeSet) {
            EXPECT_EQ(s.device.modeChanges().front(), (ModeChange{kIn, 0x90}));
            // The undo ends with the last mode that was changed. Output had been changed only
            // where the screen query fails, so that case ends with 0x3 and the others with the
            // input's 0x1F7.
            EXPECT_EQ(s.device.modeChanges().back().mode,
                      c.op == Op::GetScreenBufferInfo ? 0x3u : 0x1F7u);
        }
        s.device.clearRecords();
        s.session.deinit();
        EXPECT_TRUE(s.device.modeChanges().empty());
    }
}

TEST(ConsoleSessionInit, OutputModeFailurePrintsTheErrorNumberFirst) {
    Session s;
    s.device.setLastError(87);
    s.device.failCall(Op::SetConsoleMode, 2);
    testing::internal::CaptureStdout();
    EXPECT_THROW_MESSAGE(s.init(), std::runtime_error, "无法设置控制台输出模式");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "87\n");
}

TEST(ConsoleSessionDeinit, RestoresTheModesOnceAndKeepsTheCodePages) {
    Session s;
    s.session.deinit();  // before init: nothing
    EXPECT_TRUE(s.device.writes().empty());
    EXPECT_TRUE(s.device.modeChanges().empty());

    s.init();
    s.device.clearRecords();
    s.session.deinit();
    EXPECT_EQ(s.device.writes(), (std::vector<std::string>{kFullClear, kHome}));
    EXPECT_EQ(s.device.cursorVisibilityChanges(), std::vector<bool>{true});
    EXPECT_EQ(s.device.modeChanges(), (std::vector<ModeChange>{{kIn, 0x1F7}, {kOut, 0x3}}));
    // The records were cleared after init, so an empty list means deinit set no output code page.
    EXPECT_TRUE(s.device.outputCodePages().empty());
    EXPECT_FALSE(s.session.initialized());

    s.device.clearRecords();
    s.session.deinit();  // twice: nothing
    EXPECT_TRUE(s.device.writes().empty());
    EXPECT_TRUE(s.device.modeChanges().empty());
    EXPECT_TRUE(s.device.cursorVisibilityChanges().empty());
}

TEST(ConsoleSessionExtendedKeys, AskedAtInitAfterTheGlyphsAndStoppedAtDeinit) {
    const std::string on = "\x1b[>1u\x1b[>4;2m", off = "\x1b[<u\x1b[>4m";
    Session s(true);
    s.init();
    // After the glyphs: their measurement clears the screen, and the request
    // must not be what a terminal without it shows as text mid-measurement.
    EXPECT_EQ(s.device.writes(), (std::vector<std::string>{kFullClear, kHome, "\xe2\x97\x8f",
                                                           kFullClear, kHome, "\xe2\x86\x91", on}));
    s.device.clearRecords();
    s.session.deinit();
    EXPECT_EQ(s.device.writes(), (std::vector<std::string>{kFullClear, kHome, off}));
    EXPECT_EQ(s.device.modeChanges(), (std::vector<ModeChange>{{kIn, 0x1F7}, {kOut, 0x3}}));
    s.device.clearRecords();
    s.session.deinit();
    EXPECT_TRUE(s.device.writes().empty());

    // Without the option neither is ever written.
    Session plain;
    plain.init();
    plain.session.deinit();
    for (const auto& w : plain.device.writes()) {
        EXPECT_EQ(w.find("\x1b[>"), std::string::npos);
        EXPECT_EQ(w.find("\x1b[<u"), std::string::npos);
    }
}

// A second init while prepared changes nothing, so the modes the first one
// found are the ones deinit gives back.
TEST(ConsoleSessionDeinit, SecondInitChangesNothing) {
    Session s;
    s.init();
    s.device.clearRecords();
    s.init();
    EXPECT_TRUE(s.device.writes().empty());
    EXPECT_TRUE(s.device.modeChanges().empty());
    s.session.deinit();
    EXPECT_EQ(s.device.mode(kIn), 0x1F7u);
    EXPECT_EQ(s.device.mode(kOut), 0x3u);
    EXPECT_TRUE(s.device.cursorVisible());
}

// A terminal may report any size up to 32767 x 32767: the size drawn is
// capped (4096 columns, 4096 rows, 4096 x 2048 cells), and sizes within the
// cap are drawn as they are.
TEST(ConsoleCheck, TheDrawnSizeIsCapped) {
    struct Case {
        int16_t width, height;
        int32_t drawnWidth, drawnHeight;
    };
    // 32767 x 32767 is cut to 4096 columns, for which the cell cap leaves 4096 * 2048 / 4096 =
    // 2048 rows. 10 x 32767 stays far below the cell cap, so the row cap of 4096 decides.
    const Case cases[] = {
        {32767, 32767, 4096, 2048}, {4000, 2000, 4000, 2000}, {32767, 10, 4096, 10},
        {10, 32767, 10, 4096},      {4096, 4096, 4096, 2048}, {1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Session s;
        s.init();
        s.device.setWindow(c.width, c.height);
        s.check();
        EXPECT_EQ(s.width, c.drawnWidth);
        EXPECT_EQ(s.height, c.drawnHeight);
    }
}

// No device call is set to fail here; a check without init ends with the same message as a failed
// screen query.
TEST(ConsoleCheck, FailsBeforeInit) {
    Session s;
    EXPECT_THROW_MESSAGE(s.check(), std::runtime_error, kScreenInfoError);
}

TEST(ConsoleCheck, SizeIsTheVisibleWindowAndChangesGiveFiveClearingFrames) {
    Session s;
    s.device.setWindow(120, 30);
    s.init();
    std::vector<bool> clears;
    // The check that notices the change is itself the first of the five clearing ones, so the
    // sixth and seventh clear nothing.
    for (int i = 0; i < 7; ++i) clears.push_back(s.check());
    EXPECT_EQ(s.width, 120);
    EXPECT_EQ(s.height, 30);
    EXPECT_EQ(clears, (std::vector<bool>{true, true, true, true, true, false, false}));
    EXPECT_TRUE(s.shrinks.empty());

    // Growing: five clearing frames again, nothing to relocate.
    s.device.setWindow(130, 40);
    clears.clear();
    for (int i = 0; i < 6; ++i) clears.push_back(s.check());
    EXPECT_EQ(clears, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_TRUE(s.shrinks.empty());

    // Shrinking: the handler sees the old and the new size before it is taken.
    s.device.setWindow(80, 40);
    EXPECT_TRUE(s.check());
    EXPECT_EQ(s.shrinks, (std::vector<std::vector<int32_t>>{{130, 40, 80, 40}}));
    EXPECT_EQ(s.width, 80);
}

TEST(ConsoleCheck, ScrolledWindowClearsEveryFrame) {
    Session s;
    s.init();
    // Uses up the five clearing frames of the first check, so the clears below come from the
    // scroll alone.
    for (int i = 0; i < 6; ++i) s.check();
    s.device.setWindow(80, 24, 0, 50);  // same size, scrolled down the buffer
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(s.check()) << i;
    EXPECT_EQ(s.height, 24);
    s.device.setWindow(80, 24);
    std::vector<bool> clears;
    for (int i = 0; i < 6; ++i) clears.push_back(s.check());
    // The last scrolled check counts as the first of five clearing frames, which leaves four once
    // the window is back at the top.
    EXPECT_EQ(clears, (std::vector<bool>{true, true, true, true, false, false}));
}

TEST(ConsoleCheck, FontChangeRemaximisesAMaximisedWindow) {
    Session s;
    s.init();
    s.device.setMaximized(true);
    EXPECT_TRUE(s.check());  // the first check always sees a new font
    ASSERT_EQ(s.device.windowCalls().size(), 20u);
    EXPECT_EQ(s.device.windowCalls()[0], VirtualDevice::WindowCall::Restore);
    for (size_t i = 1; i < 20; ++i)
        EXPECT_EQ(s.device.windowCalls()[i], VirtualDevice::WindowCall::Maximize);
    // Finishes the clearing frames, so that the next clears come from the font change.
    for (int i = 0; i < 6; ++i) s.check();
    s.device.clearRecords();

    s.device.setFontSize(10, 20);
    std::vector<bool> clears;
    for (int i = 0; i < 6; ++i) clears.push_back(s.check());
    EXPECT_EQ(clears, (std::vector<bool>{true, true, true, true, true, false}));
    // Still 20 after six checks: the new font size is acted on once, not on each clearing frame.
    EXPECT_EQ(s.device.windowCalls().size(), 20u);

    // A font that cannot be read counts as unchanged.
    s.device.clearRecords();
    s.device.setFailing(Op::GetFontSize, true);
    EXPECT_FALSE(s.check());
    EXPECT_TRUE(s.device.windowCalls().empty());
}

// The first check sees a new font here too, but makes no window calls because the window isn't
// maximised.
TEST(ConsoleCheck, NotMaximisedWindowIsLeftAlone) {
    Session s;
    s.init();
    s.check();
    EXPECT_TRUE(s.device.windowCalls().empty());
}

}  // namespace
}  // namespace vellum

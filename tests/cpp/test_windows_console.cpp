// The Windows console device on a real console (Wine's, on a pseudo-terminal
// of its own under ctest): modes, size, input records written into the
// console going through loop() to widgets, the exact bytes handed to
// WriteConsoleA, and the console given back by deinit and by the control
// handler, including a CTRL_C_EVENT raised while loop() runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/console_session.h"
#include "console/virtual_device.h"
#include "console/windows_console_device.h"
#include "console/windows_console_restore.h"
#include "engine/tui.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/widget.h"

using namespace vellum;

namespace {

HANDLE input() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

HANDLE output() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

DWORD modeOf(HANDLE handle) {
    DWORD mode = 0;
    EXPECT_TRUE(GetConsoleMode(handle, &mode));
    return mode;
}

bool cursorVisible() {
    CONSOLE_CURSOR_INFO info{};
    EXPECT_TRUE(GetConsoleCursorInfo(output(), &info));
    return info.bVisible != FALSE;
}

// The code pages the process found: given back when it ends, or by the
// control handler.
const UINT startInputCodePage = GetConsoleCP();
const UINT startOutputCodePage = GetConsoleOutputCP();

// How the console looks from outside: what the engine must give back.
struct ConsoleState {
    DWORD inputMode;
    DWORD outputMode;
    bool cursorShown;
    UINT inputCodePage;
    UINT outputCodePage;

    static ConsoleState now() {
        return {modeOf(input()), modeOf(output()), cursorVisible(), GetConsoleCP(),
                GetConsoleOutputCP()};
    }
};

void expectSame(const ConsoleState& got, const ConsoleState& want) {
    EXPECT_EQ(got.inputMode, want.inputMode);
    EXPECT_EQ(got.outputMode, want.outputMode);
    EXPECT_EQ(got.cursorShown, want.cursorShown);
    EXPECT_EQ(got.inputCodePage, want.inputCodePage);
    EXPECT_EQ(got.outputCodePage, want.outputCodePage);
}

INPUT_RECORD key(bool down, WORD vk, wchar_t ch, DWORD controls = 0) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = vk;
    record.Event.KeyEvent.uChar.UnicodeChar = ch;
    record.Event.KeyEvent.dwControlKeyState = controls;
    return record;
}

INPUT_RECORD mouse(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0) {
    INPUT_RECORD record{};
    record.EventType = MOUSE_EVENT;
    record.Event.MouseEvent.dwMousePosition = {x, y};
    record.Event.MouseEvent.dwButtonState = buttons;
    record.Event.MouseEvent.dwEventFlags = flags;
    return record;
}

// A key pressed and released, as the console reports one.
void typeUnit(std::vector<INPUT_RECORD>& records, WORD vk, wchar_t ch, DWORD controls = 0) {
    records.push_back(key(true, vk, ch, controls));
    records.push_back(key(false, vk, ch, controls));
}

void inject(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(input(), records.data(), DWORD(records.size()), &written));
    ASSERT_EQ(written, records.size());
}

// Every write the device makes, passed on to the console as it would be.
class WriteCapture {
public:
    ConsoleWriteFunction writer() {
        return [this](ConsoleHandle handle, std::string_view bytes) {
            {
                std::lock_guard lock(mutex_);
                writes_.emplace_back(bytes);
            }
            writeConsoleA(handle, bytes);
        };
    }

    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(writes_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> writes_;
};

class WindowsConsole : public ::testing::Test {
protected:
    void SetUp() override {
        FlushConsoleInputBuffer(input());
        before_ = ConsoleState::now();
    }

    void TearDown() override {
        FlushConsoleInputBuffer(input());
        // Whatever a test did, the console is as it found it once the
        // engine is gone (the code pages come back at the process's end).
        ConsoleState after = ConsoleState::now();
        after.inputCodePage = before_.inputCodePage;
        after.outputCodePage = before_.outputCodePage;
        expectSame(after, before_);
    }

    ConsoleState before_{};
};

TEST_F(WindowsConsole, InitSetsRawInputVirtualTerminalOutputAndUtf8AndDeinitGivesThemBack) {
    Tui tui;  // the default device: this platform's console
    tui.init();
    EXPECT_EQ(modeOf(input()), 0x90u);
    EXPECT_EQ(modeOf(output()), before_.outputMode | 0x7u);
    EXPECT_EQ(GetConsoleOutputCP(), 65001u);
    EXPECT_EQ(GetConsoleCP(), 65001u);
    EXPECT_FALSE(cursorVisible());
    // Wine's console counts the escape bytes before a glyph as printed
    // characters; the width table answers instead.
    EXPECT_GE(tui.getRadioBtnPrintWidth(), 1);
    EXPECT_LE(tui.getRadioBtnPrintWidth(), 2);
    EXPECT_GE(tui.getArrowBtnPrintWidth(), 1);
    EXPECT_LE(tui.getArrowBtnPrintWidth(), 2);

    tui.deinit();
    EXPECT_EQ(modeOf(input()), before_.inputMode);
    EXPECT_EQ(modeOf(output()), before_.outputMode);
    EXPECT_TRUE(cursorVisible());
    // deinit leaves the code pages as they are.
    EXPECT_EQ(GetConsoleOutputCP(), 65001u);
    EXPECT_EQ(GetConsoleCP(), 65001u);
}

TEST_F(WindowsConsole, ScreenSizeIsTheVisibleWindow) {
    Tui tui;
    tui.init();
    tui.processEvents();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(output(), &info));
    EXPECT_EQ(tui.width(), info.srWindow.Right - info.srWindow.Left + 1);
    EXPECT_EQ(tui.height(), info.srWindow.Bottom - info.srWindow.Top + 1);
    EXPECT_GT(tui.width(), 0);
    EXPECT_GT(tui.height(), 0);
    tui.deinit();
}

// Records written into the console's input buffer go the whole way: the
// reader thread reads them with ReadConsoleInputW, the engine decodes them
// in loop(), widgets receive them, and a Ctrl+C key record ends the loop.
TEST_F(WindowsConsole, InputRecordsReachWidgetsThroughLoop) {
    Tui tui;
    tui.init();
    LineTextInput field;
    field.setGeometry(Rect(2, 8, 30, 1));
    field.show();
    Button button("Press");
    button.setGeometry(Rect(2, 10, 9, 1));
    int clicks = 0;
    button.addEventListener("buttonClicked", std::function<void()>([&] { ++clicks; }));
    button.show();
    tui.focusWidget(&field);

    std::vector<INPUT_RECORD> records;
    typeUnit(records, 'A', L'a');
    typeUnit(records, 0, 0x00E9);  // é
    typeUnit(records, 0, 0x4E16);  // 世
    // 😀 (U+1F600) as the console delivers it: each half pressed and released.
    typeUnit(records, 0, 0xD83D);
    typeUnit(records, 0, 0xDE00);
    typeUnit(records, VK_BACK, L'\b');  // takes the last whole character
    typeUnit(records, 'B', L'b');
    records.push_back(mouse(4, 10, FROM_LEFT_1ST_BUTTON_PRESSED));
    records.push_back(mouse(4, 10, 0));
    inject(records);
    // With processed input off, Ctrl+C is a key record with the character 3.
    // It goes in once the records before it are handled: a Ctrl+C drops what
    // is still queued ahead of it, since the program is quitting.
    struct CtrlCAfterTheClick : Widget {
        std::function<void()> onDraw;
        void draw() override {
            Widget::draw();
            if (onDraw) onDraw();
        }
    } trigger;
    trigger.setGeometry(Rect(0, 12, 1, 1));
    bool sent = false;
    trigger.onDraw = [&] {
        if (clicks == 0 || sent) return;
        sent = true;
        std::vector<INPUT_RECORD> ctrlC;
        ctrlC.push_back(key(true, VK_CONTROL, 0, LEFT_CTRL_PRESSED));
        typeUnit(ctrlC, 'C', 3, LEFT_CTRL_PRESSED);
        inject(ctrlC);
    };
    trigger.show();

    tui.loop();
    EXPECT_EQ(field.getText(),
              "a\xC3\xA9\xE4\xB8\x96"
              "b");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tui.isEventLoopShouldQuit());
    tui.deinit();
}

// A quit from another thread ends loop() although no record ever arrives:
// the reader's wait on the console is woken.
TEST_F(WindowsConsole, QuitWakesTheReaderBlockedOnAnEmptyConsole) {
    Tui tui;
    tui.init();
    std::thread quitter;
    struct QuitOnFirstFrame : Widget {
        std::function<void()> onDraw;
        void draw() override {
            Widget::draw();
            if (onDraw) std::exchange(onDraw, nullptr)();
        }
    } trigger;
    trigger.setGeometry(Rect(0, 8, 2, 1));
    trigger.onDraw = [&] { quitter = std::thread([&] { tui.quit(); }); };
    trigger.show();
    tui.loop();
    quitter.join();
    tui.deinit();
}

TEST_F(WindowsConsole, ReadInputReturnsNothingWhenWoken) {
    auto device = createWindowsConsoleDevice();
    const ConsoleHandle in = device->getStdHandle(StdHandleKind::Input);
    ConsoleInputRecord records[4];
    std::atomic<size_t> got{99};
    std::thread reader([&] { got = device->readInput(in, records, 4); });
    device->wakeReader();
    reader.join();
    EXPECT_EQ(got.load(), 0u);
}

// The bytes the device hands to WriteConsoleA are the engine's frames
// unchanged: the same scene on the in-memory console gives the same frame,
// one write per frame after the clearing ones.
TEST_F(WindowsConsole, FramesAreHandedToWriteConsoleAWhole) {
    WriteCapture capture;
    std::string windowsFrame;
    int32_t radio = 0, arrow = 0, width = 0, height = 0;
    std::vector<std::string> settled;
    {
        Tui tui(createWindowsConsoleDevice(capture.writer()));
        tui.init();
        const std::vector<std::string> initWrites = capture.take();
        const std::vector<std::string> measuring = {std::string(ConsoleSession::kFullClear),
                                                    std::string(ConsoleSession::kHome),
                                                    "\xE2\x97\x8F",
                                                    std::string(ConsoleSession::kFullClear),
                                                    std::string(ConsoleSession::kHome),
                                                    "\xE2\x86\x91"};
        EXPECT_EQ(initWrites, measuring);
        radio = tui.getRadioBtnPrintWidth();
        arrow = tui.getArrowBtnPrintWidth();

        Label label("h\xC3\xA9llo \xE2\x97\x8F world");
        label.setGeometry(Rect(3, 8, 20, 1));
        label.show();
        tui.processEvents();
        width = tui.width();
        height = tui.height();
        const std::vector<std::string> first = capture.take();
        // A clearing frame: full clear, home, then the frame's own home and the frame.
        ASSERT_EQ(first.size(), 4u);
        EXPECT_EQ(first[0], ConsoleSession::kFullClear);
        EXPECT_EQ(first[1], ConsoleSession::kHome);
        EXPECT_EQ(first[2], ConsoleSession::kHome);
        windowsFrame = first[3];
        for (int i = 0; i < ConsoleSession::kClearingFrames; ++i) tui.processEvents();
        settled = capture.take();
        tui.deinit();
    }
    // After the clearing frames, each frame is the home sequence and one write.
    ASSERT_GE(settled.size(), 2u);
    EXPECT_EQ(settled[settled.size() - 2], ConsoleSession::kHome);
    EXPECT_EQ(settled.back().rfind("\x1b[1;1H", 0), 0u);

    auto memory = std::make_unique<VirtualDevice>(int16_t(width), int16_t(height));
    VirtualDevice* virtualDevice = memory.get();
    virtualDevice->setGlyphWidth("\xE2\x97\x8F", int16_t(radio));
    virtualDevice->setGlyphWidth("\xE2\x86\x91", int16_t(arrow));
    Tui tui(std::move(memory));
    tui.init();
    Label label("h\xC3\xA9llo \xE2\x97\x8F world");
    label.setGeometry(Rect(3, 8, 20, 1));
    label.show();
    virtualDevice->clearRecords();
    tui.processEvents();
    ASSERT_FALSE(virtualDevice->writes().empty());
    EXPECT_EQ(windowsFrame, virtualDevice->writes().back());
    EXPECT_NE(windowsFrame.find("h\xC3\xA9"), std::string::npos);
    tui.deinit();
}

// Ctrl+Break and closing the console reach the same handler as Ctrl+C: it
// gives the console back and leaves the event to the handlers after it
// (in the end the system's, which ends the process). Wine cannot raise
// Ctrl+Break or close events, so the handler is called as the system would.
TEST_F(WindowsConsole, ControlEventsGiveTheConsoleBack) {
    for (DWORD event : {DWORD(CTRL_C_EVENT), DWORD(CTRL_BREAK_EVENT), DWORD(CTRL_CLOSE_EVENT)}) {
        SCOPED_TRACE(event);
        ConsoleState found = ConsoleState::now();
        found.inputCodePage = startInputCodePage;
        found.outputCodePage = startOutputCodePage;
        Tui tui;
        tui.init();
        EXPECT_EQ(modeOf(input()), 0x90u);
        EXPECT_FALSE(WindowsConsoleRestore::onControlEvent(event));
        expectSame(ConsoleState::now(), found);
        tui.deinit();
    }
}

// The console a crash-free end leaves: deinit skipped, the engine destroyed.
TEST_F(WindowsConsole, DestroyingThePreparedEngineGivesTheConsoleBack) {
    {
        Tui tui;
        tui.init();
        EXPECT_FALSE(cursorVisible());
    }
    EXPECT_EQ(modeOf(input()), before_.inputMode);
    EXPECT_EQ(modeOf(output()), before_.outputMode);
    EXPECT_TRUE(cursorVisible());
}

// Run in a child process by CtrlCEventDuringLoopGivesTheConsoleBack: raises a
// real CTRL_C_EVENT while loop() runs. The handler gives the console back and
// the system ends the process; reaching the end of loop() is a failure.
TEST(WindowsConsoleChild, DISABLED_RaiseCtrlCDuringLoop) {
    SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl+C not ignored in this process
    Tui tui;
    tui.init();
    std::thread raiser;
    struct RaiseOnFirstFrame : Widget {
        std::function<void()> onDraw;
        void draw() override {
            Widget::draw();
            if (onDraw) std::exchange(onDraw, nullptr)();
        }
    } trigger;
    trigger.setGeometry(Rect(0, 8, 2, 1));
    trigger.onDraw = [&] {
        raiser = std::thread([] { GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0); });
    };
    trigger.show();
    tui.loop();
    raiser.join();
    ADD_FAILURE() << "loop() ended instead of the process";
    std::exit(3);
}

BOOL WINAPI survive(DWORD) {
    return TRUE;
}

TEST_F(WindowsConsole, CtrlCEventDuringLoopGivesTheConsoleBack) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_filter=WindowsConsoleChild.DISABLED_RaiseCtrlCDuringLoop"
                           L" --gtest_also_run_disabled_tests";
    // The event goes to every process on the console: this one lives on.
    ASSERT_TRUE(SetConsoleCtrlHandler(survive, TRUE));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &child));
    const DWORD waited = WaitForSingleObject(child.hProcess, 60000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 99);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    // `survive` stays: the event reaches this process on a thread of its own,
    // possibly after the child has ended, and without it the system's handler
    // would end this program before it writes its results.

    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the child did not end";
    // Ended by the system's handler after ours: Windows reports
    // STATUS_CONTROL_C_EXIT, Wine 8 exit code 0. Returning from loop() would
    // exit with 3, a failed test with 1.
    EXPECT_TRUE(exitCode == 0xC000013Au || exitCode == 0u) << exitCode;
    ConsoleState after = ConsoleState::now();
    expectSame(after, before_);
}

}  // namespace

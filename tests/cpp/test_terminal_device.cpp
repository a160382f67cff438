// ctest-labels: threads
// The terminal device on a pseudo-terminal of the test's own: the test holds
// the terminal side (what a terminal emulator would see and send), the device
// the program side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/input_reader.h"
#include "console/terminal_device.h"
#include "console/terminal_restore.h"

namespace vellum {
namespace {

const std::string kMouseOn = TerminalRestore::kMouseOn;
const std::string kMouseOff = TerminalRestore::kMouseOff;

// A pseudo-terminal; the program side has the input and the output on
// separate descriptors, as stdin and stdout are.
struct Pty {
    int master = -1;
    int slave = -1;
    int output = -1;
    Pty(unsigned short columns = 80, unsigned short rows = 24) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = rows;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
            ADD_FAILURE() << "openpty failed";
        output = dup(slave);
    }
    ~Pty() {
        close(master);
        close(slave);
        close(output);
    }
    std::unique_ptr<ConsoleDevice> device() const { return createTerminalDevice(slave, output); }
    // Everything the program side wrote so far.
    std::string drain() const {
        std::string bytes;
        char buffer[4096];
        pollfd fd{master, POLLIN, 0};
        while (poll(&fd, 1, 100) > 0) {
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, size_t(n));
        }
        return bytes;
    }
    void send(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    termios settings() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::vector<std::pair<int, int>> keys(const ConsoleInputRecord* records, size_t count) {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < count; ++i) {
        if (records[i].kind == ConsoleInputRecord::Kind::Key && records[i].key.keyDown) {
            out.emplace_back(records[i].key.virtualKeyCode,
                             static_cast<unsigned char>(records[i].key.asciiChar));
        }
    }
    return out;
}

TEST(TerminalDevice, DescriptorsThatAreNotTerminalsFailTheModeReads) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    auto device = createTerminalDevice(fds[0], fds[1]);
    ConsoleHandle input = device->getStdHandle(StdHandleKind::Input);
    ConsoleHandle output = device->getStdHandle(StdHandleKind::Output);
    EXPECT_EQ(input, fds[0]);
    uint32_t mode = 0;
    EXPECT_FALSE(device->getConsoleMode(input, mode));
    EXPECT_EQ(device->lastError(), uint32_t(ENOTTY));
    EXPECT_FALSE(device->getConsoleMode(output, mode));
    EXPECT_FALSE(device->setConsoleMode(input, kInputModeMouseRaw));
    ConsoleScreenInfo info;
    EXPECT_FALSE(device->getScreenBufferInfo(output, info));
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(device->getStdHandle(StdHandleKind::Input), kInvalidConsoleHandle);
}

TEST(TerminalDevice, ModesGoOnAndComeOffInReverseOrder) {
    Pty pty;
    const termios before = pty.settings();
    auto split = pty.device();
    const ConsoleHandle h = pty.slave;
    const ConsoleHandle output = pty.output;

    uint32_t savedInput = 0, savedOutput = 0, now = 0;
    ASSERT_TRUE(split->getConsoleMode(h, savedInput));
    EXPECT_EQ(savedInput, 0x87u);  // line input, echo, signal keys
    ASSERT_TRUE(split->setConsoleMode(h, kInputModeMouseRaw));
    const termios raw = pty.settings();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
    EXPECT_EQ(pty.drain(), kMouseOn);
    ASSERT_TRUE(split->getConsoleMode(h, now));
    EXPECT_EQ(now, kInputModeMouseRaw);

    ASSERT_TRUE(split->getConsoleMode(output, savedOutput));
    EXPECT_EQ(savedOutput, 0x3u);
    ASSERT_TRUE(split->setConsoleMode(output, savedOutput | kOutputModeVtBits));
    split->setCursorVisible(output, false);
    EXPECT_EQ(pty.drain(), "\x1b[?1049h\x1b[?25l");
    ASSERT_TRUE(split->getConsoleMode(output, now));
    EXPECT_EQ(now, 0x7u);
    EXPECT_TRUE(TerminalRestore::prepared());

    split->setCursorVisible(output, true);
    ASSERT_TRUE(split->setConsoleMode(h, savedInput));
    ASSERT_TRUE(split->setConsoleMode(output, savedOutput));
    EXPECT_EQ(pty.drain(), "\x1b[?25h" + kMouseOff + "\x1b[?1049l");
    EXPECT_TRUE(sameSettings(pty.settings(), before));
    EXPECT_FALSE(TerminalRestore::prepared());
}

TEST(TerminalDevice, SavingTheRawModeAgainKeepsTheTerminalRaw) {
    Pty pty;
    const termios before = pty.settings();
    auto device = pty.device();
    uint32_t first = 0, second = 0;
    ASSERT_TRUE(device->getConsoleMode(pty.slave, first));
    ASSERT_TRUE(device->setConsoleMode(pty.slave, kInputModeMouseRaw));
    ASSERT_TRUE(device->getConsoleMode(pty.slave, second));
    ASSERT_TRUE(device->setConsoleMode(pty.slave, kInputModeMouseRaw));
    ASSERT_TRUE(device->setConsoleMode(pty.slave, second));
    EXPECT_FALSE(pty.settings().c_lflag & ICANON);
    ASSERT_TRUE(device->setConsoleMode(pty.slave, first));
    EXPECT_TRUE(sameSettings(pty.settings(), before));
    EXPECT_EQ(pty.drain(), kMouseOn + kMouseOff);
}

TEST(TerminalDevice, WritesArriveWholeBetweenSynchronizedOutputMarks) {
    Pty pty;
    auto device = pty.device();
    std::string frame;
    for (int i = 0; frame.size() < 300000; ++i)
        frame += "\x1b[1;1Hrow " + std::to_string(i) + " \xe2\x97\x8f";
    std::string received;
    // The terminal side reads while the device writes: far more than a pty buffers.
    std::thread reader([&] {
        char buffer[4096];
        const size_t expected = frame.size() + 16;
        while (received.size() < expected) {
            ssize_t n = read(pty.master, buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, size_t(n));
        }
    });
    device->write(pty.output, frame);
    reader.join();
    EXPECT_TRUE(received == "\x1b[?2026h" + frame + "\x1b[?2026l")
        << "got " << received.size() << " bytes";
}

TEST(TerminalDevice, SizeAndFontComeFromTheWindowSize) {
    Pty pty(100, 30);
    auto device = pty.device();
    ConsoleScreenInfo info;
    ASSERT_TRUE(device->getScreenBufferInfo(pty.output, info));
    EXPECT_EQ(info.window.left, 0);
    EXPECT_EQ(info.window.top, 0);
    EXPECT_EQ(info.window.right, 99);
    EXPECT_EQ(info.window.bottom, 29);
    ConsoleFontSize font{5, 5};
    ASSERT_TRUE(device->getFontSize(pty.output, font));
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.height, 0);

    winsize size{};
    size.ws_col = 120;
    size.ws_row = 40;
    size.ws_xpixel = 960;
    size.ws_ypixel = 800;
    ASSERT_EQ(ioctl(pty.master, TIOCSWINSZ, &size), 0);
    ASSERT_TRUE(device->getScreenBufferInfo(pty.output, info));
    EXPECT_EQ(info.window.right, 119);
    EXPECT_EQ(info.window.bottom, 39);
    ASSERT_TRUE(device->getFontSize(pty.output, font));
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 20);
    EXPECT_FALSE(device->isWindowMaximized());
}

TEST(TerminalDevice, ReadsKeysAndMouseAndWakesOnRequest) {
    Pty pty;
    auto device = pty.device();
    uint32_t saved = 0;
    ASSERT_TRUE(device->getConsoleMode(pty.slave, saved));
    ASSERT_TRUE(device->setConsoleMode(pty.slave, kInputModeMouseRaw));

    ConsoleInputRecord records[128];
    pty.send("a\x1b[A\x1b[<0;5;3M");
    size_t count = 0;
    // Bytes may come in more than one read; collect the five records.
    while (count < 5) count += device->readInput(pty.slave, records + count, 128 - count);
    EXPECT_EQ(keys(records, count), (std::vector<std::pair<int, int>>{{'A', 'a'}, {38, 0}}));
    EXPECT_EQ(records[4].kind, ConsoleInputRecord::Kind::Mouse);
    EXPECT_EQ(records[4].mouse.x, 4);
    EXPECT_EQ(records[4].mouse.y, 2);

    // A lone ESC comes out once the terminal stays quiet.
    pty.send("\x1b");
    count = device->readInput(pty.slave, records, 128);
    EXPECT_EQ(keys(records, count), (std::vector<std::pair<int, int>>{{27, 27}}));

    // No more than the capacity per read; the rest comes next time.
    pty.send("xyz");
    count = 0;
    std::vector<std::pair<int, int>> got;
    while (got.size() < 3) {
        count = device->readInput(pty.slave, records, 1);
        ASSERT_EQ(count, 1u);
        auto k = keys(records, count);
        got.insert(got.end(), k.begin(), k.end());
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{'X', 'x'}, {'Y', 'y'}, {'Z', 'z'}}));
    ASSERT_EQ(device->readInput(pty.slave, records, 1), 1u);
    EXPECT_FALSE(records[0].key.keyDown);

    // A wake-up ends a read blocked on a quiet terminal, and one given
    // beforehand ends the next read at once.
    std::thread reader([&] { EXPECT_EQ(device->readInput(pty.slave, records, 128), 0u); });
    device->wakeReader();
    reader.join();
    device->wakeReader();
    EXPECT_EQ(device->readInput(pty.slave, records, 128), 0u);

    ASSERT_TRUE(device->setConsoleMode(pty.slave, saved));
}

TEST(TerminalDevice, PollingReadsWhatHasArrivedWithoutWaitingForMore) {
    Pty pty;
    auto device = pty.device();
    uint32_t saved = 0;
    ASSERT_TRUE(device->getConsoleMode(pty.slave, saved));
    ASSERT_TRUE(device->setConsoleMode(pty.slave, kInputModeMouseRaw));
    ConsoleInputRecord records[128];

    // Nothing typed: a poll returns nothing instead of blocking.
    EXPECT_EQ(device->pollInput(pty.slave, records, 128, 0), 0u);

    // What was typed before the poll comes out of it; a half sequence stays
    // with the parser, and the rest completes it on a later poll.
    pty.send("ab\x1b[");
    size_t count = 0;
    for (int i = 0; i < 50 && count < 4; ++i)
        count += device->pollInput(pty.slave, records + count, 128 - count, 20);
    EXPECT_EQ(keys(records, count), (std::vector<std::pair<int, int>>{{'A', 'a'}, {'B', 'b'}}));
    pty.send("A");
    count = 0;
    for (int i = 0; i < 50 && count < 2; ++i)
        count += device->pollInput(pty.slave, records + count, 128 - count, 20);
    EXPECT_EQ(keys(records, count), (std::vector<std::pair<int, int>>{{38, 0}}));

    // A wake-up ends a waiting poll.
    std::thread poller([&] { EXPECT_EQ(device->pollInput(pty.slave, records, 128, 60000), 0u); });
    device->wakeReader();
    poller.join();

    ASSERT_TRUE(device->setConsoleMode(pty.slave, saved));
}

TEST(TerminalDevice, ASizeChangeEndsAReadAsAWindowSizeRecord) {
    Pty pty;
    auto device = pty.device();
    ConsoleInputRecord records[8];
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    size_t count = 0;
    std::thread reader([&] {
        reading = true;
        count = device->readInput(pty.slave, records, 8);
        done = true;
    });
    while (!reading) std::this_thread::yield();
    ASSERT_EQ(kill(getpid(), SIGWINCH), 0);
    // Without the signal's wake-up the read would go on; after a generous
    // while a plain wake-up ends it, and the count below tells the two apart.
    for (int i = 0; i < 1000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) device->wakeReader();
    reader.join();
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(records[0].kind, ConsoleInputRecord::Kind::WindowBufferSize);

    // Handed to the queue, the record queues nothing and wakes a waiting
    // engine: the wait below ends before any record or timeout.
    auto queue = std::make_shared<InputQueue>();
    queueRecords(records, 1, *queue);
    EXPECT_EQ(queue->size(), 0u);
    std::thread late([queue] {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        queue->push(InputEvent{});
    });
    late.detach();
    queue->waitFor(60000);
    EXPECT_EQ(queue->size(), 0u) << "the wait ended only for a later record";
}

TEST(TerminalDevice, AnAskedColumnIsAnsweredLaterWithTheInput) {
    Pty pty;
    auto device = pty.device();
    uint32_t saved = 0;
    ASSERT_TRUE(device->getConsoleMode(pty.slave, saved));
    ASSERT_TRUE(device->setConsoleMode(pty.slave, kInputModeMouseRaw));
    pty.drain();

    // The column is the width table's at once; asking sends the queries and
    // returns before any answer.
    device->write(pty.output, "\x1b[H");
    device->write(pty.output, "\xe2\x97\x8f");
    ConsoleScreenInfo info;
    ASSERT_TRUE(device->getScreenBufferInfo(pty.output, info));
    EXPECT_EQ(info.cursorX, 1);
    device->askCursorColumn(pty.output, 5);
    EXPECT_NE(pty.drain().find("\x1b[6n\x1b[c"), std::string::npos);
    EXPECT_TRUE(device->takeCursorColumns().empty());

    // A terminal that draws the glyph two columns wide, and a key typed just
    // before it answers, then Shift+F3 once the query is answered.
    pty.send("q\x1b[1;3R\x1b[?62;22c\x1b[1;2R");
    ConsoleInputRecord records[8];
    size_t count = 0;
    while (keys(records, count).size() < 2 && count < 8)
        count += device->readInput(pty.slave, records + count, 8 - count);
    EXPECT_EQ(keys(records, count), (std::vector<std::pair<int, int>>{{'Q', 'q'}, {114, 0}}));
    const auto columns = device->takeCursorColumns();
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].token, 5u);
    EXPECT_EQ(columns[0].column, 2);
    ASSERT_TRUE(device->setConsoleMode(pty.slave, saved));
}

TEST(TerminalDevice, TheColumnComesFromTheWidthTableAndNothingIsAskedUnasked) {
    Pty pty;
    auto device = pty.device();
    uint32_t saved = 0;
    ASSERT_TRUE(device->getConsoleMode(pty.slave, saved));
    ASSERT_TRUE(device->setConsoleMode(pty.slave, kInputModeMouseRaw));
    const std::pair<const char*, int> glyphs[] = {
        {"\xe2\x97\x8f", 1},  // ● (ambiguous width: narrow in a UTF-8 locale)
        {"\xe4\xb8\xad", 2},  // 中
        {"ab", 2},
    };
    for (const auto& [glyph, width] : glyphs) {
        device->write(pty.output, "\x1b[H");
        device->write(pty.output, glyph);
        ConsoleScreenInfo info;
        ASSERT_TRUE(device->getScreenBufferInfo(pty.output, info));
        EXPECT_EQ(info.cursorX, width) << glyph;
    }
    EXPECT_EQ(pty.drain().find("\x1b[6n"), std::string::npos);
    ASSERT_TRUE(device->setConsoleMode(pty.slave, saved));
}

// --- giving the terminal back when the process ends --------------------------

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizer = true;
#else
constexpr bool kSanitizer = false;
#endif

enum class Ending { Exit, Terminate, Fault, Signal };

struct EndingCase {
    const char* name;
    Ending ending;
    int signal;  // sent from outside for Signal; the expected cause of death otherwise
};

class TerminalGivenBack : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TerminalGivenBack, WhenTheProcessEndsWhilePrepared) {
    const EndingCase& c = GetParam();
    if (c.ending == Ending::Fault && kSanitizer) {
        // The sanitizers catch the fault first and end the process without
        // running any handler of the program.
        GTEST_SKIP() << "faults are the sanitizers' own under sanitizers";
    }
    Pty pty;
    const termios before = pty.settings();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Kept reachable to the end: nothing but the exit hooks gives it back.
        static ConsoleDevice* device = pty.device().release();
        device->setConsoleMode(pty.slave, kInputModeMouseRaw);
        device->setConsoleMode(pty.output, 0x7);
        device->setCursorVisible(pty.output, false);
        device->write(pty.output, "frame");
        if (::write(ready[1], "r", 1) != 1) _exit(90);
        switch (c.ending) {
            case Ending::Exit:
                std::exit(0);
            case Ending::Terminate:
                std::terminate();
            case Ending::Fault: {
                volatile int* nowhere = nullptr;
                *nowhere = 1;
                _exit(91);
            }
            case Ending::Signal:
                for (;;) pause();
        }
    }
    char token;
    ASSERT_EQ(read(ready[0], &token, 1), 1);
    if (c.ending == Ending::Signal) kill(child, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(ready[1]);

    if (c.ending == Ending::Exit) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else if (!(c.signal == SIGSEGV && kSanitizer)) {
        // The cause of death stays the signal (a sanitizer handles SIGSEGV
        // itself after us, and ends the process its own way).
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
    }
    std::string output = pty.drain();
    size_t frame = output.find("frame");
    ASSERT_NE(frame, std::string::npos) << output;
    EXPECT_EQ(output.substr(frame + 5),
              "\x1b[?2026l\x1b[?2026l\x1b[0m" + kMouseOff + "\x1b[?1049l\x1b[?25h");
    EXPECT_TRUE(sameSettings(pty.settings(), before));
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalGivenBack,
                         ::testing::Values(EndingCase{"exit", Ending::Exit, 0},
                                           EndingCase{"terminate", Ending::Terminate, SIGABRT},
                                           EndingCase{"fault", Ending::Fault, SIGSEGV},
                                           EndingCase{"sigterm", Ending::Signal, SIGTERM},
                                           EndingCase{"sighup", Ending::Signal, SIGHUP},
                                           EndingCase{"sigint", Ending::Signal, SIGINT},
                                           EndingCase{"sigquit", Ending::Signal, SIGQUIT},
                                           EndingCase{"sigsegv", Ending::Signal, SIGSEGV}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellum

/*
 * Drives the Windows console through its API calls: modes, code pages, cursor, window, font,
 * output and key and mouse input. Input runs from readRecords through convert into pending_, from
 * which takePending hands out as many records as the caller has room for. Modes and cursor hiding
 * are noted in WindowsConsoleRestore before they change, so they can be undone at exit. Output
 * passes through write, which remembers a glyph drawn just after the cursor went home so that
 * getScreenBufferInfo can correct its measured width. The input handle must be fetched with
 * getStdHandle before its mode is set, since that is how setConsoleMode tells the two directions
 * apart.
 */
#include "console/windows_console_device.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "console/wide_key_translator.h"
#include "console/windows_console_restore.h"
#include "core/unicode_width.h"
#include "core/utf8_char.h"

namespace vellum {
namespace {

constexpr std::string_view kHome = "\x1b[H";
// Sizes the stack array in readRecords, so one read takes at most this many console records
// however large the caller's buffer is.
constexpr DWORD kMaxRecordsPerRead = 128;

HANDLE toHandle(ConsoleHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The code point of `bytes` when they are exactly one printable character
// other than ASCII, or -1.
int32_t singleGlyph(std::string_view bytes) {
    // The limit of four bytes also keeps the copy below inside Utf8Char's array.
    if (bytes.empty() || bytes.size() > 4 || static_cast<unsigned char>(bytes[0]) < 0x80) return -1;
    Utf8Char ch;
    std::copy(bytes.begin(), bytes.end(), ch.bytes);
    const int32_t cp = decodeUtf8Char(ch);
    // Starting at 0xA0 leaves out the control characters 0x80 to 0x9F, which have no width to
    // measure. The bytes C3 A9 decode to 0xE9 and pass; C2 85 decodes to 0x85 and gives -1.
    return cp >= 0xA0 ? cp : -1;
}

class WindowsConsoleDevice final : public ConsoleDevice {
public:
    // The event resets itself and starts unsignalled: a wake-up sent while nobody waits is kept
    // for the next wait, and several sent before that wait count as one.
    explicit WindowsConsoleDevice(ConsoleWriteFunction write)
        : write_(std::move(write)), wakeEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

    ~WindowsConsoleDevice() override {
        // The engine gives the console back in deinit; if it did not, the
        // device does it on the way out.
        if (WindowsConsoleRestore::prepared()) WindowsConsoleRestore::restore();
        if (wakeEvent_) CloseHandle(wakeEvent_);
    }

    ConsoleHandle getStdHandle(StdHandleKind kind) override {
        HANDLE handle =
            GetStdHandle(kind == StdHandleKind::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
        if (handle == INVALID_HANDLE_VALUE) {
            lastError_ = GetLastError();
            return kInvalidConsoleHandle;
        }
        // Kept for isInputHandle; until this has run, setConsoleMode files every real handle under
        // output.
        if (kind == StdHandleKind::Input) inputHandle_ = handle;
        return reinterpret_cast<ConsoleHandle>(handle);
    }

    bool getConsoleMode(ConsoleHandle handle, uint32_t& mode) override {
        DWORD word = 0;
        if (!GetConsoleMode(toHandle(handle), &word)) {
            lastError_ = GetLastError();
            return false;
        }
        mode = word;
        return true;
    }

    // Keeps the restore record in step with the mode. If the console is found in mode 3, setting 7
    // notes 3; setting 5 afterwards leaves that note alone; setting 3 again forgets it. The note
    // is dropped only after SetConsoleMode succeeds, so a failed attempt to go back is still
    // undone at exit.
    bool setConsoleMode(ConsoleHandle handle, uint32_t mode) override {
        HANDLE h = toHandle(handle);
        DWORD current = 0;
        if (!GetConsoleMode(h, &current)) {
            lastError_ = GetLastError();
            return false;
        }
        const bool input = isInputHandle(h);
        const bool changed = input ? WindowsConsoleRestore::inputModeChanged()
                                   : WindowsConsoleRestore::outputModeChanged();
        const DWORD original = input ? WindowsConsoleRestore::originalInputMode()
                                     : WindowsConsoleRestore::originalOutputMode();
        // Noted before the change, forgotten once the found mode is back.
        if (!changed && mode != current) {
            if (input)
                WindowsConsoleRestore::noteInputMode(h, current);
            else
                WindowsConsoleRestore::noteOutputMode(h, current);
        }
        if (!SetConsoleMode(h, mode)) {
            lastError_ = GetLastError();
            return false;
        }
        if (changed && mode == original) {
            if (input)
                WindowsConsoleRestore::forgetInputMode();
            else
                WindowsConsoleRestore::forgetOutputMode();
        }
        return true;
    }

    void setOutputCodePage(uint32_t codePage) override {
        WindowsConsoleRestore::noteOutputCodePage(GetConsoleOutputCP());
        SetConsoleOutputCP(codePage);
    }

    void setInputCodePage(uint32_t codePage) override {
        WindowsConsoleRestore::noteInputCodePage(GetConsoleCP());
        SetConsoleCP(codePage);
    }

    // The console's key records carry every modifier already.
    void setExtendedKeys(ConsoleHandle, bool) override {}

    void setCursorVisible(ConsoleHandle output, bool visible) override {
        HANDLE h = toHandle(output);
        if (!visible) {
            // The cursor's look has to be read before the call below overwrites it.
            CONSOLE_CURSOR_INFO found{};
            if (GetConsoleCursorInfo(h, &found)) WindowsConsoleRestore::noteCursorHidden(h, found);
        }
        CONSOLE_CURSOR_INFO info{1, visible ? TRUE : FALSE};
        SetConsoleCursorInfo(h, &info);
        if (visible) WindowsConsoleRestore::forgetCursorHidden();
    }

    bool getScreenBufferInfo(ConsoleHandle output, ConsoleScreenInfo& info) override {
        CONSOLE_SCREEN_BUFFER_INFO buffer{};
        if (!GetConsoleScreenBufferInfo(toHandle(output), &buffer)) {
            lastError_ = GetLastError();
            return false;
        }
        // The console's right and bottom edges are inclusive: a window 80 columns wide at the left
        // edge has Left 0 and Right 79.
        info.window = ConsoleWindowRect{buffer.srWindow.Left, buffer.srWindow.Top,
                                        buffer.srWindow.Right, buffer.srWindow.Bottom};
        // With a glyph drawn from column 0, the cursor column equals the glyph's width. If a
        // three-byte character reads back as 3, the width table's value, held to 1 or 2, replaces
        // it; a reading of 1 or 2 stands.
        info.cursorX = buffer.dwCursorPosition.X;
        if (glyphAtHome_ >= 0 && (info.cursorX < 1 || info.cursorX > 2))
            info.cursorX =
                int16_t(std::clamp<int32_t>(unicodeColumns(char32_t(glyphAtHome_)), 1, 2));
        return true;
    }

    bool getFontSize(ConsoleHandle output, ConsoleFontSize& size) override {
        CONSOLE_FONT_INFOEX font{};
        font.cbSize = sizeof font;
        if (!GetCurrentConsoleFontEx(toHandle(output), FALSE, &font)) {
            lastError_ = GetLastError();
            return false;
        }
        size.width = font.dwFontSize.X;
        size.height = font.dwFontSize.Y;
        return true;
    }

    bool isWindowMaximized() override { return IsZoomed(consoleWindow()) != FALSE; }
    void restoreWindow() override { ShowWindow(consoleWindow(), SW_RESTORE); }
    void maximizeWindow() override { ShowWindow(consoleWindow(), SW_SHOWMAXIMIZED); }

    void write(ConsoleHandle output, std::string_view bytes) override {
        // Which glyph, if any, was just written at the start of the line: its
        // measured width may need the table's answer.
        const bool afterHome = atHome_;
        // The old flag is saved first because this write replaces it. Only a write of exactly the
        // home sequence sets it, so home and glyph must come as two separate writes, and the next
        // write of anything else clears the glyph again.
        atHome_ = bytes == kHome;
        glyphAtHome_ = afterHome ? singleGlyph(bytes) : -1;
        if (write_)
            write_(output, bytes);
        else
            writeConsoleA(output, bytes);
    }

    uint32_t lastError() override { return lastError_; }

    size_t readInput(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity) override {
        HANDLE h = toHandle(input);
        // Records left from an earlier read are returned without waiting, and a wake-up sent
        // meanwhile stays set for a later call. The loop repeats because a batch may yield
        // nothing, as when it holds just the first half of a surrogate pair.
        while (pending_.empty()) {
            // When both are signalled the wait reports the lower index, so the wake-up goes first
            // and wins over waiting input.
            HANDLE waitFor[2] = {wakeEvent_, h};
            const DWORD woke = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
            if (woke == WAIT_OBJECT_0) return 0;
            if (woke != WAIT_OBJECT_0 + 1 || !readRecords(h, capacity)) {
                // Input that cannot be waited on or read: wait only for the
                // wake-up instead of spinning on the failure.
                WaitForSingleObject(wakeEvent_, INFINITE);
                return 0;
            }
        }
        return takePending(records, capacity);
    }

    size_t pollInput(ConsoleHandle input, ConsoleInputRecord* records, size_t capacity,
                     int32_t timeoutMs) override {
        HANDLE h = toHandle(input);
        // A fixed end time keeps the total wait within the timeout across several batches. With 50
        // ms from tick 1000 the end is 1050; a batch at 1020 that yields nothing leaves a wait of
        // 30. A negative timeout counts as 0, which still checks once for input.
        const ULONGLONG end = GetTickCount64() + ULONGLONG(std::max<int32_t>(0, timeoutMs));
        while (pending_.empty()) {
            const ULONGLONG now = GetTickCount64();
            const DWORD wait = now >= end ? 0 : DWORD(end - now);
            HANDLE waitFor[2] = {wakeEvent_, h};
            const DWORD woke = WaitForMultipleObjects(2, waitFor, FALSE, wait);
            // A timeout, a wake-up and a failed wait or read all come back as 0 records.
            if (woke != WAIT_OBJECT_0 + 1 || !readRecords(h, capacity)) return 0;
        }
        return takePending(records, capacity);
    }

    // Touches just the event, so another thread may call it while the reader is blocked; pending_
    // has no lock and belongs to the reader.
    void wakeReader() override { SetEvent(wakeEvent_); }

private:
    bool isInputHandle(HANDLE h) const { return h == inputHandle_; }

    // One read of the console's records into pending_ (some may be dropped).
    bool readRecords(HANDLE h, size_t capacity) {
        INPUT_RECORD batch[kMaxRecordsPerRead];
        DWORD count = 0;
        // Limits the console records read, not the records produced: one key can become several.
        // With capacity 1, a three-byte character queues three records, and takePending returns
        // one now and the others on the next two calls.
        const DWORD wanted = DWORD(std::min<size_t>(capacity, kMaxRecordsPerRead));
        if (!ReadConsoleInputW(h, batch, wanted, &count)) return false;
        for (DWORD i = 0; i < count; ++i) convert(batch[i]);
        return true;
    }

    size_t takePending(ConsoleInputRecord* records, size_t capacity) {
        const size_t taken = std::min(capacity, pending_.size());
        std::copy_n(pending_.begin(), taken, records);
        pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(taken));
        return taken;
    }

    HWND consoleWindow() {
        // A separate flag, because GetConsoleWindow may return null and that answer is kept too.
        if (!windowFetched_) {
            consoleWindow_ = GetConsoleWindow();
            windowFetched_ = true;
        }
        return consoleWindow_;
    }

    void convert(const INPUT_RECORD& record) {
        switch (record.EventType) {
            case KEY_EVENT: {
                const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
                WideKeyRecord wide;
                wide.keyDown = key.bKeyDown != FALSE;
                wide.virtualKeyCode = key.wVirtualKeyCode;
                wide.unit = char16_t(key.uChar.UnicodeChar);
                wide.controlKeyState = key.dwControlKeyState;
                translated_.clear();
                // The translator lives as long as the device, since a high surrogate can end one
                // batch and its low half begin the next.
                translator_.translate(wide, translated_);
                pending_.insert(pending_.end(), translated_.begin(), translated_.end());
                break;
            }
            case MOUSE_EVENT: {
                const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
                ConsoleInputRecord converted;
                converted.kind = ConsoleInputRecord::Kind::Mouse;
                // The position is in screen buffer cells, not relative to the visible window.
                converted.mouse.x = mouse.dwMousePosition.X;
                converted.mouse.y = mouse.dwMousePosition.Y;
                converted.mouse.buttonState = mouse.dwButtonState;
                converted.mouse.eventFlags = mouse.dwEventFlags;
                pending_.push_back(converted);
                break;
            }
            default: {
                // Window size, menu and focus records: passed on by kind, the
                // reader leaves them out of the queue.
                ConsoleInputRecord other;
                // The number is carried over unchanged, so the reader can recognise these records
                // only if Kind uses the console's own event type values.
                other.kind = static_cast<ConsoleInputRecord::Kind>(record.EventType);
                pending_.push_back(other);
                break;
            }
        }
    }

    ConsoleWriteFunction write_;
    HANDLE wakeEvent_;
    HANDLE inputHandle_ = nullptr;
    DWORD lastError_ = 0;
    HWND consoleWindow_ = nullptr;
    bool windowFetched_ = false;
    bool atHome_ = false;
    int32_t glyphAtHome_ = -1;

    // Reader thread only.
    WideKeyTranslator translator_;
    std::vector<ConsoleInputRecord> translated_;
    std::deque<ConsoleInputRecord> pending_;
};

}  // namespace

void writeConsoleA(ConsoleHandle output, std::string_view bytes) {
    // The console reads these bytes in its output code page, so UTF-8 beyond ASCII needs that page
    // set to UTF-8 first.
    WriteConsoleA(toHandle(output), bytes.data(), DWORD(bytes.size()), nullptr, nullptr);
}

std::unique_ptr<ConsoleDevice> createWindowsConsoleDevice(ConsoleWriteFunction write) {
    return std::make_unique<WindowsConsoleDevice>(std::move(write));
}

}  // namespace vellum

/*
 * Simulates a console in memory. Scripting calls set the state that the device calls later answer
 * from, and the device calls log what was asked of them. Those that can be made to fail go through
 * fails() first, which counts the call and decides its fate before any state changes. Written
 * bytes are also parsed to follow the cursor column. Input takes a separate path: a queue and a
 * wake flag under one mutex, so another thread can feed or wake a blocked reader; the rest of the
 * state has no lock.
 */
#include "console/virtual_device.h"

#include <algorithm>
#include <chrono>

namespace vellum {

VirtualDevice::VirtualDevice(int16_t width, int16_t height) {
    setWindow(width, height);
}

void VirtualDevice::setWindow(int16_t width, int16_t height, int16_t left, int16_t top) {
    window_.left = left;
    window_.top = top;
    // The edges are inclusive: width 80 at left 5 gives right 84.
    window_.right = int16_t(left + width - 1);
    window_.bottom = int16_t(top + height - 1);
}

void VirtualDevice::setFontSize(int16_t width, int16_t height) {
    font_ = {width, height};
}

void VirtualDevice::setGlyphWidth(std::string_view glyph, int16_t columns) {
    glyphWidths_[std::string(glyph)] = columns;
    // Switches off the ASCII shortcut in advanceCursor, which adds one column a byte without
    // looking at the width map. Nothing switches it back on.
    if (glyph.size() == 1) asciiScripted_ = true;
}

void VirtualDevice::setInitialModes(uint32_t inputMode, uint32_t outputMode) {
    inputMode_ = inputMode;
    outputMode_ = outputMode;
}

void VirtualDevice::failCall(Op op, int n) {
    // Stored as an absolute call number: after three calls, n = 1 stores 4, which fails() meets on
    // the next call. An n of 0 or less names a call already past and never fires.
    scriptedFailures_[op].insert(calls_[op] + n);
}

void VirtualDevice::setFailing(Op op, bool failing) {
    if (failing)
        failing_.insert(op);
    else
        failing_.erase(op);
}

void VirtualDevice::pushInput(const std::vector<ConsoleInputRecord>& records) {
    {
        std::lock_guard<std::mutex> lock(inputMutex_);
        input_.insert(input_.end(), records.begin(), records.end());
    }
    inputReady_.notify_all();
}

std::string VirtualDevice::output() const {
    std::string all;
    for (const std::string& w : writes_) all += w;
    return all;
}

uint32_t VirtualDevice::mode(ConsoleHandle handle) const {
    // Any handle but the input one reads as the output mode, whereas getConsoleMode fails for an
    // unknown handle.
    return handle == kInputHandle ? inputMode_ : outputMode_;
}

int VirtualDevice::callCount(Op op) const {
    auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
}

size_t VirtualDevice::pendingInput() const {
    std::lock_guard<std::mutex> lock(inputMutex_);
    return input_.size();
}

void VirtualDevice::clearRecords() {
    // Only the logs are emptied. The byte total, modes, cursor column and call counts stay, and
    // failures already scripted depend on those counts.
    writes_.clear();
    modeChanges_.clear();
    cursorChanges_.clear();
    outputCodePages_.clear();
    inputCodePages_.clear();
    windowCalls_.clear();
}

bool VirtualDevice::fails(Op op) {
    int call = ++calls_[op];
    // Returns before the scripted numbers are looked at, so one reached during this time is
    // skipped for good: the count has moved past it.
    if (failing_.count(op)) return true;
    auto it = scriptedFailures_.find(op);
    // erase() reports whether the number was there, so a scripted failure is tested and used up in
    // one step.
    return it != scriptedFailures_.end() && it->second.erase(call) > 0;
}

ConsoleHandle VirtualDevice::getStdHandle(StdHandleKind kind) {
    if (kind == StdHandleKind::Input)
        return fails(Op::GetStdInputHandle) ? kInvalidConsoleHandle : kInputHandle;
    return fails(Op::GetStdOutputHandle) ? kInvalidConsoleHandle : kOutputHandle;
}

bool VirtualDevice::getConsoleMode(ConsoleHandle handle, uint32_t& mode) {
    if (fails(Op::GetConsoleMode)) return false;
    if (handle == kInputHandle)
        mode = inputMode_;
    else if (handle == kOutputHandle)
        mode = outputMode_;
    else
        return false;
    return true;
}

bool VirtualDevice::setConsoleMode(ConsoleHandle handle, uint32_t mode) {
    if (fails(Op::SetConsoleMode)) return false;
    if (handle == kInputHandle)
        inputMode_ = mode;
    else if (handle == kOutputHandle)
        outputMode_ = mode;
    else
        return false;
    modeChanges_.push_back({handle, mode});
    return true;
}

void VirtualDevice::setCursorVisible(ConsoleHandle, bool visible) {
    cursorVisible_ = visible;
    cursorChanges_.push_back(visible);
}

bool VirtualDevice::getScreenBufferInfo(ConsoleHandle output, ConsoleScreenInfo& info) {
    // fails() stands first so that a call with the wrong handle is still counted.
    if (fails(Op::GetScreenBufferInfo) || output != kOutputHandle) return false;
    info.window = window_;
    info.cursorX = cursorX_;
    return true;
}

bool VirtualDevice::getFontSize(ConsoleHandle output, ConsoleFontSize& size) {
    if (fails(Op::GetFontSize) || output != kOutputHandle) return false;
    size = font_;
    return true;
}

void VirtualDevice::restoreWindow() {
    maximized_ = false;
    windowCalls_.push_back(WindowCall::Restore);
}

void VirtualDevice::maximizeWindow() {
    maximized_ = true;
    windowCalls_.push_back(WindowCall::Maximize);
}

void VirtualDevice::write(ConsoleHandle, std::string_view bytes) {
    bytesWritten_ += bytes.size();
    if (keepWrites_) writes_.emplace_back(bytes);
    advanceCursor(bytes.substr(lastCursorPosition(bytes)));
}

// Where the last complete cursor position sequence ("ESC [ digits ; digits H")
// starts, or 0: nothing before it can matter to the column, so a frame costs
// one row of reading instead of all of it.
size_t VirtualDevice::lastCursorPosition(std::string_view bytes) {
    size_t end = bytes.size();
    while (end > 0) {
        size_t h = bytes.rfind('H', end - 1);
        if (h == std::string_view::npos) return 0;
        size_t k = h;
        while (k > 0 && ((bytes[k - 1] >= '0' && bytes[k - 1] <= '9') || bytes[k - 1] == ';')) --k;
        if (k >= 2 && bytes[k - 1] == '[' && bytes[k - 2] == '\x1b') return k - 2;
        // This H was ordinary text, as in "Hello", so the search goes on to its left.
        end = h;
    }
    return 0;
}

// Follows the cursor column the way a console would: cursor positioning
// sequences move it, other sequences leave it, and each character advances it
// by its scripted width (one column unless scripted).
void VirtualDevice::advanceCursor(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t j = i + 2;
            while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
            // The sequence is cut off by the end of this write. Its remainder is not carried over,
            // so the next write is parsed afresh.
            if (j >= bytes.size()) return;
            if (bytes[j] == 'H') {
                std::string_view params = bytes.substr(i + 2, j - i - 2);
                size_t semi = params.find(';');
                int column = 0;
                if (semi != std::string_view::npos)
                    for (char c : params.substr(semi + 1)) column = column * 10 + (c - '0');
                // Columns in the sequence count from 1 and cursorX_ from 0: "ESC [ 5 ; 12 H" gives
                // 11. A missing or zero column is raised to 1 and gives 0.
                cursorX_ = int16_t(std::max(column, 1) - 1);
            }
            i = j + 1;
            continue;
        }
        if (b >= 0x20 && b < 0x7F && !asciiScripted_) {
            // A run of printable ASCII advances one column a byte.
            size_t j = i + 1;
            while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] < 0x7F) ++j;
            cursorX_ = int16_t(cursorX_ + int(j - i));
            i = j;
            continue;
        }
        // The first byte tells the length of a UTF-8 character: 0xC3 means 2 bytes, 0xE4 means 3,
        // 0xF0 means 4.
        size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // A character cut short by the end of the write is looked up with the bytes that are
        // there.
        len = std::min(len, bytes.size() - i);
        auto it = glyphWidths_.find(bytes.substr(i, len));
        cursorX_ = int16_t(cursorX_ + (it == glyphWidths_.end() ? 1 : it->second));
        i += len;
    }
}

size_t VirtualDevice::readInput(ConsoleHandle, ConsoleInputRecord* records, size_t capacity) {
    std::unique_lock<std::mutex> lock(inputMutex_);
    // The condition is tested before sleeping as well, so input or a wake-up that came earlier
    // returns at once.
    inputReady_.wait(lock, [this] { return wakePending_ || !input_.empty(); });
    return takeInput(records, capacity);
}

size_t VirtualDevice::pollInput(ConsoleHandle, ConsoleInputRecord* records, size_t capacity,
                                int32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(inputMutex_);
    // A negative timeout counts as 0, a plain check without waiting. Running out of time returns
    // 0, just as a wake-up does.
    inputReady_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                         [this] { return wakePending_ || !input_.empty(); });
    return takeInput(records, capacity);
}

size_t VirtualDevice::takeInput(ConsoleInputRecord* records, size_t capacity) {
    // Queued records go before a wake-up, whose flag stays set until a call finds the queue empty.
    // With 5 records, a capacity of 3 and a wake-up pending, successive calls return 3, 2 and 0.
    if (input_.empty()) {
        wakePending_ = false;
        return 0;
    }
    size_t n = std::min(capacity, input_.size());
    std::copy_n(input_.begin(), n, records);
    input_.erase(input_.begin(), input_.begin() + ptrdiff_t(n));
    // Give back the index a large burst grew, as a console's own buffer would.
    if (input_.empty()) std::deque<ConsoleInputRecord>().swap(input_);
    return n;
}

void VirtualDevice::wakeReader() {
    {
        std::lock_guard<std::mutex> lock(inputMutex_);
        // A flag, not a count: several wake-ups before the reader gets to them end in one empty
        // return. It is set under the mutex so that a reader about to sleep cannot miss it.
        wakePending_ = true;
    }
    inputReady_.notify_all();
}

}  // namespace vellum

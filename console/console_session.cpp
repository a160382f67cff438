#include "console/console_session.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "console/console_error.h"

namespace vellum {

namespace {

constexpr uint32_t kUtf8CodePage = 65001;
constexpr std::string_view kRadioGlyph = "\xE2\x97\x8F";  // ●
constexpr std::string_view kArrowGlyph = "\xE2\x86\x91";  // ↑
constexpr const char* kScreenInfoError = "无法获取控制台屏幕缓冲区信息";
constexpr const char* kNotPrepared = "the console is not prepared: call Tui.init() first";

}  // namespace

void ConsoleSession::init(int32_t& radioWidth, int32_t& arrowWidth) {
    // A second init would save the modes the first one set as the ones to
    // give back, leaving the terminal raw after deinit.
    if (consoleInitialized_) return;
    auto fail = [this](const char* message, StdHandleKind kind) {
        throw ConsoleError(message, device_.describeFailure(kind));
    };
    inputHandle_ = device_.getStdHandle(StdHandleKind::Input);
    if (inputHandle_ == kInvalidConsoleHandle) fail("无法获取标准输入句柄", StdHandleKind::Input);
    if (!device_.getConsoleMode(inputHandle_, savedInputMode_))
        fail("无法获取原始控制台输入模式", StdHandleKind::Input);
    if (!device_.setConsoleMode(inputHandle_, kInputModeMouseRaw))
        fail("无法设置控制台输入模式", StdHandleKind::Input);

    // From here on a failure gives back what was already changed: a program
    // that cannot start must not leave its terminal raw.
    try {
        outputHandle_ = device_.getStdHandle(StdHandleKind::Output);
        if (outputHandle_ == kInvalidConsoleHandle)
            fail("无法获取标准输出句柄", StdHandleKind::Output);
        if (!device_.getConsoleMode(outputHandle_, savedOutputMode_))
            fail("无法获取原始控制台输出模式", StdHandleKind::Output);

        ConsoleHandle output = device_.getStdHandle(StdHandleKind::Output);
        uint32_t currentOutputMode = 0;
        if (!device_.getConsoleMode(output, currentOutputMode))
            fail("无法获取控制台输出模式", StdHandleKind::Output);
        if (!device_.setConsoleMode(output, currentOutputMode | kOutputModeVtBits)) {
            std::printf("%u\n", static_cast<unsigned>(device_.lastError()));
            std::fflush(stdout);
            fail("无法设置控制台输出模式", StdHandleKind::Output);
        }
        consoleInitialized_ = true;

        device_.setOutputCodePage(kUtf8CodePage);
        device_.setInputCodePage(kUtf8CodePage);

        radioWidth = measureGlyphWidth(kRadioGlyph, kRadioToken);
        arrowWidth = measureGlyphWidth(kArrowGlyph, kArrowToken);

        if (extendedKeys_) device_.setExtendedKeys(outputHandle_, true);
        device_.setCursorVisible(outputHandle_, false);
    } catch (...) {
        if (consoleInitialized_) {
            deinit();
        } else {
            device_.setConsoleMode(inputHandle_, savedInputMode_);
        }
        throw;
    }
}

void ConsoleSession::deinit() {
    if (!consoleInitialized_) return;
    clearConsole(true);
    if (extendedKeys_) device_.setExtendedKeys(outputHandle_, false);
    device_.setCursorVisible(outputHandle_, true);
    device_.setConsoleMode(inputHandle_, savedInputMode_);
    device_.setConsoleMode(outputHandle_, savedOutputMode_);
    consoleInitialized_ = false;
}

int32_t ConsoleSession::measureGlyphWidth(std::string_view glyph, uint32_t token) {
    clearConsole(true);
    writeConsole(glyph);
    ConsoleHandle output = device_.getStdHandle(StdHandleKind::Output);
    ConsoleScreenInfo info;
    if (!device_.getScreenBufferInfo(output, info))
        throw ConsoleError(kScreenInfoError, device_.describeFailure(StdHandleKind::Output));
    // The glyph is the first thing on the screen: the cursor's column is its
    // width. The exact answer, when the console gives one, comes later.
    device_.askCursorColumn(output, token);
    return info.cursorX;
}

bool ConsoleSession::takeGlyphWidths(int32_t& radioWidth, int32_t& arrowWidth) {
    bool any = false;
    for (const ConsoleDevice::CursorColumn& answer : device_.takeCursorColumns()) {
        if (answer.token == kRadioToken) {
            radioWidth = answer.column;
            any = true;
        } else if (answer.token == kArrowToken) {
            arrowWidth = answer.column;
            any = true;
        }
    }
    return any;
}

void ConsoleSession::clearConsole(bool fullClear) {
    if (fullClear) {
        writeConsole(kFullClear);
        // Stays set until takeCleared reads it, so several clears in between are reported as one.
        cleared_ = true;
    }
    writeConsole(kHome);
}

void ConsoleSession::writeConsole(std::string_view bytes) {
    device_.write(outputHandle_, bytes);
}

ConsoleSession::Size ConsoleSession::drawnSize(int32_t width, int32_t height) {
    width = std::min(width, kMaxDrawnColumns);
    height = std::min(height, kMaxDrawnRows);
    // Both sides can be within their limits and still give too many cells. A 5000 x 3000 window is
    // first cut to 4096 x 3000, which is 12,288,000 cells against 8,388,608 allowed, so the height
    // becomes 2048.
    if (int64_t(width) * height > kMaxDrawnCells)
        height = std::max<int32_t>(1, kMaxDrawnCells / width);
    return {width, height};
}

void ConsoleSession::checkConsole(int32_t& screenWidth, int32_t& screenHeight,
                                  const ShrinkHandler& onShrink) {
    ConsoleScreenInfo info;
    if (outputHandle_ == kInvalidConsoleHandle) throw ConsoleError(kScreenInfoError, kNotPrepared);
    // Prepared once, so the console itself failed: a terminal that hung up.
    if (!device_.getScreenBufferInfo(outputHandle_, info))
        throw ConsoleError(kScreenInfoError, device_.describeFailure(StdHandleKind::Output));

    const ConsoleWindowRect& window = info.window;
    const Size drawn =
        drawnSize(int32_t(window.right) - window.left + 1, int32_t(window.bottom) - window.top + 1);
    const int32_t newWidth = drawn.width;
    const int32_t newHeight = drawn.height;

    if (newWidth != screenWidth || newHeight != screenHeight) {
        if (newWidth < screenWidth || newHeight < screenHeight)
            onShrink(screenWidth, screenHeight, newWidth, newHeight);
        repaintCountdown_ = kClearingFrames;
    }
    // A window scrolled inside its buffer keeps being repainted until it is back.
    if (window.left != 0 || window.top != 0) repaintCountdown_ = kClearingFrames;
    // A terminal given back and taken again (a stop) shows what the shell left.
    if (device_.takeRedrawRequest()) repaintCountdown_ = kClearingFrames;

    // A font that cannot be read counts as unchanged.
    ConsoleFontSize font;
    const bool fontRead = device_.getFontSize(outputHandle_, font);
    const bool fontChanged =
        fontRead && (font.width != lastFontWidth_ || font.height != lastFontHeight_);
    if (fontChanged) {
        lastFontWidth_ = font.width;
        lastFontHeight_ = font.height;
        // A maximised window does not refit itself to a new font on its own.
        if (device_.isWindowMaximized()) {
            device_.restoreWindow();
            for (int i = 0; i < kMaximizeRepeats; ++i) device_.maximizeWindow();
        }
        repaintCountdown_ = kClearingFrames;
    }
    if (fontChanged || repaintCountdown_ > 0) {
        clearConsole(true);
        repaintCountdown_ -= 1;
    }
    screenWidth = newWidth;
    screenHeight = newHeight;
}

}  // namespace vellum

#include "console/console_session.h"

#include <cstdio>
#include <stdexcept>

namespace vellum {

namespace {

constexpr uint32_t kUtf8CodePage = 65001;
constexpr std::string_view kRadioGlyph = "\xE2\x97\x8F";  // ●
constexpr std::string_view kArrowGlyph = "\xE2\x86\x91";  // ↑
constexpr const char* kScreenInfoError = "无法获取控制台屏幕缓冲区信息";

}  // namespace

void ConsoleSession::init(int32_t& radioWidth, int32_t& arrowWidth) {
    inputHandle_ = device_.getStdHandle(StdHandleKind::Input);
    if (inputHandle_ == kInvalidConsoleHandle) throw std::runtime_error("无法获取标准输入句柄");
    if (!device_.getConsoleMode(inputHandle_, savedInputMode_))
        throw std::runtime_error("无法获取原始控制台输入模式");
    if (!device_.setConsoleMode(inputHandle_, kInputModeMouseRaw))
        throw std::runtime_error("无法设置控制台输入模式");

    outputHandle_ = device_.getStdHandle(StdHandleKind::Output);
    if (outputHandle_ == kInvalidConsoleHandle) throw std::runtime_error("无法获取标准输出句柄");
    if (!device_.getConsoleMode(outputHandle_, savedOutputMode_))
        throw std::runtime_error("无法获取原始控制台输出模式");

    ConsoleHandle output = device_.getStdHandle(StdHandleKind::Output);
    uint32_t currentOutputMode = 0;
    if (!device_.getConsoleMode(output, currentOutputMode))
        throw std::runtime_error("无法获取控制台输出模式");
    if (!device_.setConsoleMode(output, currentOutputMode | kOutputModeVtBits)) {
        std::printf("%u\n", static_cast<unsigned>(device_.lastError()));
        std::fflush(stdout);
        throw std::runtime_error("无法设置控制台输出模式");
    }
    consoleInitialized_ = true;

    device_.setOutputCodePage(kUtf8CodePage);
    device_.setInputCodePage(kUtf8CodePage);

    radioWidth = measureGlyphWidth(kRadioGlyph);
    arrowWidth = measureGlyphWidth(kArrowGlyph);

    device_.setCursorVisible(outputHandle_, false);
}

void ConsoleSession::deinit() {
    if (!consoleInitialized_) return;
    clearConsole(true);
    device_.setCursorVisible(outputHandle_, true);
    device_.setConsoleMode(inputHandle_, savedInputMode_);
    device_.setConsoleMode(outputHandle_, savedOutputMode_);
    consoleInitialized_ = false;
}

int32_t ConsoleSession::measureGlyphWidth(std::string_view glyph) {
    clearConsole(true);
    writeConsole(glyph);
    ConsoleScreenInfo info;
    if (!device_.getScreenBufferInfo(device_.getStdHandle(StdHandleKind::Output), info))
        throw std::runtime_error(kScreenInfoError);
    return info.cursorX;
}

void ConsoleSession::clearConsole(bool fullClear) {
    if (fullClear) writeConsole(kFullClear);
    writeConsole(kHome);
}

void ConsoleSession::writeConsole(std::string_view bytes) {
    device_.write(outputHandle_, bytes);
}

void ConsoleSession::checkConsole(int32_t& screenWidth, int32_t& screenHeight,
                                  const ShrinkHandler& onShrink) {
    ConsoleScreenInfo info;
    if (outputHandle_ == kInvalidConsoleHandle || !device_.getScreenBufferInfo(outputHandle_, info))
        throw std::runtime_error(kScreenInfoError);

    const ConsoleWindowRect& window = info.window;
    const int32_t newWidth = int32_t(window.right) - window.left + 1;
    const int32_t newHeight = int32_t(window.bottom) - window.top + 1;

    if (newWidth != screenWidth || newHeight != screenHeight) {
        if (newWidth < screenWidth || newHeight < screenHeight)
            onShrink(screenWidth, screenHeight, newWidth, newHeight);
        repaintCountdown_ = kClearingFrames;
    }
    // A window scrolled inside its buffer keeps being repainted until it is back.
    if (window.left != 0 || window.top != 0) repaintCountdown_ = kClearingFrames;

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

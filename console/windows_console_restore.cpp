/*
 * Remembers the console's found state in process-wide variables and puts it back. Each note
 * function arms the exit hooks, then stores the value and raises its flag; restore acts only on
 * raised flags and lowers each one after undoing its change. The exit, terminate and control hooks
 * all end in that one function, so a change already undone is not undone again.
 */
#include "console/windows_console_restore.h"

#include <atomic>
#include <cstdlib>
#include <exception>

namespace vellum {
namespace {

// Everything the control handler reads is an atomic or written before the
// atomic flag that publishes it: the handler runs on a thread of its own.
std::atomic<HANDLE> inputHandle{nullptr};
std::atomic<HANDLE> outputHandle{nullptr};
std::atomic<HANDLE> cursorHandle{nullptr};
DWORD savedInputMode = 0;
DWORD savedOutputMode = 0;
CONSOLE_CURSOR_INFO savedCursor{};
UINT savedOutputCodePage = 0;
UINT savedInputCodePage = 0;
std::atomic<bool> inputChanged{false};
std::atomic<bool> outputChanged{false};
std::atomic<bool> cursorHidden{false};
std::atomic<bool> outputCodePageChanged{false};
std::atomic<bool> inputCodePageChanged{false};
std::atomic<bool> restoring{false};
std::atomic<bool> armed{false};

// The handler that was in place before arm, called after the console is restored.
std::terminate_handler previousTerminate = nullptr;

void onTerminate() {
    WindowsConsoleRestore::restore();
    if (previousTerminate) previousTerminate();
    // Reached when there was no earlier handler or it returned; a terminate handler must not
    // return.
    std::abort();
}

void restoreAtExit() {
    WindowsConsoleRestore::restore();
}

void arm() {
    // The exchange lets only the first caller register the hooks, so none is installed twice.
    if (armed.exchange(true)) return;
    std::atexit(restoreAtExit);
    previousTerminate = std::set_terminate(onTerminate);
    SetConsoleCtrlHandler(WindowsConsoleRestore::onControlEvent, TRUE);
}

}  // namespace

void WindowsConsoleRestore::noteInputMode(HANDLE handle, DWORD original) {
    arm();
    // While the flag is up, the mode now in force is one set by the program, so a second note must
    // not replace the found one.
    if (inputChanged) return;
    inputHandle = handle;
    savedInputMode = original;
    // Raised last: a handler thread that sees the flag also sees the handle and mode stored before
    // it.
    inputChanged = true;
}

void WindowsConsoleRestore::forgetInputMode() {
    inputChanged = false;
}

bool WindowsConsoleRestore::inputModeChanged() {
    return inputChanged;
}

DWORD WindowsConsoleRestore::originalInputMode() {
    // Has a meaning only while inputModeChanged() is true; forgetting lowers the flag but leaves
    // the old value here.
    return savedInputMode;
}

void WindowsConsoleRestore::noteOutputMode(HANDLE handle, DWORD original) {
    arm();
    if (outputChanged) return;
    outputHandle = handle;
    savedOutputMode = original;
    outputChanged = true;
}

void WindowsConsoleRestore::forgetOutputMode() {
    outputChanged = false;
}

bool WindowsConsoleRestore::outputModeChanged() {
    return outputChanged;
}

DWORD WindowsConsoleRestore::originalOutputMode() {
    return savedOutputMode;
}

void WindowsConsoleRestore::noteCursorHidden(HANDLE output, const CONSOLE_CURSOR_INFO& original) {
    arm();
    // A second note would save the cursor as already hidden.
    if (cursorHidden) return;
    cursorHandle = output;
    savedCursor = original;
    cursorHidden = true;
}

void WindowsConsoleRestore::forgetCursorHidden() {
    cursorHidden = false;
}

void WindowsConsoleRestore::noteOutputCodePage(UINT original) {
    arm();
    if (outputCodePageChanged) return;
    savedOutputCodePage = original;
    outputCodePageChanged = true;
}

void WindowsConsoleRestore::noteInputCodePage(UINT original) {
    arm();
    if (inputCodePageChanged) return;
    savedInputCodePage = original;
    inputCodePageChanged = true;
}

bool WindowsConsoleRestore::prepared() {
    // Code pages are left out, so changed pages alone do not make the device's destructor restore;
    // the exit hook still covers them.
    return inputChanged || outputChanged || cursorHidden;
}

void WindowsConsoleRestore::restore() {
    // A call that arrives while another is at work returns at once, without waiting for it to
    // finish.
    if (restoring.exchange(true)) return;
    if (outputChanged) {
        // Colours a frame left behind would otherwise stay with the shell.
        static constexpr char kResetColours[] = "\x1b[0m";
        // Sent before the output mode is put back, since the found mode may not interpret escape
        // sequences. The size less one leaves out the terminating zero, so four bytes go out.
        WriteConsoleA(outputHandle, kResetColours, sizeof kResetColours - 1, nullptr, nullptr);
    }
    if (cursorHidden) {
        SetConsoleCursorInfo(cursorHandle, &savedCursor);
        cursorHidden = false;
    }
    if (inputChanged) {
        SetConsoleMode(inputHandle, savedInputMode);
        inputChanged = false;
    }
    if (outputChanged) {
        SetConsoleMode(outputHandle, savedOutputMode);
        outputChanged = false;
    }
    if (outputCodePageChanged) {
        SetConsoleOutputCP(savedOutputCodePage);
        outputCodePageChanged = false;
    }
    if (inputCodePageChanged) {
        SetConsoleCP(savedInputCodePage);
        inputCodePageChanged = false;
    }
    restoring = false;
}

BOOL WINAPI WindowsConsoleRestore::onControlEvent(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            // Done before returning, because the handlers that follow may end the process.
            restore();
            break;
        default:
            break;
    }
    // Not handled here: the next handler, or in the end the system's own,
    // decides what happens to the process (by default it ends).
    return FALSE;
}

}  // namespace vellum

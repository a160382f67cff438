#pragma once

#include <windows.h>

namespace vellum {

// The process-wide record of what has been changed on the Windows console,
// so that it can be given back from wherever the process ends: an orderly
// deinit, a normal exit, std::terminate, or a console control event (Ctrl+C
// while the console processes it, Ctrl+Break, closing the console), all
// through one SetConsoleCtrlHandler handler. The first change arms those
// hooks. Each change is noted before it is made and forgotten once undone.
class WindowsConsoleRestore {
public:
    // The input or output mode of `handle` is about to change; `original` is
    // the mode to put back. Only the first note per direction counts until
    // it is forgotten.
    static void noteInputMode(HANDLE handle, DWORD original);
    static void forgetInputMode();
    static bool inputModeChanged();
    static DWORD originalInputMode();
    static void noteOutputMode(HANDLE handle, DWORD original);
    static void forgetOutputMode();
    static bool outputModeChanged();
    static DWORD originalOutputMode();

    // The cursor is about to be hidden; `original` is how it looked.
    static void noteCursorHidden(HANDLE output, const CONSOLE_CURSOR_INFO& original);
    static void forgetCursorHidden();

    // A code page is about to change; the first one seen is put back when the
    // process ends (an orderly deinit leaves code pages as they are).
    static void noteOutputCodePage(UINT original);
    static void noteInputCodePage(UINT original);

    // Something besides the code pages is still changed.
    static bool prepared();

    // Gives everything back: colours reset, cursor as it was, both modes and
    // the code pages as found. Safe to call twice and from any thread.
    static void restore();

    // The control handler itself, for tests that call it directly.
    static BOOL WINAPI onControlEvent(DWORD type);
};

}  // namespace vellum

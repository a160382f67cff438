"""The native example, built for Windows, under Wine on a pseudo-terminal.

Run by ctest in the Windows build (VELLUM_WINDOWS_BUILD_DIR names it): the
example starts on Wine's console, keys typed on the terminal reach the focused
panel (seen in the key log the example writes), Ctrl+C ends it, and the
terminal's settings are what they were before. Wine does not translate mouse
reports, and its screen output counts escape bytes as printed characters, so
the screen itself is not compared here; the frames' bytes are pinned by
test_windows_console.
"""

import os
import sys
import tempfile

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "python"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cmake"))
import wine_run  # noqa: E402
from pty_harness import Terminal, stty  # noqa: E402

BUILD = os.environ.get("VELLUM_WINDOWS_BUILD_DIR", "")
EXAMPLE = os.path.join(BUILD, "examples", "example_native.exe")

pytestmark = pytest.mark.skipif(not os.path.exists(EXAMPLE),
                                reason="no Windows build (set VELLUM_WINDOWS_BUILD_DIR)")


def wine_env():
    env = wine_run.wine_environment(BUILD)
    wine_run.prepare_prefix(BUILD, env)
    return dict(env, TERM="xterm-256color")


# The terminal becomes the program's controlling terminal, as in a shell:
# Wine turns Ctrl+C into a console control event through the terminal's
# interrupt signal, which only a controlling terminal sends.
TAKE_TERMINAL = ("import fcntl, os, sys, termios; fcntl.ioctl(0, termios.TIOCSCTTY, 0); "
                 "os.execvp(sys.argv[1], sys.argv[1:])")


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except OSError:
        return []


def test_keys_reach_the_focused_panel_and_ctrl_c_ends_it():
    with tempfile.TemporaryDirectory() as scratch:
        log = os.path.join(scratch, "keys.log")
        term = Terminal([sys.executable, "-c", TAKE_TERMINAL, "wine", EXAMPLE, "--key-log", log], columns=100, lines=32,
                        env=wine_env(), stderr_to_terminal=True)
        try:
            # The first frame carries the panel's title.
            term.wait_until(lambda: b"Ctrl+C quits" in term.output, timeout=120)
            term.send("h")
            term.wait_until(lambda: "typed h" in read(log), timeout=30)
            term.send("\xe9")  # é, two bytes on the terminal, one character
            term.wait_until(lambda: "typed h\xe9" in read(log), timeout=30)
            term.send("\x7f")  # Backspace takes the whole character
            term.wait_until(lambda: read(log)[-1:] == ["typed h"], timeout=30)
            term.send("\x03")
            status = term.wait_end(timeout=60)
            lines = read(log)
            assert "key H in Status (Ctrl+C quits)" in lines, lines
            assert "key Backspace in Status (Ctrl+C quits)" in lines, lines
            # Wine raises Ctrl+C as a console control event even in raw input;
            # the handler gives the console back and the process ends.
            assert status in (0, 0xC000013A & 0xFF, 130), status
            assert stty(term.slave) == term.before
        finally:
            term.close()

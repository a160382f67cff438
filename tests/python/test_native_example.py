"""The native example on a real pseudo-terminal: what it draws, how it takes
keys and the mouse, and that the terminal is given back however it ends."""

import os
import shutil
import signal
import subprocess
import sys
import time

import pytest

from pty_harness import Terminal

BUILD = os.environ.get("VELLUM_BUILD_DIR", "")
EXAMPLE = os.path.join(BUILD, "examples", "example_native")

pytestmark = pytest.mark.skipif(
    not os.access(EXAMPLE, os.X_OK), reason="example_native is not built (set VELLUM_BUILD_DIR)")

class TerminalRun(Terminal):
    """A program whose standard error shares its terminal."""

    def __init__(self, argv, columns=80, lines=24):
        super().__init__(argv, columns, lines, stderr_to_terminal=True)

    def wait_for(self, text, timeout=15.0):
        self.wait_until(lambda: text in self.text(), timeout)

    def finish(self, timeout=15.0):
        """Waits for the end (no key sent after whatever ended it)."""
        return self.wait_end(timeout)


@pytest.fixture
def example():
    run = TerminalRun([EXAMPLE])
    try:
        run.wait_for("Status (Ctrl+C quits)")
        yield run
    finally:
        run.close()


def status_line(run, label):
    for row in run.screen.display:
        if row.lstrip().startswith(label):
            return row.strip()
    raise AssertionError("no %r line:\n%s" % (label, run.text()))


def test_shows_the_boxes_and_no_overlay(example):
    rows = example.text().splitlines()
    assert "frameCnt" not in example.text()
    assert rows[7].startswith(" Red            Green")
    assert rows[13].startswith(" Blue")
    assert "Status (Ctrl+C quits)" in rows[20]
    # The boxes are painted with their backgrounds (24-bit colours).
    assert example.screen.buffer[8][5].bg == "962828"
    assert example.screen.buffer[14][5].bg == "283c96"


KEYS = [
    # (bytes sent, what the Key line says afterwards)
    ("x", "Key: X in Status"),
    ("\r", "Key: Enter in Status"),
    ("\x7f", "Key: Backspace in Status"),
    ("\x1b[A", "Key: Up in Status"),
    ("\x1b[1;5D", "Key: Ctrl+Left in Status"),
    ("\x01", "Key: Ctrl+A in Status"),
    ("\x1bOS", "Key: F4 in Status"),
    ("\x1b[15~", "Key: F5 in Status"),
]


@pytest.mark.parametrize("sent,expected", KEYS, ids=[k[1] for k in KEYS])
def test_keys_reach_the_focused_widget(example, sent, expected):
    example.send(sent)
    example.wait_for(expected)


def test_lone_escape_is_the_escape_key(example):
    example.send("\x1b")
    example.wait_for("Key: Esc in Status")


def test_typing_with_backspace_enter_and_multibyte_characters(example):
    example.send("h\xe9llo\u20ac!".encode())  # é (two bytes), € (three bytes)
    example.wait_for("Typed: h")
    example.send("\x7f\r")
    # The canvas gives é and € two columns each; the terminal draws them in
    # one, so each is followed by a space that keeps the columns aligned.
    example.wait_for("Entered: h\xe9 llo\u20ac")
    example.send("ab\x7f")
    example.wait_for("Typed: a |")


def test_click_and_drag_move_a_box(example):
    # Press on the Red box's "drag me" (row 9), drag 5 right and 2 down, release.
    example.send("\x1b[<0;4;10M")
    example.wait_for("Mouse: Move at (3, 2) in Red [left]")
    example.send("\x1b[<32;6;11M\x1b[<32;9;12M")
    example.send("\x1b[<0;9;12m")
    example.wait_for("Mouse: LeftButtonUp")
    example.pump(0.2)
    rows = example.text().splitlines()
    assert rows[9][5:9] == " Red", example.text()
    assert rows[11][6:13] == "drag me", example.text()


def test_wheel_reaches_the_widget_under_the_pointer(example):
    example.send("\x1b[<64;3;15M")
    example.wait_for("Mouse: WheelUp at (2, 1) in Blue")
    example.send("\x1b[<65;3;15M")
    example.wait_for("Mouse: WheelDown at (2, 1) in Blue")


def test_ctrl_c_ends_at_once_and_gives_the_terminal_back(example):
    example.send("\x03")
    assert example.finish() == 0
    example.assert_terminal_given_back()


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGINT],
                         ids=["SIGTERM", "SIGHUP", "SIGQUIT", "SIGINT"])
def test_a_signal_gives_the_terminal_back_and_still_ends_the_process(example, sig):
    example.process.send_signal(sig)
    assert example.finish() == -sig
    example.assert_terminal_given_back()


def test_python_exception_gives_the_terminal_back():
    if BUILD and os.path.isdir(os.path.join(BUILD, "python")):
        sys.path.insert(0, os.path.join(BUILD, "python"))
    try:
        import vellum  # noqa: F401
    except ImportError:
        pytest.skip("the vellum module is not built")
    program = ("import vellum\n"
               "tui = vellum.Tui()\n"
               "tui.init()\n"
               "tui.processEvents()\n"
               "raise RuntimeError('boom')\n")
    env_path = os.pathsep.join(p for p in sys.path if p)
    run = TerminalRun(["env", "PYTHONPATH=" + env_path, sys.executable, "-c", program])
    try:
        assert run.finish() == 1
        assert b"RuntimeError: boom" in bytes(run.output)
        run.assert_terminal_given_back()
    finally:
        run.close()


@pytest.mark.skipif(shutil.which("tmux") is None, reason="tmux is not installed")
def test_tmux_history_survives_the_run(tmp_path):
    socket = "vellum-test-%d" % os.getpid()
    tmux = ["tmux", "-L", socket]
    marker = tmp_path / "done"

    def history():
        return int(subprocess.run(tmux + ["display", "-p", "-t", "t", "#{history_size}"],
                                  capture_output=True, text=True, check=True).stdout)

    def wait(predicate, what):
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if predicate():
                return
            time.sleep(0.05)
        raise AssertionError(what)

    def pane():
        return subprocess.run(tmux + ["capture-pane", "-p", "-t", "t"],
                              capture_output=True, text=True).stdout

    subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "24", "-s", "t",
                           "bash --norc --noprofile"], check=True)
    try:
        subprocess.run(tmux + ["send-keys", "-t", "t",
                               "for i in $(seq 40); do echo line $i; done; printf '\\033[H\\033[2J'",
                               "Enter"], check=True)
        wait(lambda: history() >= 40, "shell history did not fill")
        before = history()
        command = "stty -g > %s.before; %s; stty -g > %s.after; touch %s" % (
            marker, EXAMPLE, marker, marker)
        subprocess.run(tmux + ["send-keys", "-t", "t", command, "Enter"], check=True)
        wait(lambda: "Status (Ctrl+C quits)" in pane(), "example did not start")
        subprocess.run(tmux + ["send-keys", "-t", "t", "C-c"], check=True)
        wait(marker.exists, "example did not end on Ctrl+C")
        assert history() == before
        assert (tmp_path / "done.before").read_text() == (tmp_path / "done.after").read_text()
        flags = subprocess.run(
            tmux + ["display", "-p", "-t", "t", "#{cursor_flag} #{mouse_any_flag} #{alternate_on}"],
            capture_output=True, text=True, check=True).stdout.split()
        assert flags == ["1", "0", "0"]
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True)


# The widget windows are laid out for a terminal of 100 x 32, beside and below
# the boxes of the 80 x 24 area.

@pytest.fixture
def wide_example():
    run = TerminalRun([EXAMPLE], columns=100, lines=32)
    try:
        run.wait_for("Status (Ctrl+C quits)")
        run.wait_for("No box opened yet")
        yield run
    finally:
        run.close()


def find(run, text, start=(0, 0)):
    """Zero-based cell (x, y) of text on the screen, searching from start onwards."""
    x0, y0 = start
    for y in range(y0, run.screen.lines):
        # One character per cell, so that string positions are columns; the
        # cell behind a wide character holds nothing.
        line = run.screen.buffer[y]
        row = "".join(line[x].data or "\0" for x in range(run.screen.columns))
        x = row.find(text, x0 if y == y0 else 0)
        if x >= 0:
            return x, y
    raise AssertionError("%r not on screen:\n%s" % (text, run.text()))


def click(run, x, y):
    """A left press and release on the zero-based cell (x, y)."""
    run.send("\x1b[<0;%d;%dM" % (x + 1, y + 1))
    run.send("\x1b[<0;%d;%dm" % (x + 1, y + 1))


def click_text(run, text, start=(0, 0)):
    x, y = find(run, text, start)
    click(run, x + 1, y)


def test_widget_windows_leave_the_boxes_in_place(wide_example):
    rows = wide_example.text().splitlines()
    assert rows[7].startswith(" Red            Green")
    assert rows[13].startswith(" Blue")
    assert rows[20].startswith(" Status (Ctrl+C quits)")
    for title, place in [("Layout", (80, 0)), ("Input", (80, 12)), ("Scroll area", (80, 20)),
                         ("Terminal", (0, 24)), ("Actions", (43, 24))]:
        assert find(wide_example, title) == place, wide_example.text()


def test_counting_button_counts_into_the_label_and_the_table(wide_example):
    click_text(wide_example, "Click me")
    wide_example.wait_for("Clicks: 1")
    click_text(wide_example, "Click me")
    # The table is drawn after the label, so once it shows the count both do.
    wide_example.wait_for("| Button | 2")
    assert "Clicks: 2" in wide_example.text()


def close_button(run, title):
    """The red close button on the title bar of the message box titled title."""
    x, y = find(run, title, (0, 1))  # below the debug terminal's title bar
    row = run.screen.buffer[y]
    return next(c for c in range(x, run.screen.columns) if row[c].bg == "ff0000"), y


BOXES = [
    # (button that opens the box, its message, its last button, how the box
    # is ended, the label afterwards)
    ("Question", "Do you like it?", "Not sure",
     lambda run: click_text(run, "No", find(run, "Yes")), "Question returned 1"),
    ("Error", "Nothing went wrong, really.", "Give up", lambda run: click_text(run, "Retry"),
     "Error returned 0"),
    ("Warning", "This box is only a warning.", "Stop",
     lambda run: click(run, *close_button(run, "Warning")), "Warning returned -2"),
]


def open_box(run, opener, last_button):
    click_text(run, opener, find(run, "Info "))
    # A frame may arrive in pieces; the button row is the last of the box.
    run.wait_for(last_button)


@pytest.mark.parametrize("opener,message,last_button,end,result", BOXES,
                         ids=["second-button", "first-button", "closed"])
def test_message_box_shows_the_returned_index(wide_example, opener, message, last_button, end,
                                              result):
    open_box(wide_example, opener, last_button)
    assert message in wide_example.text()
    end(wide_example)
    wide_example.wait_for(result)
    # The box is gone and what it covered is drawn again.
    assert message not in wide_example.text()
    assert wide_example.text().splitlines()[13].startswith(" Blue"), wide_example.text()


def test_a_box_opened_while_another_waits(wide_example):
    open_box(wide_example, "Question", "Not sure")
    # The first box's loop still delivers clicks to the other windows.
    open_box(wide_example, "Error", "Give up")
    click_text(wide_example, "Give up")
    wide_example.wait_for("Error returned 1")
    assert "Do you like it?" in wide_example.text()
    click_text(wide_example, "Yes")
    wide_example.wait_for("Question returned 0")


def test_text_input_takes_the_focus_and_echoes_into_a_label(wide_example):
    x, y = find(wide_example, "Echo:")
    click(wide_example, x + 2, y - 1)  # the field above the echo
    wide_example.send("h\xe9llo".encode())  # é arrives as two bytes
    # A two-column character is drawn in one terminal column and a space.
    wide_example.wait_for("Echo: h\xe9 llo")
    wide_example.send("\x7f")
    wide_example.wait_for("Echo: h\xe9 ll\n")
    assert status_line(wide_example, "Typed:").startswith("Typed:  | Entered:  ")

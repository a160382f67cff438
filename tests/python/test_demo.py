"""The example programs as a person runs them: on a real pseudo-terminal,
driven by the bytes a terminal sends for clicks and keys, with the screen read
back through a terminal emulator. Every way out must leave the terminal as
it was found."""

import os
import pty
import fcntl
import select
import struct
import subprocess
import sys
import termios
import time

import pyte
import pytest

from pty_harness import _AnsweringScreen

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLES = os.path.join(ROOT, "examples")

MOUSE_ON = [b"\x1b[?1000h", b"\x1b[?1002h", b"\x1b[?1003h", b"\x1b[?1006h"]
MOUSE_OFF = [b"\x1b[?1000l", b"\x1b[?1002l", b"\x1b[?1003l", b"\x1b[?1006l"]
DEMO_TITLES = ["Controls", "Colour", "Canvas", "Table", "Scroll area", "Message boxes",
               "Custom widget", "Event log"]


def stty(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, check=True).stdout


class Example:
    """An example program on a pseudo-terminal whose terminal side the test
    keeps open, so its settings can be compared before and after."""

    def __init__(self, name, columns, lines):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        self.before = stty(self.slave)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
                   PYTHONPATH=os.pathsep.join(p for p in sys.path if p))
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(EXAMPLES, name)],
            stdin=self.slave, stdout=self.slave, stderr=subprocess.PIPE,
            start_new_session=True, env=env)
        self.screen = _AnsweringScreen(columns, lines, self.master)
        self.stream = pyte.ByteStream(self.screen)
        self.output = bytearray()

    def pump(self, seconds=0.05):
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.output.extend(data)
            self.stream.feed(data)

    def rows(self):
        return [row.rstrip() for row in self.screen.display]

    def text(self):
        return "\n".join(self.rows())

    def row_with(self, text):
        return next((row for row in self.rows() if text in row), None)

    def wait_for(self, predicate, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump()
            if predicate():
                return
            if self.process.poll() is not None:
                self.pump(0.2)
                if predicate():
                    return
                raise AssertionError("ended early (%s):\n%s\n%s" % (
                    self.process.returncode, self.text(), self.process.stderr.read().decode()))
        raise AssertionError("timed out; screen:\n" + self.text())

    def wait_for_text(self, *texts):
        self.wait_for(lambda: all(t in self.text() for t in texts))

    def send(self, data):
        os.write(self.master, data.encode() if isinstance(data, str) else data)

    def find(self, text):
        """Zero-based (x, y) of the first occurrence of text on the screen."""
        for y, row in enumerate(self.screen.display):
            x = row.find(text)
            if x >= 0:
                return x, y
        raise AssertionError("%r not on screen:\n%s" % (text, self.text()))

    def click(self, text):
        """A left press and release on the first cell of text."""
        self.click_at(*self.find(text))

    def click_at(self, x, y):
        """A left press and release at the zero-based cell (x, y), as SGR mouse reports."""
        self.send("\x1b[<0;%d;%dM" % (x + 1, y + 1))
        self.pump()
        self.send("\x1b[<0;%d;%dm" % (x + 1, y + 1))

    def finish(self, timeout=20.0):
        """Waits for the program to end; returns (exit code, stderr)."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            self.pump()
        assert self.process.poll() is not None, "still running:\n" + self.text()
        self.pump(0.1)
        return self.process.returncode, self.process.stderr.read().decode(errors="replace")

    def assert_terminal_given_back(self):
        assert stty(self.slave) == self.before
        out = bytes(self.output)
        for on, off in [*zip(MOUSE_ON, MOUSE_OFF), (b"\x1b[?1049h", b"\x1b[?1049l"),
                        (b"\x1b[?25l", b"\x1b[?25h")]:
            assert out.rfind(on) >= 0, on
            assert out.rfind(off) > out.rfind(on), (off, out[-300:])
        # Mouse reporting is off before the main screen comes back.
        assert max(out.rfind(off) for off in MOUSE_OFF) < out.rfind(b"\x1b[?1049l")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()
        os.close(self.master)
        os.close(self.slave)


@pytest.fixture
def run():
    started = []

    def start(name, columns=120, lines=36):
        example = Example(name, columns, lines)
        started.append(example)
        return example

    yield start
    for example in started:
        example.close()


@pytest.fixture
def demo(run):
    d = run("demo.py")
    d.wait_for_text("Vellum demo ready", *DEMO_TITLES)
    return d


def left_column(example, text):
    """The row of the Controls window (columns 0-29) that holds text."""
    return next((row[:30].strip() for row in example.rows() if text in row[:30]), None)


def test_demo_counts_echoes_answers_and_quits_with_its_button(demo):
    assert left_column(demo, "Clicks:") == "Clicks: 0"
    demo.click("Count")
    demo.wait_for_text("button clicked 1 time(s)")
    assert left_column(demo, "Clicks:") == "Clicks: 1"
    demo.click("Count")
    demo.wait_for(lambda: left_column(demo, "Clicks:") == "Clicks: 2")

    # A click right of the text puts the cursor at its end; Backspace empties
    # the field, then ASCII and a two-byte character are typed.
    _, field_y = demo.find("llo, 世界")
    demo.click_at(25, field_y)
    demo.pump(0.2)
    demo.send("\x7f" * 9)
    demo.wait_for(lambda: left_column(demo, "You typed:") == "You typed:")
    demo.send("Zoë")
    demo.wait_for(lambda: left_column(demo, "You typed:") == "You typed: Zoë")
    assert demo.rows()[field_y][:30].strip() == "Zoë"

    # Each box returns the index of the button pressed in it, and the demo
    # shows it in its window and in the event log.
    for opener, message, choice, index in [("Question", "This is a question box.", "Cancel", 1),
                                            ("Error", "This is a error box.", "Help", 2)]:
        demo.click(opener)
        demo.wait_for_text(message)
        demo.click(choice)
        kind = opener.lower()
        demo.wait_for_text(f"{kind}: returned {index}", f"{kind} box returned {index}")
        assert message not in demo.text()

    demo.click("Quit")
    assert demo.finish() == (0, "")
    demo.assert_terminal_given_back()


@pytest.mark.parametrize("box_open", [False, True], ids=["idle", "message box open"])
def test_demo_ends_on_ctrl_c(demo, box_open):
    if box_open:
        demo.click("Warning")
        demo.wait_for_text("This is a warning box.")
    demo.send("\x03")
    assert demo.finish() == (0, "")
    demo.assert_terminal_given_back()
    assert "Ctrl+C 被按下，退出程序。" in demo.output.decode(errors="replace")


@pytest.mark.parametrize("name, title", [("hello.py", "Hello, world!"), ("form.py", "Sign up"),
                                         ("custom_drawing.py", "Sketch"),
                                         ("message_box.py", "Open a box")])
def test_small_example_starts_and_ends_on_ctrl_c(run, name, title):
    example = run(name, 80, 24)
    example.wait_for_text(title)
    example.pump(0.2)
    example.send("\x03")
    assert example.finish() == (0, "")
    example.assert_terminal_given_back()

"""The example programs as a person runs them: on a real pseudo-terminal,
driven by the bytes a terminal sends for clicks and keys, with the screen read
back through a terminal emulator. Every way out must leave the terminal as
it was found."""

import os
import sys

import pytest

from pty_harness import Terminal, python_env

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLES = os.path.join(ROOT, "examples")

DEMO_TITLES = ["Controls", "Colour", "Canvas", "Table", "Scroll area", "Message boxes",
               "Custom widget", "Event log"]


class Example(Terminal):
    """An example program, as a person starts it."""

    def __init__(self, name, columns, lines):
        super().__init__([sys.executable, os.path.join(EXAMPLES, name)], columns, lines,
                         env=python_env())

    def row_with(self, text):
        return next((row for row in self.rows() if text in row), None)

    def wait_for(self, predicate, timeout=20.0):
        self.wait_until(predicate, timeout)

    def wait_for_text(self, *texts):
        self.wait_for(lambda: all(t in self.text() for t in texts))

    def click(self, text):
        """A left press and release on the first cell of text, once it is on screen
        (a frame may reach the emulator in pieces)."""
        self.wait_for_text(text)
        self.click_at(*self.find(text))

    def finish(self, timeout=20.0):
        """Waits for the program to end; returns (exit code, stderr)."""
        return self.wait_end(timeout), self.stderr_text()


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
    return next((row[:30].strip(" │") for row in example.rows() if text in row[:30]), None)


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
    assert demo.rows()[field_y][:30].strip(" │") == "Zoë"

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
                                         ("message_box.py", "Open a box"),
                                         ("gallery.py", "TableWidget")])
def test_small_example_starts_and_ends_on_ctrl_c(run, name, title):
    example = run(name, 80, 24)
    example.wait_for_text(title)
    example.pump(0.2)
    example.send("\x03")
    assert example.finish() == (0, "")
    example.assert_terminal_given_back()


def test_demo_used_from_the_keyboard_alone(demo):
    # With nothing focused, Tab enters the top window, the one with the new widgets.
    demo.send("\t")
    demo.wait_for_text("[x] Show progress")
    demo.send(" ")
    demo.wait_for_text("[ ] Show progress", "progress hidden")
    demo.send(" ")
    demo.wait_for_text("progress shown")
    demo.send("\t\x1b[B\x1b[B\x1b[B")  # into the list, three rows down
    demo.send("\r")
    demo.wait_for_text("list item 2 activated")
    # F2 goes round the windows: the event log, then Controls.
    demo.send("\x1bOQ\x1bOQ\t")
    demo.wait_for(lambda: "[Count]" in (demo.row_with("Count") or ""))
    demo.send("\r")
    demo.wait_for_text("button clicked 1 time(s)")
    for _ in range(5):  # Colour, Canvas, Table, Scroll area, Message boxes
        demo.send("\x1bOQ")
    demo.send("\t\r")
    demo.wait_for_text("This is a information box.")
    demo.send("\x1b")
    demo.wait_for_text("information: returned -2")
    for _ in range(5):  # Custom widget, Look, More widgets, the event log, Controls
        demo.send("\x1bOQ")
    demo.send("\x1b[Z")  # Shift+Tab from the window itself: its last widget, Quit
    demo.wait_for(lambda: "[Quit]" in (demo.row_with("Quit") or ""))
    demo.send("\r")
    assert demo.finish() == (0, "")
    demo.assert_terminal_given_back()

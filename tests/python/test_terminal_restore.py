"""Every way a Python program using the module can end, on a real
pseudo-terminal: afterwards the terminal settings are exactly what they were,
mouse reporting and the alternate screen are off, the cursor is shown, and a
process killed by a signal still dies of that signal."""

import json
import os
import signal
import sys
import tempfile
import textwrap

import pytest

from pty_harness import PRELUDE, Terminal, python_env

class Run(Terminal):
    """A Python program whose standard error shares its terminal."""

    def __init__(self, source, raw_before=False):
        fd, self.report_path = tempfile.mkstemp(prefix="vellum-exit-")
        os.close(fd)
        super().__init__([sys.executable, "-c", PRELUDE + textwrap.dedent(source)],
                         env=python_env(VELLUM_REPORT=self.report_path),
                         stderr_to_terminal=True, raw_before=raw_before)

    def reports(self):
        with open(self.report_path) as f:
            return [json.loads(line) for line in f if line.strip()]

    def wait_for_report(self, wanted, timeout=20.0):
        try:
            self.wait_until(lambda: wanted in self.reports(), timeout)
        except AssertionError:
            raise AssertionError("no report %r; output:\n%s" % (wanted, self.text())) from None

    def text(self):
        # What was written, escape sequences and all: a traceback may sit
        # anywhere in it.
        return bytes(self.output).decode(errors="replace")

    def finish(self, timeout=20.0):
        return self.wait_end(timeout)

    def close(self):
        super().close()
        os.unlink(self.report_path)


# A running loop whose focused widget does `act()` on the key "x".
LOOP = """
import ctypes
tui = vellum.Tui()
tui.init()
table = vellum.TableWidget()
table.setSize(1, 1)

class Field(vellum.Widget):
    def keyboardEvent(self, event):
        if event.keyChar == "x" and OVERRIDE_RAISES:
            raise ValueError("from the override")
        return super().keyboardEvent(event)

field = Field()
field.setGeometry(vellum.Rect(2, 22, 6, 1))
field.show()
tui.focusWidget(field)
field.on_keyboard_event(lambda e: e.keyChar == "x" and act())
report("ready")
tui.loop()
report("loop ended")
"""

OVERRIDE_RAISES = "OVERRIDE_RAISES = %s\n"


ENDINGS = [
    # (name, act() body, key to send or signal, return code, text in the output, code after
    # the loop)
    ("quit then deinit", "tui.quit()", "x", 0, None, "tui.deinit()"),
    ("quit without deinit", "tui.quit()", "x", 0, None, ""),
    ("Ctrl+C", "None", "\x03", 0, "Ctrl+C", ""),
    ("exception from a callback", "raise_error()", "x", 1, "RuntimeError: from the callback", ""),
    ("C++ exception", "table.setCell(5, 5, 'x')", "x", 1, "IndexError", ""),
    ("std::terminate", "ctypes.CDLL('libstdc++.so.6')._ZSt9terminatev()", "x", -signal.SIGABRT,
     None, ""),
    ("segmentation fault", "ctypes.string_at(0)", "x", -signal.SIGSEGV, None, ""),
    ("SIGTERM", "None", signal.SIGTERM, -signal.SIGTERM, None, ""),
    ("SIGHUP", "None", signal.SIGHUP, -signal.SIGHUP, None, ""),
    ("SIGQUIT", "None", signal.SIGQUIT, -signal.SIGQUIT, None, ""),
    ("SIGABRT", "None", signal.SIGABRT, -signal.SIGABRT, None, ""),
    ("SIGSEGV", "None", signal.SIGSEGV, -signal.SIGSEGV, None, ""),
]


def program(act, after="", override_raises=False):
    return ("def raise_error():\n    raise RuntimeError('from the callback')\n"
            "def act():\n    %s\n" % act + OVERRIDE_RAISES % override_raises + LOOP + after + "\n")


def run_ending(source, trigger, raw_before=False):
    run = Run(source, raw_before=raw_before)
    run.wait_for_report(["ready"])
    run.pump(0.3)
    if isinstance(trigger, str):
        run.send(trigger)
    else:
        run.process.send_signal(trigger)
    return run


# With the sanitizer runtime preloaded, a fault is the sanitizer's own: it
# reports and exits instead of letting the signal through.
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")


@pytest.mark.parametrize("name,act,trigger,code,text,after", ENDINGS, ids=[e[0] for e in ENDINGS])
def test_every_way_out_gives_the_terminal_back(name, act, trigger, code, text, after):
    if SANITIZED and code == -signal.SIGSEGV:
        pytest.skip("faults are the sanitizer's own")
    run = run_ending(program(act, after), trigger)
    try:
        assert run.finish() == code, run.text()
        if text:
            assert text in run.text()
        run.assert_terminal_given_back()
    finally:
        run.close()


def test_exception_from_an_override_gives_the_terminal_back():
    run = run_ending(program("None", override_raises=True), "x")
    try:
        assert run.finish() == 1
        assert "ValueError: from the override" in run.text()
        run.assert_terminal_given_back()
    finally:
        run.close()


def test_a_terminal_already_raw_is_left_raw():
    run = run_ending(program("tui.quit()"), "x", raw_before=True)
    try:
        assert run.finish() == 0
        run.assert_terminal_given_back()
    finally:
        run.close()


def test_two_engines_one_after_the_other_each_give_back_what_they_found():
    source = """
        import subprocess
        def settings():
            return subprocess.run(["stty", "-g"], stdin=0, capture_output=True).stdout.decode()
        report("start", settings())
        first = vellum.Tui()
        first.init()
        first.processEvents()
        first.deinit()
        del first
        report("between", settings())
    """
    run = Run(textwrap.dedent(source) + program("tui.quit()"))
    try:
        run.wait_for_report(["ready"])
        run.pump(0.3)
        run.send("x")
        assert run.finish() == 0
        reports = dict((r[0], r[1:]) for r in run.reports())
        assert reports["start"] == reports["between"] == [run.before.decode()]
        run.assert_terminal_given_back()
        # Both engines went in and came out.
        out = bytes(run.output)
        assert out.count(b"\x1b[?1049h") == 2 and out.count(b"\x1b[?1049l") >= 2
    finally:
        run.close()


@pytest.mark.parametrize("act,override_raises,message", [
    ("raise_error()", False, "RuntimeError: from the callback"),
    ("None", True, "ValueError: from the override"),
])
def test_an_uncaught_exception_is_shown_after_the_terminal_is_given_back(
        act, override_raises, message):
    # The traceback must land on the user's normal screen: after the last
    # alternate-screen exit, not inside the screen that exit wipes.
    run = run_ending(program(act, override_raises=override_raises), "x")
    try:
        assert run.finish() == 1
        out = bytes(run.output)
        assert message.encode() in out[out.rfind(b"\x1b[?1049l"):], run.text()
    finally:
        run.close()

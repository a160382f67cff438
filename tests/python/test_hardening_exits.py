"""Every way a Python program using the module can end, on a real
pseudo-terminal: afterwards the terminal settings are exactly what they were,
mouse reporting and the alternate screen are off, the cursor is shown, and a
process killed by a signal still dies of that signal."""

import fcntl
import json
import os
import pty
import resource
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import textwrap
import time
import tty

import pyte
import pytest

from pty_harness import PRELUDE, _AnsweringScreen

MOUSE_ON = [b"\x1b[?1000h", b"\x1b[?1002h", b"\x1b[?1003h", b"\x1b[?1006h"]
MOUSE_OFF = [b"\x1b[?1000l", b"\x1b[?1002l", b"\x1b[?1003l", b"\x1b[?1006l"]


def stty(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, check=True).stdout


def _no_core_files():
    # SIGQUIT, SIGABRT and SIGSEGV dump core by default; keep the tree clean.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class Run:
    """A Python program on a pseudo-terminal whose terminal side the test
    holds, so the settings can be read before and after."""

    def __init__(self, source, raw_before=False):
        fd, self.report_path = tempfile.mkstemp(prefix="vellum-exit-")
        os.close(fd)
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        if raw_before:
            tty.setraw(self.slave)
        self.before = stty(self.slave)
        env = dict(os.environ, TERM="xterm-256color", VELLUM_REPORT=self.report_path,
                   PYTHONPATH=os.pathsep.join(p for p in sys.path if p))
        self.process = subprocess.Popen(
            [sys.executable, "-c", PRELUDE + textwrap.dedent(source)],
            stdin=self.slave, stdout=self.slave, stderr=self.slave, start_new_session=True,
            env=env, preexec_fn=_no_core_files)
        self.screen = _AnsweringScreen(80, 24, self.master)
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

    def reports(self):
        with open(self.report_path) as f:
            return [json.loads(line) for line in f if line.strip()]

    def wait_for_report(self, wanted, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump()
            if wanted in self.reports():
                return
            if self.process.poll() is not None:
                break
        raise AssertionError("no report %r; output:\n%s" % (wanted, self.text()))

    def text(self):
        return bytes(self.output).decode(errors="replace")

    def send(self, data):
        os.write(self.master, data.encode() if isinstance(data, str) else data)

    def finish(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            self.pump()
        assert self.process.poll() is not None, "still running:\n" + self.text()
        self.pump(0.1)
        return self.process.returncode

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        os.close(self.slave)
        os.unlink(self.report_path)

    def assert_terminal_given_back(self):
        assert stty(self.slave) == self.before
        out = bytes(self.output)
        for on, off in [*zip(MOUSE_ON, MOUSE_OFF), (b"\x1b[?1049h", b"\x1b[?1049l"),
                        (b"\x1b[?25l", b"\x1b[?25h")]:
            assert out.rfind(on) >= 0, on
            assert out.rfind(off) > out.rfind(on), (on, out[-300:])
        # Mouse reporting goes off before the main screen comes back.
        assert max(out.rfind(off) for off in MOUSE_OFF) < out.rfind(b"\x1b[?1049l")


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

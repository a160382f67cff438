"""Programs on a real pseudo-terminal, their screen read back.

`Terminal` runs any program on a pseudo-terminal whose terminal side the test
also holds, so the terminal's settings can be compared before and after; the
screen is emulated with pyte, which also answers the cursor-position and
device-attribute queries the engine sends at init. `PtyProgram` runs a piece
of Python source that gets the module's build directory on its path and a file
to report to (`report(...)`).
"""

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

PRELUDE = """
import json, os, sys
import vellum
_report_file = open(os.environ["VELLUM_REPORT"], "a", buffering=1)
def report(*values):
    _report_file.write(json.dumps(values) + "\\n")
"""

# Mouse reporting and bracketed paste, in the order they are switched on.
MOUSE_ON = [b"\x1b[?1000h", b"\x1b[?1002h", b"\x1b[?1003h", b"\x1b[?1006h", b"\x1b[?2004h"]
MOUSE_OFF = [b"\x1b[?1000l", b"\x1b[?1002l", b"\x1b[?1003l", b"\x1b[?1006l", b"\x1b[?2004l"]


class _AnsweringScreen(pyte.Screen):
    """A screen that answers the cursor position and device attribute queries."""

    def __init__(self, columns, lines, master):
        super().__init__(columns, lines)
        self._master = master

    def write_process_input(self, data):
        os.write(self._master, data.encode())


def stty(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, check=True).stdout


def _no_core_files():
    # SIGQUIT, SIGABRT and SIGSEGV dump core by default; keep the tree clean.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def terminal_env(**extra):
    """The environment of a program on the emulated terminal, which shows
    24-bit colour and says so, whatever the test's own environment says;
    `extra` replaces any of it, a value of None removes the variable."""
    env = dict(os.environ, TERM="xterm-256color", COLORTERM="truecolor")
    env.pop("NO_COLOR", None)
    for name, value in extra.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def python_env(**extra):
    """The environment of a Python child that imports the module under test."""
    env = terminal_env(PYTHONPATH=os.pathsep.join(p for p in sys.path if p), **extra)
    env.setdefault("LANG", "C.UTF-8")
    return env


class Terminal:
    """A program on a pseudo-terminal of columns x lines. Every byte it writes
    is kept and fed to the emulated screen. Standard error goes to a pipe, or
    to the terminal with stderr_to_terminal."""

    def __init__(self, argv, columns=80, lines=24, env=None, stderr_to_terminal=False,
                 raw_before=False):
        self.columns, self.lines = columns, lines
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        if raw_before:
            tty.setraw(self.slave)
        self.before = stty(self.slave)
        self.process = subprocess.Popen(
            argv, stdin=self.slave, stdout=self.slave,
            stderr=self.slave if stderr_to_terminal else subprocess.PIPE,
            start_new_session=True, env=env or terminal_env(),
            preexec_fn=_no_core_files)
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

    def resize(self, columns, lines):
        """Gives the terminal a new size, as a terminal window resized by its user."""
        self.pump()
        self.columns, self.lines = columns, lines
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        self.screen.resize(lines, columns)
        # The program is not in the terminal's foreground group (it has a
        # session of its own), so the kernel does not tell it; do it here.
        try:
            os.killpg(self.process.pid, signal.SIGWINCH)
        except ProcessLookupError:
            pass

    def text(self):
        return "\n".join(self.rows())

    def stderr_text(self):
        if self.process.stderr is None or self.process.poll() is None:
            return ""
        return self.process.stderr.read().decode(errors="replace")

    def wait_until(self, predicate, timeout=15.0):
        """Waits until predicate() is true; returns its value or fails with the screen."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump()
            result = predicate()
            if result:
                return result
            if self.process.poll() is not None:
                self.pump(0.2)
                result = predicate()
                if result:
                    return result
                raise AssertionError("program ended early (%s)\n%s\n%s" % (
                    self.process.returncode, self.text(), self.stderr_text()))
        raise AssertionError("timed out; screen:\n" + self.text())

    def send(self, data):
        os.write(self.master, data.encode() if isinstance(data, str) else data)

    def find(self, text):
        """Zero-based (x, y) of the first occurrence of text on the screen."""
        for y, row in enumerate(self.screen.display):
            x = row.find(text)
            if x >= 0:
                return x, y
        raise AssertionError("%r not on screen:\n%s" % (text, self.text()))

    def click_at(self, x, y):
        """A left press and release at the zero-based cell (x, y), in SGR mouse form."""
        self.send("\x1b[<0;%d;%dM" % (x + 1, y + 1))
        self.pump()
        self.send("\x1b[<0;%d;%dm" % (x + 1, y + 1))

    def wait_end(self, timeout=15.0):
        """Waits for the program to end by itself; returns its exit code."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            self.pump()
        if self.process.poll() is None:
            self.close()
            raise AssertionError("program did not end; screen:\n" + self.text())
        self.drain()
        return self.process.returncode

    def drain(self, quiet=0.1):
        """Reads until the program has written nothing for `quiet` seconds: all
        it wrote, however long the emulated screen takes to follow (on a busy
        machine a fixed time read only part of the last frames)."""
        while True:
            before = len(self.output)
            self.pump(quiet)
            if len(self.output) == before:
                return

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process.stderr is not None:
            self.process.stderr.close()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def assert_terminal_given_back(self):
        assert stty(self.slave) == self.before
        out = bytes(self.output)
        # Everything that was turned on is turned off after the last time it was.
        for on, off in [*zip(MOUSE_ON, MOUSE_OFF), (b"\x1b[?1049h", b"\x1b[?1049l"),
                        (b"\x1b[?25l", b"\x1b[?25h")]:
            assert out.rfind(on) >= 0, on
            assert out.rfind(off) > out.rfind(on), (off, out[-300:])
        # Reporting goes off in the reverse order, before the main screen is back.
        offs = [out.rfind(off) for off in MOUSE_OFF]
        assert offs == sorted(offs, reverse=True)
        assert max(offs) < out.rfind(b"\x1b[?1049l")


class PtyProgram(Terminal):
    """A piece of Python source, with `vellum` imported and `report` defined."""

    def __init__(self, source, columns=80, lines=24, env=None):
        fd, self.report_path = tempfile.mkstemp(prefix="vellum-report-")
        os.close(fd)
        super().__init__([sys.executable, "-c", PRELUDE + textwrap.dedent(source)],
                         columns, lines,
                         env=python_env(VELLUM_REPORT=self.report_path, **(env or {})))

    def wait_for(self, predicate, timeout=15.0):
        """Waits until predicate(self) is true; returns it or fails with the screen."""
        try:
            return self.wait_until(lambda: predicate(self), timeout)
        except AssertionError as error:
            raise AssertionError("%s\nreports: %r" % (error, self.reports())) from None

    def wait_for_text(self, text, timeout=15.0):
        return self.wait_for(lambda p: text in p.text(), timeout)

    def wait_for_report(self, predicate=lambda r: True, timeout=15.0):
        return self.wait_for(lambda p: next((r for r in p.reports() if predicate(r)), None),
                             timeout)

    def click(self, x, y):
        self.click_at(x, y)

    def reports(self):
        with open(self.report_path) as f:
            return [json.loads(line) for line in f if line.strip()]

    def finish(self, timeout=15.0):
        """Waits for the program to end; returns (exit code, stderr)."""
        return self.wait_end(timeout), self.stderr_text()

    def close(self):
        super().close()
        try:
            os.unlink(self.report_path)
        except OSError:
            pass

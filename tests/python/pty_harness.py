"""Runs a Python program in a pseudo-terminal and reads its screen back.

The program gets the module's build directory on its path and a file to
report to (REPORT); the screen is emulated with pyte, which also answers the
cursor-position and device-attribute queries the engine sends at init.
"""

import json
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import textwrap
import time

import pyte

PRELUDE = """
import json, os, sys
import vellum
_report_file = open(os.environ["VELLUM_REPORT"], "a", buffering=1)
def report(*values):
    _report_file.write(json.dumps(values) + "\\n")
"""


class _AnsweringScreen(pyte.Screen):
    def __init__(self, columns, lines, master):
        super().__init__(columns, lines)
        self._master = master

    def write_process_input(self, data):
        os.write(self._master, data.encode())


class PtyProgram:
    def __init__(self, source, columns=80, lines=24):
        self.columns, self.lines = columns, lines
        fd, self.report_path = tempfile.mkstemp(prefix="vellum-report-")
        os.close(fd)
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        env = dict(os.environ)
        env["PYTHONPATH"] = os.pathsep.join(p for p in sys.path if p)
        env["VELLUM_REPORT"] = self.report_path
        env["TERM"] = "xterm-256color"
        env.setdefault("LANG", "C.UTF-8")
        program = PRELUDE + textwrap.dedent(source)
        self.process = subprocess.Popen(
            [sys.executable, "-c", program],
            stdin=slave, stdout=slave, stderr=subprocess.PIPE,
            start_new_session=True, env=env)
        os.close(slave)
        self.master = master
        self.screen = _AnsweringScreen(columns, lines, master)
        self.stream = pyte.ByteStream(self.screen)
        self.output = bytearray()

    def pump(self, seconds=0.05):
        deadline = time.monotonic() + seconds
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return
            ready, _, _ = select.select([self.master], [], [], remaining)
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

    def wait_for(self, predicate, timeout=15.0):
        """Waits until predicate(self) is true; returns it or fails with the screen."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump(0.05)
            result = predicate(self)
            if result:
                return result
            if self.process.poll() is not None:
                self.pump(0.2)
                result = predicate(self)
                if result:
                    return result
                raise AssertionError(
                    "program ended early (%s)\n%s\n%s" % (
                        self.process.returncode, self.text(), self.stderr_text()))
        raise AssertionError("timed out; screen:\n%s\nreports: %r" % (self.text(), self.reports()))

    def wait_for_text(self, text, timeout=15.0):
        return self.wait_for(lambda p: text in p.text(), timeout)

    def wait_for_report(self, predicate=lambda r: True, timeout=15.0):
        return self.wait_for(lambda p: next((r for r in p.reports() if predicate(r)), None),
                             timeout)

    def send(self, data):
        if isinstance(data, str):
            data = data.encode()
        os.write(self.master, data)

    def click(self, x, y):
        """A left press and release at the zero-based cell (x, y), in SGR mouse form."""
        self.send("\x1b[<0;%d;%dM" % (x + 1, y + 1))
        self.pump(0.05)
        self.send("\x1b[<0;%d;%dm" % (x + 1, y + 1))

    def find(self, text):
        """Zero-based (x, y) of the first occurrence of text on the screen."""
        for y, row in enumerate(self.screen.display):
            x = row.find(text)
            if x >= 0:
                return x, y
        raise AssertionError("%r not on screen:\n%s" % (text, self.text()))

    def reports(self):
        with open(self.report_path) as f:
            return [json.loads(line) for line in f if line.strip()]

    def stderr_text(self):
        if self.process.poll() is None:
            return ""
        return self.process.stderr.read().decode(errors="replace")

    def finish(self, timeout=15.0):
        """Waits for the program to end; returns (exit code, stderr)."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            self.pump(0.05)
        if self.process.poll() is None:
            self.close()
            raise AssertionError("program did not end; screen:\n%s" % self.text())
        self.pump(0.1)
        return self.process.returncode, self.stderr_text()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        try:
            os.close(self.master)
        except OSError:
            pass
        self.process.stderr.close()
        try:
            os.unlink(self.report_path)
        except OSError:
            pass

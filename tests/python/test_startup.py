"""Starting on a real pseudo-terminal: init() never waits for the terminal,
and what it asked is answered whenever the terminal gets to it."""

import os
import select
import subprocess
import sys
import textwrap

from pty_harness import PRELUDE, Terminal, python_env

PROGRAM = """
tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
tui.init()
report("initialised", tui.getRadioBtnPrintWidth(), tui.getArrowBtnPrintWidth())
class Keys(vellum.Widget):
    def keyboardEvent(self, event):
        if event.eventType == vellum.KeyboardEventType.KeyDown:
            report("key", int(event.virtualKeyCode), event.shiftPressed)
        return vellum.EventProcessResult.Finished
keys = Keys()
keys.setGeometry(vellum.Rect(0, 0, 5, 1))
keys.show()
tui.focusWidget(keys)
widths = [None]
def watch():
    now = (tui.getRadioBtnPrintWidth(), tui.getArrowBtnPrintWidth())
    if now != widths[0]:
        widths[0] = now
        report("widths", *now)
tui.callEvery(20, watch)
try:
    tui.loop()
finally:
    tui.deinit()
"""


class SilentTerminal(Terminal):
    """A pseudo-terminal nobody answers for: its output is read raw, and only
    when the test says so."""

    def __init__(self, source, report_path):
        super().__init__([sys.executable, "-c", PRELUDE + textwrap.dedent(source)],
                         env=python_env(VELLUM_REPORT=report_path))
        self.report_path = report_path

    def reports(self):
        with open(self.report_path) as f:
            return [__import__("json").loads(line) for line in f if line.strip()]

    def raw(self, seconds=0.05):
        """What the program wrote since the last call, without answering it."""
        data = bytearray()
        while select.select([self.master], [], [], seconds)[0]:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            data.extend(chunk)
        self.output.extend(data)
        return bytes(data)


def wait_for(p, predicate, what):
    import time

    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        found = next((r for r in p.reports() if predicate(r)), None)
        if found:
            return found
        if p.process.poll() is not None:
            raise AssertionError("program ended (%s): %s" % (p.process.returncode,
                                                              p.stderr_text()))
        # Read what the program writes, so that it never blocks, but answer
        # nothing.
        p.raw(0.02)
    raise AssertionError("no %s in %r" % (what, p.reports()))


def test_init_returns_unanswered_and_a_late_answer_updates_the_widths(tmp_path):
    report_path = str(tmp_path / "report")
    open(report_path, "w").close()
    p = SilentTerminal(PROGRAM, report_path)
    try:
        # init() returned while the terminal had answered nothing: the widths
        # are the width table's for now.
        assert wait_for(p, lambda r: r[0] == "initialised", "init") == ["initialised", 1, 1]
        asked = bytes(p.output) + p.raw()
        assert asked.count(b"\x1b[6n") == 2
        # The terminal answers now: both glyphs drawn two columns wide.
        os.write(p.master, b"\x1b[1;3R\x1b[?62c\x1b[1;3R\x1b[?62c")
        wait_for(p, lambda r: r == ["widths", 2, 2], "the answered widths")
        # No query waits any more: CSI 1 ; 2 R is Shift+F3.
        os.write(p.master, b"\x1b[1;2R")
        assert wait_for(p, lambda r: r[0] == "key", "the key") == ["key", 0x72, True]
        os.write(p.master, b"\x03")
        assert p.wait_end() == 0
    finally:
        p.close()

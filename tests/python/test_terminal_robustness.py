"""Faults found by attacking running programs, each checked the way it was
found: where the terminal is the point, on a real pseudo-terminal with the
screen read back by pyte, the terminal's settings and the bytes the program
wrote; where only the widgets are, on vellum.testing.Pilot, whose input goes
through the engine's parser as a terminal's bytes."""

import os
import select
import signal
import time

import vellum
from vellum import Rect
from vellum.testing import Pilot

from pty_harness import PtyProgram


def test_init_twice_then_deinit_gives_the_terminal_back(run):
    p = run("""
        import time
        tui = vellum.Tui()
        tui.init()
        tui.init()
        tui.deinit()
        report("given back")
        time.sleep(60)
    """)
    p.wait_for_report(lambda r: r == ["given back"])
    p.pump(0.2)
    # Checked while the program still runs: its exit would restore anything.
    assert p.process.poll() is None
    p.assert_terminal_given_back()


def test_a_shrink_never_pushes_a_window_past_the_left_edge():
    # A 30-wide window at x 2 whose centre falls off at 40 x 12.
    with Pilot(120, 36) as pilot:
        win = vellum.Window()
        win.setTitle("Alpha")
        win.setGeometry(Rect(2, 10, 30, 10))
        win.show()
        pilot.turn()
        assert pilot.find("Alpha")
        xs = []
        for columns, lines in [(40, 12), (1, 1), (40, 12), (120, 36)]:
            pilot.resize(columns, lines)
            pilot.turn()
            xs.append(win.geometry().x)
        # The title, the handle a window is dragged by, is readable again.
        assert pilot.find("Alpha")[0] == 0
        assert min(xs) == 0


def last_x(program):
    return [r for r in program.reports() if r[0] == "at"][-1][1]


# The same window in a running loop, so that mouse reports are read.
DRAGGED = """
tui = vellum.Tui()
tui.init()
class Reporting(vellum.Window):
    def draw(self):
        super().draw()
        report("at", self.geometry().x, self.geometry().y)
win = Reporting()
win.setTitle("Alpha")
win.setGeometry(vellum.Rect(2, 10, 30, 10))
win.show()
report("ready")
tui.loop()
"""


def test_a_window_dragged_far_off_the_left_comes_back_to_be_grabbed(run):
    p = run(DRAGGED)
    p.wait_for_report(lambda r: r == ["ready"])
    x, y = p.wait_for(lambda p: "Alpha" in p.text() and p.find("Alpha"))
    # Press on the title, drag to column 9999, let frames pass, drag to column 3.
    p.send("\x1b[<0;%d;%dM" % (x + 3, y + 1))
    p.pump(0.1)
    p.send("\x1b[<32;9999;%dM" % (y + 1))
    p.pump(0.3)
    p.send("\x1b[<32;3;%dM\x1b[<0;3;%dm" % (y + 1, y + 1))
    p.pump(0.5)
    # min(30, 8) columns of the window show at the left edge: the end of its
    # title bar with the window's buttons.
    assert last_x(p) == 8 - 30
    outside = p.screen.buffer[y][8].bg
    assert all(p.screen.buffer[y][col].bg != outside for col in range(8))
    # And it can be dragged back by that piece of title bar.
    p.send("\x1b[<0;2;%dM" % (y + 1))
    p.pump(0.1)
    p.send("\x1b[<32;40;%dM\x1b[<0;40;%dm" % (y + 1, y + 1))
    p.wait_for_text("Alpha")
    assert p.find("Alpha") == (16, y)


def test_legacy_mouse_reports_are_never_typed_into_a_field(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        field = vellum.LineTextInput()
        field.setGeometry(vellum.Rect(2, 20, 30, 1))
        field.show()
        tui.focusWidget(field)
        field.on_text_changed(lambda text: report("text", text))
        report("ready")
        tui.loop()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    # X10 press and release at column 5, row 3; one at column 128 (a byte past
    # 127); a 1015 press and release; then a typed word.
    x10 = b"\x1b[M %#\x1b[M#%#" + b"\x1b[M \xa0#\x1b[M#\xa0#"
    urxvt = b"\x1b[32;5;3M\x1b[35;5;3M"
    p.send(x10 + urxvt + b"ok")
    p.wait_for_report(lambda r: r == ["text", "ok"])
    assert [r for r in p.reports() if r[0] == "text"] == [["text", "o"], ["text", "ok"]]
    p.wait_for_text("ok")
    assert p.screen.display[20][2:32].rstrip() == "ok"


def test_a_long_log_keeps_showing_its_last_rows():
    with Pilot(80, 24) as pilot:
        log = vellum.TerminalWindow()
        log.setTitle("log")
        log.setGeometry(Rect(0, 8, 40, 12))
        log.write("".join("line %d\n" % i for i in range(65537)) + "last line")
        log.show()
        short = vellum.TerminalWindow()
        short.setScrollbackLimit(3)
        short.setGeometry(Rect(42, 8, 30, 8))
        for i in range(10):
            short.write("row %d\n" % i)
        short.show()
        assert short.getScrollbackLimit() == 3
        pilot.turn()
        text = "\n".join(pilot.screen())
        assert "last line" in text and "line 65536" in text
        # The short one keeps only its last rows.
        assert "row 9" in text
        assert "row 5" not in text


# A size report of 32767 x 32767: the program would need tens of gigabytes for
# one frame. Its address space is limited so that a fault ends it quickly
# instead of taking the machine's memory.
HUGE = """
import fcntl, resource, struct, termios
resource.setrlimit(resource.RLIMIT_AS, (3 << 30, 3 << 30))
fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 32767, 32767, 0, 0))
tui = vellum.Tui()
tui.init()
label = vellum.Label("still here")
label.setGeometry(vellum.Rect(1, 10, 12, 1))
label.show()
for _ in range(2):
    tui.processEvents()
report("huge", tui.width(), tui.height())
fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
for _ in range(3):
    tui.processEvents()
report("small", tui.width(), tui.height())
tui.deinit()
"""


def test_an_absurd_terminal_size_is_drawn_capped_and_the_program_goes_on():
    p = PtyProgram(HUGE)
    try:
        # The big frames are drained unread: pyte would take minutes over them.
        deadline = time.monotonic() + 60
        while p.process.poll() is None and time.monotonic() < deadline:
            ready, _, _ = select.select([p.master], [], [], 0.1)
            if ready:
                try:
                    data = os.read(p.master, 1 << 20)
                except OSError:
                    break
                if not any(r[0] == "small" for r in p.reports()):
                    continue
                p.stream.feed(data)
        code = p.wait_end(30)
        assert code == 0, p.stderr_text()
        assert ["huge", 4096, 2048] in p.reports()
        assert ["small", 80, 24] in p.reports()
    finally:
        p.close()


PASTE_FIELD = """
import time
tui = vellum.Tui()
tui.init()
field = vellum.LineTextInput()
field.setGeometry(vellum.Rect(2, 20, 40, 1))
field.show()
tui.focusWidget(field)
changes = []
field.on_text_changed(lambda text: changes.append(len(text)))
report("ready")
tui.loop()
report("done", len(changes), field.getText()[:20], len(field.getText()),
       "\\n" in field.getText())
tui.deinit()
"""


def test_a_large_paste_is_one_edit_with_one_notification(run):
    p = run(PASTE_FIELD)
    p.wait_for_report(lambda r: r == ["ready"])
    text = ("pasted line\n" * 87382)[:1 << 20]  # 1 MiB, line breaks included
    p.send(b"\x1b[200~" + text.encode() + b"\x1b[201~")
    started = time.monotonic()
    p.wait_for_text("pasted line pasted", timeout=120)
    p.send(b"\x03")
    p.wait_for_report(lambda r: r[0] == "done", timeout=120)
    done = next(r for r in p.reports() if r[0] == "done")
    assert done == ["done", 1, "pasted line pasted l", 1 << 20, False]
    print("1 MiB paste in the field after %.2f s" % (time.monotonic() - started))
    p.wait_end()
    p.assert_terminal_given_back()


def test_a_paste_into_a_text_area_is_one_edit_with_its_line_breaks(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        area = vellum.TextArea()
        area.setGeometry(vellum.Rect(2, 20, 30, 5))
        area.show()
        tui.focusWidget(area)
        changes = []
        area.on_text_changed(changes.append)
        report("ready")
        tui.loop()
        report("done", changes)
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.send(b"\x1b[200~first\r\nsecond\rthird\x1b[201~")
    p.wait_for_text("third")
    assert [row[2:12].rstrip() for row in p.rows()[20:23]] == ["first", "second", "third"]
    p.send(b"\x03")
    p.wait_for_report(lambda r: r[0] == "done")
    done = next(r for r in p.reports() if r[0] == "done")
    assert done == ["done", ["first\nsecond\nthird"]]
    p.wait_end()


# Bytes a terminal can send that are no UTF-8 character: a surrogate, an
# overlong "/", a lead byte past U+10FFFF with its continuations, a stray
# continuation byte and a character cut short; between them whole ones.
BROKEN_UTF8 = b"a\xed\xa0\x80b\xc0\xafc\xf6\x80\x80\x80d\x80e\xe4\xbdf\xc3\xa9\xf0\x9f\x99\x82"


def test_a_text_area_keeps_only_whole_characters_typed_or_pasted(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        area = vellum.TextArea()
        area.setGeometry(vellum.Rect(2, 20, 30, 5))
        area.show()
        tui.focusWidget(area)
        texts = []
        area.on_text_changed(texts.append)
        report("ready")
        tui.loop()
        report("done", area.getText(), texts[-1])
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.send(BROKEN_UTF8 + b"\r")
    p.wait_for_text("abcdef")
    p.send(b"\x1b[200~" + BROKEN_UTF8 + b"\x1b[201~")
    p.wait_for(lambda q: q.rows()[21][2:].startswith("abcdef"))
    p.send(b"\x03")
    p.wait_for_report(lambda r: r[0] == "done")
    done = next(r for r in p.reports() if r[0] == "done")
    whole = "abcdefé\U0001f642"
    assert done == ["done", whole + "\n" + whole, whole + "\n" + whole]
    p.wait_end()


# A field whose every key costs 50 ms, showing how many keys it has had.
SLOW = """
import time
tui = vellum.Tui()
tui.init()
count = vellum.Label("keys 0")
count.setGeometry(vellum.Rect(2, 18, 20, 1))
count.show()
keys = []
class Slow(vellum.Widget):
    def keyboardEvent(self, event):
        if event.eventType == vellum.KeyboardEventType.CharInput:
            time.sleep(0.05)
            keys.append(event.keyChar)
            count.setText("keys %d" % len(keys))
        return vellum.EventProcessResult.Finished
sink = Slow()
sink.setGeometry(vellum.Rect(2, 20, 5, 1))
sink.show()
tui.focusWidget(sink)
report("ready")
tui.loop()
report("done", len(keys))
tui.deinit()
"""


def test_frames_are_drawn_while_keys_wait_behind_a_slow_handler(run):
    p = run(SLOW)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("keys 0")
    p.send("a" * 40)
    # Each turn takes what fits its budget and draws: the count is seen
    # climbing, not jumping from 0 to 40.
    seen = set()
    deadline = time.monotonic() + 30
    while "keys 40" not in p.text() and time.monotonic() < deadline:
        p.pump(0.02)
        row = p.screen.display[18].strip()
        if row.startswith("keys "):
            seen.add(int(row.split()[1]))
    assert 40 in seen
    assert len([n for n in seen if 0 < n < 40]) >= 5, sorted(seen)
    p.send(b"\x03")
    p.wait_for_report(lambda r: r[0] == "done")


def test_ctrl_c_ends_the_loop_behind_a_backlog(run):
    p = run(SLOW)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("keys 0")
    started = time.monotonic()
    p.send(b"k" * 90 + b"\x03")
    p.wait_for_report(lambda r: r[0] == "done")
    handled = next(r for r in p.reports() if r[0] == "done")[1]
    print("loop ended %.2f s after Ctrl+C, %d of 90 keys handled"
          % (time.monotonic() - started, handled))
    # The keys queued before Ctrl+C were dropped: the loop did not wait for them.
    assert handled < 90
    p.wait_end()
    p.assert_terminal_given_back()


# A job-control shell in miniature: runs the program as its own foreground
# process group on the terminal, and when the program stops, takes the
# terminal back, prints a prompt and reads a command; "fg" continues it.
SHELL = r"""
import os, signal, sys, termios, fcntl
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
fcntl.ioctl(0, termios.TIOCSCTTY, 0)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.execv(sys.executable, [sys.executable, "-c", sys.argv[1]])
try:
    os.setpgid(pid, pid)
except PermissionError:
    pass  # the child got there first and has run its program already
os.tcsetpgrp(0, pid)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        break
    os.tcsetpgrp(0, os.getpgrp())
    os.write(1, b"\r\n$ job stopped\r\n$ ")
    line = os.read(0, 100)
    if line.strip() == b"fg":
        os.write(1, b"fg\r\n")
        os.tcsetpgrp(0, pid)
        os.killpg(pid, signal.SIGCONT)
"""


def test_a_stopped_program_gives_the_terminal_back_and_takes_it_again():
    import sys
    import tempfile
    from pty_harness import PRELUDE, Terminal, python_env, stty
    fd, report_path = tempfile.mkstemp(prefix="vellum-stop-")
    os.close(fd)
    program = PRELUDE + """
tui = vellum.Tui()
tui.init()
win = vellum.Window()
win.setTitle("Alpha")
win.setGeometry(vellum.Rect(10, 8, 30, 6))
win.show()
report("pid", os.getpid())
tui.loop()
tui.deinit()
report("ended")
"""
    t = Terminal([sys.executable, "-c", SHELL, program],
                 env=python_env(VELLUM_REPORT=report_path))

    def reports():
        import json
        with open(report_path) as f:
            return [json.loads(line) for line in f if line.strip()]
    try:
        t.wait_until(lambda: "Alpha" in t.text())
        pid = next(r for r in reports() if r[0] == "pid")[1]
        raw = stty(t.slave)
        assert raw != t.before
        mark = len(t.output)

        os.kill(pid, signal.SIGTSTP)
        t.wait_until(lambda: "$ job stopped" in t.text())
        given_back = bytes(t.output[mark:])
        # As on exit: cooked mode, reporting and the alternate screen off,
        # the cursor shown, before the shell printed its prompt.
        assert stty(t.slave) == t.before
        prompt = given_back.index(b"$ job stopped")
        for sequence in (b"\x1b[?1000l", b"\x1b[?2004l", b"\x1b[?1049l", b"\x1b[?25h"):
            assert 0 <= given_back.find(sequence) < prompt, sequence

        mark = len(t.output)
        t.send(b"fg\n")
        # Prepared again and drawn whole: the prompt is cleared away.
        t.wait_until(lambda: "Alpha" in t.text() and "job stopped" not in t.text())
        taken = bytes(t.output[mark:])
        for sequence in (b"\x1b[?1049h", b"\x1b[?1000h", b"\x1b[?2004h", b"\x1b[?25l"):
            assert sequence in taken, sequence
        assert stty(t.slave) == raw

        t.send(b"\x03")
        t.wait_until(lambda: ["ended"] in reports())
        assert t.wait_end() == 0
        assert stty(t.slave) == t.before
    finally:
        t.close()
        os.unlink(report_path)


def _run_plain(source, stdin, stdout):
    """Runs Python source with the given standard input and output; its
    standard error is returned."""
    import subprocess
    import sys
    from pty_harness import PRELUDE, python_env
    return subprocess.run([sys.executable, "-c", PRELUDE + source], stdin=stdin, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=60, check=False,
                          env=python_env(VELLUM_REPORT=os.devnull))


INIT_FAILS = """
import json
tui = vellum.Tui()
try:
    tui.init()
except RuntimeError as error:
    print(json.dumps([str(error), getattr(error, "__notes__", [])]), file=sys.stderr)
"""


def test_init_with_input_not_a_terminal_says_why_in_english():
    import json
    import subprocess
    done = _run_plain(INIT_FAILS, subprocess.PIPE, subprocess.DEVNULL)
    message, notes = json.loads(done.stderr.decode().strip().splitlines()[-1])
    assert message == "无法获取原始控制台输入模式"
    assert notes == ["cannot get the initial console input mode",
                     "standard input is not a terminal (fd 0 is a pipe)"]


def test_init_with_output_redirected_gives_everything_back_and_writes_nothing():
    import tempfile
    from pty_harness import Terminal, python_env, PRELUDE, stty
    import sys
    with tempfile.NamedTemporaryFile(prefix="vellum-out-") as out, \
            tempfile.NamedTemporaryFile(prefix="vellum-report-", mode="r") as reports:
        source = PRELUDE + """
import time
sys.stdout = open(sys.argv[1], "w")
os.dup2(sys.stdout.fileno(), 1)
tui = vellum.Tui()
try:
    tui.init()
except RuntimeError as error:
    report(str(error), error.__notes__)
time.sleep(60)
"""
        t = Terminal([sys.executable, "-c", source, out.name],
                     env=python_env(VELLUM_REPORT=reports.name))
        try:
            t.wait_until(lambda: reports.seek(0) == 0 and reports.read().strip())
            reports.seek(0)
            message, notes = json_loads_last(reports.read())
            # Checked while the program still runs: its exit would restore anything.
            assert t.process.poll() is None
            assert stty(t.slave) == t.before
            assert open(out.name, "rb").read() == b""
            assert message == "无法获取原始控制台输出模式"
            assert notes == ["cannot get the initial console output mode",
                             "standard output is not a terminal (fd 1 is a file)"]
        finally:
            t.close()


def json_loads_last(text):
    import json
    return json.loads(text.strip().splitlines()[-1])


def test_engine_errors_carry_an_english_note():
    import vellum
    a = vellum.Widget()
    b = vellum.Widget(a)
    b.show()
    try:
        a.setParent(b)
    except ValueError as error:
        assert str(error) == "控件不能成为它自身或其后代控件的子控件"
        assert error.__notes__ == [
            "a widget cannot become a child of itself or of one of its descendants"]
    else:
        raise AssertionError("no error")
    tui = vellum.Tui()
    try:
        tui.processEvents()
    except RuntimeError as error:
        assert str(error) == "无法获取控制台屏幕缓冲区信息"
        assert error.__notes__[0].startswith("cannot get the console screen buffer information")
    else:
        raise AssertionError("no error")


def test_a_terminal_that_hangs_up_is_named_as_the_cause(run):
    p = run("""
        import signal
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        tui = vellum.Tui(efficient=True, debugWindow=False)
        tui.init()
        label = vellum.Label("still here")
        label.setGeometry(vellum.Rect(2, 2, 20, 1))
        label.show()
        try:
            tui.loop()
        except RuntimeError as error:
            report(str(error), error.__notes__)
    """)
    p.wait_for_text("still here")
    # The terminal emulator goes away; the screen cannot be read any more.
    os.close(p.master)
    p.master = os.open(os.devnull, os.O_RDONLY)
    deadline = time.monotonic() + 30
    while not p.reports() and time.monotonic() < deadline:
        time.sleep(0.05)
    assert p.reports(), "the program did not report"
    message, notes = p.reports()[0]
    assert message == "无法获取控制台屏幕缓冲区信息"
    assert notes[0] == "cannot get the console screen buffer information"
    assert notes[1].startswith("the terminal hung up: standard output (fd 1)"), notes
    assert not any("init()" in note for note in notes)


def test_a_second_engine_is_refused_and_the_first_keeps_the_terminal(run):
    p = run("""
        import time
        first = vellum.Tui(efficient=True, debugWindow=False)
        first.init()
        try:
            vellum.Tui()
        except RuntimeError as error:
            report("refused", str(error))
        label = vellum.Label("first engine")
        label.setGeometry(vellum.Rect(2, 2, 20, 1))
        label.show()
        first.processEvents()
        # The terminal is still raw: one byte, no Enter. The terminal's
        # answers to init()'s queries may come first: nothing waited for them.
        while os.read(0, 1) != b"x":
            pass
        first.deinit()
        report("given back", vellum.Tui.instance() is first)
        time.sleep(60)
    """)
    p.wait_for_text("first engine")
    p.send("x")
    p.wait_for_report(lambda r: r[0] == "given back")
    p.pump(0.2)
    assert p.process.poll() is None
    assert p.reports()[0][0] == "refused"
    assert p.reports()[1] == ["given back", True]
    p.assert_terminal_given_back()

"""When the engine draws and writes frames: the statistics overlay option, what
a given-back terminal receives, and programs on a pseudo-terminal."""

import os

import pytest

import vellum
from vellum.testing import Pilot


class TestStatisticsOverlay:
    def test_the_pilot_draws_only_the_application_unless_asked(self):
        with Pilot(40, 8) as pilot:
            label = vellum.Label("app")
            label.setGeometry(vellum.Rect(0, 0, 3, 1))
            label.show()
            pilot.turn()
            pilot.advance(1000)
            pilot.turn()
            assert pilot.screen()[0] == "app".ljust(40)
            # No colour ramps either: the corner is the background.
            assert all(row.strip() == "" for row in pilot.screen()[1:])
            assert pilot.cell(5, 3).bg == vellum.Color(0, 0, 0)
            del label
        with Pilot(40, 8, statisticsOverlay=True) as pilot:
            pilot.turn()
            assert pilot.screen()[0].startswith("frameCnt: 1, FPS: 0.00")
            assert pilot.cell(5, 3).bg == vellum.Color(50, 0, 0)

    def test_the_option_is_keyword_only(self):
        with pytest.raises(TypeError):
            vellum.Tui(True, False, False)


DEINIT_IN_CALLBACK = """
import os
tui = vellum.Tui(efficient=%(efficient)s, debugWindow=False)
tui.init()
label = vellum.Label("drawn while initialised")
label.setGeometry(vellum.Rect(0, 8, 30, 1))
label.show()
turns = []
def give_back():
    tui.deinit()
    os.write(1, b"<given back>")
    # Turns go on after the terminal is given back, and the label changes:
    # none of it may reach the terminal.
    tui.callEvery(10, lambda: (turns.append(1), label.setText("changed %%d" %% len(turns))))
    tui.callLater(300, tui.quit)
tui.callLater(200, give_back)
tui.loop()
os.write(1, b"<loop ended after %%d>" %% len(turns))
"""


@pytest.mark.parametrize("efficient", [False, True])
def test_deinit_from_a_callback_stops_all_output_until_quit_ends_the_loop(run, efficient):
    p = run(DEINIT_IN_CALLBACK % {"efficient": efficient})
    assert p.finish()[0] == 0
    out = bytes(p.output)
    assert b"drawn while initialised" in out
    start = out.index(b"<given back>") + len(b"<given back>")
    end = out.index(b"<loop ended after ")
    # The loop ran its timers on, wrote nothing, and ended with quit().
    assert out[start:end] == b""
    assert int(out[end:].split(b"after ")[1].split(b">")[0]) > 0


SLOW_TERMINAL = """
import threading, time
tui = vellum.Tui(debugWindow=False)
tui.init()
window = vellum.Window()
window.setTitle("whole frames")
window.setGeometry(vellum.Rect(0, 0, 200, 60))
window.show()
ticks = 0
def ticker():
    global ticks
    while True:
        time.sleep(0.001)
        ticks += 1
        if ticks % 100 == 0:
            report("ticks", ticks)
threading.Thread(target=ticker, daemon=True).start()
try:
    tui.loop()
finally:
    tui.deinit()
"""


def test_a_python_thread_keeps_ticking_while_a_frame_waits_for_the_terminal(run):
    import time

    p = run(SLOW_TERMINAL, columns=200, lines=60)
    p.wait_for_text("whole frames")
    # From here the terminal reads nothing: every frame (tens of kilobytes)
    # soon blocks in its write. The ticker must go on meanwhile.
    base = max((r[1] for r in p.reports() if r[0] == "ticks"), default=0)
    deadline = time.monotonic() + 15
    latest = base
    while latest < base + 1000 and time.monotonic() < deadline:
        time.sleep(0.05)
        latest = max((r[1] for r in p.reports() if r[0] == "ticks"), default=0)
    assert latest >= base + 1000, (base, latest)
    p.pump(0.2)
    p.send("\x03")
    assert p.finish()[0] == 0


IDLE_SCENE = """
import os, threading, time
tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
tui.init()
windows = []
for i in range(1000):
    window = vellum.Window()
    window.setGeometry(vellum.Rect(i %% 60, 2 + i %% 15, 12, 5))
    window.show()
    windows.append(window)
class Counter(vellum.Widget):
    draws = 0
    def draw(self):
        Counter.draws += 1
        super().draw()
counter = Counter()
counter.setGeometry(vellum.Rect(0, 0, 4, 1))
counter.show()
label = vellum.Label("label")
label.setGeometry(vellum.Rect(10, 0, 10, 1))
label.show()
for _ in range(10):
    tui.processEvents()  # past the first frames
commands = %(commands)r
def driver():
    seen = -1
    while True:
        time.sleep(0.01)
        if Counter.draws != seen:
            seen = Counter.draws
            report("draws", seen)
        try:
            with open(commands) as f:
                command = f.read()
        except OSError:
            continue
        os.unlink(commands)
        if command == "update":
            counter.update()
        elif command == "setter":
            label.setText("changed")
        elif command == "timer":
            tui.callLater(0, lambda: None)
threading.Thread(target=driver, daemon=True).start()
try:
    tui.loop()
finally:
    tui.deinit()
"""


def test_an_idle_efficient_engine_draws_no_frame_until_something_may_have_changed(run, tmp_path):
    commands = str(tmp_path / "command")
    p = run(IDLE_SCENE % {"commands": commands})

    def draws():
        return max((r[1] for r in p.reports() if r[0] == "draws"), default=None)

    p.wait_for(lambda p: draws() is not None)
    base = draws()
    # Two seconds of idleness with 1,000 windows on screen: not one frame.
    p.pump(2.0)
    assert draws() == base

    def after(act):
        before = draws()
        act()
        p.wait_for(lambda p: draws() > before)

    def command(name):
        with open(commands + ".tmp", "w") as f:
            f.write(name)
        os.rename(commands + ".tmp", commands)

    after(lambda: command("update"))  # Widget.update() from another thread
    after(lambda: command("setter"))  # a setter from another thread
    after(lambda: command("timer"))  # a timer that ran
    after(lambda: p.send("x"))  # input
    after(lambda: p.resize(70, 20))
    p.send("\x03")
    assert p.finish()[0] == 0


SCENE_PROGRAM = """
import random
tui = vellum.Tui(efficient=%(efficient)s, debugWindow=False)
tui.init()
rnd = random.Random(%(seed)d)
PIECES = ["a", "b", " ", "中", "é", "─", "xy", "文字", "zz"]
COLOURS = [vellum.Color(0, 0, 0), vellum.Color(200, 30, 30), vellum.Color(30, 200, 30),
           vellum.Color(255, 255, 255), vellum.Color(0, 0, 128)]
labels = []
for i in range(8):
    label = vellum.Label("")
    labels.append(label)
def scramble(label):
    label.setGeometry(vellum.Rect(rnd.randrange(-3, 60), rnd.randrange(3, 20),
                                  rnd.randrange(1, 18), rnd.randrange(1, 4)))
    label.setText("".join(rnd.choice(PIECES) for _ in range(rnd.randrange(0, 20))))
    label.setBackgroundColor(rnd.choice(COLOURS))
    label.setTextColor(rnd.choice(COLOURS))
for label in labels:
    scramble(label)
    label.show()
try:
    for checkpoint in range(4):
        for frame in range(15):
            for _ in range(rnd.randrange(0, 4)):
                label = rnd.choice(labels)
                what = rnd.randrange(4)
                if what == 0:
                    scramble(label)
                elif what == 1:
                    g = label.geometry()
                    label.setGeometry(vellum.Rect(g.x + rnd.randrange(-1, 2), g.y, g.width, g.height))
                elif what == 2:
                    label.hide() if label.isVisible() else label.show()
                else:
                    tui.focusWidget(label)
            tui.processEvents()
        report("checkpoint", checkpoint)
        # The test's "n" says go on; the terminal's answers to init()'s
        # queries may come first.
        while os.read(0, 1) != b"n":
            pass
finally:
    tui.deinit()
"""


def screens_of(run, efficient, seed):
    p = run(SCENE_PROGRAM % dict(efficient=efficient, seed=seed), columns=64, lines=22)
    screens = []
    for checkpoint in range(4):
        p.wait_for_report(lambda r, c=checkpoint: r == ["checkpoint", c])
        p.pump(0.2)
        # Below the statistics overlay, whose rate differs from run to run:
        # every cell with its colours.
        screens.append([[(c.data, c.fg, c.bg) for c in (p.screen.buffer[y][x] for x in range(64))]
                        for y in range(3, 22)])
        p.send("n")
    assert p.finish()[0] == 0
    return screens


@pytest.mark.parametrize("seed", [11, 12])
def test_change_only_frames_leave_the_screen_as_whole_frames_do(run, seed):
    assert screens_of(run, True, seed) == screens_of(run, False, seed)

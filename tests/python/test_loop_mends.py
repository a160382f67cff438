"""The engine's loop with other threads, signals, message boxes and focus, and
the efficient engine's change-only frames, in programs on a pseudo-terminal."""

import os
import signal

import pytest


@pytest.mark.parametrize("efficient", [False, True])
def test_a_worker_thread_ticks_and_changes_widgets_while_loop_runs(run, efficient):
    # Nothing in the program runs Python per frame: only the GIL released by
    # the engine's waits lets the worker tick. It ends the loop after five.
    p = run("""
        import threading, time
        tui = vellum.Tui(efficient=%s)
        tui.init()
        try:
            label = vellum.Label("tick 0")
            label.setGeometry(vellum.Rect(0, 10, 20, 1))
            label.show()
            def worker():
                for n in range(1, 6):
                    time.sleep(0.1)
                    label.setText("tick %%d" %% n)
                    if n == 3:
                        extra = vellum.Label("made by the worker")
                        extra.setGeometry(vellum.Rect(0, 12, 20, 1))
                        extra.show()
                        kept.append(extra)
                tui.quit()
            kept = []
            threading.Thread(target=worker, daemon=True).start()
            tui.loop()
            report("ended", label.getText())
        finally:
            tui.deinit()
    """ % efficient)
    p.wait_for_text("made by the worker")
    assert p.finish()[0] == 0
    assert p.reports() == [["ended", "tick 5"]]


@pytest.mark.parametrize("efficient", [False, True])
def test_sigint_ends_loop_with_keyboard_interrupt(run, efficient):
    p = run("""
        tui = vellum.Tui(efficient=%s)
        tui.init()
        try:
            label = vellum.Label("running")
            label.setGeometry(vellum.Rect(0, 10, 20, 1))
            label.show()
            tui.loop()
            report("loop returned")
        except KeyboardInterrupt:
            report("interrupted")
        finally:
            tui.deinit()
    """ % efficient)
    p.wait_for_text("running")
    os.kill(p.process.pid, signal.SIGINT)
    assert p.finish()[0] == 0
    assert p.reports() == [["interrupted"]]
    p.assert_terminal_given_back()


@pytest.mark.parametrize("efficient", [False, True])
def test_a_programs_own_turns_receive_keys_and_clicks(run, efficient):
    # No loop() runs: the program's own processEvents turns read the terminal.
    p = run("""
        tui = vellum.Tui(efficient=%s)
        tui.init()
        try:
            field = vellum.LineTextInput()
            field.setGeometry(vellum.Rect(0, 10, 20, 1))
            button = vellum.Button("Done")
            button.setGeometry(vellum.Rect(0, 12, 8, 1))
            done = []
            button.on_click(lambda: done.append(field.getText()))
            field.show()
            button.show()
            tui.focusWidget(field)
            report("ready")
            while not done:
                tui.processEvents()
            report("typed", done[0])
        finally:
            tui.deinit()
    """ % efficient)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("Done")
    p.send("h\u00e9!")
    p.wait_until(lambda: p.rows()[10].startswith("h") and "!" in p.rows()[10])
    p.click(*p.find("Done"))
    assert p.wait_for_report(lambda r: r[0] == "typed") == ["typed", "h\u00e9!"]
    assert p.finish()[0] == 0


@pytest.mark.parametrize("answer, expected", [("ctrl+c", -1), ("click OK", 0), ("enter", 0)])
def test_a_message_box_before_loop_is_answered_from_the_terminal(run, answer, expected):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        try:
            report("box", vellum.MessageBoxWindow.information("Box", "before the loop", ["OK"]))
        finally:
            tui.deinit()
    """)
    p.wait_for_text("before the loop")
    p.pump(0.2)
    if answer == "ctrl+c":
        p.send("\x03")
    elif answer == "enter":
        p.send("\r")
    else:
        p.click(*p.find("OK"))
    assert p.wait_for_report() == ["box", expected]
    assert p.finish()[0] == 0
    p.assert_terminal_given_back()


def test_a_waiting_box_stays_on_top_of_a_window_clicked_under_it(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        try:
            window = vellum.Window()
            window.setTitle("Main")
            window.setGeometry(vellum.Rect(0, 0, 80, 24))
            opener = vellum.Button("Open", window)
            opener.setGeometry(vellum.Rect(2, 2, 8, 1))
            opener.show()
            opener.on_click(lambda: report("box", vellum.MessageBoxWindow.information(
                "Box", "still here", ["OK"])))
            window.show()
            tui.loop()
        finally:
            tui.deinit()
    """)
    p.wait_for_text("Open")
    p.click(*p.find("Open"))
    p.wait_for_text("still here")
    # A click on the big window, away from the box, would raise it over the box.
    p.click(5, 20)
    p.pump(0.3)
    assert "still here" in p.text()
    p.click(*p.find("OK"))
    assert p.wait_for_report() == ["box", 0]
    p.send("\x03")
    assert p.finish()[0] == 0


def test_a_focus_change_made_in_a_click_callback_is_kept(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        try:
            first = vellum.LineTextInput()
            first.setGeometry(vellum.Rect(0, 10, 10, 1))
            second = vellum.LineTextInput()
            second.setGeometry(vellum.Rect(0, 12, 10, 1))
            first.on_mouse_clicked(lambda event: tui.focusWidget(second))
            second.on_text_changed(lambda text: report("second", text))
            first.show()
            second.show()
            report("ready")
            tui.loop()
        finally:
            tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("frameCnt")
    p.click(2, 10)
    p.pump(0.2)
    p.send("x")
    assert p.wait_for_report(lambda r: r[0] == "second") == ["second", "x"]
    p.send("\x03")
    assert p.finish()[0] == 0


def test_without_the_debug_window_nothing_but_the_program_is_on_screen(run):
    p = run("""
        tui = vellum.Tui(efficient=True, debugWindow=False)
        tui.init()
        try:
            label = vellum.Label("only me")
            label.setGeometry(vellum.Rect(0, 10, 20, 1))
            label.show()
            tui.loop()
        finally:
            tui.deinit()
    """)
    p.wait_for_text("only me")
    p.send("abc")
    p.pump(0.3)
    assert "调试终端" not in p.text()
    assert "KeyDown" not in p.text()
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

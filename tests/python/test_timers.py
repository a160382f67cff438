"""Timers and the resize callback, in programs on a pseudo-terminal."""

import time

import pytest

import vellum


def test_once_repeating_and_a_timer_cancelled_by_its_own_callback(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        try:
            label = vellum.Label("ticks 0")
            label.setGeometry(vellum.Rect(0, 8, 20, 1))
            label.show()
            count = [0]
            def tick():
                count[0] += 1
                label.setText("ticks %d" % count[0])
                if count[0] == 3:
                    report("cancel", tui.cancelTimer(every), tui.cancelTimer(every))
                    # Long enough for a timer that was not cancelled to come back.
                    tui.callLater(300, finish)
            def finish():
                report("count", count[0])
                tui.quit()
            every = tui.callEvery(20, tick)
            tui.callLater(10, lambda: report("once"))
            tui.loop()
        finally:
            tui.deinit()
    """)
    p.wait_for_text("ticks 3")
    assert p.finish()[0] == 0
    assert p.reports() == [["once"], ["cancel", True, False], ["count", 3]]


def test_timers_keep_firing_while_a_message_box_waits(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        try:
            window = vellum.Window()
            window.setTitle("Main")
            window.setGeometry(vellum.Rect(1, 8, 20, 6))
            button = vellum.Button("Open", window)
            button.setGeometry(vellum.Rect(1, 1, 8, 1))
            button.show()
            label = vellum.Label("t=0", window)
            label.setGeometry(vellum.Rect(1, 3, 10, 1))
            label.show()
            count = [0]
            def tick():
                count[0] += 1
                label.setText("t=%d" % count[0])
            def open_box():
                tui.callEvery(30, tick)
                report("box", vellum.MessageBoxWindow.information("Box", "waiting", ["OK"]))
            button.on_click(open_box)
            window.show()
            tui.loop()
        finally:
            tui.deinit()
    """)
    p.wait_for_text("Open")
    p.click(*p.find("Open"))
    p.wait_for_text("waiting")
    # The outer loop is held in the click callback; only the box's own
    # turns run the timer.
    p.wait_for_text("t=5")
    assert "waiting" in p.text()
    p.click(*p.find("OK"))
    assert p.wait_for_report() == ["box", 0]
    p.send("\x03")
    assert p.finish()[0] == 0


@pytest.mark.parametrize("efficient", [False, True])
def test_the_resize_callback_gets_the_new_size_and_places_widgets(run, efficient):
    # An efficient engine idles in a long wait by then: the size change ends it.
    p = run("""
        tui = vellum.Tui(efficient=%s)
        tui.init()
        try:
            corner = vellum.Label("SW")
            corner.setGeometry(vellum.Rect(0, 23, 2, 1))
            corner.show()
            def resized(width, height):
                report("resize", width, height)
                corner.setGeometry(vellum.Rect(0, height - 1, 2, 1))
            tui.on_resize(resized)
            tui.loop()
        finally:
            tui.deinit()
    """ % efficient)
    p.wait_until(lambda: p.rows()[23].startswith("SW"))
    p.resize(60, 20)
    assert p.wait_for_report() == ["resize", 60, 20]
    p.wait_until(lambda: p.rows()[19].startswith("SW"))
    p.send("\x03")
    assert p.finish()[0] == 0
    assert p.reports() == [["resize", 60, 20]]


def test_bad_timer_arguments_raise_and_change_nothing():
    tui = vellum.Tui()
    with pytest.raises(ValueError, match="negative"):
        tui.callLater(-1, lambda: None)
    with pytest.raises(TypeError):
        tui.callEvery(10, None)
    with pytest.raises(TypeError):
        tui.on_resize(42)
    with pytest.raises(ValueError):
        tui.removeEventListener("mouseEvent", 1)
    assert tui.removeEventListener("resize", 1) is False
    # The first timer that is made gets the first id: nothing was added.
    first = tui.callLater(10, lambda: None)
    assert tui.cancelTimer(first) is True
    assert tui.cancelTimer(first) is False
    assert first == 1


def test_a_delay_past_the_end_of_the_clock_never_fires():
    import sys
    from vellum.testing import Pilot
    with Pilot(40, 10) as pilot:
        fired = []
        pilot.tui.callLater(sys.maxsize, lambda: fired.append("later"))
        pilot.tui.callEvery(sys.maxsize, lambda: fired.append("every"))
        pilot.tui.callEvery(10, lambda: fired.append("tick"))
        for _ in range(3):
            pilot.advance(1 << 38)
        assert fired == ["tick"] * 3


# A worker thread hands the loop work with callLater all the time; the keys
# typed meanwhile must still arrive, and Ctrl+C must still end the program.
TIMER_TRAFFIC = """
import threading, time
tui = vellum.Tui(efficient=%(efficient)s, debugWindow=False)
tui.init()
field = vellum.LineTextInput()
field.setGeometry(vellum.Rect(2, 2, 30, 1))
field.show()
tui.focusWidget(field)
ran = [0]
def tick():
    ran[0] += 1
stopped = threading.Event()
def worker():
    n = 0
    while not stopped.is_set():
        tui.callLater(0, tick)
        n += 1
        time.sleep(%(pause)s[n %% 3])
threading.Thread(target=worker, daemon=True).start()
while ran[0] < 20:
    tui.processEvents()
report("ready")
%(run)s
stopped.set()
report("done", field.getText())
tui.deinit()
"""


@pytest.mark.parametrize("efficient", [False, True], ids=["default", "efficient"])
@pytest.mark.parametrize("pause, run_", [
    ((0.001, 0.002, 0.003), "tui.loop()"),
    ((0.01, 0.01, 0.01), "while not tui.isEventLoopShouldQuit():\n    tui.processEvents()"),
], ids=["loop", "own-turns"])
def test_timer_traffic_from_a_thread_never_starves_input(run, pause, run_, efficient):
    p = run(TIMER_TRAFFIC % {"pause": pause, "run": run_, "efficient": efficient})
    p.wait_for_report(lambda r: r == ["ready"])
    p.send("typed")
    p.wait_for_text("typed")
    p.send("\x03")
    p.wait_for_report(lambda r: r[0] == "done")
    assert p.reports()[-1] == ["done", "typed"]
    assert p.finish()[0] == 0


@pytest.mark.parametrize("efficient", [False, True], ids=["default", "efficient"])
def test_a_key_pressed_after_a_timer_was_due_reaches_the_box_it_opened(run, efficient):
    # The terminal stops reading output for a second (a slow link, a paused
    # pane): the program's frame write waits, the timer falls due, then a key
    # comes. When the turn goes on, the timer runs before that key.
    p = run("""
        tui = vellum.Tui(efficient=%r, debugWindow=False)
        tui.init()
        def ask():
            report("first", vellum.MessageBoxWindow.question("Q1", "first?", ["Yes", "No"]))
            report("second", vellum.MessageBoxWindow.question("Q2", "second?", ["Yes", "No"]))
            tui.quit()
        tui.callLater(300, ask)
        tui.loop()
        tui.deinit()
    """ % efficient, columns=120, lines=36)
    time.sleep(1.0)
    p.send("\r")
    p.pump(0.8)
    p.send("\x1b")
    p.wait_for_report(lambda r: r[0] == "second")
    assert p.reports() == [["first", 0], ["second", -2]]
    assert p.finish()[0] == 0

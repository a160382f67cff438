"""The engine's loop in programs on a pseudo-terminal: other threads, signals,
a program's own turns and a loop without the debug window."""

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

"""Message boxes in programs on a pseudo-terminal: answered before the loop
runs, and kept above the windows under them."""

import pytest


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

"""Modal windows: Window.exec() and done(), the default and cancel buttons,
MessageBoxWindow.input, and the dimming behind a modal window. Driven by the
pilot (a modal loop takes the actions queued after the one that opens it), and
on a pseudo-terminal where the program's own loop and real timers matter."""

import pytest

import vellum
from vellum import Color, Rect
from vellum.testing import Pilot


class Dialog:
    """A 30 x 8 window at (x, y) with a field, an OK button that ends exec()
    with a value, a Cancel button and a probe button "?" whose click notes
    what the pilot sees at that moment (the focus, the dialog on the screen)."""

    def __init__(self, pilot, value="ok", title="Dialog", x=10, y=5):
        self.window = w = vellum.Window()
        w.setTitle(title)
        w.setGeometry(Rect(x, y, 30, 8))
        self.field = vellum.LineTextInput(w)
        self.field.setGeometry(Rect(1, 1, 20, 1))
        self.ok = vellum.Button("OK", w)
        self.ok.setGeometry(Rect(1, 4, 6, 1))
        self.ok.on_click(lambda: w.done(value))
        self.cancel = vellum.Button("Cancel", w)
        self.cancel.setGeometry(Rect(10, 4, 10, 1))
        self.probe = vellum.Button("?", w)
        self.probe.setGeometry(Rect(24, 5, 3, 1))
        self.seen = []
        self.probe.on_click(lambda: self.seen.append(
            (pilot.tui.getFocusedWidget(), pilot.find(title) is not None)))
        for widget in (self.field, self.ok, self.cancel, self.probe):
            widget.show()

    def close_button(self):
        g = self.window.geometry()
        return g.x + g.width - 2, g.y


def soon(pilot, check):
    """Runs check two turns from now, when the frame of the next turn is on
    the pilot's screen (a timer added by a timer waits for the next turn)."""
    pilot.tui.callLater(0, lambda: pilot.tui.callLater(0, check))


def opener(action, y=23):
    """A root button at (0, y) whose click appends action()'s result."""
    results = []
    button = vellum.Button("Open")
    button.setGeometry(Rect(0, y, 6, 1))
    button.on_click(lambda: results.append(action()))
    button.show()
    return button, results


@pytest.mark.parametrize("answer, expected", [
    (lambda p, d: p.click(d.ok), "ok"),
    (lambda p, d: p.click(*d.close_button()), None),
    (lambda p, d: p.press("escape"), None),
    # A timer started while the dialog runs.
    (lambda p, d: d.probe.on_click(lambda: p.tui.callLater(0, lambda: d.window.done([1, 2]))),
     [1, 2]),
])
def test_exec_returns_the_value_given_to_done_and_none_on_close_or_escape(answer, expected):
    with Pilot(60, 24) as pilot:
        dialog = Dialog(pilot)
        closes = []
        dialog.window.on_close(lambda: closes.append(1))
        button, results = opener(dialog.window.exec)
        pilot.tui.focusWidget(button)
        pilot.turn()
        with pilot.batch():
            pilot.click(button)
            pilot.press("tab")  # the dialog takes keys: from its field to OK
            pilot.click(dialog.probe)
            answer(pilot, dialog)
            pilot.move(0, 1)
        # While it ran, the dialog was on the screen with the focus inside.
        assert dialog.seen == [(dialog.ok, True)]
        assert results == [expected]
        # Hidden again, the focus back where it was.
        assert not dialog.window.isVisible() and pilot.find("Dialog") is None
        assert pilot.tui.getFocusedWidget() is button
        assert closes == ([1] if expected is None else [])


def test_the_dialog_takes_every_click_and_key_while_windows_below_are_drawn():
    clicked = []
    with Pilot(60, 24) as pilot:
        below = vellum.Window()
        below.setTitle("Below")
        below.setGeometry(Rect(40, 0, 20, 6))
        press_me = vellum.Button("Press", below)
        press_me.setGeometry(Rect(1, 1, 8, 1))
        press_me.on_click(lambda: clicked.append("below"))
        field_below = vellum.LineTextInput(below)
        field_below.setGeometry(Rect(1, 3, 10, 1))
        for widget in (below, press_me, field_below):
            widget.show()
        dialog = Dialog(pilot)
        button, results = opener(dialog.window.exec)
        pilot.turn()
        with pilot.batch():
            pilot.click(button)
            pilot.click(*pilot.find("Press"))  # below the dialog: nothing
            pilot.click(field_below)
            pilot.type("xy")  # goes to the dialog's focused field
            pilot.press("tab", "tab", "tab", "tab")  # round the dialog only: field again
            pilot.type("z")
            pilot.click(dialog.ok)
        assert results == ["ok"]
        assert clicked == [] and field_below.getText() == ""
        assert dialog.field.getText() == "xyz"
        # Afterwards the window below takes clicks again.
        pilot.click(*pilot.find("Press"))
        assert clicked == ["below"]


def test_exec_nests_and_the_inner_dialog_holds_the_outer_one():
    with Pilot(80, 24) as pilot:
        outer = Dialog(pilot, "outer", title="Outer", x=0, y=0)
        inner = Dialog(pilot, "inner", title="Inner", x=40, y=10)
        log = []
        nest = vellum.Button("Nest", outer.window)
        nest.setGeometry(Rect(1, 6, 6, 1))
        nest.on_click(lambda: log.append(("inner", inner.window.exec())))
        nest.show()
        button, results = opener(outer.window.exec)
        button.on_click(lambda: log.append(("outer", results[-1])))
        pilot.turn()
        with pilot.batch():
            pilot.click(button)
            pilot.click(nest)
            pilot.click(outer.ok)  # held back: the inner dialog is on
            pilot.click(inner.probe)
            pilot.click(inner.ok)
            pilot.click(outer.probe)
            pilot.click(outer.ok)
            pilot.move(0, 0)
        assert log == [("inner", "inner"), ("outer", "outer")]
        assert inner.seen == [(inner.field, True)]
        # The outer dialog's focus came back to it; the inner one is gone.
        assert outer.seen == [(outer.field, True)]
        assert pilot.find("Inner") is None and pilot.find("Outer") is None


def test_default_and_cancel_buttons():
    with Pilot(60, 24) as pilot:
        dialog = Dialog(pilot)
        presses = []
        dialog.cancel.on_click(lambda: (presses.append("cancel"), dialog.window.done("c")))
        dialog.window.setDefaultButton(dialog.ok)
        dialog.window.setCancelButton(dialog.cancel)
        button, results = opener(dialog.window.exec)
        pilot.turn()
        # Enter from the field presses the default button.
        with pilot.batch():
            pilot.click(button)
            pilot.type("abc")
            pilot.press("enter")
        # Escape presses the cancel button in place of closing.
        with pilot.batch():
            pilot.click(button)
            pilot.press("escape")
        assert results == ["ok", "c"] and presses == ["cancel"]
        # A disabled default button is not pressed; None takes it away.
        dialog.ok.setEnabled(False)
        dialog.window.setCancelButton(None)
        with pilot.batch():
            pilot.click(button)
            pilot.press("enter", "escape")
        assert results == ["ok", "c", None]

        other = vellum.Button("Elsewhere")
        with pytest.raises(ValueError):
            dialog.window.setDefaultButton(other)
        with pytest.raises(ValueError):
            dialog.window.setCancelButton(other)


def test_enter_in_a_text_area_makes_a_new_line_not_a_press():
    with Pilot(60, 24) as pilot:
        dialog = Dialog(pilot)
        area = vellum.TextArea(dialog.window)
        area.setGeometry(Rect(1, 2, 20, 2))
        area.show()
        dialog.field.hide()
        dialog.window.setDefaultButton(dialog.ok)
        button, results = opener(dialog.window.exec)
        pilot.turn()
        with pilot.batch():
            pilot.click(button)
            pilot.click(area)
            pilot.type("a\nb")
            pilot.press("escape")
        assert results == [None]
        assert area.getText() == "a\nb"


def test_ctrl_c_during_exec_ends_it_and_the_loop_around_it():
    with Pilot(60, 24) as pilot:
        dialog = Dialog(pilot)
        button, results = opener(dialog.window.exec)
        pilot.turn()
        with pilot.batch():
            pilot.click(button)
            pilot.press("ctrl+c")
        assert results == [None] and not dialog.window.isVisible()
        assert pilot.tui.isEventLoopShouldQuit()


def test_exec_refuses_a_second_run_and_a_child_window():
    with Pilot(60, 24) as pilot:
        dialog = Dialog(pilot)
        again = []

        def second():
            with pytest.raises(RuntimeError):
                dialog.window.exec()
            again.append(True)
            dialog.window.done("first")

        starter = vellum.Button("2nd", dialog.window)
        starter.setGeometry(Rect(22, 4, 5, 1))
        starter.on_click(second)
        starter.show()
        button, results = opener(dialog.window.exec)
        pilot.turn()
        with pilot.batch():
            pilot.click(button)
            pilot.click(starter)
            pilot.move(0, 0)
        assert results == ["first"] and again == [True]

        parent = vellum.Window()
        child = vellum.Window(parent)
        with pytest.raises(ValueError):
            child.exec()
        assert not child.isVisible()


def test_done_outside_exec_hides_the_window():
    with Pilot(60, 24) as pilot:
        dialog = Dialog(pilot)
        dialog.window.show()
        pilot.turn()
        assert pilot.find("Dialog")
        dialog.window.done("unused")
        pilot.turn()
        assert pilot.find("Dialog") is None


@pytest.mark.parametrize("keys, expected", [
    (("end", "!", "enter"), "name!"),
    (("x", "tab", "enter"), "namex"),  # Enter on the focused OK button
    (("x", "tab", "tab", "enter"), None),  # on Cancel
    (("escape",), None),
])
def test_input_box_returns_the_text_or_none(keys, expected):
    with Pilot(60, 24) as pilot:
        seen = []

        def ask():
            soon(pilot, lambda: seen.append(pilot.screen()))
            return vellum.MessageBoxWindow.input("Rename", "New name:", default="name")

        button, results = opener(ask)
        pilot.turn()
        with pilot.batch():
            pilot.click(button)
            pilot.move(0, 0)
            pilot.move(0, 1)
            for key in keys:
                pilot.press(key) if len(key) > 1 else pilot.type(key)
            pilot.move(0, 0)
        assert results == [expected]
        text = "\n".join(seen[0])
        for part in ("Rename", "New name:", "name", "OK", "Cancel"):
            assert part in text
        assert pilot.find("New name:") is None
    assert vellum.MessageBoxWindow.input("T", "Prompt") is None  # no engine


@pytest.mark.parametrize("theme, dimmed", [
    (vellum.Theme.classic, False),
    (vellum.Theme.dark, True),
    (vellum.Theme.light, True),
])
def test_what_is_behind_a_modal_window_is_dimmed_in_the_modern_themes(theme, dimmed):
    vellum.setTheme(theme())
    behind = [(45, 3), (41, 0), (0, 10)]  # a window below, its title, the screen
    inside = (20, 10)  # the dialog's own background
    with Pilot(60, 24) as pilot:
        below = vellum.Window()
        below.setTitle("Below")
        below.setGeometry(Rect(40, 0, 20, 6))
        below.show()
        dialog = Dialog(pilot)
        dialog.window.show()
        pilot.turn()
        dialog_cell = pilot.cell(*inside)
        dialog.window.hide()
        pilot.turn()
        before = [pilot.cell(x, y) for x, y in behind]
        during = []

        def run():
            soon(pilot, lambda: during.append(
                [pilot.cell(x, y) for x, y in behind + [inside]]))
            return dialog.window.exec()

        button, results = opener(run)
        with pilot.batch():
            pilot.click(button)
            pilot.move(0, 0)
            pilot.move(0, 1)
            pilot.press("escape")
            pilot.move(0, 0)
        assert results == [None]
        *cells, dialog_during = during[0]
        for old, new in zip(before, cells):
            half = Color(old.bg.r() // 2, old.bg.g() // 2, old.bg.b() // 2)
            assert new.bg == (half if dimmed else old.bg)
            assert new.char == old.char
        # The dialog itself is drawn as it always is.
        assert dialog_during.bg == dialog_cell.bg
        assert [pilot.cell(x, y) for x, y in behind] == before


def test_timers_and_drawing_go_on_during_exec_and_ctrl_c_ends_the_loop(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        try:
            main = vellum.Window()
            main.setTitle("Main")
            main.setGeometry(vellum.Rect(1, 1, 20, 5))
            label = vellum.Label("t=0", main)
            label.setGeometry(vellum.Rect(1, 1, 10, 1))
            label.show()
            main.show()
            dialog = vellum.Window()
            dialog.setTitle("Modal")
            dialog.setGeometry(vellum.Rect(30, 8, 20, 5))
            count = [0]
            def tick():
                count[0] += 1
                label.setText("t=%d" % count[0])
                if count[0] == 5:
                    dialog.done(count[0])
            def first():
                timer = tui.callEvery(20, tick)
                report("done", dialog.exec())
                tui.cancelTimer(timer)
                label.setText("second")
                report("ctrl+c", dialog.exec())
            tui.callLater(0, first)
            tui.loop()
            report("loop ended", tui.isEventLoopShouldQuit())
        finally:
            tui.deinit()
    """)
    assert p.wait_for_report() == ["done", 5]
    p.wait_for_text("second")
    p.wait_for_text("Modal")
    p.send(b"\x03")
    assert p.finish()[0] == 0
    assert p.reports() == [["done", 5], ["ctrl+c", None], ["loop ended", True]]

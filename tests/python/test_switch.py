"""vellum.Switch on the pilot: what flips it, what its callbacks hear, and
what it draws for each state."""

import pytest

import vellum
from vellum import Rect
from vellum.testing import Pilot


def test_click_enter_and_space_flip_it_and_each_change_is_heard():
    with Pilot(40, 12) as pilot:
        sw = vellum.Switch("Sound")
        sw.setGeometry(Rect(2, 9, 12, 1))
        sw.show()
        seen = []
        listener = sw.on_changed(seen.append)
        pilot.turn()
        assert pilot.screen()[9][2:12] == "[■ ] Sound"
        pilot.click(sw)
        assert sw.isOn() and pilot.screen()[9][2:6] == "[ ■]"
        pilot.press("enter")
        pilot.press("space")
        sw.setOn(True)  # already on: nothing to report
        assert seen == [True, False, True]
        sw.removeEventListener("checkedChanged", listener)
        pilot.press("space")
        assert not sw.isOn() and seen == [True, False, True]


def test_keyboard_focus_marks_the_knob_when_there_is_no_text():
    with Pilot(40, 12) as pilot:
        root = vellum.Widget()
        root.setGeometry(Rect(0, 0, 40, 12))
        first = vellum.Button("A", root)
        first.setGeometry(Rect(2, 8, 5, 1))
        first.show()
        sw = vellum.Switch(root)
        sw.setGeometry(Rect(2, 10, 4, 1))
        sw.show()
        root.show()
        pilot.click(first)
        white = vellum.Color(255, 255, 255)
        assert pilot.cell(3, 10).fg == white and pilot.cell(3, 10).bg != white
        pilot.press("tab")
        knob = pilot.cell(3, 10)
        assert (knob.char, knob.bg) == ("■", white)


def test_a_callback_that_is_not_callable_is_refused():
    sw = vellum.Switch()
    with pytest.raises(TypeError):
        sw.on_changed(42)
    sw.setOn(True)
    assert sw.isOn()

"""Grapheme clusters under WidthRule.Unicode: a letter with its combining
marks, a Hangul syllable in jamo, a ZWJ emoji sequence, an emoji with U+FE0F
and a flag are each measured as one cell of their width, edited as one place
on the pilot, and drawn whole on a real pseudo-terminal."""

import pytest
import vellum
from vellum import Rect
from vellum.testing import Pilot

from pty_harness import PtyProgram

ACUTE = "e\u0301"
HAN = "\u1112\u1161\u11ab"  # 한 spelt in jamo
FAMILY = "\U0001F468\u200d\U0001F469\u200d\U0001F467"
HEART = "\u2764\ufe0f"
FRANCE = "\U0001F1EB\U0001F1F7"


@pytest.fixture(autouse=True)
def unicode_rule():
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    yield
    vellum.setWidthRule(vellum.WidthRule.Fixed)


@pytest.mark.parametrize("text, unicode, fixed, cut", [
    (ACUTE, 1, 3, ""),
    (HAN, 2, 6, ""),
    (FAMILY, 2, 10, ""),
    (HEART, 2, 4, ""),
    (FRANCE + FRANCE, 4, 8, FRANCE),
    ("a" + FAMILY + "b", 4, 12, "a" + FAMILY),
])
def test_widths_and_cuts_by_clusters(text, unicode, fixed, cut):
    assert vellum.getPrintWidth(text) == unicode
    # A cut one column short of the whole text never splits its last cluster.
    assert vellum.limitStrPrintWidth(text, unicode - 1) == cut
    vellum.setWidthRule(vellum.WidthRule.Fixed)
    assert vellum.getPrintWidth(text) == fixed


def field_in(pilot, text):
    field = vellum.LineTextInput()
    field.setGeometry(Rect(2, 3, 20, 1))
    field.show()
    pilot.turn()
    pilot.click(field)
    field.setText(text)
    field.setCursorPosition(len(field.getText()))  # past the end: kept at the end
    pilot.turn()
    return field


def test_text_input_steps_over_and_deletes_whole_clusters():
    with Pilot(40, 8) as pilot:
        field = field_in(pilot, "a" + FAMILY + ACUTE + FRANCE)
        assert pilot.screen()[3][2:].startswith("a" + FAMILY + ACUTE + FRANCE + " ")
        end = field.getCursorPosition()
        pilot.press("left")  # over the flag: two regional indicators
        assert field.getCursorPosition() == end - 2
        pilot.press("left")  # over e and its mark
        assert field.getCursorPosition() == end - 4
        pilot.press("backspace")  # the whole family: five characters
        assert field.getText() == "a" + ACUTE + FRANCE
        assert field.getCursorPosition() == 1
        pilot.press("delete")
        assert field.getText() == "a" + FRANCE
        pilot.type(HEART)
        assert field.getText() == "a" + HEART + FRANCE
        pilot.turn()
        assert pilot.screen()[3][2:].startswith("a" + HEART + FRANCE + " ")
        # The block cursor (colours swapped) is the flag's cell, after the
        # heart's two columns.
        assert pilot.cell(5, 3).char == FRANCE
        assert pilot.cell(5, 3).bg == pilot.cell(2, 3).fg
        assert pilot.cell(3, 3).bg == pilot.cell(2, 3).bg
        pilot.press("home", "right", "right")
        assert field.getCursorPosition() == 3  # past "a" and the heart's two characters
        del field


def test_text_input_click_lands_between_clusters():
    with Pilot(40, 8) as pilot:
        field = field_in(pilot, FAMILY + "x" + HAN)
        for x, position in [(3, 0), (4, 5), (6, 6), (7, 9)]:
            pilot.click(x, 3)  # the family at 2-3, x at 4, 한 at 5-6
            assert field.getCursorPosition() == position, x
        del field


def test_text_area_edits_and_wraps_by_clusters():
    with Pilot(40, 10) as pilot:
        area = vellum.TextArea()
        area.setGeometry(Rect(1, 2, 7, 4))  # five columns of text beside the bar
        area.show()
        pilot.turn()
        pilot.click(area)
        area.setText("abcd" + FAMILY + HEART + "\n" + HAN + ACUTE)
        area.setCursorPosition(0, 99)
        pilot.turn()
        # The family does not fit after "abcd": it starts the next row whole.
        rows = [row[1:] for row in pilot.screen()[2:5]]
        assert [rows[0][:4], rows[1][:len(FAMILY + HEART)], rows[2][:len(HAN + ACUTE)]] == \
            ["abcd", FAMILY + HEART, HAN + ACUTE]
        # Nothing else in the text's five columns (the scroll bar is the sixth).
        assert rows[0][4] != "\U0001F468" and rows[1][len(FAMILY + HEART)] != "\u2764"
        assert area.getCursorPosition() == (0, 11)
        pilot.press("left")
        assert area.getCursorPosition() == (0, 9)
        pilot.press("backspace")
        assert area.getText() == "abcd" + HEART + "\n" + HAN + ACUTE
        assert area.getCursorPosition() == (0, 4)
        pilot.press("down", "end", "left")
        assert area.getCursorPosition() == (1, 3)
        pilot.press("delete")
        assert area.getText() == "abcd" + HEART + "\n" + HAN
        pilot.press("home", "delete")
        assert area.getText() == "abcd" + HEART + "\n"
        del area


def test_under_fixed_every_character_is_a_place():
    vellum.setWidthRule(vellum.WidthRule.Fixed)
    with Pilot(40, 8) as pilot:
        field = field_in(pilot, "a" + ACUTE)
        pilot.press("left")
        assert field.getCursorPosition() == 2
        pilot.press("backspace")
        assert field.getText() == "a\u0301"
        del field


def test_clusters_drawn_on_a_real_terminal():
    # pyte, like many terminals, draws a cluster's characters one by one; the
    # cursor is placed after each cluster, so the text after it stays where
    # the canvas has it, and a combining mark lands on its letter.
    program = PtyProgram("""
        import os
        vellum.setWidthRule(vellum.WidthRule.Unicode)
        tui = vellum.Tui()
        tui.init()
        label = vellum.Label(%r)
        label.setGeometry(vellum.Rect(0, 10, 30, 1))
        label.show()
        for _ in range(7):
            tui.processEvents()
        report("drawn")
        os.read(0, 1)
        tui.deinit()
    """ % "|".join([ACUTE, FAMILY, HEART, FRANCE, "end"]), columns=40, lines=14)
    try:
        program.wait_for_report(lambda r: r == ["drawn"])
        program.pump(0.2)
        row = program.screen.buffer[10]
        cells = [row[x].data for x in range(14)]
        assert cells[0] == "\u00e9"  # pyte composes e and the mark
        assert [cells[x] for x in (1, 4, 7, 10)] == ["|"] * 4
        assert cells[2] == "\U0001F468" and cells[5] == "\u2764"
        assert cells[11:14] == ["e", "n", "d"]
        # Each cluster went out whole, in one piece.
        for cluster in (ACUTE, FAMILY, HEART, FRANCE):
            assert cluster.encode() in bytes(program.output)
        program.send("q")
        assert program.finish() == (0, "")
    finally:
        program.close()

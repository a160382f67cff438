"""Colour depth and text attributes on a real pseudo-terminal, read back
with a terminal emulator: the depth the environment tells (or the program
asks for) decides every colour sequence written, and attributes show on the
cells drawn with them and nowhere else."""

import re

import pytest

import vellum
from vellum.testing import Pilot

PROGRAM = """
    class Styled(vellum.Widget):
        def draw(self):
            p = vellum.Painter(self)
            p.fill(vellum.Rect(0, 0, 12, 2), vellum.Color(0, 0, 128))
            A = vellum.Attr
            for x, (ch, attrs) in enumerate([("B", A.Bold), ("I", A.Italic),
                                             ("U", A.Underline), ("R", A.Reverse),
                                             ("S", A.Strikethrough), ("P", A(0))]):
                p.drawText(vellum.Rect(2 * x, 0, 1, 1), ch, vellum.Color(255, 0, 0),
                           attributes=attrs)
            p.drawText(vellum.Rect(0, 1, 12, 1), "plain", vellum.Color(200, 200, 200))
            super().draw()

    tui = vellum.Tui(debugWindow=False, %s)
    tui.init()
    w = Styled()
    w.setGeometry(vellum.Rect(3, 2, 12, 2))
    w.show()
    report("depth", tui.getColorDepth().name)
    tui.loop()
    tui.deinit()
"""

SGR = re.compile(rb"\x1b\[([0-9;]*)m")


def colour_codes(output):
    """Every colour parameter group written, as the kind of sequence it is."""
    kinds = set()
    for match in SGR.finditer(output):
        params = [int(p) if p else 0 for p in match.group(1).split(b";")]
        i = 0
        while i < len(params):
            n = params[i]
            if n in (38, 48) and i + 1 < len(params):
                kinds.add("24-bit" if params[i + 1] == 2 else "256")
                i += 5 if params[i + 1] == 2 else 3
                continue
            if 30 <= n <= 37 or 40 <= n <= 47 or 90 <= n <= 97 or 100 <= n <= 107:
                kinds.add("16")
            elif n in (39, 49):
                kinds.add("default")
            i += 1
    return kinds


def start(run, env, options=""):
    p = run(PROGRAM % options, env=env)
    depth = p.wait_for_report(lambda r: r[0] == "depth")[1]
    p.wait_for_text("plain")
    p.pump(0.3)
    return p, depth


@pytest.mark.parametrize("env, depth, kinds", [
    ({"TERM": "xterm-256color", "COLORTERM": None}, "Colors256", {"256"}),
    ({"COLORTERM": "truecolor"}, "TrueColor", {"24-bit"}),
    ({"COLORTERM": "24bit", "TERM": "xterm"}, "TrueColor", {"24-bit"}),
    ({"TERM": "xterm-direct", "COLORTERM": None}, "TrueColor", {"24-bit"}),
    ({"NO_COLOR": "1"}, "Monochrome", set()),
    ({"TERM": "linux", "COLORTERM": None}, "Colors16", {"16"}),
    ({"TERM": "screen", "COLORTERM": None}, "Colors16", {"16"}),
    ({"TERM": "dumb", "COLORTERM": None}, "Monochrome", set()),
    ({"TERM": None, "COLORTERM": None}, "TrueColor", {"24-bit"}),
    ({"NO_COLOR": "", "TERM": "vt220", "COLORTERM": None}, "Colors16", {"16"}),
], ids=["256color", "truecolor", "24bit", "direct", "NO_COLOR", "linux", "screen", "dumb",
        "no TERM", "empty NO_COLOR"])
def test_the_environment_decides_every_colour_sequence(run, env, depth, kinds):
    p, reported = start(run, env)
    assert reported == depth
    output = bytes(p.output)
    assert colour_codes(output) == kinds
    if depth == "TrueColor":
        # The 24-bit bytes of old: the frame's black-on-black start and the
        # red letters on navy.
        assert b"\x1b[48;2;0;0;0;38;2;0;0;0m" in output
        assert b"48;2;0;0;128;38;2;255;0;0m" in output
    p.send("\x03")
    assert p.finish()[0] == 0


def test_an_explicit_depth_wins_over_the_environment(run):
    p, reported = start(run, {"NO_COLOR": "1"}, "colorDepth=vellum.ColorDepth.Colors256")
    assert reported == "Colors256"
    assert colour_codes(bytes(p.output)) == {"256"}
    assert p.screen.buffer[2][3].fg == "ff0000" and p.screen.buffer[2][3].bg == "000087"
    p.send("\x03")
    assert p.finish()[0] == 0


def test_attributes_show_where_drawn_and_nowhere_else(run):
    p, _ = start(run, {"TERM": "xterm-256color", "COLORTERM": None})
    names = ["bold", "italics", "underscore", "reverse", "strikethrough"]
    expected = {(3, 2): "bold", (5, 2): "italics", (7, 2): "underscore", (9, 2): "reverse",
                (11, 2): "strikethrough"}
    for y in range(p.lines):
        for x in range(p.columns):
            cell = p.screen.buffer[y][x]
            on = [name for name in names if getattr(cell, name)]
            assert on == ([expected[(x, y)]] if (x, y) in expected else []), (x, y, cell)
    assert p.screen.buffer[2][13].data == "P"
    p.send("\x03")
    assert p.finish()[0] == 0


def test_the_pilot_never_reads_the_environment(monkeypatch):
    monkeypatch.setenv("NO_COLOR", "1")
    monkeypatch.setenv("TERM", "linux")
    red = vellum.Color(200, 10, 10)

    class Red(vellum.Widget):
        def draw(self):
            vellum.Painter(self).drawText(vellum.Rect(0, 0, 1, 1), "x", red, vellum.Color(0, 0, 0))

    for depth, fg in [(None, red), (vellum.ColorDepth.Auto, red),
                      (vellum.ColorDepth.Colors16, vellum.Color(205, 0, 0)),
                      (vellum.ColorDepth.Colors256, vellum.Color(215, 0, 0)),
                      (vellum.ColorDepth.Monochrome, vellum.Color(255, 255, 255))]:
        with (Pilot(10, 3) if depth is None else Pilot(10, 3, colorDepth=depth)) as pilot:
            w = Red()
            w.setGeometry(vellum.Rect(0, 0, 1, 1))
            w.show()
            pilot.turn()
            expected = vellum.ColorDepth.TrueColor if depth in (None, vellum.ColorDepth.Auto) \
                else depth
            assert pilot.tui.getColorDepth() == expected
            assert pilot.cell(0, 0).fg == fg, depth
            del w
    with pytest.raises(TypeError):
        Pilot(10, 3, colorDepth=2)


def test_without_colours_fields_and_the_selection_show_reversed(run):
    p = run("""
    tui = vellum.Tui(debugWindow=False)
    tui.init()
    field = vellum.LineTextInput()
    field.setGeometry(vellum.Rect(0, 0, 10, 1))
    field.setText("typed")
    items = vellum.ListView()
    items.setGeometry(vellum.Rect(0, 2, 10, 3))
    items.setItems(["one", "two", "three"])
    items.setSelectedIndex(1)
    for w in (field, items):
        w.show()
    report("up")
    tui.loop()
    tui.deinit()
""", env={"NO_COLOR": "1"})
    p.wait_for_report(lambda r: r[0] == "up")
    p.wait_for_text("three")
    p.pump(0.3)
    assert colour_codes(bytes(p.output)) == set()
    rows = p.screen.buffer
    # The field (dark text on a light ground) and the selected row are
    # reversed; the rest of the list and the empty screen are not.
    assert all(rows[0][x].reverse for x in range(10))
    assert [rows[y][0].reverse for y in (2, 3, 4)] == [False, True, False]
    assert not rows[6][0].reverse
    p.send("\x03")
    assert p.finish()[0] == 0

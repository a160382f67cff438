"""The module-wide width rule: vellum.WidthRule, setWidthRule, getWidthRule,
and the text functions measuring by it."""

import pytest

import vellum


@pytest.fixture(autouse=True)
def fixed_rule_around():
    vellum.setWidthRule(vellum.WidthRule.Fixed)
    yield
    vellum.setWidthRule(vellum.WidthRule.Fixed)


def test_rule_is_fixed_by_default_and_its_members_stay_inside():
    assert vellum.getWidthRule() == vellum.WidthRule.Fixed
    assert set(vellum.WidthRule.__members__) == {"Fixed", "Unicode"}
    # `Fixed` at module scope is still the size policy; `Unicode` is not there.
    assert vellum.Fixed is vellum.SizePolicy.Fixed
    assert not hasattr(vellum, "Unicode")
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    assert vellum.getWidthRule() == vellum.WidthRule.Unicode


@pytest.mark.parametrize("bad", [1, "Unicode", None, vellum.SizePolicy.Expanding])
def test_anything_but_a_rule_is_refused_and_changes_nothing(bad):
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    with pytest.raises(TypeError):
        vellum.setWidthRule(bad)
    assert vellum.getWidthRule() == vellum.WidthRule.Unicode


# text, width under Fixed, width under Unicode (radio and arrow glyphs are
# unmeasured here: 0 under Fixed, their table width under Unicode)
WIDTHS = [
    ("hello", 5, 5),
    ("é", 2, 1),
    ("e\u0301", 3, 1),
    ("世", 2, 2),
    ("─", 2, 1),
    ("▁", 2, 1),
    ("●", 0, 1),
    ("↑", 0, 1),
    ("\U0001F600", 2, 2),
    ("\x07", 1, 1),
    ("Café crème", 12, 10),
    ("世界 and é", 11, 10),
]


@pytest.mark.parametrize("text,fixed,unicode", WIDTHS)
def test_every_form_of_the_width_follows_the_rule(text, fixed, unicode):
    for rule, expected in ((vellum.WidthRule.Fixed, fixed), (vellum.WidthRule.Unicode, unicode)):
        vellum.setWidthRule(rule)
        assert vellum.getPrintWidth(text) == expected
        assert vellum.getPrintWidth(vellum.getUtf8Chars(text)) == expected
        assert vellum.getMultiRowPrintSize(text + "\nab") == (2, max(expected, 2))
        if len(text) == 1:
            assert vellum.getPrintWidth(u8c=text) == expected


def test_cuts_follow_the_rule():
    assert vellum.limitStrPrintWidth("héllo|", 3) == "hé"
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    assert vellum.limitStrPrintWidth("héllo|", 3) == "hél"
    assert vellum.limitStrPrintWidth("e\u0301x", 1) == "e\u0301"
    assert vellum.limitStrPrintWidth("世界", 3) == "世"


# --- on a real pseudo-terminal, read back by a terminal emulator -------------

WIDGETS = """
    tui = vellum.Tui()
    tui.init()
    R = vellum.Rect
    shown = []
    def label(text, rect, wrap=True):
        w = vellum.Label(text)
        w.setWordWrap(wrap)
        w.setGeometry(rect)
        w.show()
        shown.append(w)
    label("héllo|", R(2, 8, 20, 1))
    label("Café crème", R(2, 9, 20, 1))
    label("▁▂▃▄▅▆▇█", R(2, 10, 20, 1))
    label("┌──┐\\n│世│\\n└──┘", R(2, 11, 4, 3), wrap=False)
    label("世界 and é", R(2, 14, 12, 1))
    label("Café crème brûlée", R(16, 8, 6, 3))
    label("héllo| Café", R(16, 12, 8, 1), wrap=False)
    table = vellum.TableWidget()
    table.setGeometry(R(2, 16, 1, 1))
    table.setSize(2, 2)
    for row, col, text in [(0, 0, "Café"), (0, 1, "é"), (1, 0, "世界"), (1, 1, "x")]:
        table.setCell(row, col, text)
    table.show()
    field = vellum.LineTextInput()
    field.setGeometry(R(16, 14, 10, 1))
    def changed(text):
        report("changed", text)
        if text.endswith("!"):
            vellum.setWidthRule(vellum.WidthRule.Fixed)
    field.on_text_changed(changed)
    field.on_keyboard_event(lambda e: e.keyChar == "\\n" and tui.quit())
    field.show()
    tui.focusWidget(field)
    report("ready")
    tui.loop()
    tui.deinit()
"""


def region(p, x, y, width, height):
    """Cells of the emulated screen as text; the right half of a wide character adds nothing."""
    return ["".join(p.screen.buffer[row][col].data for col in range(x, x + width))
            for row in range(y, y + height)]


def settle(p, expected):
    """Waits until every region {(x, y, width, height): rows} shows its rows (a frame
    may reach the emulator in pieces), then compares them for a readable failure."""
    try:
        p.wait_for(lambda p: all(region(p, *at) == rows for at, rows in expected.items()),
                   timeout=10)
    except AssertionError:
        pass
    assert {at: region(p, *at) for at in expected} == expected


UNICODE_SCREEN = {
    (2, 8, 12, 6): [
        "héllo|      ",
        "Café crème  ",
        "▁▂▃▄▅▆▇█    ",
        "┌──┐        ",
        "│世│        ",
        "└──┘        ",
    ],
    # Wrapped at six columns and cut at eight, each at the right column.
    (16, 8, 10, 5): [
        "Café c    ",
        "rème b    ",
        "rûlée     ",
        "          ",
        "héllo| C  ",
    ],
    (2, 14, 12, 1): ["世界 and é  "],
    (2, 16, 13, 5): [
        "+------+---+ ",
        "| Café | é | ",
        "+------+---+ ",
        "| 世界 | x | ",
        "+------+---+ ",
    ],
}

# The old gaps after 1-column characters.
FIXED_SCREEN = {
    (2, 8, 12, 3): [
        "hé llo|     ",
        "Café  crè me",
        "▁ ▂ ▃ ▄ ▅ ▆ ",
    ],
    (2, 17, 15, 1): ["| Café  | é  | "],
}


def test_unicode_text_has_no_gaps_on_a_terminal_and_fixed_comes_back(run):
    p = run("\n    vellum.setWidthRule(vellum.WidthRule.Unicode)" + WIDGETS)
    p.wait_for_report(lambda r: r == ["ready"])
    settle(p, UNICODE_SCREEN)

    # Typing é: the text takes one cell and the block cursor (colours
    # swapped, black on the grey field) stands on the cell right after it.
    p.send("é")
    p.wait_for_report(lambda r: r == ["changed", "é"])
    p.wait_for(lambda p: region(p, 16, 14, 2, 1) == ["é "]
               and p.screen.buffer[14][17].bg == "000000")
    assert p.screen.buffer[14][16].bg == "c8c8c8"
    assert p.screen.buffer[14][18].bg == "c8c8c8"

    # Switched to Fixed between two frames: the next frame is laid out by it
    # throughout, the table rendered again included.
    p.send("!")
    settle(p, FIXED_SCREEN)
    p.send("\r")
    assert p.finish()[0] == 0


def test_fixed_stays_the_default_on_a_terminal(run):
    p = run(WIDGETS)
    p.wait_for_report(lambda r: r == ["ready"])
    settle(p, FIXED_SCREEN)
    p.send("\r")
    assert p.finish()[0] == 0

"""Themes through the binding: the Theme value, setTheme/getTheme, the whole
screen switching in the next frame, and a widget's own colours beating the
theme on a pilot's screen."""

import pytest

import vellum
from vellum import Color, Rect, Theme
from vellum.testing import Pilot


@pytest.fixture(autouse=True)
def classic_after():
    yield
    vellum.setTheme(Theme.classic())


def test_theme_values():
    assert Theme.classic().name == "classic"
    assert [Theme.dark().name, Theme.light().name, Theme.auto().name] == ["dark", "light", "auto"]
    assert vellum.getTheme() == Theme.classic()
    assert Theme.roles[0] == "background" and "titleBarInactive" in Theme.roles
    dark = Theme.dark()
    copy = dark.copy()
    copy.setColor("primary", Color(1, 2, 3))
    assert copy.color("primary") == Color(1, 2, 3)
    assert dark.color("primary") != Color(1, 2, 3)
    assert copy.name == "dark" and copy != dark
    # Auto starts dark.
    assert Theme.auto().color("background") == Theme.dark().color("background")


@pytest.mark.parametrize("call", [
    lambda t: t.color("nope"),
    lambda t: t.setColor("Background", Color()),
    lambda t: t.setColor("", Color(1, 1, 1)),
])
def test_unknown_roles_raise_and_change_nothing(call):
    theme = Theme.light()
    with pytest.raises(ValueError, match=r"^unknown theme role '.*' \(roles: background, "):
        call(theme)
    assert theme == Theme.light()


def test_set_theme_takes_a_copy():
    theme = Theme.dark()
    vellum.setTheme(theme)
    theme.setColor("background", Color(9, 9, 9))
    assert vellum.getTheme() == Theme.dark()
    got = vellum.getTheme()
    got.setColor("surface", Color(8, 8, 8))
    assert vellum.getTheme() == Theme.dark()
    with pytest.raises(TypeError):
        vellum.setTheme(None)
    assert vellum.getTheme() == Theme.dark()


def test_switching_redraws_the_screen_in_the_next_frame():
    with Pilot(width=30, height=8) as pilot:
        window = vellum.Window()
        window.setGeometry(Rect(2, 1, 20, 5))
        window.setTitle("W")
        window.show()
        pilot.turn()
        assert pilot.cell(0, 7).bg == Color(0, 0, 0)
        assert pilot.cell(5, 3).bg == Color(50, 50, 50)
        for theme in (Theme.light(), Theme.dark(), Theme.classic()):
            vellum.setTheme(theme)
            pilot.turn()
            assert pilot.cell(0, 7).bg == theme.color("background"), theme.name
            assert pilot.cell(29, 0).bg == theme.color("background"), theme.name
            assert pilot.cell(5, 3).bg == theme.color("surface"), theme.name
        window.hide()


def test_own_colours_beat_every_theme():
    red, white, blue = Color(200, 0, 0), Color(255, 255, 255), Color(0, 0, 200)
    with Pilot(width=30, height=8) as pilot:
        button = vellum.Button("Save")
        button.setGeometry(Rect(0, 0, 8, 1))
        button.setColors(red, white)
        button.show()
        log = vellum.ListView()
        log.setGeometry(Rect(0, 2, 20, 4))
        log.setItems(["ok", "ERROR", "ok"])
        log.setItemColor(1, red, blue)
        log.show()
        bar = vellum.ProgressBar()
        bar.setGeometry(Rect(0, 7, 10, 1))
        bar.setValue(100)
        bar.setBarColor(blue)
        bar.show()
        for theme in (Theme.classic(), Theme.dark(), Theme.light()):
            vellum.setTheme(theme)
            pilot.turn()
            assert pilot.cell(0, 0).bg == red and pilot.cell(2, 0).fg == white, theme.name
            assert pilot.cell(0, 3).fg == red and pilot.cell(10, 3).bg == blue, theme.name
            assert pilot.cell(0, 2).fg == theme.color("text"), theme.name
            assert pilot.cell(5, 7).bg == blue, theme.name
        log.insertItem(0, "first")
        pilot.turn()
        assert pilot.cell(0, 4).fg == red and pilot.cell(0, 3).fg != red
        log.setItemColor(2, None)
        pilot.turn()
        assert pilot.cell(0, 4).fg != red
        with pytest.raises(IndexError, match="^item index out of range$"):
            log.setItemColor(4, red)
        for w in (bar, log, button):
            w.hide()


def test_primary_role_reaches_a_focused_list():
    with Pilot(width=20, height=6) as pilot:
        theme = Theme.dark()
        theme.setColor("primary", Color(120, 40, 200))
        vellum.setTheme(theme)
        items = vellum.ListView()
        items.setGeometry(Rect(0, 0, 20, 4))
        items.setItems(["a", "b"])
        items.setSelectedIndex(0)
        items.show()
        pilot.click(items)
        # A modern theme marks the focus after a click as well.
        assert pilot.cell(5, 0).bg == Color(120, 40, 200)
        items.hide()


def test_titles_focus_and_disabled_widgets_take_the_themes_style_choices():
    with Pilot(width=30, height=8) as pilot:
        window = vellum.Window()
        window.setGeometry(Rect(0, 0, 30, 8))
        window.setTitle("Title")
        on = vellum.Button("Go", window)
        on.setGeometry(Rect(1, 1, 8, 1))
        box = vellum.Widget(window)
        box.setGeometry(Rect(1, 3, 8, 1))
        off = vellum.Button("Go", box)
        off.setGeometry(Rect(0, 0, 8, 1))
        off.setEnabled(False)  # faded once, with the disabled box holding it
        for w in (window, on, box, off):
            w.show()
        pilot.turn()
        pilot.press("tab")  # the keyboard marks the focus in every theme
        assert pilot.tui.getFocusedWidget() == on
        for theme in (Theme.classic(), Theme.dark(), Theme.light()):
            vellum.setTheme(theme)
            box.setEnabled(True)
            off.setEnabled(True)
            pilot.turn()
            title = pilot.cell(*pilot.find("Title"))
            label_x = pilot.find("Go")[0]
            focused = pilot.cell(label_x, 2)
            columns = (label_x - 2, label_x, label_x + 1)  # face, label
            enabled = [pilot.cell(x, 4) for x in columns]
            off.setEnabled(False)
            box.setEnabled(False)
            pilot.turn()
            disabled = [pilot.cell(x, 4) for x in columns]
            assert [c.char for c in disabled] == [" ", "G", "o"]
            if theme.name == "classic":
                assert title.attributes == focused.attributes == vellum.Attr(0)
                # The classic look shows a disabled widget as an enabled one.
                assert disabled == enabled
                continue
            assert title.attributes == focused.attributes == vellum.Attr.Bold, theme.name
            for was, now in zip(enabled, disabled):
                assert (now.char, now.bg, now.attributes) == (was.char, was.bg, was.attributes)
                for part in ("r", "g", "b"):
                    fg, bg = getattr(was.fg, part)(), getattr(was.bg, part)()
                    assert getattr(now.fg, part)() == (fg + bg + 1) // 2, theme.name
        styled = Theme.dark()
        styled.setTitleAttributes(vellum.Attr.Italic | vellum.Attr.Underline)
        styled.setFadesDisabled(False)
        vellum.setTheme(styled)
        pilot.turn()
        assert pilot.cell(*pilot.find("Title")).attributes == vellum.Attr.Italic | vellum.Attr.Underline
        assert pilot.cell(pilot.find("Go")[0], 4).fg == pilot.cell(pilot.find("Go")[0], 2).fg
        assert styled.getTitleAttributes() == vellum.Attr.Italic | vellum.Attr.Underline
        assert not styled.fadesDisabled() and Theme.light().fadesDisabled()
        assert Theme.dark().getFocusAttributes() == vellum.Attr.Bold
        assert Theme.classic().getFocusAttributes() == vellum.Attr(0)
        window.hide()

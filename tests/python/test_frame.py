"""Frames, window borders, table grids and button variants through the
binding: what they draw on a pilot's screen, and bad values refused."""

import pytest

import vellum
from vellum import Align, BorderStyle, ButtonVariant, Color, Rect, Theme
from vellum.testing import Pilot


@pytest.fixture(autouse=True)
def defaults_after():
    yield
    vellum.setTheme(Theme.classic())
    vellum.setWidthRule(vellum.WidthRule.Fixed)


def test_frame_title_border_and_children():
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    with Pilot(width=20, height=12) as pilot:
        frame = vellum.Frame()
        frame.setGeometry(Rect(0, 6, 14, 5))
        frame.setTitle("Network")
        frame.setTitleAlignment(Align.End)
        frame.setBorder(BorderStyle.Double)
        frame.show()
        label = vellum.Label("inside and beyond", frame)
        label.setWordWrap(False)
        label.setGeometry(Rect(0, 0, 30, 1))
        label.show()
        pilot.turn()
        assert [row[:14] for row in pilot.screen()[6:11]] == [
            "╔═══ Network ╗",
            "║inside and b║",
            "║            ║",
            "║            ║",
            "╚════════════╝",
        ]
        assert (frame.getTitle(), frame.getBorder(), frame.getTitleAlignment()) == (
            "Network", BorderStyle.Double, Align.End)
        with pytest.raises(ValueError, match="^padding must not be negative$"):
            frame.setPadding(0, -1, 0, 0)
        with pytest.raises(TypeError):
            frame.setBorder(1)
        assert frame.getChildDrawableArea(label) == Rect(1, 1, 12, 3)
        label.hide()
        frame.hide()


def test_button_variants_take_their_roles():
    with Pilot(width=20, height=3) as pilot:
        button = vellum.Button("Save")
        button.setGeometry(Rect(0, 0, 8, 1))
        button.show()
        for theme in (Theme.classic(), Theme.dark(), Theme.light()):
            vellum.setTheme(theme)
            for variant, role in ((ButtonVariant.Primary, "primary"),
                                  (ButtonVariant.Error, "error"),
                                  (ButtonVariant.Success, "success")):
                button.setVariant(variant)
                pilot.turn()
                assert pilot.cell(0, 0).bg == theme.color(role), (theme.name, role)
            button.setVariant(ButtonVariant.Default)
            assert button.getVariant() == ButtonVariant.Default
        button.setVariant(ButtonVariant.Warning)
        button.setColors(Color(1, 2, 3))
        pilot.turn()
        assert pilot.cell(0, 0).bg == Color(1, 2, 3)
        button.hide()


def test_window_border_follows_the_theme_until_set():
    window = vellum.Window()
    window.setGeometry(Rect(0, 0, 10, 5))
    assert window.getBorder() == BorderStyle.NoBorder
    vellum.setTheme(Theme.light())
    assert window.getBorder() == BorderStyle.Single
    assert window.getChildDrawableArea(None) == Rect(1, 1, 8, 3)
    window.setBorder(BorderStyle.NoBorder)
    assert window.getChildDrawableArea(None) == Rect(0, 1, 10, 4)


def test_table_grid_styles():
    table = vellum.TableWidget()
    table.setSize(2, 1)
    table.setCell(0, 0, "H")
    table.setCell(1, 0, "v")
    assert (table.getBorder(), table.getRowSeparators()) == (BorderStyle.Ascii, True)
    table.setBorder(BorderStyle.Rounded)
    table.setRowSeparators(False)
    assert (table.getBorder(), table.getRowSeparators()) == (BorderStyle.Rounded, False)


@pytest.mark.parametrize("rule", [vellum.WidthRule.Fixed, vellum.WidthRule.Unicode])
def test_a_layout_in_a_frame_fills_it_and_sizes_it_in_a_layout(rule):
    vellum.setWidthRule(rule)
    with Pilot(width=30, height=10) as pilot:
        column = vellum.VerticalLayoutWidget()
        column.setGeometry(Rect(0, 3, 30, 7))
        frame = vellum.Frame(column)
        frame.setTitle("Account")
        frame.setBorder(BorderStyle.Single)
        rows = vellum.VerticalLayoutWidget(frame)  # never sized: fills the frame
        name = vellum.Label("name", rows)
        field = vellum.LineTextInput(rows)
        rest = vellum.Label("after", column)
        for w in (column, frame, rows, name, field, rest):
            w.show()
        pilot.turn()
        # The frame takes what it holds plus its border, not the whole column;
        # its border is drawn one cell a glyph under both width rules.
        assert (frame.geometry().width, frame.geometry().height) == (30, 4)
        assert rows.geometry() == Rect(0, 0, 28, 2)
        assert pilot.screen()[3:8] == [
            "┌ Account ───────────────────┐",
            "│name                        │",
            "│" + " " * 28 + "│",
            "└────────────────────────────┘",
            "after" + " " * 25,
        ]
        for w in (rest, field, name, rows, frame, column):
            w.hide()

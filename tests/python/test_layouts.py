"""Layouts by content from Python: sizeHint overrides, stretch, grids, docks,
roots that follow the screen, and a whole program of layouts on a real
pseudo-terminal resized under it."""

import pytest

import vellum
from vellum.testing import Pilot

from pty_harness import PtyProgram


class Box(vellum.Widget):
    """A widget whose content size the test changes."""

    def __init__(self, parent, width, height):
        super().__init__(parent)
        self.hint = vellum.Size(width, height)
        self.asked = 0

    def sizeHint(self):
        self.asked += 1
        return self.hint


def test_a_python_size_hint_places_the_child_and_update_geometry_replaces_it():
    with Pilot(40, 10) as pilot:
        row = vellum.HorizontalLayoutWidget()
        row.setFillScreen(True)
        box = Box(row, 6, 1)
        box.show()
        rest = vellum.Label("rest", row)
        rest.setStretch(1)
        rest.show()
        row.show()
        pilot.turn()
        assert (box.geometry().width, rest.geometry().x) == (6, 6)
        assert (box.geometry().height, rest.geometry().width) == (10, 34)
        asked = box.asked
        pilot.turn()
        assert box.asked == asked  # nothing changed: not measured again
        box.hint = vellum.Size(9, 1)
        box.updateGeometry()
        pilot.turn()
        assert (box.geometry().width, rest.geometry().x) == (9, 9)
        assert pilot.screen()[0][9:13] == "rest"


def test_a_failing_or_wrong_size_hint_reaches_the_caller():
    class Bad(vellum.Widget):
        def sizeHint(self):
            raise KeyError("no size")

    class Wrong(vellum.Widget):
        def sizeHint(self):
            return None

    with Pilot(20, 5) as pilot:
        column = vellum.VerticalLayoutWidget()
        column.setFillScreen(True)
        bad = Bad(column)
        bad.show()
        column.show()
        with pytest.raises(KeyError):
            pilot.turn()
        bad.hide()
        wrong = Wrong(column)
        wrong.show()
        with pytest.raises(RuntimeError, match="sizeHint"):
            pilot.turn()
        wrong.hide()
        pilot.turn()


def test_bad_arguments_are_refused_and_change_nothing():
    grid = vellum.GridLayoutWidget()
    grid.setColumns(["auto", "1fr"])
    for tracks, error in [(["2x"], ValueError), ([-1], ValueError), ([1.5], TypeError),
                          ([True], TypeError), (["0fr"], ValueError)]:
        with pytest.raises(error, match='a track is a number of cells, "auto" or "<n>fr"'):
            grid.setColumns(tracks)
    label = vellum.Label("x")
    with pytest.raises(ValueError, match="column and row must not be negative"):
        grid.addWidget(label, -1, 0)
    assert not label.isVisible()
    widget = vellum.Widget()
    for call, message in [(lambda: widget.setStretch(-1), "stretch must not be negative"),
                          (lambda: widget.setMaximumSize(vellum.Size(-1, 0)),
                           "maximum size must not be negative"),
                          (lambda: widget.setTabIndex(-2), "tab index must not be negative"),
                          (lambda: grid.setSpacing(-1), "spacing must be 0 to 1000 cells"),
                          (lambda: grid.setPadding(1, 1, 1, 1001),
                           "padding must be 0 to 1000 cells")]:
        with pytest.raises(ValueError, match=message):
            call()
    assert (widget.getStretch(), widget.getTabIndex()) == (0, 0)
    assert widget.getMaximumSize().width == 32767


def test_a_grid_form_in_a_centred_window_follows_the_screen():
    with Pilot(60, 20) as pilot:
        window = vellum.Window()
        window.setTitle("Form")
        window.setGeometry(vellum.Rect(0, 0, 40, 6))
        form = vellum.GridLayoutWidget(window)
        form.setColumns(["auto", "1fr"])
        form.setSpacing(1)
        form.setGeometry(vellum.Rect(0, 0, 40, 5))
        fields, labels = [], []
        for row, name in enumerate(["Name", "Address"]):
            labels.append(vellum.Label(name))
            form.addWidget(labels[-1], 0, row)
            field = vellum.LineTextInput()
            form.addWidget(field, 1, row)
            fields.append(field)
        form.show()
        window.setCentered(True)
        window.show()
        pilot.turn()
        assert window.geometry().x == 10 and window.geometry().y == 7
        assert fields[0].geometry().x == len("Address") + 1
        assert fields[0].geometry().width == 40 - len("Address") - 1
        assert pilot.find("Address") == (10, 7 + 1 + 2)
        pilot.resize(80, 24)
        pilot.turn()
        assert (window.geometry().x, window.geometry().y) == (20, 9)
        assert pilot.find("Address") == (20, 9 + 1 + 2)


APP = """
tui = vellum.Tui(efficient=True, debugWindow=False)
tui.init()
root = vellum.DockLayoutWidget()
root.setFillScreen(True)
root.setBackgroundColor(vellum.Color(0, 0, 60))
header = vellum.Label("Vellum editor")
root.dock(header, vellum.Edge.Top)
footer = vellum.Label("Ctrl+C quits")
root.dock(footer, vellum.Edge.Bottom)
body = vellum.HorizontalLayoutWidget()
root.setCenter(body)
sidebar = vellum.ListView(body)
sidebar.setItems(["alpha", "beta", "gamma"])
sidebar.show()
editor = vellum.TextArea(body)
editor.setText("\\n".join("line %d" % n for n in range(1, 101)))
editor.setStretch(1)
editor.show()
root.show()
report("ready")
tui.loop()
"""


def test_a_program_of_layouts_fits_every_size_it_is_resized_to():
    p = PtyProgram(APP, columns=120, lines=36)
    try:
        p.wait_for_report(lambda r: r == ["ready"])
        bar = 2  # the editor's scroll bar: two columns, the arrows in the first
        # The sidebar is as wide as its hint (its widest item and the bar,
        # at least 10); the editor takes everything else.
        left = 10
        for columns, lines in [(120, 36), (80, 24), (200, 60), (80, 24), (120, 36)]:
            if (columns, lines) != (p.screen.columns, p.screen.lines):
                p.resize(columns, lines)

            def right(p):
                rows = p.rows()
                return (len(rows) == lines and rows[0].startswith("Vellum editor")
                        and rows[lines - 1].startswith("Ctrl+C quits")
                        and rows[lines - 2][left:].startswith("line %d" % (lines - 2))
                        and rows[lines - 2][columns - bar:].rstrip() == vellum.ARROW_DOWN)
            p.wait_for(right)
            rows = p.rows()
            assert rows[1][:left].rstrip() == "alpha"
            assert rows[3][:left].rstrip() == "gamma"
            assert rows[1][left:].rstrip().startswith("line 1")
            # The editor's scroll bar ends at the screen's last column.
            assert rows[1][columns - bar:].rstrip() == vellum.ARROW_UP
            assert all(len(r.rstrip()) <= columns for r in rows)
        p.send("\x03")
        code, errors = p.finish()
        assert code == 0
    finally:
        p.close()



def test_an_override_that_drops_siblings_while_measured_is_survived():
    # Each layout asks its children for their sizes; a sizeHint that drops
    # the last reference to another child (or to the layout) must not leave
    # the layout touching a destroyed widget.
    for make in [vellum.VerticalLayoutWidget, vellum.GridLayoutWidget,
                 vellum.DockLayoutWidget]:
        with Pilot(30, 8) as pilot:
            held = {"layout": make()}
            layout = held["layout"]
            layout.setFillScreen(True)

            class Dropper(vellum.Widget):
                def sizeHint(self):
                    held.pop("victim", None)
                    held.pop("layout", None)
                    return vellum.Size(3, 1)

            first = Dropper(layout)
            first.show()
            held["victim"] = vellum.Label("gone", layout)
            held["victim"].show()
            layout.show()
            del layout
            pilot.turn()
            pilot.turn()
            assert "gone" not in "".join(pilot.screen())


def test_tab_follows_the_reading_order_of_a_grid_form_and_tab_indexes_come_first():
    with Pilot(50, 10) as pilot:
        form = vellum.GridLayoutWidget()
        form.setFillScreen(True)
        form.setColumns(["auto", "1fr"])
        # Added bottom-up and right to left: the order shown is not the order read.
        ok = vellum.CheckBox("Remember")
        form.addWidget(ok, 1, 2)
        fields, labels = {}, []
        for row, name in [(1, "City"), (0, "Name")]:
            field = vellum.LineTextInput()
            form.addWidget(field, 1, row)
            labels.append(vellum.Label(name))
            form.addWidget(labels[-1], 0, row)
            fields[name] = field
        form.show()
        pilot.turn()

        def tabbing(count):
            seen = []
            for _ in range(count):
                pilot.press("tab")
                seen.append(pilot.tui.getFocusedWidget())
            return seen

        assert tabbing(3) == [fields["Name"], fields["City"], ok]
        ok.setTabIndex(1)
        fields["City"].setTabIndex(2)
        # From the check box, now first: the city, then the untabbed name.
        assert tabbing(3) == [fields["City"], fields["Name"], ok]
        assert ok.getTabIndex() == 1


def test_tab_follows_the_screen_for_widgets_placed_by_rect():
    with Pilot(40, 10) as pilot:
        window = vellum.Window()
        window.setGeometry(vellum.Rect(0, 0, 40, 10))
        # Shown bottom-right first; Tab still goes top-left first.
        placed = []
        for x, y in [(20, 6), (2, 6), (20, 2), (2, 2)]:
            field = vellum.LineTextInput(window)
            field.setGeometry(vellum.Rect(x, y, 10, 1))
            field.show()
            placed.append(field)
        window.show()
        pilot.turn()
        seen = []
        for _ in range(4):
            pilot.press("tab")
            seen.append(pilot.tui.getFocusedWidget())
        assert seen == [placed[3], placed[2], placed[1], placed[0]]


def test_tab_reads_a_column_of_a_form_whole():
    with Pilot(40, 6) as pilot:
        row = vellum.HorizontalLayoutWidget()
        row.setFillScreen(True)
        columns, holders = [], []
        for _ in range(2):
            column = vellum.VerticalLayoutWidget(row)
            holders.append(column)
            column.setStretch(1)
            fields = []
            for _ in range(2):
                field = vellum.LineTextInput(column)
                field.show()
                fields.append(field)
            column.show()
            columns.append(fields)
        row.show()
        pilot.turn()
        seen = []
        for _ in range(4):
            pilot.press("tab")
            seen.append(pilot.tui.getFocusedWidget())
        # The left column top to bottom, then the right one: not row by row.
        assert seen == [columns[0][0], columns[0][1], columns[1][0], columns[1][1]]

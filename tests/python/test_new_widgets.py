"""CheckBox, ListView, ProgressBar and TextArea through the binding: their
operations, bad input, listeners, subclassing and focus flags."""

import pytest

import vellum
from vellum import CheckBox, ListView, ProgressBar, TextArea, Widget
from vellum.testing import Pilot

NEW = [CheckBox, ListView, ProgressBar, TextArea]


@pytest.mark.parametrize("cls", NEW)
def test_widgets_that_take_the_focus_by_default(cls):
    parent = Widget()
    w = cls(parent=parent)
    assert cls.__bases__ == (Widget,)
    assert w.getParent() is parent and not w.isVisible()
    assert w.isFocusable()
    w.setFocusable(False)
    assert not w.isFocusable()


def test_focus_flags_of_the_older_widgets():
    focusable = [vellum.Button(), vellum.LineTextInput(), vellum.RadioButton(),
                 vellum.ScrollWidget()]
    others = [Widget(), vellum.Window(), vellum.Label("x"), vellum.TableWidget(),
              vellum.CanvasWidget(), vellum.VerticalLayoutWidget()]
    assert [w.isFocusable() for w in focusable] == [True] * 4
    assert [w.isFocusable() for w in others] == [False] * 6


@pytest.mark.parametrize("cls", NEW)
def test_subclass_draw_reaches_python(cls):
    calls = []

    class Mine(cls):
        def draw(self):
            calls.append(type(self).__name__)

    parent = Widget()
    parent.show()
    w = Mine(parent)
    w.setGeometry(vellum.Rect(0, 0, 10, 3))
    w.show()
    parent.draw()  # the engine's drawing of the parent reaches the override
    assert calls == ["Mine"]


class TestCheckBox:
    def test_set_checked_reports_changes_only(self):
        box = CheckBox("Keep")
        seen = []
        box.on_checked_changed(seen.append)
        box.setChecked(True)
        box.setChecked(True)
        box.setChecked(False)
        assert seen == [True, False]
        assert box.getText() == "Keep" and not box.isChecked()
        size = box.getMinimumSize()
        assert (size.width, size.height) == (8, 1)


class TestListView:
    def test_items_and_selection(self):
        lv = ListView()
        seen = []
        lv.on_selection_changed(seen.append)
        assert lv.getSelectedIndex() == -1
        assert [lv.addItem(t) for t in ("a", "b", "c")] == [0, 1, 2]
        lv.setSelectedIndex(1)
        lv.insertItem(0, "z")  # the selection stays on "b"
        assert lv.getItems() == ["z", "a", "b", "c"] and lv.getSelectedIndex() == 2
        lv.removeItem(3)
        assert lv.getSelectedIndex() == 2
        lv.removeItem(2)  # the selected item goes
        assert lv.getSelectedIndex() == -1
        lv.setSelectedIndex(1)
        lv.setItems(["x", "y"])  # index 1 is still there: kept, nothing reported
        assert lv.getSelectedIndex() == 1 and lv.getItemCount() == 2
        lv.setItems(["only"])  # past the new rows: nothing selected
        assert lv.getSelectedIndex() == -1
        lv.setSelectedIndex(0)
        lv.clear()
        assert lv.getItems() == [] and lv.getSelectedIndex() == -1
        assert seen == [1, 2, -1, 1, -1, 0, -1]

    @pytest.mark.parametrize("call", [
        lambda lv: lv.insertItem(4, "x"), lambda lv: lv.insertItem(-1, "x"),
        lambda lv: lv.removeItem(3), lambda lv: lv.removeItem(-1),
        lambda lv: lv.setSelectedIndex(3), lambda lv: lv.setSelectedIndex(-2),
    ])
    def test_indexes_out_of_range_raise_and_change_nothing(self, call):
        lv = ListView()
        lv.setItems(["a", "b", "c"])
        lv.setSelectedIndex(1)
        with pytest.raises(IndexError):
            call(lv)
        assert lv.getItems() == ["a", "b", "c"] and lv.getSelectedIndex() == 1

    def test_top_index_scrolls_without_selecting(self):
        lv = ListView()
        lv.setGeometry(vellum.Rect(0, 0, 20, 5))
        lv.setItems([str(i) for i in range(100)])
        lv.setSelectedIndex(2)
        lv.setTopIndex(40)
        assert (lv.getTopIndex(), lv.getSelectedIndex()) == (40, 2)
        lv.setTopIndex(99)  # stops where the last row reaches the bottom
        assert lv.getTopIndex() == 95
        for bad in (-1, 100):
            with pytest.raises(IndexError, match="item index out of range"):
                lv.setTopIndex(bad)
            assert lv.getTopIndex() == 95
        # A refresh keeps the view as far as the new rows reach.
        lv.setItems([str(i) for i in range(50)])
        assert (lv.getTopIndex(), lv.getSelectedIndex()) == (45, 2)
        lv.clear()
        lv.setTopIndex(0)
        assert lv.getTopIndex() == 0

    def test_click_listeners_see_the_clicked_row_selected(self):
        seen = []
        with Pilot(40, 12) as pilot:
            lv = ListView()
            lv.setGeometry(vellum.Rect(0, 2, 20, 5))
            lv.setItems(["a", "b", "c", "d"])
            lv.on_selection_changed(lambda i: seen.append(("selected", i)))
            lv.on_mouse_clicked(lambda e: seen.append(("clicked", lv.getSelectedIndex())))
            lv.on_item_activated(lambda i: seen.append(("activated", i)))
            lv.on_mouse_event(lambda e: seen.append(("event", lv.getSelectedIndex()))
                              if e.eventType == vellum.MouseEventType.DoubleClick else None)
            lv.show()
            pilot.turn()
            pilot.double_click(1, 4)
            assert seen[:2] == [("selected", 2), ("clicked", 2)]
            assert ("activated", 2) in seen
            assert seen.index(("activated", 2)) < seen.index(("event", 2))

    def test_selection_kept_in_view(self):
        lv = ListView()
        lv.setGeometry(vellum.Rect(0, 0, 20, 5))
        lv.setItems([str(i) for i in range(1000)])
        lv.setSelectedIndex(500)
        assert lv.getTopIndex() == 496
        lv.setSelectedIndex(10)
        assert lv.getTopIndex() == 10


class TestProgressBar:
    def test_value_kept_in_range_and_text(self):
        bar = ProgressBar()
        assert (bar.getMinimum(), bar.getMaximum(), bar.getValue()) == (0, 100, 0)
        bar.setRange(10, 20)
        assert bar.getValue() == 10
        bar.setValue(99)
        assert bar.getValue() == 20 and bar.getPercent() == 100
        bar.setValue(13)
        assert bar.getPercent() == 30
        bar.setFormat("{value}/{maximum} {percent}%")
        assert bar.getFormat() == "{value}/{maximum} {percent}%"
        bar.setRange(5, 5)  # an empty range counts as done
        assert bar.getValue() == 5 and bar.getPercent() == 100

    def test_a_reversed_range_is_refused(self):
        bar = ProgressBar()
        bar.setValue(40)
        with pytest.raises(ValueError, match="minimum must not be greater than maximum"):
            bar.setRange(10, 0)
        assert (bar.getMinimum(), bar.getMaximum(), bar.getValue()) == (0, 100, 40)

    def test_extreme_ranges_do_not_overflow(self):
        bar = ProgressBar()
        bar.setRange(-(2**63), 2**63 - 1)
        bar.setValue(0)
        assert bar.getPercent() in (49, 50)
        bar.setValue(2**63 - 1)
        assert bar.getPercent() == 100
        bar.setValue(-(2**63))
        assert bar.getPercent() == 0


class TestTextArea:
    def test_text_lines_and_cursor(self):
        area = TextArea()
        seen = []
        area.on_text_changed(seen.append)
        area.setText("one\r\ntwo\nthree")
        assert area.getText() == "one\ntwo\nthree" and area.getLineCount() == 3
        area.setText("one\ntwo\nthree")  # the same text: no report
        area.setCursorPosition(1, 99)
        assert area.getCursorPosition() == (1, 3)
        area.insertText("X\nY")
        assert area.getText() == "one\ntwoX\nY\nthree"
        assert area.getCursorPosition() == (2, 1)
        assert seen == ["one\ntwo\nthree", "one\ntwoX\nY\nthree"]
        area.setCursorPosition(-5, -5)
        assert area.getCursorPosition() == (0, 0)

    def test_word_wrap_flag(self):
        area = TextArea()
        assert area.getWordWrap()
        area.setWordWrap(False)
        assert not area.getWordWrap()

"""ListView through the binding: items, selection, bad input and listeners."""

import pytest

import vellum
from vellum import ListView
from vellum.testing import Pilot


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

"""What a click reaches, and what finding it costs."""

import vellum
from vellum.testing import Pilot


def test_geometry_calls_for_one_click_grow_linearly_with_the_depth():
    calls = [0]

    class Level(vellum.Widget):
        def geometry(self):
            calls[0] += 1
            return super().geometry()

    def calls_for_a_click(depth):
        with Pilot(80, 24) as pilot:
            root = vellum.Widget()
            root.setGeometry(vellum.Rect(0, 8, 60, 10))
            parent, chain = root, []
            for _ in range(depth):
                level = Level(parent)
                level.setGeometry(vellum.Rect(0, 0, 60, 10))
                level.show()
                chain.append(level)
                parent = level
            root.show()
            pilot.move(5, 9)  # the pointer rests there first, as a hand brings it
            calls[0] = 0
            pilot.click(5, 9)
            assert pilot.tui.getFocusedWidget() is chain[-1]
            return calls[0]

    counts = {depth: calls_for_a_click(depth) for depth in (10, 50, 200)}
    per_level_low = (counts[50] - counts[10]) / 40
    per_level_high = (counts[200] - counts[50]) / 150
    assert per_level_low == per_level_high, counts
    # The press and the release each find the path once: a call for the
    # child's rectangle and one for its parent's area, per level.
    assert per_level_high <= 4, counts


def test_a_python_widget_clipped_by_its_parent_is_not_clicked_outside_what_is_drawn():
    with Pilot(60, 16) as pilot:
        got = []
        scroller = vellum.ScrollWidget()
        scroller.setGeometry(vellum.Rect(2, 8, 10, 5))
        scroller.setScrollable(True, False)
        wide = vellum.Button("a very wide button", scroller)
        wide.setGeometry(vellum.Rect(0, 0, 20, 8))
        wide.on_click(lambda: got.append("button"))
        scroller.show()
        wide.show()
        pilot.turn()
        pilot.click(10, 12)  # the drawn down arrow, over the button's rectangle
        assert got == []
        assert scroller.getOffsets()[0] > 0
        pilot.click(3, 9)
        assert got == ["button"]

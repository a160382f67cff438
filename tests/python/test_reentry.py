"""Re-entrancy and object lifetime with a running engine, driven by
vellum.testing.Pilot: message boxes opened from callbacks and inside each
other, quitting from the innermost loop, the opener destroyed while its box
waits, and widgets in every role dropped in many orders with collections,
input and frames in between. Run under AddressSanitizer by the test command;
any report ends the process with an error and fails the test."""

import gc
import itertools
import weakref

import pytest

import vellum
from vellum import Rect
from vellum.testing import Pilot, PilotStalled

pytestmark = pytest.mark.sanitized


@pytest.fixture(autouse=True)
def no_engine_left_as_garbage():
    # These tests collect garbage inside the pilot. An engine an earlier test
    # left in a reference cycle would be destroyed there, and destroying an
    # engine empties the current-engine slot that the pilot's engine holds.
    gc.collect()


def live():
    """Objects of the module's classes that Python can see, by class name."""
    gc.collect()
    gc.collect()
    counts = {}
    for o in gc.get_objects():
        if type(o).__module__ == "vellum":
            counts[type(o).__name__] = counts.get(type(o).__name__, 0) + 1
    return counts


def test_boxes_inside_boxes_quit_from_the_inner_one_while_the_opener_is_gone(capfd):
    log = []
    with Pilot(80, 24) as pilot:
        tui = pilot.tui
        baseline = live()
        kept = {}

        owner = vellum.Window()
        owner.setTitle("Owner")
        owner.setGeometry(Rect(0, 8, 28, 6))
        ask = vellum.Button("Ask", owner)
        ask.setGeometry(Rect(2, 2, 6, 1))
        ask.show()
        owner.show()
        ask.on_click(lambda: log.append(
            ("outer", vellum.MessageBoxWindow.question("Outer", "First box", ["One", "Two"]))))
        # A window whose callback refers to the window: a cycle.
        owner.on_close(lambda w=owner: w.hide())
        watched = [weakref.ref(owner), weakref.ref(ask)]
        kept.update(owner=owner, ask=ask)
        del owner, ask

        controls = []

        def control(text, x, action):
            b = vellum.Button(text)
            b.setGeometry(Rect(x, 23, len(text) + 2, 1))
            b.on_click(action)
            b.show()
            controls.append(b)

        def second():
            # The screen as the turn before left it: the first box, no owner.
            log.append(("on screen", [bool(pilot.find(t)) for t in ("First box", "Owner")]))
            log.append(("inner", vellum.MessageBoxWindow.warning("Inner", "Second box", ["Stay"])))

        def close_owner():
            kept.clear()
            gc.collect()
            log.append(("owner dropped", [r() is None for r in watched]))

        def quit():
            log.append(("on screen", [bool(pilot.find("Second box"))]))
            tui.quit()

        control("Second", 0, second)
        control("Close", 10, close_owner)
        control("Quit", 20, quit)
        pilot.turn()
        # The box's loop still serves the other widgets: the opener's window and
        # button go away while the opener's callback waits in the box.
        with pilot.batch():
            pilot.click(*pilot.find("Ask"))
            pilot.click(11, 23)  # Close
            pilot.click(1, 23)  # Second
            pilot.click(21, 23)  # Quit
        assert log == [("owner dropped", [True, True]), ("on screen", [True, False]),
                       ("on screen", [True]), ("inner", -1), ("outer", -1)]
        pilot.turn()
        assert [r() is None for r in watched] == [True, True]
        controls.clear()
        after = live()
        assert after == baseline
    assert capfd.readouterr().err == ""


def test_a_box_closed_from_inside_its_own_loop_and_reopened(capfd):
    # The inner box's callbacks open yet another box and answer it; the
    # outer one is ended by quitting afterwards.
    depth, levels, seen = [0], [], []
    with Pilot(80, 24) as pilot:
        def nest():
            # The box this one opens over is on the screen.
            seen.append(depth[0] == 0 or bool(pilot.find("Depth %d" % depth[0])))
            depth[0] += 1
            try:
                answer = vellum.MessageBoxWindow.information("Level %d" % depth[0],
                                                             "Depth %d" % depth[0], ["Deeper"])
            finally:
                depth[0] -= 1
            levels.append((depth[0] + 1, answer))

        def quit():
            seen.append([bool(pilot.find("Depth %d" % n)) for n in (1, 2, 3)])
            pilot.tui.quit()

        b = vellum.Button("Nest")
        b.setGeometry(Rect(0, 23, 6, 1))
        b.on_click(nest)
        b.show()
        q = vellum.Button("Quit")
        q.setGeometry(Rect(10, 23, 6, 1))
        q.on_click(quit)
        q.show()
        pilot.turn()
        nest_at = pilot.find("Nest")
        # Where a box puts its button is seen on a box left waiting.
        with pytest.raises(PilotStalled):
            pilot.click(*nest_at)
        deeper = pilot.find("Deeper")
        assert deeper and levels == []
        pilot.turn()
        seen.clear()
        with pilot.batch():
            for _ in range(3):
                pilot.click(*nest_at)
            # Answer the innermost box, then the next one; a box is taken
            # off the screen by the frame after its answer (a pointer move
            # over nothing gives that frame).
            pilot.click(*deeper)
            pilot.click(*deeper)
            pilot.move(79, 5)
            pilot.click(11, 23)  # Quit
        assert levels == [(3, 0), (2, 0), (1, -1)]
        assert seen == [True, True, True, [True, False, False]]
    assert capfd.readouterr().err == ""


def mouse(x, y, left):
    e = vellum.MouseEvent()
    e.x, e.y, e.leftButtonPressed = x, y, left
    return e


def key(ch):
    e = vellum.KeyboardEvent()
    e.keyChar, e.virtualKeyCode, e.eventType = ch, ord(ch.upper()), vellum.KeyboardEventType.KeyDown
    return e


class Dragged(vellum.Widget):
    # Takes the drag, so the engine keeps it as the drag target.
    def mouseEvent(self, event):
        if event.eventType == vellum.MouseEventType.Drag:
            self.drags += 1
        return vellum.EventProcessResult.Finished


def build(tui):
    window = vellum.Window()
    window.setGeometry(Rect(0, 8, 24, 8))
    window.show()
    child = vellum.Button("child", window)
    child.setGeometry(Rect(1, 1, 8, 1))
    child.show()
    child.on_click(lambda: child.setText("clicked"))  # child <-> callback cycle
    r1 = vellum.RadioButton("r1", window)
    r1.setGeometry(Rect(1, 3, 8, 1))
    r1.show()
    r2 = vellum.RadioButton("r2", window)
    group = vellum.RadioButtonGroup()
    group.addButton(r1, 1)
    group.addButton(r2, 2)
    r1.on_checked_changed(lambda on: r2.setChecked(not on))
    dragged = Dragged()
    dragged.drags = 0
    dragged.setGeometry(Rect(30, 21, 6, 2))
    dragged.show()
    painted = vellum.Widget()
    painted.setGeometry(Rect(40, 21, 6, 2))
    painted.show()
    tui.focusWidget(child)
    return dict(window=window, child=child, r1=r1, r2=r2, group=group, dragged=dragged,
                painted=painted)


def test_widgets_in_every_role_dropped_in_many_orders_with_frames_between():
    current = {}
    wanted = set()

    class Sheet(vellum.Widget):
        # Painters exist only from inside a frame: the first frame makes the
        # painter of `painted`, later ones draw through it while it is kept.
        def draw(self):
            if "painter" in wanted:
                wanted.discard("painter")
                current["painter"] = vellum.Painter(current["painted"])
            if "painter" in current:
                current["painter"].drawText(Rect(0, 0, 6, 1), "paint", vellum.Color())

    with Pilot(80, 24) as pilot:
        tui = pilot.tui

        def frame(*events):
            for e in events:
                tui.postInputEvent(e)
            pilot.turn()

        sheet = Sheet()
        sheet.setGeometry(Rect(0, 0, 1, 1))
        sheet.show()
        baseline = live()

        names = ["window", "child", "r1", "group", "dragged", "painter"]
        orders = list(itertools.permutations(names))[::12]
        problems = []
        for order in orders:
            objects = current
            objects.update(build(tui))
            wanted.add("painter")
            # A drag under way on `dragged`, a key for the focused child.
            frame(mouse(31, 21, False), mouse(31, 21, True), mouse(32, 21, True))
            watched = {name: weakref.ref(obj) for name, obj in objects.items()}
            if objects["dragged"].drags == 0 or "painter" not in objects:
                problems.append((order, "no drag or no painter"))
            for name in order + ("r2", "painted"):
                objects.pop(name)
                gc.collect()
                # The drag goes on, a key goes to the focus, the painter draws.
                frame(mouse(33, 21, True), key("k"), mouse(5, 11, True))
                if "r1" in objects:
                    objects["r1"].setChecked(not objects["r1"].isChecked())
                frame(mouse(5, 11, False), mouse(2, 12, False))
            gc.collect()
            alive = [name for name, ref in watched.items() if ref() is not None]
            if alive or tui.getFocusedWidget() is not None:
                problems.append((order, alive))
        after = live()
        assert len(orders) == 60
        assert problems == []
        assert after == baseline, {k: (baseline.get(k), after.get(k))
                                   for k in set(baseline) | set(after)
                                   if baseline.get(k) != after.get(k)}


def test_a_child_whose_geometry_adds_children_to_its_scroll_widget():
    """A geometry() override that grows the scroll widget's own list of
    children, itself and from another thread while it waits, as the scroll
    widget measures its content for drawing, the wheel, scrolling and
    clamping."""
    import threading
    import time

    with Pilot(60, 20) as pilot:
        scroll = vellum.ScrollWidget()
        scroll.setGeometry(Rect(0, 0, 30, 10))
        scroll.setScrollable(True, True)
        added = []

        def add(n):
            for _ in range(n):
                w = vellum.Widget(scroll)
                w.setGeometry(Rect(0, len(added), 4, 1))
                w.show()
                added.append(w)

        class Grower(vellum.Widget):
            waiting = False

            def geometry(self):
                if len(added) < 400:
                    add(7)
                if self.waiting:
                    time.sleep(0.001)  # lets the other thread run
                return Rect(0, 0, 40, 30)

        grower = Grower(scroll)
        grower.show()
        scroll.show()
        pilot.turn()
        scroll.scrollToBottom()
        scroll.setOffsets(3, 2)
        pilot.wheel(5, 5, steps=2)
        pilot.turn()
        assert len(added) >= 100  # the list grew many times over while measured
        assert scroll.getOffsets()[0] > 0

        stop = threading.Event()

        def worker():
            while not stop.is_set() and len(added) < 2000:
                add(1)
                time.sleep(0)

        grower.waiting = True
        thread = threading.Thread(target=worker)
        thread.start()
        try:
            for _ in range(5):
                scroll.scrollToBottom()
                pilot.turn()
        finally:
            stop.set()
            thread.join()
        # Every child the list got is there, none twice.
        assert len(set(map(id, scroll.getChildren()))) == len(added) + 1

"""Re-entrancy and object lifetime with a running engine on a pseudo-terminal:
message boxes opened from callbacks and inside each other, quitting from the
innermost loop, the opener destroyed while its box waits, and widgets in
every role dropped in many orders with collections, input and frames in
between. Run under AddressSanitizer by the test command; any report ends the
program with an error and fails the test."""

import textwrap

import pytest

pytestmark = pytest.mark.sanitized


# Objects of the module's classes that Python can see, by class name.
LIVE_COUNT = """
import gc
def live():
    gc.collect()
    gc.collect()
    counts = {}
    for o in gc.get_objects():
        if type(o).__module__ == "vellum":
            counts[type(o).__name__] = counts.get(type(o).__name__, 0) + 1
    return counts
"""


def test_boxes_inside_boxes_quit_from_the_inner_one_while_the_opener_is_gone(run):
    p = run(LIVE_COUNT + textwrap.dedent("""
        import weakref
        tui = vellum.Tui()
        tui.init()
        baseline = live()
        kept = {}

        owner = vellum.Window()
        owner.setTitle("Owner")
        owner.setGeometry(vellum.Rect(0, 8, 28, 6))
        ask = vellum.Button("Ask", owner)
        ask.setGeometry(vellum.Rect(2, 2, 6, 1))
        ask.show()
        owner.show()
        def open_outer():
            report("outer", vellum.MessageBoxWindow.question("Outer", "First box", ["One", "Two"]))
        ask.on_click(open_outer)
        # A window whose callback refers to the window: a cycle.
        owner.on_close(lambda w=owner: w.hide())
        watched = [weakref.ref(owner), weakref.ref(ask)]
        kept.update(owner=owner, ask=ask)
        del owner, ask

        controls = []
        def control(text, x, action):
            b = vellum.Button(text)
            b.setGeometry(vellum.Rect(x, 23, len(text) + 2, 1))
            b.on_click(action)
            b.show()
            controls.append(b)

        def second():
            report("inner", vellum.MessageBoxWindow.warning("Inner", "Second box", ["Stay"]))
        def close_owner():
            kept.clear()
            gc.collect()
            report("owner dropped", [r() is None for r in watched])
        control("Second", 0, second)
        control("Close", 10, close_owner)
        control("Quit", 20, tui.quit)

        report("ready")
        tui.loop()
        report("after loop", [r() is None for r in watched])
        controls.clear()
        after = live()
        report("live", after == baseline, {k: (baseline.get(k), after.get(k))
                                            for k in set(baseline) | set(after)
                                            if baseline.get(k) != after.get(k)})
        tui.deinit()
    """))
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("Ask")
    p.click(*p.find("Ask"))
    p.wait_for_text("First box")
    # The box's loop still serves the other widgets: the opener's window and
    # button go away while the opener's callback waits in the box.
    x, y = p.find("Close")
    p.click(x + 1, y)
    p.wait_for_report(lambda r: r[0] == "owner dropped")
    p.wait_for(lambda q: "Owner" not in q.text())
    x, y = p.find("Second")
    p.click(x + 1, y)
    p.wait_for_text("Second box")
    x, y = p.find("Quit")
    p.click(x + 1, y)
    assert p.finish() == (0, "")
    reports = p.reports()
    assert any(r[0] == "owner dropped" for r in reports)
    assert reports.index(["inner", -1]) < reports.index(["outer", -1])
    assert ["after loop", [True, True]] in reports
    assert reports[-1][:2] == ["live", True], reports[-1]


def test_a_box_closed_from_inside_its_own_loop_and_reopened(run):
    # The inner box's callbacks open yet another box and answer it; the
    # outer one is ended by its close button afterwards.
    p = run("""
        tui = vellum.Tui()
        tui.init()
        depth = [0]
        def nest():
            depth[0] += 1
            try:
                answer = vellum.MessageBoxWindow.information("Level %d" % depth[0],
                                                             "Depth %d" % depth[0], ["Deeper"])
            finally:
                depth[0] -= 1
            report("level", depth[0] + 1, answer)
        b = vellum.Button("Nest")
        b.setGeometry(vellum.Rect(0, 23, 6, 1))
        b.on_click(nest)
        b.show()
        q = vellum.Button("Quit")
        q.setGeometry(vellum.Rect(10, 23, 6, 1))
        q.on_click(tui.quit)
        q.show()
        report("ready")
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("Nest")
    for level in (1, 2, 3):
        p.click(*p.find("Nest"))
        p.wait_for_text("Depth %d" % level)
    # Answer the innermost box, then the next one.
    for level in (3, 2):
        p.click(*p.find("Deeper"))
        p.wait_for_report(lambda r, level=level: r == ["level", level, 0])
        p.wait_for(lambda q, level=level: "Depth %d" % level not in q.text())
    p.click(*p.find("Quit"))
    assert p.finish() == (0, "")
    assert p.reports()[1:] == [["level", 3, 0], ["level", 2, 0], ["level", 1, -1]]


EVERY_ORDER = LIVE_COUNT + """
import itertools
import weakref
from vellum import Button, MouseEvent, KeyboardEvent, KeyboardEventType, Painter
from vellum import RadioButton, RadioButtonGroup, Rect, Widget, Window

tui = vellum.Tui()
tui.init()

def frame(*events):
    for e in events:
        tui.postInputEvent(e)
    tui.processEvents()

def mouse(x, y, left):
    e = MouseEvent()
    e.x, e.y, e.leftButtonPressed = x, y, left
    return e

def key(ch):
    e = KeyboardEvent()
    e.keyChar, e.virtualKeyCode, e.eventType = ch, ord(ch.upper()), KeyboardEventType.KeyDown
    return e

class Dragged(Widget):
    # Takes the drag, so the engine keeps it as the drag target.
    def mouseEvent(self, event):
        if event.eventType == vellum.MouseEventType.Drag:
            self.drags += 1
        return vellum.EventProcessResult.Finished

current = {}
wanted = set()

class Sheet(Widget):
    # Painters exist only from inside a frame: the first frame makes the
    # painter of `painted`, later ones draw through it while it is kept.
    def draw(self):
        if "painter" in wanted:
            wanted.discard("painter")
            current["painter"] = Painter(current["painted"])
        if "painter" in current:
            current["painter"].drawText(Rect(0, 0, 6, 1), "paint", vellum.Color())

sheet = Sheet()
sheet.setGeometry(Rect(0, 0, 1, 1))
sheet.show()
baseline = live()

def build():
    window = Window()
    window.setGeometry(Rect(0, 8, 24, 8))
    window.show()
    child = Button("child", window)
    child.setGeometry(Rect(1, 1, 8, 1))
    child.show()
    child.on_click(lambda: child.setText("clicked"))   # child <-> callback cycle
    r1 = RadioButton("r1", window)
    r1.setGeometry(Rect(1, 3, 8, 1))
    r1.show()
    r2 = RadioButton("r2", window)
    group = RadioButtonGroup()
    group.addButton(r1, 1)
    group.addButton(r2, 2)
    r1.on_checked_changed(lambda on: r2.setChecked(not on))
    dragged = Dragged()
    dragged.drags = 0
    dragged.setGeometry(Rect(30, 21, 6, 2))
    dragged.show()
    painted = Widget()
    painted.setGeometry(Rect(40, 21, 6, 2))
    painted.show()
    tui.focusWidget(child)
    return dict(window=window, child=child, r1=r1, r2=r2, group=group, dragged=dragged,
                painted=painted)

NAMES = ["window", "child", "r1", "group", "dragged", "painter"]
orders = list(itertools.permutations(NAMES))[::12]
problems = []
for order in orders:
    objects = current
    objects.update(build())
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
report("done", len(orders), problems, after == baseline,
       {k: (baseline.get(k), after.get(k)) for k in set(baseline) | set(after)
        if baseline.get(k) != after.get(k)})
tui.deinit()
"""


def test_widgets_in_every_role_dropped_in_many_orders_with_frames_between(run):
    p = run(EVERY_ORDER)
    assert p.finish(timeout=300) == (0, "")
    assert p.reports() == [["done", 60, [], True, {}]]

"""Ownership across the boundary: dropping references in any order never
leaves the engine pointing at a destroyed object, engine-held callables are
released with their widgets, and references to objects the engine destroys
become destroyed-object references."""

import gc
import itertools
import os
import subprocess
import sys
import textwrap
import weakref

import pytest

import vellum
from vellum import Button, MouseEvent, RadioButton, RadioButtonGroup, Tui, Widget, Window

pytestmark = pytest.mark.sanitized


class Probe:
    """A callable whose collection shows that the engine let go of it."""

    def __init__(self, action=None):
        self.calls = 0
        self.action = action

    def __call__(self, *args):
        self.calls += 1
        if self.action:
            self.action()


def collect():
    gc.collect()
    gc.collect()


@pytest.fixture(autouse=True)
def no_engine_left():
    yield
    collect()
    assert Tui.instance() is None


def exercise(objects):
    """Touches every surviving object the ways that read engine lists."""
    for obj in objects.values():
        if isinstance(obj, Widget):
            obj.getChildren()
            obj.getParent()
            obj.hide()
            obj.show()
            obj.mouseEvent(MouseEvent())
        elif isinstance(obj, RadioButtonGroup):
            obj.getCheckedButton()
        elif isinstance(obj, Tui):
            obj.getFocusedWidget()
            obj.isMouseHoverWidget(None)
    for name in ("r1", "r2"):
        if name in objects:
            objects[name].setChecked(True)


def build():
    tui = Tui()
    window = Window()
    window.show()
    child = Button("b", window)
    child.show()
    r1 = RadioButton("1", window)
    r2 = RadioButton("2", window)
    r1.show()
    r2.show()
    group = RadioButtonGroup()
    group.addButton(r1, 1)
    group.addButton(r2, 2)
    tui.focusWidget(child)
    probes = [Probe() for _ in range(4)]
    window.on_close(probes[0])
    child.on_click(probes[1])
    r1.on_checked_changed(probes[2])
    child.on_mouse_event(probes[3])
    objects = dict(tui=tui, window=window, child=child, r1=r1, r2=r2, group=group)
    return objects, [weakref.ref(p) for p in probes]


ORDERS = list(itertools.permutations(["tui", "window", "child", "r1", "group"]))


@pytest.mark.parametrize("order", ORDERS[::7] + [ORDERS[-1]], ids=lambda o: "-".join(o))
def test_dropping_references_in_any_order(order):
    objects, probes = build()
    watched = {name: weakref.ref(obj) for name, obj in objects.items()}
    for name in order:
        del objects[name]
        collect()
        assert watched[name]() is None
        exercise(objects)
        if "tui" in objects:
            focused = objects["tui"].getFocusedWidget()
            assert focused is None or focused in objects.values()
    objects.clear()
    collect()
    assert all(ref() is None for ref in watched.values())
    assert all(probe() is None for probe in probes)


def check_tree(items):
    for w in filter(None, items):
        assert all(c in items for c in w.getChildren())
        assert w.getParent() is None or w.getParent() in items


def test_every_order_of_parent_and_children():
    for order in itertools.permutations(range(4)):
        tui = Tui()
        root = Widget()
        root.show()
        middle = Widget(root)
        middle.show()
        leaf = Widget(middle)
        leaf.show()
        hidden = Widget(middle)
        tui.focusWidget(leaf)
        items = [root, middle, leaf, hidden]
        del root, middle, leaf, hidden
        refs = [weakref.ref(w) for w in items]
        for index in order:
            items[index] = None
            collect()
            check_tree(items)
            assert tui.getFocusedWidget() in items
        assert all(ref() is None for ref in refs)
        del tui


def test_callables_are_released_with_their_widget():
    w = Widget()
    probe = Probe()
    w.on_mouse_event(probe)
    w.on_mouse_clicked(probe)
    watch = weakref.ref(probe)
    del probe
    collect()
    assert watch() is not None
    del w
    collect()
    assert watch() is None


def test_cycles_through_callbacks_are_collected():
    class Dialog(Window):
        def __init__(self):
            super().__init__()
            self.ok = Button("OK", self)
            self.ok.on_click(self.accept)
            self.on_close(lambda: self.hide())
            self.probe = Probe()
            self.ok.on_mouse_event(self.probe)

        def accept(self):
            pass

    d = Dialog()
    watched = [weakref.ref(d), weakref.ref(d.ok), weakref.ref(d.probe)]
    del d
    collect()
    assert [ref() for ref in watched] == [None, None, None]


def test_callbacks_held_through_a_reference_are_not_collected():
    # A reference does not own the widget's callables: a cycle through one
    # must not look like garbage while the engine still holds the callable.
    terminal = vellum.TerminalWindow()
    handle = terminal.getChildren()[0]
    probe = Probe()
    probe.handle = handle
    handle.on_mouse_event(probe)
    watch = weakref.ref(probe)
    del probe, handle
    collect()
    assert watch() is not None and watch().handle.getParent() is terminal
    del terminal
    collect()
    assert watch() is None


def test_removed_listener_releases_its_callable():
    w = Widget()
    probe = Probe()
    ident = w.on_mouse_drag(probe)
    watch = weakref.ref(probe)
    del probe
    w.removeEventListener("mouseDrag", ident)
    collect()
    assert watch() is None


def test_widget_dropped_inside_the_engine_is_destroyed_after_the_call():
    # b's own callback drops the last references to b and to the group while
    # the group is still walking its buttons.
    holder = {}
    a, group = RadioButton("a"), RadioButtonGroup()
    holder["b"] = RadioButton("b")
    holder["b"].show()
    group.addButton(a, 1)
    group.addButton(holder["b"], 2)
    holder["b"].setChecked(True)
    holder["group"] = group
    del group
    seen = {}

    def on_unchecked(checked):
        if not checked:
            b_ref = weakref.ref(holder["b"])
            holder.clear()
            collect()
            # Parked: its Python object is gone, the engine object waits.
            seen["during"] = (b_ref(), watch() is not None)

    probe = Probe()
    holder["b"].on_checked_changed(probe)
    holder["b"].on_checked_changed(on_unchecked)
    watch = weakref.ref(probe)
    del probe
    a.setChecked(True)
    assert seen["during"] == (None, True)
    collect()
    assert watch() is None
    assert a.isChecked()


def test_engine_reference_identity():
    t = Tui()
    assert Tui.instance() is t
    second = Tui()
    assert Tui.instance() is second
    del second
    collect()
    assert Tui.instance() is None
    del t


def test_a_second_engine_is_refused_while_one_is_initialised():
    from vellum.testing import Pilot
    with Pilot(20, 5) as pilot:
        with pytest.raises(RuntimeError, match="another Tui is initialised"):
            Tui()
        with pytest.raises(RuntimeError, match="another Tui is initialised"):
            with Pilot(20, 5):
                pass
        # The refused engines replaced nothing.
        assert Tui.instance() is pilot.tui
        spare = None
    # Given back: a new engine may replace it again.
    spare = Tui()
    assert Tui.instance() is spare
    del spare
    collect()


def test_references_to_engine_built_widgets_are_detached():
    terminal = vellum.TerminalWindow()
    container = terminal.getChildren()[0]
    scroll = container.getChildren()[0]
    assert container.getParent() is terminal
    del terminal
    collect()
    for ref in (container, scroll):
        assert not isinstance(ref, Widget)
        assert repr(ref) == "<destroyed vellum object>"
        with pytest.raises(ReferenceError):
            ref.show()
    with pytest.raises(TypeError):
        Widget().addChild(container)


def test_owned_objects_keep_their_class_and_identity():
    parent = Window()
    child = Button(parent)
    child.show()
    del parent
    collect()
    assert isinstance(child, Button) and child.getParent() is None
    child.show()


def test_interpreter_exit_with_engine_objects_still_holding_callables():
    program = textwrap.dedent("""
        import sys
        import vellum

        class Noisy:
            def __init__(self, widget):
                self.widget = widget   # widget -> callback -> widget: a cycle
            def __call__(self, *args):
                pass
            def __del__(self):
                print("released", flush=True)

        tui = vellum.Tui()
        w = vellum.Window()
        w.show()
        w.on_close(Noisy(w))
        b = vellum.Button("x", w)
        b.on_click(Noisy(b))
        tui.focusWidget(b)
        """)
    result = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                            timeout=60, env={**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)})
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["released", "released"]

"""Python overrides reached through the engine's virtual calls, and callbacks."""

import pytest

import vellum
from vellum import (Button, EventProcessResult, KeyboardEvent, MouseEvent, Rect, Size,
                    SizePolicy, Widget, Window)

pytestmark = pytest.mark.sanitized


def click_event(x=0, y=0):
    e = MouseEvent()
    e.x, e.y, e.eventType = x, y, vellum.MouseEventType.Click
    return e


class TestRouting:
    def test_geometry_override_is_what_the_engine_sees(self):
        class Placed(Widget):
            def geometry(self):
                return Rect(1, 2, 3, 4)

        w = Placed()
        assert Widget.geometry(w) == Rect(1, 2, 3, 4)
        parent = Widget()
        parent.setGeometry(Rect(0, 0, 10, 10))
        w.setParent(parent)
        # The base child area reads geometry() through the virtual slot.
        plain = Widget()
        assert Widget.getChildDrawableArea(Placed(), plain) == Rect(0, 0, 3, 4)

    def test_super_reaches_the_engine_without_recursion(self):
        calls = []

        class Sized(Widget):
            def getMinimumSize(self):
                calls.append("py")
                base = super().getMinimumSize()
                return Size(base.width + 1, base.height)

            def setMinimumSize(self, newMinSize):
                calls.append("set")
                Widget.setMinimumSize(self, Size(newMinSize.width * 2, newMinSize.height))

        w = Sized()
        w.setMinimumSize(Size(3, 1))
        assert Widget.getMinimumSize(w).width == 7
        assert calls == ["set", "py"]

    def test_child_is_passed_as_its_own_object(self):
        seen = []

        class Container(Widget):
            def getChildDrawableArea(self, childWidget):
                seen.append(childWidget)
                return Rect(1, 1, 5, 5)

        c = Container()
        child = Button(parent=c)
        assert Widget.getChildDrawableArea(c, child) == Rect(1, 1, 5, 5)
        assert seen[0] is child

    def test_only_listed_operations_are_routed(self):
        calls = []

        class W(Window):
            def keyboardEvent(self, event):
                calls.append("window keyboard")
                return EventProcessResult.Finished

        class P(Widget):
            def keyboardEvent(self, event):
                calls.append("widget keyboard")
                return EventProcessResult.Finished

            def addEventListener(self, *args):
                calls.append("add")

        assert Widget.keyboardEvent(W(), KeyboardEvent()) == EventProcessResult.PassDown
        p = P()
        assert Widget.keyboardEvent(p, KeyboardEvent()) == EventProcessResult.Finished
        assert p.on_keyboard_event(lambda e: None) == 1
        assert calls == ["widget keyboard"]

    def test_plain_class_never_calls_python(self):
        # A horizontal layout sums its children's minimum sizes through the
        # virtual slot: a subclass's override counts, a method attached to
        # the bound class later does not.
        class Wide(Widget):
            def getMinimumSize(self):
                return Size(40, 1)

        def measure(child):
            layout = vellum.HorizontalLayoutWidget()
            child.setParent(layout)
            child.setMinimumSize(Size(3, 1))
            child.setHorizontalSizePolicy(vellum.Shrink)
            child.show()
            return vellum.HorizontalLayoutWidget.getMinimumSize(layout).width

        plain = measure(Widget())
        assert measure(Wide()) == plain + 37
        original = Widget.__dict__["getMinimumSize"]
        try:
            Widget.getMinimumSize = lambda self: Size(99, 1)
            assert measure(Widget()) == plain
        finally:
            Widget.getMinimumSize = original

    def test_terminal_window_routes_draw_only(self):
        class T(vellum.TerminalWindow):
            def geometry(self):
                return Rect(0, 0, 1, 1)

        t = T()
        t.setGeometry(Rect(0, 0, 30, 10))
        assert vellum.Window.geometry(t) == Rect(0, 0, 30, 10)


class TestFailures:
    def test_mouse_event_returning_none_is_runtime_error(self):
        class Forgetful(Widget):
            def mouseEvent(self, event):
                pass

        with pytest.raises(RuntimeError, match="mouseEvent"):
            Widget.mouseEvent(Forgetful(), MouseEvent())

    def test_wrong_result_type_is_runtime_error(self):
        class Wrong(Widget):
            def geometry(self):
                return (1, 2, 3, 4)

        with pytest.raises(RuntimeError):
            Wrong().getChildDrawableArea(None)

    def test_override_exception_comes_back_unchanged(self):
        error = ValueError("x")

        class Raising(Button):
            def mouseEvent(self, event):
                raise error

        parent = Widget()
        with pytest.raises(ValueError) as info:
            Widget.mouseEvent(Raising(parent), click_event())
        assert info.value is error
        assert "mouseEvent" in "".join(str(entry.name) for entry in info.traceback)


class TestCallbacks:
    def test_events_are_copies(self):
        seen = []
        w = Widget()

        def first(event):
            seen.append(event.x)
            event.x = 5

        w.on_mouse_event(first)
        w.on_mouse_clicked(lambda event: seen.append(event.x))
        event = click_event(x=2)
        assert w.mouseEvent(event) == EventProcessResult.PassDown
        assert seen == [2, 2] and event.x == 2

    def test_order_and_exceptions(self):
        order = []
        w = Widget()
        w.on_mouse_event(lambda e: order.append(1))
        w.on_mouse_event(lambda e: (_ for _ in ()).throw(KeyError("k")))
        w.on_mouse_event(lambda e: order.append(3))
        with pytest.raises(KeyError):
            w.mouseEvent(click_event())
        assert order == [1]

    def test_empty_callback_raises_when_called(self):
        b = Button()
        b.on_click(None)
        with pytest.raises(Exception):
            b.mouseEvent(click_event())

    def test_class_callbacks_get_their_arguments(self):
        got = []
        r = vellum.RadioButton()
        r.on_checked_changed(lambda checked: got.append(checked))
        r.setChecked(True)
        r.setChecked(False)
        t = vellum.LineTextInput()
        t.on_text_changed(lambda text: got.append(text))
        t.setText("hé")
        assert got == [True, False, "hé"] and type(got[0]) is bool

    def test_callback_may_remove_itself(self):
        w = Widget()
        calls = []

        def once(event):
            calls.append(1)
            w.removeEventListener("mouseEvent", ident)

        ident = w.on_mouse_event(once)
        w.mouseEvent(click_event())
        w.mouseEvent(click_event())
        assert calls == [1]

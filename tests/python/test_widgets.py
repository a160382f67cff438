"""Widget class bindings: bases, constructors, docstrings, references, listeners."""

import pytest

import vellum
from vellum import (Button, CanvasWidget, CheckBox, Label, LineTextInput, ListView, ProgressBar,
                    RadioButton, RadioButtonGroup, Rect, Size, TableWidget, TextArea, Widget,
                    Window)

WIDGET_CLASSES = {
    "Window": "Widget", "Button": "Widget", "Label": "Widget", "LineTextInput": "Widget",
    "TerminalWindow": "Window", "RadioButton": "Widget", "ScrollWidget": "Widget",
    "TableWidget": "Widget", "CanvasWidget": "Widget", "HorizontalLayoutWidget": "Widget",
    "VerticalLayoutWidget": "Widget", "MarginContainerWidget": "Widget",
    "MaximizeContainerWidget": "Widget", "WindowResizeHandle": "Widget",
}


@pytest.mark.parametrize("name, base", sorted(WIDGET_CLASSES.items()))
def test_bases_and_parent_constructor(name, base):
    cls = getattr(vellum, name)
    assert cls.__bases__ == (getattr(vellum, base),)
    parent = Widget()
    w = cls("t", parent) if cls is Label else cls(parent=parent)
    assert w.getParent() is parent
    assert not w.isVisible() and parent.getChildren() == []


def test_radio_button_group_is_not_a_widget():
    group = RadioButtonGroup()
    assert RadioButtonGroup.__bases__ != (Widget,)
    assert not isinstance(group, Widget)
    with pytest.raises(TypeError):
        Widget(parent=group)
    with pytest.raises(TypeError):
        group.addButton(Button(), 1)


class TestConstructors:
    def test_overload_without_text_is_tried_first(self):
        parent = Widget()
        assert Button(parent).getParent() is parent
        assert Button(parent=parent).getText() == ""
        assert Button(None).getParent() is None
        b = Button("OK", parent)
        assert (b.getText(), b.getParent()) == ("OK", parent)
        assert RadioButton(text="r").getText() == "r"
        assert Button.__init__.__doc__ == "Create an empty button\nCreate a button with text"

    def test_label_needs_text(self):
        with pytest.raises(TypeError):
            Label()
        with pytest.raises(TypeError):
            Label(parent=None)
        assert Label("hi").getText() == "hi"

    def test_subclass_must_call_base_init(self):
        class Forgetful(Widget):
            def __init__(self):
                pass
        with pytest.raises(TypeError) as info:
            Forgetful()
        assert str(info.value) == "vellum.Widget.__init__() must be called when overriding __init__"

    def test_no_new_attributes(self):
        with pytest.raises(AttributeError):
            Widget().extra = 1


class TestDocstrings:
    def test_reregistered_methods_have_none(self):
        assert not Window.draw.__doc__
        assert not Button.mouseEvent.__doc__
        assert not Button.setMinimumSize.__doc__
        assert Widget.draw.__doc__ == "Draw the widget (override in Python subclass for custom drawing)"
        assert Window.draw is not Widget.draw

    def test_maximize_container_inherits_minimum_size(self):
        assert vellum.MaximizeContainerWidget.getMinimumSize is Widget.getMinimumSize
        assert vellum.MaximizeContainerWidget.getMinimumSize.__doc__ == "Get minimum size"

    def test_class_docstrings(self):
        assert Widget.__doc__ == "Base class for all UI widgets"
        assert vellum.MarginContainerWidget.__doc__ == \
            "Container widget that adds margins around its child"
        assert Window.__init__.__doc__ is None


class TestTree:
    def test_returned_references_are_the_owners(self):
        p = Widget()
        c = Widget(parent=p)
        assert c.getParent() is p
        c.show()
        p.addChild(c)
        first, second = p.getChildren(), p.getChildren()
        assert first == [c] and first[0] is c and first is not second
        assert Widget().getParent() is None

    def test_children_of_engine_made_widgets_are_their_most_derived_class(self):
        w = Window()
        kinds = {type(child).__name__ for child in w.getChildren()}
        assert kinds <= {"WindowResizeHandle"}

    def test_none_is_accepted_where_a_widget_is_taken(self):
        w = Widget()
        w.addChild(None)
        w.removeChild(None)
        w.setParent(None)
        assert w.getChildren() == []

    def test_geometry_results_are_copies(self):
        w = Widget()
        w.setGeometry(Rect(1, 2, 3, 4))
        g = w.geometry()
        g.x = 50
        assert w.geometry() == Rect(1, 2, 3, 4)
        w.setMinimumSize(newMinSize=Size(5, 6))
        s = w.getMinimumSize()
        s.width = 0
        assert w.getMinimumSize().width == 5

    def test_policies(self):
        w = Widget()
        w.setVerticalSizePolicy(vellum.Expanding)
        assert w.getVerticalSizePolicy() == vellum.SizePolicy.Expanding
        assert w.getHorizontalSizePolicy() == vellum.SizePolicy.Fixed
        with pytest.raises(TypeError):
            w.setHorizontalSizePolicy(1)

    def test_cycles_are_refused(self):
        a, b = Widget(), Widget()
        b.setParent(a)
        with pytest.raises(ValueError):
            a.setParent(b)


class TestListeners:
    def test_ids_per_list(self):
        w = Widget()
        f = lambda e: None  # noqa: E731
        assert [w.on_mouse_event(f), w.on_mouse_clicked(f), w.on_mouse_moved(f),
                w.on_mouse_drag(f), w.on_keyboard_event(f)] == [1, 1, 1, 1, 1]
        assert w.on_mouse_clicked(f) == 2
        w.removeEventListener("mouseClicked", 2)
        assert w.on_mouse_clicked(callback=f) == 2

    def test_class_events_count_separately(self):
        b = Button()
        assert b.on_mouse_event(lambda e: None) == 1
        assert b.on_click(lambda: None) == 1
        assert b.on_click(None) == 2
        with pytest.raises(ValueError) as info:
            b.removeEventListener("buttonClicked", 1)
        assert str(info.value) == "不支持的事件类型"
        assert Window().on_close(lambda: None) == 1
        assert LineTextInput().on_text_changed(lambda text: None) == 1

    def test_radio_button_removal(self):
        calls = []
        r = RadioButton()
        first = r.on_checked_changed(lambda v: calls.append(("a", v)))
        r.on_checked_changed(lambda v: calls.append(("b", v)))
        r.removeEventListener("checkedChanged", first)
        r.setChecked(True)
        assert calls == [("b", True)]

    @pytest.mark.parametrize("bad", [5, "f", object()])
    def test_non_callables_are_refused(self, bad):
        w = Button()
        for register in (w.on_mouse_event, w.on_click):
            with pytest.raises(TypeError):
                register(bad)
        assert w.on_click(lambda: None) == 1

    def test_unknown_event_name(self):
        with pytest.raises(ValueError) as info:
            Widget().removeEventListener("windowClose", 1)
        assert str(info.value) == "不支持的事件类型"
        with pytest.raises(TypeError):
            Widget().removeEventListener("mouseMoved", 2 ** 31)


class TestWidgetMethods:
    def test_line_text_input_set_text_by_keyword(self):
        t = LineTextInput()
        t.setText(str="héllo")
        assert t.getText() == "héllo"
        assert LineTextInput.setText.__doc__ == "Set input text"

    def test_table_errors(self):
        t = TableWidget()
        t.setSize(rows=2, cols=2)
        t.setCell(1, 1, "x")
        with pytest.raises(IndexError) as info:
            t.setCell(2, 0, "x")
        assert str(info.value) == "TableWidget::setCell: row or col out of range"

    def test_canvas_widget(self):
        c = CanvasWidget()
        c.setSize(3, 2)
        c.setPixel(0, 0, vellum.Pixel())
        c.clearPixel(0, 0)
        assert (c.canvasWidth(), c.canvasHeight()) == (3, 2)
        assert c.getMinimumSize().width == 3

    def test_radio_group(self):
        group = RadioButtonGroup()
        a, b = RadioButton("a"), RadioButton("b")
        group.addButton(a, 1)
        group.addButton(button=b, id=2)
        assert group.getCheckedButton() is None
        b.setChecked(True)
        a.setChecked(True)
        assert group.getCheckedButton() is a and not b.isChecked()
        group.removeButton(a)
        b.setChecked(True)
        assert a.isChecked() and group.getCheckedButton() is b

    def test_message_box_is_static(self):
        with pytest.raises(TypeError):
            vellum.MessageBoxWindow()
        # With no engine the box is not shown.
        assert vellum.Tui.instance() is None
        assert vellum.MessageBoxWindow.question("t", "m", ["ok"]) == -1
        assert vellum.MessageBoxWindow.exec("t", "m", [], icon=None) == -1


FOCUSED_BY_DEFAULT = [CheckBox, ListView, ProgressBar, TextArea]


@pytest.mark.parametrize("cls", FOCUSED_BY_DEFAULT)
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


@pytest.mark.parametrize("cls", FOCUSED_BY_DEFAULT)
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

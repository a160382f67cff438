"""Key bindings: where a key press goes once the widgets had it, which binding
wins, what the text widgets leave to bindings, and Ctrl+C."""

import pytest

import vellum
from vellum import Rect
from vellum.testing import Pilot


class Screen:
    """A window with a button, a field and a text area, none focused."""

    def __init__(self, tui):
        self.window = vellum.Window()
        self.window.setGeometry(Rect(2, 2, 40, 12))
        self.button = vellum.Button("OK", self.window)
        self.button.setGeometry(Rect(1, 1, 6, 1))
        self.field = vellum.LineTextInput(self.window)
        self.field.setGeometry(Rect(1, 3, 20, 1))
        self.area = vellum.TextArea(self.window)
        self.area.setGeometry(Rect(1, 5, 20, 3))
        for widget in (self.button, self.field, self.area, self.window):
            widget.show()
        self.heard = []

    def hear(self, name):
        return lambda: self.heard.append(name)


@pytest.fixture
def screen():
    with Pilot(60, 20) as pilot:
        s = Screen(pilot.tui)
        pilot.turn()
        yield pilot, s


class TestWhereABindingFires:
    def test_q_fires_with_nothing_focused_or_a_button_but_not_in_text(self, screen):
        pilot, s = screen
        pilot.tui.bind("q", s.hear("q"))
        pilot.press("q")
        pilot.tui.focusWidget(s.button)
        pilot.press("q")
        assert s.heard == ["q", "q"]
        for text in (s.field, s.area):
            pilot.tui.focusWidget(text)
            pilot.press("q")
            assert text.getText() == "q"
        assert s.heard == ["q", "q"]

    def test_a_widgets_binding_shadows_the_engines_while_focus_is_inside(self, screen):
        pilot, s = screen
        pilot.tui.bind("f2", s.hear("engine"))
        s.window.bind("f2", s.hear("window"))
        s.button.bind("f2", s.hear("button"))
        pilot.tui.focusWidget(s.button)
        pilot.press("f2")
        pilot.tui.focusWidget(s.field)  # inside the window, no binding of its own
        pilot.press("f2")
        other = vellum.Button("Other")
        other.setGeometry(Rect(50, 18, 7, 1))
        other.show()
        pilot.tui.focusWidget(other)
        pilot.press("f2")
        assert s.heard == ["button", "window", "engine"]

    def test_a_roots_binding_holds_while_it_is_on_top_and_nothing_is_focused(self, screen):
        pilot, s = screen
        s.window.bind("x", s.hear("window"))
        pilot.tui.bind("x", s.hear("engine"))
        pilot.press("x")
        cover = vellum.Window()
        cover.setGeometry(Rect(30, 10, 10, 5))
        cover.show()
        pilot.press("x")
        assert s.heard == ["window", "engine"]

    def test_the_binding_made_last_wins_and_unbind_gives_the_key_back(self, screen):
        pilot, s = screen
        first = pilot.tui.bind("ctrl+o", s.hear("first"))
        second = pilot.tui.bind("ctrl+o", s.hear("second"))
        pilot.press("ctrl+o")
        assert pilot.tui.unbind(second) is True
        assert pilot.tui.unbind(second) is False
        pilot.press("ctrl+o")
        assert pilot.tui.unbind(first) is True
        pilot.press("ctrl+o")
        assert s.heard == ["second", "first"]
        assert s.button.unbind(1) is False

    def test_a_list_of_keys_and_upper_case_as_shift(self, screen):
        pilot, s = screen
        pilot.tui.bind("q, ctrl+q", s.hear("quit"))
        pilot.tui.bind("shift+x", s.hear("X"))
        pilot.tui.bind("?", s.hear("help"))
        pilot.press("q", "ctrl+q", "x", "X", "?")
        assert s.heard == ["quit", "quit", "X", "help"]

    def test_a_widget_that_takes_the_key_keeps_it(self, screen):
        pilot, s = screen
        pilot.tui.bind("enter", s.hear("engine"))
        clicks = []
        s.button.on_click(lambda: clicks.append(1))
        pilot.tui.focusWidget(s.button)
        pilot.press("enter")
        assert (clicks, s.heard) == ([1], [])


class TestPriority:
    def test_runs_before_the_focused_widget_and_before_inner_bindings(self, screen):
        pilot, s = screen
        s.field.bind("a", s.hear("field"))
        pilot.tui.bind("a", s.hear("priority"), priority=True)
        pilot.tui.focusWidget(s.field)
        pilot.press("a")
        assert s.heard == ["priority"]
        assert s.field.getText() == ""

    def test_ctrl_c_ends_the_loop_unless_a_priority_binding_takes_it(self, screen):
        pilot, s = screen
        plain = pilot.tui.bind("ctrl+c", s.hear("plain"))
        pilot.press("ctrl+c")
        assert pilot.tui.isEventLoopShouldQuit()
        assert s.heard == ["plain"]
        pilot.tui.unbind(plain)

    def test_a_priority_ctrl_c_keeps_the_loop(self, screen):
        pilot, s = screen
        pilot.tui.bind("ctrl+c", s.hear("copy"), priority=True)
        pilot.tui.focusWidget(s.field)
        pilot.press("ctrl+c")
        assert s.heard == ["copy"]
        assert not pilot.tui.isEventLoopShouldQuit()


class TestTextWidgetsLeaveKeys:
    @pytest.mark.parametrize("key", ["ctrl+s", "f1", "f12", "escape", "alt+x", "ctrl+p"])
    def test_keys_reach_bindings_while_typing(self, screen, key):
        pilot, s = screen
        pilot.tui.bind(key, s.hear(key))
        for text in (s.field, s.area):
            pilot.tui.focusWidget(text)
            pilot.type("ab")
            pilot.press(key)
        assert s.heard == [key, key]
        assert s.field.getText() == "ab" and s.area.getText() == "ab"

    @pytest.mark.parametrize("key", ["ctrl+a", "ctrl+e", "ctrl+k", "ctrl+u", "ctrl+w", "left",
                                     "home", "delete", "backspace", "x"])
    def test_keys_they_edit_with_stay_theirs(self, screen, key):
        pilot, s = screen
        pilot.tui.bind(key, s.hear(key))
        for text in (s.field, s.area):
            pilot.tui.focusWidget(text)
            pilot.press(key)
        assert s.heard == []

    def test_tab_a_binding_took_does_not_move_the_focus(self, screen):
        pilot, s = screen
        pilot.tui.focusWidget(s.field)
        tab = pilot.tui.bind("tab", s.hear("tab"))
        pilot.press("tab")
        assert pilot.tui.getFocusedWidget() is s.field
        pilot.tui.unbind(tab)
        pilot.press("tab")
        assert pilot.tui.getFocusedWidget() is s.area
        assert s.heard == ["tab"]


class TestNamesAndErrors:
    @pytest.mark.parametrize("keys", [
        "", "ctrl", "ctrl+", "+q", "hyper+q", "f0", "f21", "f01", "enterr", "q,,w", "q,",
        "é", "ctrl+é", "\t",
    ])
    def test_unknown_names_are_refused_and_change_nothing(self, screen, keys):
        pilot, s = screen
        with pytest.raises(ValueError, match="is not a key name"):
            pilot.tui.bind(keys, s.hear("bad"))
        with pytest.raises(ValueError, match="is not a key name"):
            s.button.bind(keys, s.hear("bad"))
        # The next binding takes the first id: nothing was added.
        assert s.button.bind("q", s.hear("q")) == 1
        assert pilot.tui.bind("q", s.hear("q")) == 1

    @pytest.mark.parametrize("keys", [
        "Ctrl+S", "ALT+x", "shift+ctrl+up", "ctrl+shift+up", "f20", "comma", "plus", "space",
        "ctrl+space", "esc", "return", " q , w ", "+", "ctrl+?",
    ])
    def test_names_that_are_keys(self, screen, keys):
        pilot, s = screen
        assert pilot.tui.bind(keys, s.hear(keys)) >= 1

    def test_the_callback_must_be_callable(self, screen):
        pilot, s = screen
        with pytest.raises(TypeError):
            pilot.tui.bind("q", None)


class TestCallbacks:
    def test_a_binding_may_unbind_itself_and_destroy_its_widget(self, screen):
        pilot, s = screen
        state = {}

        def close():
            s.window.unbind(state["id"])
            s.window.hide()
            s.heard.append("closed")
            del s.window

        state["id"] = s.window.bind("ctrl+w", close)
        pilot.tui.focusWidget(s.button)
        pilot.press("ctrl+w")
        pilot.press("ctrl+w")
        assert s.heard == ["closed"]

    def test_an_exception_comes_out_of_the_turn(self, screen):
        pilot, s = screen

        def fail():
            raise KeyError("from the binding")

        pilot.tui.bind("k", fail)
        with pytest.raises(KeyError, match="from the binding"):
            pilot.press("k")

"""Programs used from the keyboard alone, driven by vellum.testing.Pilot (the
keys go in as the bytes a terminal sends, through the engine's parser, and the
screen is read back from the bytes the engine wrote): focus traversal, buttons
and message boxes, the text input's editing keys and the new widgets."""

import pytest

import vellum
from vellum import Color, Rect
from vellum.testing import Pilot, PilotStalled

WHITE = Color(255, 255, 255)
SELECTION = Color(0x00, 0x6E, 0xC8)
PROGRESS = Color(0x00, 0x96, 0x46)


def shown(*widgets):
    for widget in widgets:
        widget.show()
    return widgets


def test_form_filled_in_and_submitted_from_the_keyboard():
    submitted = []
    with Pilot(80, 24) as pilot:
        w = vellum.Window()
        w.setTitle("Form")
        w.setGeometry(Rect(0, 6, 50, 10))
        name = vellum.LineTextInput(w)
        name.setGeometry(Rect(1, 1, 20, 1))
        note = vellum.Label("not focusable", w)
        note.setGeometry(Rect(22, 1, 14, 1))
        news = vellum.CheckBox("News", w)
        news.setGeometry(Rect(1, 3, 10, 1))
        terms = vellum.CheckBox("Terms", w)
        terms.setGeometry(Rect(1, 4, 10, 1))
        submit = vellum.Button("Submit", w)
        submit.setGeometry(Rect(1, 6, 10, 1))
        submit.on_click(lambda: submitted.append(
            (name.getText(), news.isChecked(), terms.isChecked())))
        keep = shown(w, name, note, news, terms, submit)
        pilot.turn()
        assert pilot.find("Submit")
        # Nothing was focused: Tab enters at the first focusable widget.
        pilot.press("tab")
        pilot.type("Ada")
        assert pilot.find("Ada")
        assert pilot.cell(5, 8).bg == WHITE  # the focused field shows white
        pilot.press("tab", " ")  # News on
        assert pilot.find("[x] News")
        assert not pilot.find("[x] Terms")
        pilot.press("tab", "tab", "shift+tab")  # to Submit and back to Terms
        pilot.press("enter")  # Enter toggles a check box
        assert pilot.find("[x] Terms")
        assert submitted == []
        pilot.press("tab")
        row = pilot.screen()[13]
        assert row.startswith(" [ Submit ]"), row
        pilot.press("enter")
        assert submitted == [("Ada", True, True)]
        del keep


def test_clicked_focus_is_not_marked():
    pressed = []
    with Pilot(80, 24) as pilot:
        # Tab moves within the root that holds the focus.
        root = vellum.Widget()
        root.setGeometry(Rect(0, 8, 30, 1))
        a = vellum.Button("Alpha", root)
        a.setGeometry(Rect(1, 0, 9, 1))
        a.on_click(lambda: pressed.append("alpha"))
        b = vellum.Button("Beta", root)
        b.setGeometry(Rect(12, 0, 8, 1))
        b.on_click(lambda: pressed.append("beta"))
        keep = shown(root, a, b)
        pilot.turn()
        pilot.click(3, 8)
        assert pressed == ["alpha"]
        pilot.turn()
        assert pilot.screen()[8].rstrip() == "   Alpha      Beta"
        # Space presses the clicked button again; Tab then marks the next one.
        pilot.press(" ")
        assert pressed == ["alpha", "alpha"]
        pilot.press("tab")
        assert pilot.screen()[8].rstrip() == "   Alpha    [ Beta ]"
        pilot.press(" ")
        assert pressed == ["alpha", "alpha", "beta"]
        del keep


def test_message_box_answered_with_enter_and_dismissed_with_escape():
    answers = []
    with Pilot(80, 24) as pilot:
        b = vellum.Button("Ask")
        b.setGeometry(Rect(2, 22, 7, 1))

        def ask():
            answer = vellum.MessageBoxWindow.question("Q", "Proceed?", ["Sure", "Maybe", "Nope"])
            answers.append((answer, pilot.tui.getFocusedWidget() is b))

        b.on_click(ask)
        b.show()
        pilot.turn()

        def peek(*keys):
            # Opens the box with the keys queued and looks at it once they are
            # used up; the stall then unwinds the box, and the focus with it.
            with pytest.raises(PilotStalled):
                play(*keys)
            screen = "\n".join(pilot.screen())
            assert "Proceed?" in screen
            pilot.turn()
            return screen

        def play(*keys):
            with pilot.batch():
                for key in keys:
                    pilot.press(key)

        # The box's first button has the focus but no mark until a key moves it.
        assert "[Sure]" not in peek("tab", "enter")
        play("tab", "enter", "enter")
        # The Enter that answered did not reach the Ask button: one answer only
        # (another box would stall these turns).
        for _ in range(3):
            pilot.turn()
        assert answers == [(0, True)]
        assert pilot.find("Proceed?") is None

        assert "[Nope]" in peek("enter", "right", "right")  # Ask again, still focused
        assert "[Maybe]" in peek("tab", "enter", "right", "right", "left")
        play("tab", "enter", "right", "right", "left", "enter")
        assert answers[1:] == [(1, True)]

        play(" ", "escape")  # Space presses Ask too
        assert answers[2:] == [(-2, True)]
        assert pilot.find("Proceed?") is None


def test_text_input_editing_keys():
    changes = []
    with Pilot(80, 24) as pilot:
        field = vellum.LineTextInput()
        field.setGeometry(Rect(1, 10, 30, 1))
        field.on_text_changed(changes.append)
        field.show()
        pilot.tui.focusWidget(field)
        pilot.type("hello big world")
        assert changes[-1] == "hello big world"
        pilot.press("ctrl+w")
        assert changes[-1] == "hello big "
        pilot.press("home", "delete")
        assert changes[-1] == "ello big "
        pilot.press("ctrl+e", "!", "ctrl+a", ">")
        assert changes[-1] == ">ello big !"
        pilot.press("right", "right", "ctrl+k")
        assert changes[-1] == ">el"
        pilot.press("end", "x", "y", "left", "ctrl+u")
        assert changes[-1] == "y"
        assert pilot.screen()[10].startswith(" y")
        # One report per edit, none for moving the cursor.
        assert changes[15:] == ["hello big ", "ello big ", "ello big !", ">ello big !", ">el",
                                ">elx", ">elxy", "y"]
        assert (field.getText(), field.getCursorPosition()) == ("y", 0)


def test_list_of_100000_items_scrolled_with_keys_and_wheel():
    selected, activated = [], []
    with Pilot(80, 24) as pilot:
        lv = vellum.ListView()
        lv.setGeometry(Rect(2, 8, 30, 10))
        lv.setItems(["item %d" % i for i in range(100000)])
        lv.on_selection_changed(selected.append)
        lv.on_item_activated(activated.append)
        lv.show()
        pilot.turn()
        assert pilot.find("item 9")
        pilot.press("tab")  # the list is the only focusable widget
        steps = [("down", 0), ("pagedown", 9), ("down", 10)]
        for key, index in steps:
            pilot.press(key)
            assert selected[-1] == index
        assert pilot.screen()[17].strip().startswith("item 10")
        assert pilot.screen()[8].strip().startswith("item 1 ")
        pilot.press("end")
        assert selected[-1] == 99999
        assert pilot.screen()[17].strip().startswith("item 99999")
        assert pilot.cell(3, 17).bg == SELECTION  # the selection, focused from the keyboard
        # The wheel scrolls the view; the selection stays, and the next key
        # brings it back into view.
        pilot.wheel(5, 12, down=False)
        assert selected[-1] == 99999 and lv.getTopIndex() == 99987
        assert pilot.screen()[8].strip().startswith("item 99987")
        pilot.press("up")
        assert selected[-1] == 99998 and lv.getTopIndex() == 99989
        pilot.press("home")
        assert selected[-1] == 0
        assert pilot.screen()[8].strip().startswith("item 0")
        pilot.wheel(5, 12, down=True)
        assert selected[-1] == 0 and lv.getTopIndex() == 3
        assert activated == []
        pilot.press("enter")
        assert activated == [0]


def test_progress_bar_moves():
    values = []
    with Pilot(80, 24) as pilot:
        root = vellum.Widget()
        root.setGeometry(Rect(0, 10, 30, 3))
        bar = vellum.ProgressBar(root)
        bar.setGeometry(Rect(0, 0, 20, 1))
        bar.setRange(0, 200)
        bar.setFormat("{percent}%")
        step = vellum.Button("Step", root)
        step.setGeometry(Rect(0, 2, 8, 1))

        def advance():
            bar.setValue(bar.getValue() + 50)
            values.append(bar.getValue())

        step.on_click(advance)
        keep = shown(root, bar, step)
        pilot.turn()

        def filled():
            return sum(1 for x in range(20) if pilot.cell(x, 10).bg == PROGRESS)

        assert pilot.find("0%") and filled() == 0
        pilot.press("tab")  # the bar
        pilot.press("tab")  # the button
        for percent, cells in [(25, 5), (50, 10)]:
            pilot.press("enter")
            assert pilot.find("%d%%" % percent)
            assert filled() == cells
        pilot.press("enter", "enter")
        assert values == [50, 100, 150, 200]
        assert pilot.find("100%") and filled() == 20
        del keep


def test_text_area_edited_over_several_lines():
    changes = []
    with Pilot(80, 24) as pilot:
        area = vellum.TextArea()
        area.setGeometry(Rect(0, 8, 22, 4))
        area.on_text_changed(changes.append)
        area.show()
        pilot.turn()
        pilot.press("tab")
        pilot.type("first line\nsecond\nthird")
        assert changes[-1] == "first line\nsecond\nthird"
        assert pilot.screen()[10].startswith("third")
        assert [row[:20].rstrip() for row in pilot.screen()[8:10]] == ["first line", "second"]
        pilot.press("up", "up", "end", "!")  # end of the first line
        assert changes[-1] == "first line!\nsecond\nthird"
        pilot.press("down", "home", "ctrl+k")  # Ctrl+K empties the second line
        assert changes[-1] == "first line!\n\nthird"
        pilot.press("backspace")  # Backspace joins it to the first
        assert changes[-1] == "first line!\nthird"
        # Long text wraps at a word and scrolls the view to the cursor.
        pilot.press("down", "end")
        pilot.type(" and some more words to wrap\nx\ny")
        assert changes[-1].endswith("wrap\nx\ny")
        assert pilot.screen()[11].startswith("y")
        assert (area.getText(), list(area.getCursorPosition())) == (
            "first line!\nthird and some more words to wrap\nx\ny", [3, 1])

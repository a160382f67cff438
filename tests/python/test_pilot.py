"""vellum.testing.Pilot: an application driven on the in-memory console, with
input going through the terminal parser and the screen read back from the
bytes the engine wrote."""

import sys

import pytest

import vellum
from vellum import Color, Rect
from vellum.testing import Pilot, PilotStalled, key_bytes

# The pilot's engine and clock outlive each other in either order.
pytestmark = pytest.mark.sanitized

GREY = Color(90, 90, 90)


class Logger(vellum.Widget):
    """Records what reaches it, as short strings."""

    def __init__(self, log, parent=None):
        super().__init__(parent)
        self.log = log

    def mouseEvent(self, event):
        kind = event.eventType
        if kind != vellum.MouseEventType.Move and kind != vellum.MouseEventType.All:
            self.log.append("%s %d,%d" % (kind.name, event.x, event.y))
        return vellum.EventProcessResult.Finished

    def keyboardEvent(self, event):
        if event.eventType == vellum.KeyboardEventType.KeyDown:
            mods = "".join(m for m, held in [("C", event.ctrlPressed), ("S", event.shiftPressed),
                                              ("A", event.altPressed)] if held)
            self.log.append("%d %r %s" % (event.virtualKeyCode, event.keyChar, mods))
        return vellum.EventProcessResult.Finished


def window_with_button(text="Press", at=(10, 8)):
    window = vellum.Window()
    window.setTitle("Win")
    window.setGeometry(Rect(at[0], at[1], 30, 8))
    button = vellum.Button(text, window)
    button.setGeometry(Rect(2, 1, 8, 1))
    button.show()
    window.show()
    return window, button


class TestScreen:
    def test_screen_cell_and_find_read_what_was_drawn(self):
        with Pilot(width=50, height=16) as pilot:
            assert pilot.tui is vellum.Tui.instance()
            keep = window_with_button("Press")
            label = vellum.Label("Zoë 世界")
            label.setGeometry(Rect(2, 14, 12, 1))
            label.show()
            pilot.turn()
            assert (pilot.tui.width(), pilot.tui.height()) == (50, 16)
            screen = pilot.screen()
            assert len(screen) == 16
            # The window's content area starts below its title row.
            assert screen[8][10:20] == "Win       "
            assert screen[10][10:20] == "   Press  "
            assert pilot.find("Press") == (13, 10)
            # Cells, not string positions: the wide characters take two each.
            assert pilot.find("世界") == (7, 14)
            assert pilot.find("Absent") is None
            cell = pilot.cell(13, 10)
            assert (cell.char, cell.bg) == ("P", GREY)
            assert pilot.cell(8, 14).char == ""  # right half of 世
            with pytest.raises(IndexError):
                pilot.cell(50, 0)
            del keep

    def test_clock_and_overlay_start_from_zero_and_move_only_when_advanced(self):
        with Pilot(40, 10, statisticsOverlay=True) as pilot:
            pilot.turn()
            assert pilot.screen()[0].startswith("frameCnt: 1, FPS: 0.00")
            pilot.turn()
            assert pilot.now == 0
            pilot.advance(1000)
            assert pilot.now == 1000
            # Three frames in the second the clock moved: the rate is exact.
            assert pilot.screen()[0].startswith("frameCnt: 3, FPS: 3.00")
            pilot.move(7, 4)
            assert pilot.screen()[1].startswith("Cursor: (7, 4)")

    def test_the_clock_refuses_to_move_past_its_end_and_changes_nothing(self):
        # The overlay's frame counter tells how many turns ran.
        with Pilot(40, 10, statisticsOverlay=True) as pilot:
            pilot.advance(500)
            for huge in (sys.maxsize, 1 << 40):
                with pytest.raises(ValueError, match="test clock ends"):
                    pilot.advance(huge)
                assert pilot.now == 500
            pilot.advance((1 << 40) - 500)
            assert pilot.now == 1 << 40
            with pytest.raises(ValueError, match="test clock ends"):
                pilot.advance(1)
            # Two advances ran a turn each; the refused ones ran none.
            assert pilot.screen()[0].startswith("frameCnt: 2,")

    def test_the_same_program_draws_the_same_snapshot(self, tmp_path):
        def run():
            with Pilot(40, 12) as pilot:
                field = vellum.LineTextInput()
                field.setGeometry(Rect(2, 8, 20, 1))
                field.setText("text")
                field.show()
                pilot.click(field)
                pilot.advance(250)
                return pilot.snapshot()

        first = run()
        assert first == run()
        assert first.startswith("<svg") and 'fill="#5a5a5a"' not in first
        assert ">t</text>" in first


class TestInput:
    @pytest.mark.parametrize("key, logged", [
        ("a", "65 'a' "), ("A", "65 'A' S"), ("enter", "13 '\\n' "), ("tab", "9 '\\t' "),
        ("shift+tab", "9 '\\t' S"), ("escape", "27 '\\x1b' "), ("ctrl+a", "65 '\\x01' C"),
        ("alt+x", "88 'x' A"), ("left", "37 '\\x00' "), ("ctrl+right", "39 '\\x00' C"),
        ("delete", "46 '\\x00' "), ("f5", "116 '\\x00' "), ("backspace", "8 '\\x08' "),
        # Beyond what the legacy bytes can say: sent in the extended forms.
        ("ctrl+shift+a", "65 '\\x01' CS"), ("ctrl+1", "49 '\\x00' C"),
        ("ctrl+enter", "13 '\\n' C"), ("ctrl+space", "32 '\\x00' C"),
        ("f13", "124 '\\x00' "), ("ctrl+f20", "131 '\\x00' C"), ("shift+f3", "114 '\\x00' S"),
        ("alt+f1", "112 '\\x00' A"), ("ctrl+alt+delete", "46 '\\x00' CA"),
        ("comma", "188 ',' "), ("plus", "187 '+' S"), ("ctrl+plus", "187 '\\x00' CS"),
        ("shift+1", "49 '!' S"), ("alt+shift+o", "79 'O' SA"), ("alt+[", "219 '[' A"),
        ("alt+escape", "27 '\\x1b' A"), ("ctrl+shift+tab", "9 '\\t' CS"),
    ])
    def test_keys_arrive_as_a_terminal_sends_them(self, key, logged):
        log = []
        with Pilot(40, 12) as pilot:
            target = Logger(log)
            target.setGeometry(Rect(0, 6, 10, 2))
            target.show()
            pilot.tui.focusWidget(target)
            pilot.press(key)
        assert log == [logged]

    def test_escape_then_enter_are_two_keys_never_alt_enter(self):
        log = []
        with Pilot(40, 12) as pilot:
            target = Logger(log)
            target.setGeometry(Rect(0, 6, 10, 2))
            target.show()
            pilot.tui.focusWidget(target)
            pilot.press("escape", "enter")
            pilot.press("alt+shift+o", "a")
        assert log == ["27 '\\x1b' ", "13 '\\n' ", "79 'O' SA", "65 'a' "]

    @pytest.mark.parametrize("data, logged", [
        # A cursor report's form with no query asked: the key it is.
        (b"\x1b[1;2R", ["114 '\\x00' S"]),
        (b"\x1b[1;5P", ["112 '\\x00' C"]),
        # One action: a key, a broken byte, a key.
        (b"a\xffb", ["65 'a' ", "66 'b' "]),
    ])
    def test_send_queues_raw_terminal_bytes_as_one_action(self, data, logged):
        log = []
        with Pilot(40, 12) as pilot:
            target = Logger(log)
            target.setGeometry(Rect(0, 6, 10, 2))
            target.show()
            pilot.tui.focusWidget(target)
            pilot.send(data)
            with pytest.raises(TypeError):
                pilot.send("text")
        assert [entry for entry in log if not entry.startswith("0 ")] == logged

    def test_a_sent_bracketed_paste_reaches_a_field_whole(self):
        with Pilot(40, 12) as pilot:
            field = vellum.LineTextInput()
            field.setGeometry(Rect(0, 6, 20, 1))
            field.show()
            pilot.click(field)
            pilot.send(b"\x1b[200~pasted\x1b[201~")
            assert field.getText() == "pasted"

    def test_unknown_keys_are_refused(self):
        for key in ["hyper+a", "ctrl+", "nokey", "ctrl+f99", "f21", "f0", "f01", "ctrl+é"]:
            with pytest.raises(ValueError):
                key_bytes(key)

    def test_click_by_widget_or_position_and_typing(self):
        with Pilot(50, 16) as pilot:
            window, button = window_with_button()
            clicks, texts = [], []
            button.on_click(lambda: clicks.append(pilot.now))
            field = vellum.LineTextInput(window)
            field.setGeometry(Rect(2, 3, 20, 1))
            field.on_text_changed(texts.append)
            field.show()
            pilot.turn()
            pilot.click(button)
            pilot.click(*pilot.find("Press"))
            assert len(clicks) == 2
            pilot.click(field)
            pilot.type("Zoë\n")
            assert field.getText() == "Zoë"
            assert texts[-1] == "Zoë"
            with pytest.raises(TypeError):
                pilot.click(button, 3)

    def test_double_click_follows_the_test_clock(self):
        log = []
        with Pilot(40, 12) as pilot:
            target = Logger(log)
            target.setGeometry(Rect(0, 6, 10, 2))
            target.show()
            pilot.click(1, 7)
            pilot.click(1, 7)
            assert log.count("DoubleClick 1,1") == 1
            pilot.advance(600)
            pilot.click(1, 7)
            assert log.count("DoubleClick 1,1") == 1
            pilot.double_click(target)
            assert log.count("DoubleClick 0,0") == 1

    def test_drag_moves_a_window_by_its_title_and_wheel_reaches_the_widget(self):
        log = []
        with Pilot(60, 20) as pilot:
            window, _ = window_with_button(at=(10, 8))
            target = Logger(log)
            target.setGeometry(Rect(0, 6, 5, 2))
            target.show()
            pilot.turn()
            pilot.drag((12, 8), (20, 11))
            assert (window.geometry().x, window.geometry().y) == (18, 11)
            assert pilot.find("Win") == (18, 11)
            pilot.wheel(target, down=True, steps=2)
            pilot.wheel(1, 7, down=False)
            assert [e for e in log if e.startswith("Wheel")] == [
                "WheelDown 0,0", "WheelDown 0,0", "WheelUp 1,1"]

    def test_resize_reaches_the_engine_and_the_screen(self):
        # The overlay's size line shows what size the engine drew for.
        with Pilot(40, 12, statisticsOverlay=True) as pilot:
            pilot.turn()
            pilot.resize(30, 10)
            assert (pilot.tui.width(), pilot.tui.height()) == (30, 10)
            assert len(pilot.screen()) == 10 and len(pilot.screen()[0]) == 30
            assert pilot.screen()[2].startswith("30x10")


class TestLoops:
    @staticmethod
    def opener(results):
        window, button = window_with_button("Ask")
        button.on_click(lambda: results.append(
            vellum.MessageBoxWindow.question("Q", "Sure?", ["Yes", "No"])))
        return window, button

    def test_a_box_with_nothing_queued_stalls_and_queued_clicks_answer_it(self):
        results = []
        with Pilot(60, 20) as pilot:
            keep = self.opener(results)
            pilot.turn()
            with pytest.raises(PilotStalled):
                pilot.click(*pilot.find("Ask"))
            # The stalled box's last frame shows where its buttons are.
            no = pilot.find("No")
            assert no is not None and results == []
            del keep

        with Pilot(60, 20) as pilot:
            keep = self.opener(results)
            pilot.turn()
            with pilot.batch():
                pilot.click(*pilot.find("Ask"))
                pilot.click(*no)
            assert results == [1]
            assert pilot.find("Sure?") is None
            del keep

    def test_the_programs_own_loop_stalls_instead_of_blocking(self):
        with Pilot(40, 12) as pilot:
            with pytest.raises(PilotStalled):
                pilot.tui.loop()
            # A loop with its way out queued ends normally.
            pilot.press("ctrl+c")
            pilot.tui.loop()

    def test_boxes_ended_inside_other_boxes_end_without_a_stall(self):
        # The loop around a box that ends paces once more before it sees the
        # answer, and a loop paces once after the turn that quits before it
        # sees the quit: neither is a loop left waiting.
        answers = []
        with Pilot(60, 20) as pilot:
            nest = vellum.Button("Nest")
            nest.setGeometry(Rect(0, 19, 6, 1))
            nest.on_click(lambda: answers.append(
                vellum.MessageBoxWindow.information("Box", "Box", ["OK"])))
            quit = vellum.Button("Quit")
            quit.setGeometry(Rect(10, 19, 6, 1))
            quit.on_click(pilot.tui.quit)
            nest.show()
            quit.show()
            pilot.turn()
            with pilot.batch():
                pilot.click(1, 19)
                pilot.click(1, 19)  # a box inside the first
                pilot.press("enter")  # the inner box's button
                pilot.click(11, 19)  # the outer box ends with a quit
            assert answers == [0, -1]

    def test_outside_its_block_the_pilot_refuses(self):
        pilot = Pilot()
        with pytest.raises(RuntimeError):
            pilot.turn()
        with pilot:
            pass
        with pytest.raises(RuntimeError):
            pilot.screen()


class TestSnapshots:
    def test_written_when_missing_then_compared(self, tmp_path):
        for name in ["screen.txt", "screen.svg"]:
            path = tmp_path / "snapshots" / name
            with Pilot(30, 10) as pilot:
                label = vellum.Label("first")
                label.setGeometry(Rect(1, 7, 10, 1))
                label.show()
                pilot.turn()
                pilot.assert_snapshot(path)
                assert path.exists()
                pilot.assert_snapshot(path)
                label.setText("second")
                pilot.turn()
                with pytest.raises(AssertionError, match="differs from the snapshot"):
                    pilot.assert_snapshot(path)
        assert "first" in (tmp_path / "snapshots" / "screen.txt").read_text().splitlines()[7]

    def test_svg_holds_every_colour_and_escapes_text(self):
        with Pilot(20, 8) as pilot:
            label = vellum.Label("<&>")
            label.setGeometry(Rect(1, 7, 5, 1))
            label.setBackgroundColor(Color(1, 2, 3))
            label.show()
            pilot.turn()
            svg = pilot.snapshot()
        assert 'fill="#010203"' in svg
        assert "&lt;" in svg and "&amp;" in svg and "<&>" not in svg

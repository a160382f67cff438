"""The module driving the engine end to end: widgets, drawing and callbacks
on vellum.testing.Pilot (input bytes through the engine's parser, the screen
read back from the bytes it wrote), and the loop's way out and an engine
dropped during a message box in a pseudo-terminal, read back with a terminal
emulator."""

import gc
import traceback
import weakref

import pytest

import vellum
from vellum import Color, Rect
from vellum.testing import Pilot, PilotStalled

pytestmark = pytest.mark.sanitized


@pytest.fixture(autouse=True)
def no_engine_left_as_garbage():
    # These tests collect garbage inside the pilot. An engine an earlier test
    # left in a reference cycle would be destroyed there, and destroying an
    # engine empties the current-engine slot that the pilot's engine holds.
    gc.collect()


def test_click_reaches_on_click():
    clicks = []
    with Pilot(80, 24) as pilot:
        b = vellum.Button("Press me")
        b.setGeometry(Rect(2, 3, 12, 1))
        b.on_click(lambda: clicks.append(True))
        b.show()
        pilot.turn()
        assert pilot.tui.getFocusedWidget() is None
        pilot.click(*pilot.find("Press me"))
        assert clicks == [True]
        # The click moved the focus: the same object comes back.
        assert pilot.tui.getFocusedWidget() is b


def test_typing_into_a_line_text_input():
    changes = []
    with Pilot(80, 24) as pilot:
        field = vellum.LineTextInput()
        field.setGeometry(Rect(1, 21, 20, 1))
        field.on_text_changed(changes.append)
        field.show()
        pilot.tui.focusWidget(field)
        pilot.type("ab")
        assert changes == ["a", "ab"]
        # A two-byte character arrives one byte at a time; the callback hears of
        # the text only once the character is whole.
        pilot.type("é")
        assert pilot.screen()[21].startswith(" abé")
        assert changes == ["a", "ab", "abé"]
        assert field.getText() == "abé"


def test_message_box_opened_from_a_callback():
    answers = []
    with Pilot(80, 24) as pilot:
        b = vellum.Button("Ask")
        b.setGeometry(Rect(2, 22, 6, 1))
        b.on_click(lambda: answers.append(
            vellum.MessageBoxWindow.question("Q", "Proceed?", ["Sure", "Nope"])))
        b.show()
        pilot.turn()
        ask = pilot.find("Ask")
        # Where the box puts its buttons is seen on a box left waiting.
        with pytest.raises(PilotStalled):
            pilot.click(*ask)
        nope = pilot.find("Nope")
        assert pilot.find("Proceed?") and answers == []
        pilot.turn()
        with pilot.batch():
            pilot.click(*ask)
            pilot.click(*nope)
        assert answers == [1]
        assert pilot.find("Proceed?") is None


def test_override_draw_with_painter():
    class Swatch(vellum.Widget):
        def draw(self):
            painter = vellum.Painter(self)
            painter.fill(Rect(0, 0, 8, 2), Color(0, 0, 255))
            painter.drawText(Rect(1, 0, 7, 1), "Hi 你", Color(255, 0, 0))
            painter.drawText(Rect(1, 1, 7, 1), ["o", "k"], Color(0, 255, 0))
            super().draw()

    with Pilot(80, 24) as pilot:
        w = Swatch()
        w.setGeometry(Rect(3, 21, 8, 2))
        w.show()
        pilot.turn()
        # The wide character is one string item over two cells.
        assert pilot.screen()[21][3:10] == " Hi 你  "
        assert pilot.screen()[22][3:11] == " ok     "
        assert pilot.cell(4, 21) == ("H", Color(255, 0, 0), Color(0, 0, 255), vellum.Attr(0))
        assert pilot.cell(7, 21).char == "你" and pilot.cell(8, 21).char == ""
        assert pilot.cell(4, 22).fg == Color(0, 255, 0)
        assert pilot.cell(10, 22).bg == Color(0, 0, 255)


def test_exception_from_a_callback_leaves_loop():
    with Pilot(80, 24) as pilot:
        b = vellum.Button("Boom")
        b.setGeometry(Rect(2, 22, 6, 1))
        problem = ValueError("x")

        def explode():
            raise problem

        b.on_click(explode)
        b.show()
        pilot.turn()
        with pytest.raises(ValueError) as raised:
            with pilot.batch():
                pilot.click(*pilot.find("Boom"))
                pilot.tui.loop()
        assert raised.value is problem
        assert traceback.extract_tb(raised.value.__traceback__)[-1].name == "explode"


def test_mouse_event_override_without_result_fails_process_events():
    called = []

    class Forgetful(vellum.Widget):
        def mouseEvent(self, event):
            called.append((event.x, event.y))

    with Pilot(80, 24) as pilot:
        w = Forgetful()
        w.setGeometry(Rect(0, 21, 10, 2))
        w.show()
        pilot.turn()
        move = vellum.MouseEvent()
        move.x, move.y = 4, 22
        pilot.tui.postInputEvent(move)
        with pytest.raises(RuntimeError, match="mouseEvent"):
            pilot.tui.processEvents()
        assert called[0] == (4, 1)


def test_frame_views_and_painters_outlive_their_frame_safely():
    saved, log = {}, []

    class Keeper(vellum.Widget):
        def draw(self):
            canvas = vellum.Tui.instance().getCanvas()
            if "canvas" not in saved:
                saved["canvas"] = canvas
                saved["pixel"] = canvas.getPixel(0, 23)
                saved["colour"] = saved["pixel"].backgroundColor
                saved["painter"] = vellum.Painter(self)
            log.append(("same canvas", canvas is saved["canvas"]))
            canvas.getPixel(1, 23).character = "Z"

    with Pilot(80, 24) as pilot:
        k = Keeper()
        k.setGeometry(Rect(0, 23, 2, 1))
        k.show()
        assert pilot.tui.getCanvas() is None  # outside a frame
        pilot.turn()
        assert pilot.cell(1, 23).char == "Z"
        for name in ("canvas", "pixel", "colour"):
            with pytest.raises(ReferenceError):
                saved[name].width
        saved["painter"].drawText(Rect(0, 0, 2, 1), "no", Color())
        del k
        gc.collect()
        assert saved["painter"] is not None  # the painter keeps its widget
        pilot.turn()
    assert log == [("same canvas", True), ("same canvas", False)]


def test_widgets_dropped_inside_a_callback_leave_the_screen():
    kept, dropped = {}, []
    with Pilot(80, 24) as pilot:
        w = vellum.Window()
        w.setTitle("Closable")
        w.setGeometry(Rect(0, 2, 28, 6))
        victim = vellum.Label("Victim")
        victim.setGeometry(Rect(2, 20, 10, 1))
        victim.show()

        def close():
            # Drops the last references to the window running this callback
            # and to a label that is still on screen.
            kept.clear()
            gc.collect()
            dropped.append(True)

        w.on_close(close)
        w.show()
        kept.update(window=w, victim=victim)
        del w, victim
        pilot.turn()
        assert pilot.find("Closable") and pilot.find("Victim")
        pilot.click(27, 2)  # the close button: the last two columns of the title bar
        assert dropped == [True]
        pilot.turn()
        assert pilot.find("Closable") is None and pilot.find("Victim") is None


def test_widgets_dropped_inside_a_callback_are_freed_while_the_loop_runs():
    # A loop may run for the life of the program: what a callback drops must
    # not wait for loop() to return. The probe is held only by the label's
    # listener, so it dies exactly when the label is destroyed.
    class Probe:
        def __call__(self, *args):
            pass

    log = []
    with Pilot(80, 24) as pilot:
        kept = {"label": vellum.Label("Doomed")}
        kept["label"].setGeometry(Rect(2, 20, 10, 1))
        kept["label"].show()
        probe = Probe()
        kept["label"].on_mouse_event(probe)
        watch = weakref.ref(probe)
        del probe
        drop = vellum.Button("Drop")
        drop.setGeometry(Rect(2, 22, 6, 1))
        drop.on_click(lambda: (kept.clear(), gc.collect(), log.append(("dropped", watch() is None))))
        drop.show()
        check = vellum.Button("Check")
        check.setGeometry(Rect(12, 22, 7, 1))
        check.on_click(lambda: log.append(("freed", watch() is None)))
        check.show()
        pilot.turn()
        assert pilot.find("Doomed")
        pilot.click(*pilot.find("Drop"))
        pilot.turn()
        assert pilot.find("Doomed") is None
        pilot.click(*pilot.find("Check"))
    # Parked while the click was being handled, freed by a later turn.
    assert log == [("dropped", False), ("freed", True)]


def test_none_where_a_root_widget_is_taken():
    # The overlay's pointer line shows the turn ran on.
    with Pilot(80, 24, statisticsOverlay=True) as pilot:
        pilot.tui.addRootWidget(None)
        pilot.tui.deleteWidgetLater(None)
        move = vellum.MouseEvent()
        move.x, move.y = 3, 3
        pilot.tui.postInputEvent(move)
        pilot.turn()
        assert pilot.screen()[1].startswith("Cursor: (3, 3)")


def test_button_dropped_by_its_own_mouse_listener():
    # The button's own handler goes on using the button after its listeners
    # ran; the last reference dropped inside one must not free it under it.
    kept, dropped = {}, []
    with Pilot(80, 24) as pilot:
        b = vellum.Button("Fragile")
        b.setGeometry(Rect(2, 22, 9, 1))

        def drop(event):
            if kept:
                kept.clear()
                gc.collect()
                dropped.append(event.eventType.name)

        b.on_mouse_event(drop)
        b.show()
        kept["b"] = b
        del b
        pilot.turn()
        x, y = pilot.find("Fragile")
        pilot.move(x + 1, y)  # the pointer moves over it
        assert len(dropped) == 1
        pilot.turn()
        assert pilot.find("Fragile") is None


def test_ctrl_c_ends_loop(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        report("looping")
        tui.loop()
        report("after", tui.isEventLoopShouldQuit())
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["looping"])
    p.pump(0.3)
    p.send("\x03")
    assert p.finish()[0] == 0
    assert p.reports()[-1] == ["after", True]
    assert "Ctrl+C 被按下，退出程序。" in p.output.decode(errors="replace")


def test_engine_dropped_while_a_message_box_runs_its_loop(run):
    # The box's loop keeps calling the engine whose last Python reference an
    # override drops: the engine lives until the box returns.
    p = run("""
        import gc
        held = [vellum.Tui()]
        held[0].init()

        class Dropper(vellum.Widget):
            frames = 0
            def draw(self):
                Dropper.frames += 1
                if Dropper.frames == 3:
                    held.clear()
                    gc.collect()
                    engine = vellum.Tui.instance()
                    report("still running", engine is not None)
                    engine.quit()

        d = Dropper()
        d.setGeometry(vellum.Rect(0, 22, 1, 1))
        d.show()
        answer = vellum.MessageBoxWindow.information("Info", "Waiting", ["Fine"])
        report("answer", answer, vellum.Tui.instance() is None)
    """)
    assert p.finish()[0] == 0
    assert p.reports() == [["still running", True], ["answer", -1, True]]

"""The module driving the engine end to end in a pseudo-terminal: real input
bytes through the terminal, real frames read back with a terminal emulator."""

import pytest

pytestmark = pytest.mark.sanitized
def test_click_reaches_on_click(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        b = vellum.Button("Press me")
        b.setGeometry(vellum.Rect(2, 3, 12, 1))
        b.on_click(lambda: (report("clicked"), tui.quit()))
        b.show()
        tui.loop()
        # The click moved the focus: the same object comes back.
        report("focused", tui.getFocusedWidget() is b)
        tui.deinit()
    """)
    p.wait_for_text("Press me")
    x, y = p.find("Press me")
    p.click(x, y)
    assert p.finish() == (0, "")
    assert p.reports() == [["clicked"], ["focused", True]]


def test_typing_into_a_line_text_input(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        field = vellum.LineTextInput()
        field.setGeometry(vellum.Rect(1, 21, 20, 1))
        field.on_text_changed(lambda text: report("changed", text))
        # Enter reaches widgets as a line feed.
        field.on_keyboard_event(lambda e: e.keyChar == "\\n" and tui.quit())
        field.show()
        tui.focusWidget(field)
        report("ready")
        tui.loop()
        report("text", field.getText())
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.send("ab")
    p.wait_for_report(lambda r: r == ["changed", "ab"])
    # A two-byte character arrives one byte at a time: in between, the text
    # ends in half a character and reaches Python with a replacement mark.
    p.send("é")
    p.wait_for_report(lambda r: r == ["changed", "abé"])
    p.wait_for_text("abé")
    p.send("\r")
    assert p.finish()[0] == 0
    changes = [r[1] for r in p.reports() if r[0] == "changed"]
    assert changes == ["a", "ab", "ab\ufffd", "abé"]
    assert p.reports()[-1] == ["text", "abé"]


def test_message_box_opened_from_a_callback(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        b = vellum.Button("Ask")
        b.setGeometry(vellum.Rect(2, 22, 6, 1))
        def ask():
            answer = vellum.MessageBoxWindow.question("Q", "Proceed?", ["Sure", "Nope"])
            report("answer", answer)
            tui.quit()
        b.on_click(ask)
        b.show()
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_text("Ask")
    p.click(*p.find("Ask"))
    p.wait_for_text("Proceed?")
    p.click(*p.find("Nope"))
    assert p.finish()[0] == 0
    assert p.reports() == [["answer", 1]]


def test_override_draw_with_painter(run):
    p = run("""
        class Swatch(vellum.Widget):
            def draw(self):
                painter = vellum.Painter(self)
                painter.fill(vellum.Rect(0, 0, 8, 2), vellum.Color(0, 0, 255))
                painter.drawText(vellum.Rect(1, 0, 7, 1), "Hi 你", vellum.Color(255, 0, 0))
                painter.drawText(vellum.Rect(1, 1, 7, 1), ["o", "k"], vellum.Color(0, 255, 0))
                super().draw()

        tui = vellum.Tui()
        tui.init()
        w = Swatch()
        w.setGeometry(vellum.Rect(3, 21, 8, 2))
        w.show()
        for _ in range(3):
            tui.processEvents()
        report("drawn")
        import time
        time.sleep(30)
    """)
    p.wait_for_report(lambda r: r == ["drawn"])
    p.wait_for(lambda q: q.rows()[21][3:11] == " Hi 你")
    assert p.rows()[22][3:11] == " ok"
    cell = p.screen.buffer[21][4]
    assert (cell.data, cell.fg, cell.bg) == ("H", "ff0000", "0000ff")
    assert p.screen.buffer[22][4].fg == "00ff00"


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


def test_exception_from_a_callback_leaves_loop(run):
    p = run("""
        import traceback
        tui = vellum.Tui()
        tui.init()
        b = vellum.Button("Boom")
        b.setGeometry(vellum.Rect(2, 22, 6, 1))
        problem = ValueError("x")
        def explode():
            raise problem
        b.on_click(explode)
        b.show()
        try:
            tui.loop()
        except ValueError as e:
            frames = [f.name for f in traceback.extract_tb(e.__traceback__)]
            report("raised", e is problem, frames[-1])
        tui.deinit()
    """)
    p.wait_for_text("Boom")
    p.click(*p.find("Boom"))
    assert p.finish()[0] == 0
    assert p.reports() == [["raised", True, "explode"]]


def test_mouse_event_override_without_result_fails_process_events(run):
    p = run("""
        class Forgetful(vellum.Widget):
            def mouseEvent(self, event):
                report("called", event.x, event.y)

        tui = vellum.Tui()
        tui.init()
        w = Forgetful()
        w.setGeometry(vellum.Rect(0, 21, 10, 2))
        w.show()
        tui.processEvents()
        move = vellum.MouseEvent()
        move.x, move.y = 4, 22
        tui.postInputEvent(move)
        try:
            tui.processEvents()
        except RuntimeError as e:
            report("error", str(e))
        tui.deinit()
    """)
    assert p.finish()[0] == 0
    reports = p.reports()
    assert reports[0] == ["called", 4, 1]
    assert reports[-1][0] == "error" and "mouseEvent" in reports[-1][1]


def test_frame_views_and_painters_outlive_their_frame_safely(run):
    p = run("""
        saved = {}

        class Keeper(vellum.Widget):
            def draw(self):
                canvas = vellum.Tui.instance().getCanvas()
                if "canvas" not in saved:
                    saved["canvas"] = canvas
                    saved["pixel"] = canvas.getPixel(0, 23)
                    saved["colour"] = saved["pixel"].backgroundColor
                    saved["painter"] = vellum.Painter(self)
                report("same canvas", canvas is saved["canvas"])
                canvas.getPixel(1, 23).character = "Z"

        tui = vellum.Tui()
        tui.init()
        k = Keeper()
        k.setGeometry(vellum.Rect(0, 23, 2, 1))
        k.show()
        report("outside", tui.getCanvas() is None)
        tui.processEvents()
        for name in ("canvas", "pixel", "colour"):
            try:
                saved[name].width
                report(name, "alive")
            except ReferenceError:
                report(name, "detached")
        saved["painter"].drawText(vellum.Rect(0, 0, 2, 1), "no", vellum.Color())
        del k
        import gc
        gc.collect()
        report("painter keeps widget", saved["painter"] is not None)
        tui.processEvents()
        tui.deinit()
    """)
    assert p.finish()[0] == 0
    assert p.reports() == [
        ["outside", True], ["same canvas", True],
        ["canvas", "detached"], ["pixel", "detached"], ["colour", "detached"],
        ["painter keeps widget", True], ["same canvas", False]]
    assert "Z" in p.output.decode(errors="replace")


def test_widgets_dropped_inside_a_callback_leave_the_screen(run):
    p = run("""
        import gc
        tui = vellum.Tui()
        tui.init()
        kept = {}
        w = vellum.Window()
        w.setTitle("Closable")
        w.setGeometry(vellum.Rect(0, 2, 28, 6))
        victim = vellum.Label("Victim")
        victim.setGeometry(vellum.Rect(2, 20, 10, 1))
        victim.show()
        def close():
            # Drops the last references to the window running this callback
            # and to a label that is still on screen.
            kept.clear()
            gc.collect()
            report("dropped")
        w.on_close(close)
        w.show()
        kept.update(window=w, victim=victim)
        del w, victim
        q = vellum.Button("Quit")
        q.setGeometry(vellum.Rect(2, 22, 6, 1))
        q.on_click(tui.quit)
        q.show()
        tui.loop()
        tui.deinit()
        report("end")
    """)
    p.wait_for_text("Closable")
    p.wait_for_text("Victim")
    p.click(27, 2)  # the close button: the last two columns of the title bar
    p.wait_for_report(lambda r: r == ["dropped"])
    p.wait_for(lambda q: "Closable" not in q.text() and "Victim" not in q.text())
    p.click(*p.find("Quit"))
    assert p.finish()[0] == 0
    assert p.reports() == [["dropped"], ["end"]]


def test_widgets_dropped_inside_a_callback_are_freed_while_the_loop_runs(run):
    # A loop may run for the life of the program: what a callback drops must
    # not wait for loop() to return. The probe is held only by the label's
    # listener, so it dies exactly when the label is destroyed.
    p = run("""
        import gc, weakref
        tui = vellum.Tui()
        tui.init()
        class Probe:
            def __call__(self, *args):
                pass
        kept = {"label": vellum.Label("Doomed")}
        kept["label"].setGeometry(vellum.Rect(2, 20, 10, 1))
        kept["label"].show()
        probe = Probe()
        kept["label"].on_mouse_event(probe)
        watch = weakref.ref(probe)
        del probe
        drop = vellum.Button("Drop")
        drop.setGeometry(vellum.Rect(2, 22, 6, 1))
        drop.on_click(lambda: (kept.clear(), gc.collect(), report("dropped", watch() is None)))
        drop.show()
        check = vellum.Button("Check")
        check.setGeometry(vellum.Rect(12, 22, 7, 1))
        check.on_click(lambda: (report("freed", watch() is None), tui.quit()))
        check.show()
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_text("Doomed")
    p.click(*p.find("Drop"))
    p.wait_for_report(lambda r: r[0] == "dropped")
    p.wait_for(lambda q: "Doomed" not in q.text())
    p.click(*p.find("Check"))
    assert p.finish()[0] == 0
    # Parked while the click was being handled, freed by a later turn.
    assert p.reports() == [["dropped", False], ["freed", True]]


def test_none_where_a_root_widget_is_taken(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        tui.addRootWidget(None)
        tui.deleteWidgetLater(None)
        move = vellum.MouseEvent()
        move.x, move.y = 3, 3
        tui.postInputEvent(move)
        tui.processEvents()
        report("survived")
        tui.deinit()
    """)
    assert p.finish()[0] == 0
    assert p.reports() == [["survived"]]


def test_button_dropped_by_its_own_mouse_listener(run):
    # The button's own handler goes on using the button after its listeners
    # ran; the last reference dropped inside one must not free it under it.
    p = run("""
        import gc
        tui = vellum.Tui()
        tui.init()
        kept = {}
        b = vellum.Button("Fragile")
        b.setGeometry(vellum.Rect(2, 22, 9, 1))
        def drop(event):
            if kept:
                kept.clear()
                gc.collect()
                report("dropped", event.eventType.name)
        b.on_mouse_event(drop)
        b.show()
        kept["b"] = b
        del b
        tui.loop()
        report("end")
        tui.deinit()
    """)
    p.wait_for_text("Fragile")
    x, y = p.find("Fragile")
    p.send("\x1b[<35;%d;%dM" % (x + 2, y + 1))  # pointer moves over it
    p.wait_for_report(lambda r: r[0] == "dropped")
    p.wait_for(lambda q: "Fragile" not in q.text())
    p.send("\x03")
    assert p.finish()[0] == 0
    assert p.reports()[-1] == ["end"]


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

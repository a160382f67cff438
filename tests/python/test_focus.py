"""Where the keyboard focus goes: clicks whose handlers give it, hidden
windows, disabled widgets, Tab read by a widget, and what widgets hear of it."""

import vellum
from vellum.testing import Pilot


def test_focus_a_click_handler_gives_back_is_kept_for_the_next_keys(run):
    p = run("""
        tui = vellum.Tui(debugWindow=False)
        tui.init()
        field = vellum.LineTextInput()
        field.setGeometry(vellum.Rect(2, 10, 20, 1))
        field.show()
        add = vellum.Button("Add")
        add.setGeometry(vellum.Rect(30, 10, 6, 1))
        add.show()
        add.on_click(lambda: (report("added", field.getText()), tui.focusWidget(field)))
        field.on_text_changed(lambda text: report("text", text))
        report("ready")
        tui.loop()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.click(3, 10)
    p.send(b"ab")
    p.wait_for_report(lambda r: r == ["text", "ab"])
    p.click(31, 10)
    p.wait_for_report(lambda r: r == ["added", "ab"])
    p.send(b"c")
    p.wait_for_report(lambda r: r == ["text", "abc"])
    p.wait_for_text("abc")


def test_keys_never_reach_a_field_in_a_hidden_window(run):
    p = run("""
        tui = vellum.Tui(debugWindow=False)
        tui.init()
        window = vellum.Window()
        window.setGeometry(vellum.Rect(2, 8, 30, 5))
        field = vellum.LineTextInput(window)
        field.setGeometry(vellum.Rect(1, 1, 20, 1))
        window.show()
        field.show()
        field.on_text_changed(lambda text: report("text", text))
        def on_key(event):
            if event.keyChar == "!" and event.eventType == vellum.KeyboardEventType.CharInput:
                window.hide()
                report("hidden", tui.getFocusedWidget() is None)
        field.on_keyboard_event(on_key)
        marker = vellum.Widget()
        marker.setGeometry(vellum.Rect(50, 2, 5, 1))
        marker.on_mouse_clicked(lambda event: report("marker"))
        marker.show()
        report("ready")
        tui.loop()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.click(5, 10)
    p.send(b"a")
    p.wait_for_report(lambda r: r == ["text", "a"])
    p.send(b"!")
    p.wait_for_report(lambda r: r[0] == "hidden")
    p.send(b"zz \r")
    p.send(b"b")
    # A click the program answers, to know the keys before it arrived.
    p.click(51, 2)
    p.wait_for_report(lambda r: r == ["marker"])
    assert ["hidden", True] in p.reports()
    assert [r[1] for r in p.reports() if r[0] == "text"] == ["a", "a!"]


def test_tab_reaches_a_widget_that_reads_it_and_moves_on_from_a_field(run):
    p = run("""
        tui = vellum.Tui(debugWindow=False)
        tui.init()
        class Completer(vellum.Widget):
            def keyboardEvent(self, event):
                if event.eventType == vellum.KeyboardEventType.SpecialInput and \\
                        event.virtualKeyCode == vellum.Key.Tab:
                    report("tab", event.shiftPressed)
                    return vellum.EventProcessResult.Finished
                return vellum.EventProcessResult.PassDown
        root = vellum.Widget()
        root.setGeometry(vellum.Rect(0, 8, 40, 4))
        field = vellum.LineTextInput(root)
        field.setGeometry(vellum.Rect(0, 0, 10, 1))
        completer = Completer(root)
        completer.setGeometry(vellum.Rect(0, 2, 10, 1))
        completer.setFocusable(True)
        root.show()
        field.show()
        completer.show()
        completer.on_focus_changed(lambda now: report("focus", now))
        tui.focusWidget(field)
        report("ready")
        tui.loop()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.send(b"\t")  # from the field, Tab moves the focus on
    p.wait_for_report(lambda r: r == ["focus", True])
    p.send(b"\t\x1b[Z")  # the completer takes Tab and Shift+Tab itself
    p.wait_for_report(lambda r: r == ["tab", True])
    assert [r for r in p.reports() if r[0] in ("tab", "focus")] == [
        ["focus", True], ["tab", False], ["tab", True]]


def test_a_disabled_widget_takes_no_click_and_no_focus():
    with Pilot(60, 16) as pilot:
        clicks = []
        heard = []
        first = vellum.Button("One")
        first.setGeometry(vellum.Rect(2, 8, 6, 1))
        second = vellum.Button("Two")
        second.setGeometry(vellum.Rect(12, 8, 6, 1))
        for button in (first, second):
            button.on_click(lambda b=button: clicks.append(b))
            button.show()
        listener = first.on_focus_changed(heard.append)
        first.setEnabled(False)
        assert not first.isEnabled()
        pilot.click(first)
        assert clicks == [] and pilot.tui.getFocusedWidget() is None
        pilot.press("tab")
        assert pilot.tui.getFocusedWidget() is second
        first.setEnabled(True)
        pilot.click(first)
        pilot.click(second)
        assert clicks == [first, second]
        assert heard == [True, False]
        first.removeEventListener("focusChanged", listener)
        pilot.click(first)
        assert heard == [True, False]


def test_a_focus_change_made_in_a_click_callback_is_kept(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        try:
            first = vellum.LineTextInput()
            first.setGeometry(vellum.Rect(0, 10, 10, 1))
            second = vellum.LineTextInput()
            second.setGeometry(vellum.Rect(0, 12, 10, 1))
            first.on_mouse_clicked(lambda event: tui.focusWidget(second))
            second.on_text_changed(lambda text: report("second", text))
            first.show()
            second.show()
            report("ready")
            tui.loop()
        finally:
            tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("frameCnt")
    p.click(2, 10)
    p.pump(0.2)
    p.send("x")
    assert p.wait_for_report(lambda r: r[0] == "second") == ["second", "x"]
    p.send("\x03")
    assert p.finish()[0] == 0

"""Programs used from the keyboard alone on a real pseudo-terminal, read back
by a terminal emulator: focus traversal, buttons and message boxes, the text
input's editing keys and the new widgets."""

TAB, BACKTAB, ENTER, ESC = "\t", "\x1b[Z", "\r", "\x1b"
UP, DOWN, RIGHT, LEFT = "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"
HOME, END, DELETE, PGUP, PGDN = "\x1b[H", "\x1b[F", "\x1b[3~", "\x1b[5~", "\x1b[6~"


def wheel(p, x, y, down):
    p.send("\x1b[<%d;%d;%dM" % (65 if down else 64, x + 1, y + 1))


def cell_bg(p, x, y):
    return p.screen.buffer[y][x].bg


def test_form_filled_in_and_submitted_from_the_keyboard(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        w = vellum.Window()
        w.setTitle("Form")
        w.setGeometry(vellum.Rect(0, 6, 50, 10))
        name = vellum.LineTextInput(w)
        name.setGeometry(vellum.Rect(1, 1, 20, 1))
        note = vellum.Label("not focusable", w)
        note.setGeometry(vellum.Rect(22, 1, 14, 1))
        news = vellum.CheckBox("News", w)
        news.setGeometry(vellum.Rect(1, 3, 10, 1))
        terms = vellum.CheckBox("Terms", w)
        terms.setGeometry(vellum.Rect(1, 4, 10, 1))
        submit = vellum.Button("Submit", w)
        submit.setGeometry(vellum.Rect(1, 6, 10, 1))
        def done():
            report("submitted", name.getText(), news.isChecked(), terms.isChecked())
            tui.quit()
        submit.on_click(done)
        for widget in (w, name, note, news, terms, submit):
            widget.show()
        report("ready")
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("Submit")
    # Nothing was focused: Tab enters at the first focusable widget.
    p.send(TAB)
    p.send("Ada")
    p.wait_for_text("Ada")
    assert cell_bg(p, 5, 8) == "ffffff"  # the focused field shows white
    p.send(TAB + " ")  # News on
    p.wait_for_text("[x] News")
    p.send(TAB + TAB + BACKTAB)  # to Submit and back to Terms
    p.send(ENTER)  # Enter toggles a check box
    p.wait_for_text("[x] Terms")
    p.send(TAB)
    p.wait_for_text("Submit ]")
    row = p.rows()[13]
    assert row.startswith(" [ Submit ]"), row
    p.send(ENTER)
    assert p.finish()[0] == 0
    assert ["submitted", "Ada", True, True] in p.reports()


def test_clicked_focus_is_not_marked(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        # Tab moves within the root that holds the focus.
        root = vellum.Widget()
        root.setGeometry(vellum.Rect(0, 8, 30, 1))
        root.show()
        a = vellum.Button("Alpha", root)
        a.setGeometry(vellum.Rect(1, 0, 9, 1))
        a.on_click(lambda: report("alpha"))
        a.show()
        b = vellum.Button("Beta", root)
        b.setGeometry(vellum.Rect(12, 0, 8, 1))
        b.on_click(lambda: (report("beta"), tui.quit()))
        b.show()
        report("ready")
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("Alpha")
    p.click(3, 8)
    p.wait_for_report(lambda r: r == ["alpha"])
    p.pump(0.3)
    assert p.rows()[8] == "   Alpha      Beta"
    # Space presses the clicked button again; Tab then marks the next one.
    p.send(" ")
    p.wait_for(lambda q: q.reports().count(["alpha"]) == 2)
    p.send(TAB)
    p.wait_for_text("Beta ]")
    assert p.rows()[8] == "   Alpha    [ Beta ]"
    p.send(" ")
    assert p.finish()[0] == 0


def test_message_box_answered_with_enter_and_dismissed_with_escape(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        b = vellum.Button("Ask")
        b.setGeometry(vellum.Rect(2, 22, 7, 1))
        answers = []
        def ask():
            answer = vellum.MessageBoxWindow.question("Q", "Proceed?", ["Sure", "Maybe", "Nope"])
            answers.append(answer)
            report("answer", answer, tui.getFocusedWidget() is b)
            if len(answers) == 3:
                tui.quit()
        b.on_click(ask)
        b.show()
        report("ready")
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("Ask")
    p.send(TAB + ENTER)
    p.wait_for_text("Proceed?")
    # The box's first button has the focus but no mark until a key moves it.
    assert "[Sure]" not in p.text()
    p.send(ENTER)
    p.wait_for_report(lambda r: r[0] == "answer")
    # The Enter that answered did not reach the Ask button: one answer only.
    p.pump(0.3)
    assert p.reports()[1:] == [["answer", 0, True]]
    assert "Proceed?" not in p.text()

    p.send(ENTER)  # Ask again, still focused
    p.wait_for_text("Proceed?")
    p.send(RIGHT + RIGHT)
    p.wait_for_text("[Nope]")
    p.send(LEFT)
    p.wait_for_text("[Maybe]")
    p.send(ENTER)
    p.wait_for_report(lambda r: r[:2] == ["answer", 1])

    p.send(" ")  # Space presses Ask too
    p.wait_for_text("Proceed?")
    p.send(ESC)
    assert p.finish()[0] == 0
    assert p.reports()[1:] == [["answer", 0, True], ["answer", 1, True], ["answer", -2, True]]


def test_text_input_editing_keys(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        field = vellum.LineTextInput()
        field.setGeometry(vellum.Rect(1, 10, 30, 1))
        field.on_text_changed(lambda text: report("changed", text))
        field.on_keyboard_event(lambda e: e.keyChar == "\\n" and tui.quit())
        field.show()
        tui.focusWidget(field)
        report("ready")
        tui.loop()
        report("text", field.getText(), field.getCursorPosition())
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.send("hello big world")
    p.wait_for_report(lambda r: r == ["changed", "hello big world"])
    p.send("\x17")  # Ctrl+W
    p.wait_for_report(lambda r: r == ["changed", "hello big "])
    p.send(HOME + DELETE)
    p.wait_for_report(lambda r: r == ["changed", "ello big "])
    p.send("\x05" + "!" + "\x01" + ">")  # Ctrl+E, Ctrl+A
    p.wait_for_report(lambda r: r == ["changed", ">ello big !"])
    p.send(RIGHT + RIGHT + "\x0b")  # Ctrl+K
    p.wait_for_report(lambda r: r == ["changed", ">el"])
    p.send(END + "xy" + LEFT + "\x15")  # Ctrl+U
    p.wait_for_report(lambda r: r == ["changed", "y"])
    p.wait_for(lambda q: q.rows()[10].startswith(" y"))
    p.send(ENTER)
    assert p.finish()[0] == 0
    changes = [r[1] for r in p.reports() if r[0] == "changed"]
    # One report per edit, none for moving the cursor.
    assert changes[15:] == ["hello big ", "ello big ", "ello big !", ">ello big !", ">el",
                            ">elx", ">elxy", "y"]
    assert p.reports()[-1] == ["text", "y", 0]


def test_list_of_100000_items_scrolled_with_keys_and_wheel(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        lv = vellum.ListView()
        lv.setGeometry(vellum.Rect(2, 8, 30, 10))
        lv.setItems(["item %d" % i for i in range(100000)])
        lv.on_selection_changed(lambda i: report("selected", i))
        lv.on_item_activated(lambda i: (report("activated", i), tui.quit()))
        lv.show()
        report("ready")
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("item 9")
    p.send(TAB)  # the list is the only focusable widget
    p.send(DOWN)
    p.wait_for_report(lambda r: r == ["selected", 0])
    p.send(PGDN)
    p.wait_for_report(lambda r: r == ["selected", 9])
    p.send(DOWN)
    p.wait_for_report(lambda r: r == ["selected", 10])
    p.wait_for(lambda q: q.rows()[17].strip().startswith("item 10"))
    assert p.rows()[8].strip().startswith("item 1 ")
    p.send(END)
    p.wait_for_report(lambda r: r == ["selected", 99999])
    p.wait_for(lambda q: q.rows()[17].strip().startswith("item 99999"))
    assert cell_bg(p, 3, 17) == "006ec8"  # the selection, focused from the keyboard
    wheel(p, 5, 12, down=False)
    p.wait_for_report(lambda r: r == ["selected", 99996])
    p.send(UP)
    p.wait_for_report(lambda r: r == ["selected", 99995])
    p.send(HOME)
    p.wait_for_report(lambda r: r == ["selected", 0])
    p.wait_for(lambda q: q.rows()[8].strip().startswith("item 0"))
    wheel(p, 5, 12, down=True)
    p.wait_for_report(lambda r: r == ["selected", 3])
    p.send(ENTER)
    assert p.finish()[0] == 0
    assert p.reports()[-1] == ["activated", 3]


def test_progress_bar_moves(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        root = vellum.Widget()
        root.setGeometry(vellum.Rect(0, 10, 30, 3))
        root.show()
        bar = vellum.ProgressBar(root)
        bar.setGeometry(vellum.Rect(0, 0, 20, 1))
        bar.setRange(0, 200)
        bar.setFormat("{percent}%")
        bar.show()
        step = vellum.Button("Step", root)
        step.setGeometry(vellum.Rect(0, 2, 8, 1))
        def advance():
            bar.setValue(bar.getValue() + 50)
            report("value", bar.getValue())
            if bar.getValue() == 200:
                tui.quit()
        step.on_click(advance)
        step.show()
        report("ready")
        tui.loop()
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.wait_for_text("0%")
    filled = lambda: sum(1 for x in range(20) if cell_bg(p, x, 10) == "009646")
    assert filled() == 0
    p.send(TAB)  # the bar
    p.send(TAB)  # the button
    p.send(ENTER)
    p.wait_for_text("25%")
    p.wait_for(lambda q: filled() == 5)
    p.send(ENTER)
    p.wait_for_text("50%")
    p.wait_for(lambda q: filled() == 10)
    p.send(ENTER + ENTER)
    assert p.finish()[0] == 0
    assert [r for r in p.reports() if r[0] == "value"] == [
        ["value", 50], ["value", 100], ["value", 150], ["value", 200]]


def test_text_area_edited_over_several_lines(run):
    p = run("""
        tui = vellum.Tui()
        tui.init()
        area = vellum.TextArea()
        area.setGeometry(vellum.Rect(0, 8, 22, 4))
        area.on_text_changed(lambda text: report("changed", text))
        area.on_keyboard_event(lambda e: e.keyChar == "\\x1b" and tui.quit())
        area.show()
        report("ready")
        tui.loop()
        report("text", area.getText(), list(area.getCursorPosition()))
        tui.deinit()
    """)
    p.wait_for_report(lambda r: r == ["ready"])
    p.send(TAB)
    p.send("first line" + ENTER + "second" + ENTER + "third")
    p.wait_for_report(lambda r: r == ["changed", "first line\nsecond\nthird"])
    p.wait_for(lambda q: q.rows()[10].startswith("third"))
    assert [row[:20].rstrip() for row in p.rows()[8:10]] == ["first line", "second"]
    p.send(UP + UP + END + "!")  # end of the first line
    p.wait_for_report(lambda r: r == ["changed", "first line!\nsecond\nthird"])
    p.send(DOWN + HOME + "\x0b")  # Ctrl+K empties the second line
    p.wait_for_report(lambda r: r == ["changed", "first line!\n\nthird"])
    p.send("\x7f")  # Backspace joins it to the first
    p.wait_for_report(lambda r: r == ["changed", "first line!\nthird"])
    # Long text wraps at a word and scrolls the view to the cursor.
    p.send(DOWN + END + " and some more words to wrap" + ENTER + "x" + ENTER + "y")
    p.wait_for_report(lambda r: r[-1].endswith("wrap\nx\ny"))
    p.wait_for(lambda q: q.rows()[11].startswith("y"))
    p.send(ESC)
    assert p.finish()[0] == 0
    assert p.reports()[-1] == ["text", "first line!\nthird and some more words to wrap\nx\ny",
                               [3, 1]]

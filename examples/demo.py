"""Vellum showcase: every widget class and every kind of callback in one screen.

Run it in a terminal with 24-bit colour and mouse reporting, at least 120 x 36 cells:

    python3 examples/demo.py

Drag windows by their title bars, use the three title buttons (resize mode,
maximise, close), click, type and scroll. Quit with the Quit button or Ctrl+C.

Without a mouse: Tab and Shift+Tab move the focus within a window, F2 goes to
the next window, F3 switches the theme (classic, dark, light), Enter or Space
press buttons and toggle check boxes, the arrows move in lists and text,
Escape closes a message box.
"""

import math

import vellum
from vellum import Color, Rect, Size, SizePolicy, EventProcessResult, MouseEventType

WHITE = Color(255, 255, 255)
THEMES = {"classic": vellum.Theme.classic, "dark": vellum.Theme.dark, "light": vellum.Theme.light}
# Labels take their colour from a role of the theme in force, set again at
# each switch: a colour a program sets itself stays whatever the theme.
ROLE_LABELS: list[tuple[vellum.Label, str]] = []
LABELS = {"information": "Info", "question": "Question", "warning": "Warning", "error": "Error"}
SWATCHES = {
    "Red": Color(200, 40, 40),
    "Green": Color(40, 170, 70),
    "Blue": Color(40, 90, 210),
}


class Sparkline(vellum.Widget):
    """A widget drawn entirely from Python: a bar chart of the last clicks.

    Clicking inside it adds a bar whose height follows the clicked row; the
    right button clears it. It shows the two overridable slots a custom widget
    usually needs, draw and mouseEvent.
    """

    def __init__(self, parent=None, on_change=None):
        super().__init__(parent)
        self.bars = [2, 4, 3, 6, 5, 7, 4]
        self.on_change = on_change

    def draw(self):
        super().draw()  # background and children
        painter = vellum.Painter(self)
        theme = vellum.getTheme()
        painter.fill(Rect(0, 0, self.geometry().width, self.geometry().height),
                     theme.color("background"))
        box = self.geometry()
        for i, value in enumerate(self.bars[-(box.width // 2):]):
            top = max(0, box.height - value)
            shade = 90 + 20 * (value % 8)
            painter.fill(Rect(2 * i, top, 1, box.height - top), Color(shade, 200, 255 - shade))
        painter.drawText(Rect(0, 0, box.width, 1), "click me", theme.color("textMuted"))

    def mouseEvent(self, event):
        box = self.geometry()
        if event.eventType == MouseEventType.Click:
            self.bars.append(max(1, box.height - event.y))
            self._changed(f"bar of height {self.bars[-1]}")
            return EventProcessResult.Finished
        if event.eventType == MouseEventType.RightButtonUp:
            self.bars.clear()
            self._changed("cleared")
            return EventProcessResult.Finished
        return super().mouseEvent(event)

    def _changed(self, what):
        if self.on_change:
            self.on_change(what)


def make_window(title, x, y, width, height):
    window = vellum.Window()
    window.setTitle(title)
    window.setGeometry(Rect(x, y, width, height))
    return window


def fill_window(window, margin=(0, 1, 0, 1)):
    """A margin container and a vertical layout filling the window's client area."""
    outer = vellum.MaximizeContainerWidget(window)
    outer.show()
    margins = vellum.MarginContainerWidget(outer)
    margins.setMargin(*margin)
    margins.show()
    column = vellum.VerticalLayoutWidget(margins)
    column.show()
    return [outer, margins, column], column


def row_label(text, parent, role="text"):
    label = vellum.Label(text, parent)
    ROLE_LABELS.append((label, role))
    label.setTextColor(vellum.getTheme().color(role))
    label.setGeometry(Rect(0, 0, 26, 1))
    label.setHorizontalSizePolicy(SizePolicy.Expanding)
    label.show()
    return label


class Demo:
    """Builds the screen and keeps every widget alive for as long as it runs."""

    def __init__(self, tui):
        self.tui = tui
        self.keep = []  # widgets are owned by Python: hold them here
        self.clicks = 0
        self.fitted = []  # (window, child): the child fills the window's client area
        self.theme_buttons = {}
        tui.processEvents()  # first frame: learns the terminal's size
        width = max(tui.width(), 120)
        self.log = self._log_window(width)
        self._controls_window()
        self._choice_window()
        self._canvas_window(width)
        self._table_window()
        self._scroll_window()
        self._message_window(width)
        self._custom_window(width)
        self._look_window()
        self._widgets_window()
        self.write("Vellum demo ready: drag titles, click, type. Ctrl+C or Quit to leave.")
        self.write("Keyboard: Tab moves, F2 next window, Enter/Space press.")
        self._keyboard_window_switch()
        self.set_theme("dark")

    def write(self, line):
        self.log.write(line + "\n")

    def _hold(self, *widgets):
        self.keep.extend(widgets)
        return widgets[0]

    def _log_window(self, width):
        log = vellum.TerminalWindow()
        log.setTitle("Event log")
        log.setGeometry(Rect(width - 40, 27, 40, 9))
        log.show()
        return self._hold(log)

    def _controls_window(self):
        window = make_window("Controls", 0, 6, 30, 15)
        parts, column = fill_window(window)
        counter = row_label("Clicks: 0", column)
        button = vellum.Button("Count", column)
        button.setMinimumSize(Size(-1, 1))
        button.setHorizontalSizePolicy(SizePolicy.Shrink)
        button.setVerticalSizePolicy(SizePolicy.Shrink)
        button.show()

        def count():
            self.clicks += 1
            counter.setText(f"Clicks: {self.clicks}")
            self.write(f"button clicked {self.clicks} time(s)")

        button.on_click(count)
        gap = row_label("", column)
        prompt = row_label("Type here (UTF-8 welcome):", column, "textMuted")
        field = vellum.LineTextInput(column)
        field.setGeometry(Rect(0, 0, 26, 1))
        field.setHorizontalSizePolicy(SizePolicy.Expanding)
        field.show()
        echo = row_label("You typed: ", column, "success")

        def typed(text):
            echo.setText("You typed: " + text)

        field.on_text_changed(typed)

        def key(event):
            if event.eventType == vellum.KeyboardEventType.KeyDown and event.keyChar == "\n":
                self.write("Enter in the text field: " + field.getText())

        field.on_keyboard_event(key)
        field.setText("héllo, 世界")
        gap2 = row_label("", column)
        quit_button = vellum.Button("Quit", column)
        quit_button.setMinimumSize(Size(-1, 1))
        quit_button.setHorizontalSizePolicy(SizePolicy.Shrink)
        quit_button.setVerticalSizePolicy(SizePolicy.Shrink)
        quit_button.show()
        quit_button.on_click(self.tui.quit)
        window.on_close(lambda: self.write("Controls window closed"))
        window.show()
        self._hold(window, *parts, counter, button, gap, prompt, field, echo, gap2, quit_button)

    def _choice_window(self):
        window = make_window("Colour", 0, 21, 30, 9)
        parts, column = fill_window(window)
        swatch = row_label("  swatch  ", column)
        swatch.setTextBackgroundColor(SWATCHES["Red"])
        group = vellum.RadioButtonGroup()
        buttons = []
        for i, name in enumerate(SWATCHES):
            radio = vellum.RadioButton(name, column)
            radio.setGeometry(Rect(0, 0, 20, 1))
            radio.show()
            group.addButton(radio, i)

            def changed(checked, name=name):
                if checked:
                    swatch.setTextBackgroundColor(SWATCHES[name])
                    self.write(f"colour {name}")

            radio.on_checked_changed(changed)
            buttons.append(radio)
        buttons[0].setChecked(True)
        window.show()
        self._hold(window, *parts, swatch, group, *buttons)

    def _canvas_window(self, width):
        window = make_window("Canvas", width - 40, 0, 40, 12)
        canvas = vellum.CanvasWidget(window)
        canvas.setSize(38, 10)
        canvas.setGeometry(Rect(0, 0, 38, 10))
        for y in range(10):
            for x in range(38):
                # a sunset: sky gradient, a sun, and a sea band
                dx, dy = (x - 19) / 2.0, y - 6
                if y >= 7:
                    ripple = int(30 * math.sin(x / 2.0 + y))
                    bg = Color(20, 60 + ripple // 2, 120 + ripple)
                elif dx * dx + dy * dy <= 9:
                    bg = Color(255, 200 - 10 * y, 60)
                else:
                    bg = Color(255 - 18 * y, 90 + 8 * y, 120 + 12 * y)
                canvas.setPixel(x, y, vellum.Pixel(bg, bg, " "))

        def paint(event):
            if 0 <= event.x < 38 and 0 <= event.y < 10:
                canvas.setPixel(event.x, event.y, vellum.Pixel(WHITE, WHITE, " "))

        canvas.on_mouse_drag(paint)  # drag inside the picture to draw on it
        canvas.on_mouse_clicked(lambda e: self.write(f"canvas clicked at ({e.x}, {e.y})"))
        canvas.show()
        window.show()
        self._hold(window, canvas)

    def _table_window(self):
        window = make_window("Table", 31, 20, 29, 15)
        table = vellum.TableWidget(window)
        table.setSize(5, 3)
        rows = [("Widget", "Cells", "Ok"), ("Window", "40", "yes"), ("Label", "12", "yes"),
                ("Table", "30", "yes"), ("Canvas", "340", "yes")]
        for r, row in enumerate(rows):
            for c, text in enumerate(row):
                table.setCell(r, c, text)
        table.setBorder(vellum.BorderStyle.Rounded)
        table.setRowSeparators(False)
        table.setGeometry(Rect(0, 0, 27, 11))

        def hover(event):
            row = 0 if event.y == 1 else event.y - 2 if event.y >= 3 else -1
            window.setTitle(f"Table: row {row}" if 0 <= row < 5 else "Table")

        table.on_mouse_moved(hover)
        table.show()
        window.show()
        self._hold(window, table)

    def _scroll_window(self):
        window = make_window("Scroll area", 61, 20, 19, 15)
        scroll = vellum.ScrollWidget(window)
        self.fitted.append((window, scroll))
        scroll.setScrollable(True, True)
        lines = [f"{i:02d} {'=' * (i % 17)} line {i} of the scroll demo" for i in range(40)]
        label = vellum.Label("\n".join(lines), scroll)
        label.setAutoResize(True)
        ROLE_LABELS.append((label, "text"))
        label.show()

        def wheel(event):
            if event.eventType in (MouseEventType.WheelUp, MouseEventType.WheelDown):
                self.write(f"wheel {event.eventType.name} over the scroll area")

        scroll.on_mouse_event(wheel)
        scroll.show()
        window.show()
        self._hold(window, scroll, label)

    def _message_window(self, width):
        window = make_window("Message boxes", width - 40, 12, 40, 7)
        parts, column = fill_window(window)
        result = row_label("Pick a box", column, "textMuted")
        row = vellum.HorizontalLayoutWidget(column)
        row.setHorizontalSizePolicy(SizePolicy.Expanding)
        row.setGeometry(Rect(0, 0, 38, 1))
        row.show()
        buttons = []
        for kind in ("information", "question", "warning", "error"):
            button = vellum.Button(LABELS[kind], row)
            button.setMinimumSize(Size(-1, 1))
            button.setHorizontalSizePolicy(SizePolicy.Shrink)
            button.setVerticalSizePolicy(SizePolicy.Shrink)
            button.show()

            def open_box(kind=kind):
                box = getattr(vellum.MessageBoxWindow, kind)
                index = box(kind.capitalize(), f"This is a {kind} box.\nPick a button.",
                            ["OK", "Cancel", "Help"])
                result.setText(f"{kind}: returned {index}")
                self.write(f"{kind} box returned {index}")

            button.on_click(open_box)
            buttons.append(button)
        window.show()
        self._hold(window, *parts, result, row, *buttons)

    def _widgets_window(self):
        # Over the lower half of the table and the scroll area: the space
        # above them is where the engine's debug window opens.
        window = make_window("More widgets", 31, 25, 49, 11)
        progress = vellum.CheckBox("Show progress", window)
        progress.setGeometry(Rect(1, 0, 18, 1))
        bar = vellum.ProgressBar(window)
        bar.setGeometry(Rect(20, 0, 28, 1))
        bar.setFormat("{percent}%")
        bar.setValue(40)
        bar.setFocusable(False)  # nothing to do there from the keyboard
        items = vellum.ListView(window)
        items.setGeometry(Rect(1, 1, 47, 4))
        items.setItems([f"item {i:05d} of a list of 10,000" for i in range(10000)])
        notes = vellum.TextArea(window)
        notes.setGeometry(Rect(1, 5, 47, 5))
        notes.setText("A text area: type, Enter for a new line,\n"
                      "arrows, Home/End, Ctrl+K/U/W to delete.")

        def toggled(checked):
            if checked:
                bar.show()
            else:
                bar.hide()
            self.write(f"progress {'shown' if checked else 'hidden'}")

        def selected(index):
            bar.setValue(index * 100 // max(items.getItemCount() - 1, 1))

        progress.on_checked_changed(toggled)
        progress.setChecked(True)
        items.on_selection_changed(selected)
        items.on_item_activated(lambda index: self.write(f"list item {index} activated"))
        for widget in (progress, items, notes):
            widget.show()
        window.show()
        self._hold(window, progress, bar, items, notes)

    def set_theme(self, name):
        """Puts a theme in force and fits the demo's own colours and sizes to it."""
        vellum.setTheme(THEMES[name]())
        theme = vellum.getTheme()
        for label, role in ROLE_LABELS:
            label.setTextColor(theme.color(role))
        for window, child in self.fitted:
            area = window.getChildDrawableArea(child)
            child.setGeometry(Rect(0, 0, area.width, area.height))
        button = self.theme_buttons.get(name)
        if button is not None and not button.isChecked():
            button.setChecked(True)

    def _look_window(self):
        """The theme switch, frames, a primary button and the button variants."""
        window = make_window("Look", 31, 0, 49, 20)
        frame = vellum.Frame(window)
        frame.setTitle("Theme (F3)")
        frame.setGeometry(Rect(1, 0, 22, 5))
        frame.setPadding(0, 1, 0, 1)
        frame.show()
        group = vellum.RadioButtonGroup()
        radios = []
        for i, name in enumerate(THEMES):
            radio = vellum.RadioButton(name, frame)
            radio.setGeometry(Rect(0, i, 18, 1))
            radio.show()
            group.addButton(radio, i)

            def picked(checked, name=name):
                if checked and vellum.getTheme().name != name:
                    self.set_theme(name)
                    self.write(f"theme {name}")
            radio.on_checked_changed(picked)
            self.theme_buttons[name] = radio
            radios.append(radio)
        styles = vellum.Frame(window)
        styles.setTitle("Borders")
        styles.setTitleAlignment(vellum.Align.Center)
        styles.setGeometry(Rect(24, 0, 23, 5))
        styles.setBorder(vellum.BorderStyle.Double)
        styles.show()
        kinds = row_label("Single Double Rounded\nHeavy Ascii NoBorder", styles, "textMuted")
        kinds.setGeometry(Rect(0, 0, 21, 2))
        actions = vellum.Frame(window)
        actions.setTitle("Buttons")
        actions.setGeometry(Rect(1, 5, 46, 5))
        actions.setBorder(vellum.BorderStyle.Heavy)
        actions.show()
        variants = []
        for i, (text, variant) in enumerate((
                ("Save", vellum.ButtonVariant.Primary), ("Apply", vellum.ButtonVariant.Success),
                ("Check", vellum.ButtonVariant.Warning), ("Delete", vellum.ButtonVariant.Error),
                ("Later", vellum.ButtonVariant.Default))):
            button = vellum.Button(text, actions)
            button.setVariant(variant)
            button.setGeometry(Rect(1 + 9 * i, 1, 8, 1))
            button.show()
            button.on_click(self._pressed(text))
            variants.append(button)
        log = vellum.ListView(window)
        log.setGeometry(Rect(1, 10, 46, 7))
        log.setItems(["INFO  service started", "WARN  disk 91% full", "ERROR backup failed",
                      "INFO  user signed in", "OK    backup retried"])
        log.setItemColor(1, Color(230, 160, 40))
        log.setItemColor(2, WHITE, Color(170, 40, 50))
        log.setItemColor(4, Color(80, 190, 110))
        log.show()
        window.show()
        self._hold(window, frame, group, *radios, styles, kinds, actions, *variants, log)

    def _pressed(self, text):
        def pressed():
            self.write(f"{text} pressed")
        return pressed

    def _keyboard_window_switch(self):
        """F2 hands the focus to the next window; Tab then moves within it."""
        windows = [w for w in self.keep if isinstance(w, vellum.Window)]

        def switch(event, window):
            if (event.eventType == vellum.KeyboardEventType.KeyDown
                    and event.virtualKeyCode == vellum.Key.F2):
                target = windows[(windows.index(window) + 1) % len(windows)]
                self.tui.focusWidget(target)
                self.write("next window: Tab to move in it")

        def switcher(window):
            return lambda event: switch(event, window)

        def cycle(event):
            # F3: the next theme, wherever the focus is.
            if (event.eventType == vellum.KeyboardEventType.KeyDown
                    and event.virtualKeyCode == vellum.Key.F3):
                names = list(THEMES)
                self.set_theme(names[(names.index(vellum.getTheme().name) + 1) % len(names)])
                self.write(f"theme {vellum.getTheme().name}")

        for window in windows:
            window.on_keyboard_event(switcher(window))
            window.on_keyboard_event(cycle)

    def _custom_window(self, width):
        window = make_window("Custom widget", width - 40, 19, 40, 8)
        chart = Sparkline(window, on_change=lambda what: self.write(f"chart: {what}"))
        self.fitted.append((window, chart))
        chart.show()
        window.show()
        self._hold(window, chart)


def main():
    # Text as wide as the terminal draws it (accented letters, box drawing).
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        demo = Demo(tui)
        tui.loop()
        del demo
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

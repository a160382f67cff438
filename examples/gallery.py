"""Every built-in widget once, each in a titled frame, in the theme given.

    PYTHONPATH=build/python python3 examples/gallery.py [classic|dark|light]

The reference's pictures of the widgets in each theme are taken from this
program (scripts/screenshot.py --gallery). Quit with Ctrl+C.
"""

import sys

import vellum
from vellum import BorderStyle, ButtonVariant, Color, Rect


def build(keep: list[object]) -> tuple[vellum.Widget, vellum.Widget]:
    grid = vellum.GridLayoutWidget()
    grid.setFillScreen(True)
    grid.setColumns(["1fr", "1fr", "1fr"])
    grid.setRows(["auto", "auto", "1fr"])
    grid.setSpacing(1)
    keep.append(grid)

    def frame(title, column, row, span=1):
        box = vellum.Frame()
        box.setTitle(title)
        box.setBorder(BorderStyle.Rounded)
        column_ = vellum.VerticalLayoutWidget(box)
        column_.setPadding(0, 1, 0, 1)
        column_.setSpacing(0)
        grid.addWidget(box, column, row, span)
        keep.extend([box, column_])
        return column_

    def add(widget):
        widget.show()
        keep.append(widget)
        return widget

    buttons = frame("Button", 0, 0)
    row = add(vellum.HorizontalLayoutWidget(buttons))
    row.setSpacing(1)
    for text, variant in [("Save", ButtonVariant.Primary), ("Cancel", ButtonVariant.Default),
                          ("Delete", ButtonVariant.Error)]:
        button = add(vellum.Button(text, row))
        button.setVariant(variant)
    off = add(vellum.Button("Disabled", buttons))
    off.setEnabled(False)

    fields = frame("LineTextInput", 1, 0)
    add(vellum.Label("Name", fields))
    name = add(vellum.LineTextInput(fields))
    name.setText("Ada Lovelace")

    toggles = frame("CheckBox, Radio, Switch", 2, 0)
    check = add(vellum.CheckBox("Remember me", toggles))
    check.setChecked(True)
    group = vellum.RadioButtonGroup()
    keep.append(group)
    for index, text in enumerate(["Small", "Large"]):
        radio = add(vellum.RadioButton(text, toggles))
        group.addButton(radio, index)
        radio.setChecked(index == 0)
    switch = add(vellum.Switch(toggles))
    switch.setOn(True)

    lists = frame("ListView", 0, 1)
    items = add(vellum.ListView(lists))
    items.setItems(["Inbox", "Drafts", "Sent", "Archive"])
    items.setSelectedIndex(1)

    bars = frame("ProgressBar, Label", 1, 1)
    for value in (30, 75):
        bar = add(vellum.ProgressBar(bars))
        bar.setValue(value)
    note = add(vellum.Label("Plain text, and text in colour", bars))
    note.setTextColor(vellum.getTheme().color("accent"))

    tables = frame("TableWidget", 2, 1)
    table = add(vellum.TableWidget(tables))
    table.setBorder(BorderStyle.Single)
    rows = [("pid", "name"), ("101", "shell"), ("202", "editor")]
    table.setSize(len(rows), 2)
    for r, record in enumerate(rows):
        for c, text in enumerate(record):
            table.setCell(r, c, text)

    text = frame("TextArea", 0, 2, 2)
    area = add(vellum.TextArea(text))
    area.setText("A text area takes several lines,\nwraps long ones and scrolls.")

    canvas_box = frame("CanvasWidget", 2, 2)
    canvas = add(vellum.CanvasWidget(canvas_box))
    canvas.setSize(24, 5)
    for x in range(24):
        for y in range(5):
            shade = Color(40 + x * 9, 60 + y * 35, 200 - x * 6)
            canvas.setPixel(x, y, vellum.Pixel(shade, shade, " "))
    for widget in keep:
        if isinstance(widget, vellum.Widget):
            widget.show()
    return grid, name


def main() -> None:
    themes = {"classic": vellum.Theme.classic, "dark": vellum.Theme.dark,
              "light": vellum.Theme.light}
    name = sys.argv[1] if len(sys.argv) > 1 else "dark"
    if name not in themes:
        raise SystemExit(f"usage: gallery.py [{'|'.join(themes)}]")
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    vellum.setTheme(themes[name]())
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        keep: list[object] = []  # the widgets live as long as their Python objects
        _, field = build(keep)
        tui.focusWidget(field)
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

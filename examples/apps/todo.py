"""A to-do list: type an item, press Enter or Add; select one and press Done.

    PYTHONPATH=build/python python3 examples/apps/todo.py
"""

import vellum
from vellum import Edge


class TodoApp:
    def __init__(self, tui):
        self.tui = tui
        self.root = vellum.DockLayoutWidget()
        self.root.setFillScreen(True)
        self.root.setBackgroundColor(vellum.Color(20, 24, 40))
        self.root.setPadding(1)
        self.root.setSpacing(1)
        self.title = vellum.Label("To-do")
        self.root.dock(self.title, Edge.Top)

        self.entry_row = vellum.HorizontalLayoutWidget()
        self.entry_row.setSpacing(1)
        self.entry = vellum.LineTextInput(self.entry_row)
        self.entry.setStretch(1)
        self.add_button = vellum.Button("Add", self.entry_row)
        self.done_button = vellum.Button("Done", self.entry_row)
        for w in (self.entry, self.add_button, self.done_button):
            w.show()
        self.root.dock(self.entry_row, Edge.Bottom)

        self.status = vellum.Label("0 items")
        self.root.dock(self.status, Edge.Bottom)
        self.items = vellum.ListView()
        self.root.setCenter(self.items)

        self.add_button.on_click(self.add)
        self.done_button.on_click(self.done)
        self.entry.on_keyboard_event(self.on_key)
        self.root.show()
        tui.focusWidget(self.entry)

    def on_key(self, event):
        if event.eventType == vellum.KeyboardEventType.KeyDown and event.keyChar == "\n":
            self.add()

    def add(self):
        text = self.entry.getText().strip()
        if text:
            self.items.addItem(text)
            self.entry.setText("")
        self.update_status()

    def done(self):
        index = self.items.getSelectedIndex()
        if index >= 0:
            self.items.removeItem(index)
        self.update_status()

    def update_status(self):
        self.status.setText("%d items" % self.items.getItemCount())


def main():
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        app = TodoApp(tui)  # noqa: F841 (the widgets live as long as the app)
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

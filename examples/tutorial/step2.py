"""To-do, step 2: adding tasks from a text field, with a button or Enter.

    PYTHONPATH=build/python python3 examples/tutorial/step2.py

Click the field, type a task and press Enter or click Add.
"""

import vellum
from vellum import Color, Rect


class TodoApp:
    """A window with a task list and a field to add tasks."""

    def __init__(self, tui: vellum.Tui, tasks: list[str] | None = None) -> None:
        self.tui = tui
        self.tasks = list(tasks or [])

        self.window = vellum.Window()
        self.window.setTitle("To-do")
        self.window.setGeometry(Rect(2, 3, 52, 20))
        self.window.setTitleColor(Color(255, 255, 255), Color(40, 90, 160))
        self.window.setBackgroundColor(Color(30, 34, 42))
        self.window.on_close(tui.quit)

        self.entry = vellum.LineTextInput(self.window)
        self.entry.setGeometry(Rect(1, 1, 38, 1))
        # Enter stops at the field, where its own keyboard listeners see it.
        self.entry.on_keyboard_event(self.entry_key)
        self.add_button = vellum.Button("Add", self.window)
        self.add_button.setGeometry(Rect(41, 1, 8, 1))
        self.add_button.on_click(self.add)

        self.list = vellum.ListView(self.window)
        self.list.setGeometry(Rect(1, 3, 48, 11))
        self.list.setItems(self.tasks)

        self.quit_button = vellum.Button("Quit", self.window)
        self.quit_button.setGeometry(Rect(41, 15, 8, 1))
        self.quit_button.on_click(tui.quit)

        for widget in (self.entry, self.add_button, self.list, self.quit_button, self.window):
            widget.show()

    def add(self) -> None:
        text = self.entry.getText().strip()
        if text:
            self.tasks.append(text)
            self.list.addItem(text)
            self.list.setSelectedIndex(len(self.tasks) - 1)  # and scroll it into view
            self.entry.setText("")

    def entry_key(self, event: vellum.KeyboardEvent) -> None:
        # Each key arrives as KeyDown, then CharInput or SpecialInput, then KeyUp.
        if (event.eventType == vellum.KeyboardEventType.KeyDown
                and event.virtualKeyCode == vellum.Key.Enter):
            self.add()


def main() -> None:
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        app = TodoApp(tui, ["Buy milk", "Write the report", "Call the plumber"])
        tui.loop()
        del app
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

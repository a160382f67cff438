"""To-do, step 3: marking tasks done and deleting them after a question.

    PYTHONPATH=build/python python3 examples/tutorial/step3.py

Select a task and click Done (or double-click it) to tick it off; Delete asks
before it removes the task.
"""

import vellum
from vellum import Color, Rect


class TodoApp:
    """A window with a task list, a field to add tasks and buttons to mark
    them done or delete them."""

    def __init__(self, tui: vellum.Tui, tasks: list[str] | None = None) -> None:
        self.tui = tui
        self.tasks = [(text, False) for text in tasks or []]  # (text, done)

        self.window = vellum.Window()
        self.window.setTitle("To-do")
        self.window.setGeometry(Rect(2, 3, 52, 20))
        self.window.setTitleColor(Color(255, 255, 255), Color(40, 90, 160))
        self.window.setBackgroundColor(Color(30, 34, 42))
        self.window.on_close(tui.quit)

        self.entry = vellum.LineTextInput(self.window)
        self.entry.setGeometry(Rect(1, 1, 38, 1))
        self.entry.on_keyboard_event(self.entry_key)
        self.add_button = vellum.Button("Add", self.window)
        self.add_button.setGeometry(Rect(41, 1, 8, 1))
        self.add_button.on_click(self.add)

        self.list = vellum.ListView(self.window)
        self.list.setGeometry(Rect(1, 3, 48, 11))
        self.list.on_item_activated(self.toggle)

        self.done_button = vellum.Button("Done", self.window)
        self.done_button.setGeometry(Rect(1, 15, 8, 1))
        self.done_button.on_click(lambda: self.toggle(self.list.getSelectedIndex()))
        self.delete_button = vellum.Button("Delete", self.window)
        self.delete_button.setGeometry(Rect(11, 15, 10, 1))
        self.delete_button.on_click(lambda: self.delete(self.list.getSelectedIndex()))
        self.quit_button = vellum.Button("Quit", self.window)
        self.quit_button.setGeometry(Rect(41, 15, 8, 1))
        self.quit_button.on_click(tui.quit)

        self.status = vellum.Label("", self.window)
        self.status.setGeometry(Rect(1, 17, 48, 1))
        self.status.setTextColor(Color(150, 200, 255))

        for widget in (self.entry, self.add_button, self.list, self.done_button,
                       self.delete_button, self.quit_button, self.status, self.window):
            widget.show()
        self.refresh()

    def refresh(self, select: int | None = None) -> None:
        """Shows the tasks in the list, and how many are done."""
        selected = self.list.getSelectedIndex() if select is None else select
        self.list.setItems([("[x] " if done else "[ ] ") + text for text, done in self.tasks])
        if 0 <= selected < len(self.tasks):
            self.list.setSelectedIndex(selected)
        done = sum(1 for _, d in self.tasks if d)
        self.status.setText("%d of %d done" % (done, len(self.tasks)))

    def add(self) -> None:
        text = self.entry.getText().strip()
        if text:
            self.tasks.append((text, False))
            self.entry.setText("")
            self.refresh(len(self.tasks) - 1)

    def toggle(self, index: int) -> None:
        if 0 <= index < len(self.tasks):
            text, done = self.tasks[index]
            self.tasks[index] = (text, not done)
            self.refresh(index)

    def delete(self, index: int) -> None:
        if not 0 <= index < len(self.tasks):
            return
        answer = vellum.MessageBoxWindow.question(
            "Delete", "Delete \"%s\"?" % self.tasks[index][0], ["Delete", "Keep"])
        if answer == 0:
            del self.tasks[index]
            self.refresh(min(index, len(self.tasks) - 1))

    def entry_key(self, event: vellum.KeyboardEvent) -> None:
        if event.eventType != vellum.KeyboardEventType.KeyDown:
            return
        if event.virtualKeyCode == vellum.Key.Enter:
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

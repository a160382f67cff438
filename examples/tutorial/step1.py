"""To-do, step 1: a window with a list of tasks and a Quit button.

    PYTHONPATH=build/python python3 examples/tutorial/step1.py

Click a task to select it; quit with the button, the window's close button or
Ctrl+C.
"""

import vellum
from vellum import Color, Rect


class TodoApp:
    """A window showing the tasks in a list."""

    def __init__(self, tui: vellum.Tui, tasks: list[str] | None = None) -> None:
        self.tui = tui
        self.tasks = list(tasks or [])

        self.window = vellum.Window()
        self.window.setTitle("To-do")
        self.window.setGeometry(Rect(2, 3, 52, 20))
        self.window.setTitleColor(Color(255, 255, 255), Color(40, 90, 160))
        self.window.setBackgroundColor(Color(30, 34, 42))
        self.window.on_close(tui.quit)  # the close button ends the program

        self.list = vellum.ListView(self.window)  # a child of the window
        self.list.setGeometry(Rect(1, 3, 48, 11))  # in the window's client area
        self.list.setItems(self.tasks)

        self.quit_button = vellum.Button("Quit", self.window)
        self.quit_button.setGeometry(Rect(41, 15, 8, 1))
        self.quit_button.on_click(tui.quit)

        # Nothing is drawn until shown; the window last, on top of the screen.
        for widget in (self.list, self.quit_button, self.window):
            widget.show()


def main() -> None:
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()  # raw input, mouse reporting, alternate screen
    try:
        app = TodoApp(tui, ["Buy milk", "Write the report", "Call the plumber"])
        tui.loop()  # until quit() or Ctrl+C
        del app  # the widgets live as long as the app holds them
    finally:
        tui.deinit()  # the terminal as it was


if __name__ == "__main__":
    main()

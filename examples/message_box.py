"""Message boxes: each button opens one and the window shows what it returned.

    PYTHONPATH=build/python python3 examples/message_box.py

A message box call does not return until the user picks a button or closes
the box; the rest of the screen keeps working meanwhile. Quit with Ctrl+C.
"""

import vellum
from vellum import Color, Rect, Size, SizePolicy

# label on the button, function, title, message, buttons
BOXES = [
    ("Information", vellum.MessageBoxWindow.information, "Saved",
     "Your file was saved.", ["OK"]),
    ("Question", vellum.MessageBoxWindow.question, "Unsaved changes",
     "Save the changes\nbefore closing?", ["Save", "Discard", "Cancel"]),
    ("Warning", vellum.MessageBoxWindow.warning, "Disk almost full",
     "Only 3% of the disk is free.", ["OK", "Clean up"]),
    ("Error", vellum.MessageBoxWindow.error, "Connection lost",
     "The server did not answer.", ["Retry", "Give up"]),
]


def describe(index, buttons):
    if index >= 0:
        return f"returned {index}: {buttons[index]}"
    if index == -2:
        return "returned -2: closed"
    return "returned -1: quitting"


def main() -> None:
    # Text as wide as the terminal draws it (accented letters, box drawing).
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        window = vellum.Window()
        window.setTitle("Message boxes")
        window.setGeometry(Rect(0, 2, 30, 14))
        fill = vellum.MaximizeContainerWidget(window)
        column = vellum.VerticalLayoutWidget(fill)
        result = vellum.Label("Open a box", column)
        result.setTextColor(Color(150, 220, 150))
        result.setGeometry(Rect(0, 0, 1, 2))
        result.setHorizontalSizePolicy(SizePolicy.Expanding)
        keep = [fill, column, result]

        for text, box, title, message, choices in BOXES:
            button = vellum.Button(text, column)
            button.setMinimumSize(Size(-1, 1))
            button.setHorizontalSizePolicy(SizePolicy.Shrink)
            button.setVerticalSizePolicy(SizePolicy.Shrink)

            def open_box(box=box, title=title, message=message, choices=choices):
                # Runs a nested event loop until the box is answered.
                index = box(title, message, choices)
                result.setText(f"{title}:\n{describe(index, choices)}")

            button.on_click(open_box)
            gap = vellum.Widget(column)
            gap.setGeometry(Rect(0, 0, 1, 1))
            keep += [button, gap]

        for widget in keep + [window]:
            widget.show()
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

"""The smallest Vellum program: one window with a greeting and a Quit button.

    PYTHONPATH=build/python python3 examples/hello.py

Drag the window by its title bar; quit with the button or Ctrl+C.
"""

import vellum
from vellum import Color, Rect, Size, SizePolicy


def main() -> None:
    # Text as wide as the terminal draws it (accented letters, box drawing).
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()  # raw input, mouse reporting, alternate screen, hidden cursor
    try:
        window = vellum.Window()
        window.setTitle("Hello")
        window.setGeometry(Rect(0, 4, 28, 7))

        # A vertical layout fills the client area below the title bar.
        fill = vellum.MaximizeContainerWidget(window)
        column = vellum.VerticalLayoutWidget(fill)
        greeting = vellum.Label("Hello, world!", column)
        greeting.setTextColor(Color(255, 220, 120))
        greeting.alignTextToRowCenter(True)
        greeting.setHorizontalSizePolicy(SizePolicy.Expanding)
        greeting.setVerticalSizePolicy(SizePolicy.Expanding)

        quit_button = vellum.Button("Quit", column)
        quit_button.setMinimumSize(Size(-1, 1))  # as wide as its text, one row high
        quit_button.setHorizontalSizePolicy(SizePolicy.Shrink)
        quit_button.setVerticalSizePolicy(SizePolicy.Shrink)
        quit_button.on_click(tui.quit)

        for widget in (fill, column, greeting, quit_button, window):
            widget.show()
        # Every widget above stays referenced until loop() returns: the
        # Python objects own the widgets.
        tui.loop()
    finally:
        tui.deinit()  # the terminal comes back as it was, however we leave


if __name__ == "__main__":
    main()

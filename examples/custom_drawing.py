"""A widget of one's own: a Widget subclass that draws with Painter and
handles the mouse itself.

    PYTHONPATH=build/python python3 examples/custom_drawing.py

Press or drag the left button inside the window to paint, the right button
clears; the bottom row follows the pointer. Quit with Ctrl+C.
"""

import vellum
from vellum import Color, EventProcessResult, MouseEventType, Pixel, Rect

BACKGROUND = Color(15, 15, 25)
INK = Color(200, 200, 200)


class Sketch(vellum.Widget):
    """A small paint surface. Its state is plain Python; draw() paints it
    every frame, mouseEvent() changes it."""

    def __init__(self, parent=None):
        super().__init__(parent)  # the base class must be initialised first
        self.dots = {}  # (x, y) -> Color
        self.pointer = None

    def draw(self):
        super().draw()  # the background colour and the children, if any
        painter = vellum.Painter(self)  # draws in this widget's own coordinates
        box = self.geometry()
        for (x, y), color in self.dots.items():
            painter.setPixel(x, y, Pixel(color, color, " "))
        if self.pointer is not None:
            x, y = self.pointer
            painter.reverseFgBgColor(x, y)  # a cursor that shows what is under it
            where = f"pointer {x},{y}"
        else:
            where = "move the mouse here"
        status = f"{len(self.dots)} dots  {where}"
        painter.drawText(Rect(0, box.height - 1, box.width, 1), status, INK, BACKGROUND)

    def mouseEvent(self, event):
        kind = event.eventType
        x, y = event.x, event.y  # already relative to this widget
        if kind in (MouseEventType.LeftButtonDown, MouseEventType.Drag):
            self.dots[(x, y)] = Color(40 + 7 * x % 216, 80 + 9 * y % 176, 220)
            return EventProcessResult.Finished  # the window must not move
        if kind == MouseEventType.RightButtonUp:
            self.dots.clear()
            return EventProcessResult.Finished
        if kind == MouseEventType.Move:
            self.pointer = (x, y)
        elif kind == MouseEventType.Leave:
            self.pointer = None
        # Let the base class run listeners registered with on_mouse_event etc.
        return super().mouseEvent(event)


def main() -> None:
    # Text as wide as the terminal draws it (accented letters, box drawing).
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        window = vellum.Window()
        window.setTitle("Sketch")
        window.setGeometry(Rect(0, 0, 30, 20))
        sketch = Sketch(window)
        sketch.setGeometry(Rect(0, 0, 30, 19))  # the whole client area
        sketch.setBackgroundColor(BACKGROUND)
        sketch.show()
        window.show()
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

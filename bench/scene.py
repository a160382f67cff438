"""The comparison scene built with Vellum's public Python API.

A 200 x 60 screen with twelve overlapping 40 x 12 windows, each holding a
title, a row of three buttons, four labels and a 5 x 4 table, in colours that
differ from window to window. bench/scene.h builds the same scene in C++; the
peers in bench/peer_scenes.py build it with their own widgets.
"""

WIDTH = 200
HEIGHT = 60
WINDOWS = 12


def window_origin(i):
    return 3 + 13 * i, 3 + 9 * (i % 5)


def window_colours(i):
    """Title foreground, title background and window background of window i."""
    return (
        ((255 - 15 * i) & 0xFF, 255, 200),
        ((30 + 15 * i) & 0xFF, (60 + 10 * i) & 0xFF, (140 - 8 * i) & 0xFF),
        ((20 + 8 * i) & 0xFF, (40 + 5 * i) & 0xFF, (70 + 9 * i) & 0xFF),
    )


def label_colours(i, j):
    """Text colour and, for every other label, text background of label j."""
    fg = ((200 - 10 * i) & 0xFF, (120 + 30 * j) & 0xFF, (60 + 15 * i) & 0xFF)
    bg = ((10 + 20 * j) & 0xFF, (20 + 10 * i) & 0xFF, 40) if j % 2 == 1 else None
    return fg, bg


def title(i):
    return f"Window {i + 1} - status and controls"


def label_text(i, j):
    return f"Label {j + 1}: window {i + 1} reads ok"


def table_cell(row, col):
    return chr(ord("A") + col) + str(row)


BUTTONS = (("OK", 4), ("Cancel", 7), ("Help", 5))


def build_vellum(vellum):
    """Builds and shows the scene; returns every widget so none is collected."""
    keep = []
    for i in range(WINDOWS):
        x, y = window_origin(i)
        title_fg, title_bg, background = window_colours(i)
        window = vellum.Window()
        window.setGeometry(vellum.Rect(x, y, 40, 12))
        window.setTitle(title(i))
        window.setTitleColor(vellum.Color(*title_fg), vellum.Color(*title_bg))
        window.setBackgroundColor(vellum.Color(*background))

        table = vellum.TableWidget(window)
        table.setGeometry(vellum.Rect(1, 0, 21, 11))
        table.setSize(5, 4)
        for row in range(5):
            for col in range(4):
                table.setCell(row, col, table_cell(row, col))
        table.show()
        keep.append(table)

        for j in range(4):
            label = vellum.Label(label_text(i, j), window)
            label.setGeometry(vellum.Rect(23, 1 + 2 * j, 16, 2))
            fg, bg = label_colours(i, j)
            label.setTextColor(vellum.Color(*fg))
            if bg is not None:
                label.setTextBackgroundColor(vellum.Color(*bg))
            label.show()
            keep.append(label)

        row_widget = vellum.HorizontalLayoutWidget(window)
        row_widget.setGeometry(vellum.Rect(23, 9, 16, 1))
        for text, width in BUTTONS:
            button = vellum.Button(text, row_widget)
            button.setGeometry(vellum.Rect(0, 0, width, 1))
            button.show()
            keep.append(button)
        row_widget.show()
        keep.append(row_widget)
        keep.append(window)
    for widget in keep:
        if isinstance(widget, vellum.Window):
            widget.show()
    return keep

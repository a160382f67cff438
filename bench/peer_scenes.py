"""The comparison scene built with Textual, urwid and prompt_toolkit.

Each builder follows bench/scene.py: the same twelve 40 x 12 windows at the
same places, each with a coloured title row, a 5 x 4 table, four coloured
labels and the buttons OK, Cancel and Help, in 24-bit colours. Each peer uses
its own idiomatic widgets, so the cells differ in detail (borders, button
shapes) but the screen is as full and as colourful.
"""

import scene


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def table_lines():
    """The table as text, framed with ASCII lines like Vellum's."""
    sep = "+----" * 4 + "+"
    lines = [sep]
    for row in range(5):
        lines.append("".join(f"| {scene.table_cell(row, col)} " for col in range(4)) + "|")
        lines.append(sep)
    return lines


# --- Textual -------------------------------------------------------------------


def build_textual_app():
    from textual.app import App
    from textual.containers import Container, Horizontal, Vertical
    from textual.widgets import Button, DataTable, Static

    class SceneWindow(Container):
        DEFAULT_CSS = """
        SceneWindow { position: absolute; width: 40; height: 12; layout: vertical; }
        SceneWindow > .title { height: 1; width: 40; }
        SceneWindow Horizontal { height: 11; }
        SceneWindow DataTable { width: 22; height: 11; margin: 0 0 0 1; }
        SceneWindow Vertical { width: 16; height: 11; margin: 0 0 0 1; }
        SceneWindow Static.label { height: 2; width: 16; }
        SceneWindow Horizontal.buttons { height: 1; width: 16; margin: 1 0 0 0; }
        SceneWindow Button { height: 1; min-width: 4; border: none; padding: 0; }
        """

        def __init__(self, i):
            super().__init__()
            self.index = i

        def compose(self):
            i = self.index
            title_fg, title_bg, background = scene.window_colours(i)
            x, y = scene.window_origin(i)
            self.styles.offset = (x, y)
            self.styles.background = hex_colour(background)
            heading = Static(scene.title(i), classes="title")
            heading.styles.color = hex_colour(title_fg)
            heading.styles.background = hex_colour(title_bg)
            yield heading
            with Horizontal():
                table = DataTable(show_cursor=False)
                table.add_columns(*("ABCD"[c] for c in range(4)))
                for row in range(5):
                    table.add_row(*(scene.table_cell(row, col) for col in range(4)))
                yield table
                with Vertical():
                    for j in range(4):
                        label = Static(scene.label_text(i, j), classes="label")
                        fg, bg = scene.label_colours(i, j)
                        label.styles.color = hex_colour(fg)
                        if bg is not None:
                            label.styles.background = hex_colour(bg)
                        yield label
                    with Horizontal(classes="buttons"):
                        for text, width in scene.BUTTONS:
                            button = Button(text)
                            button.styles.width = width
                            yield button

    class SceneApp(App):
        def compose(self):
            for i in range(scene.WINDOWS):
                yield SceneWindow(i)

    return SceneApp()


# --- urwid ---------------------------------------------------------------------


def build_urwid():
    import urwid

    def attributes(fg, bg):
        return urwid.AttrSpec(hex_colour(fg), hex_colour(bg), colors=2**24)

    top = urwid.SolidFill(" ")
    for i in range(scene.WINDOWS):
        title_fg, title_bg, background = scene.window_colours(i)
        window_attr = attributes((255, 255, 255), background)
        labels = []
        for j in range(4):
            fg, bg = scene.label_colours(i, j)
            labels.append(
                urwid.BoxAdapter(
                    urwid.Filler(
                        urwid.AttrMap(urwid.Text(scene.label_text(i, j)), attributes(fg, bg or background)),
                        valign="top",
                    ),
                    2,
                )
            )
        buttons = urwid.Columns(
            [
                (width, urwid.AttrMap(urwid.Button(text), attributes((255, 255, 255), (90, 90, 90))))
                for text, width in scene.BUTTONS
            ]
        )
        right = urwid.Pile([urwid.Divider(), *labels, buttons])
        body = urwid.Columns(
            [
                (1, urwid.SolidFill(" ")),
                (21, urwid.Filler(urwid.Text("\n".join(table_lines())), valign="top")),
                (1, urwid.SolidFill(" ")),
                (16, urwid.Filler(right, valign="top")),
            ]
        )
        heading = urwid.AttrMap(urwid.Text(scene.title(i)), attributes(title_fg, title_bg))
        window = urwid.AttrMap(urwid.Frame(body, header=heading), window_attr)
        x, y = scene.window_origin(i)
        top = urwid.Overlay(
            window, top, align="left", width=40, valign="top", height=12, left=x, top=y
        )
    return top


# --- prompt_toolkit ------------------------------------------------------------


def build_prompt_toolkit_layout():
    from prompt_toolkit.layout import Float, FloatContainer, HSplit, Layout, VSplit, Window
    from prompt_toolkit.layout.controls import FormattedTextControl
    from prompt_toolkit.widgets import Button, Label

    floats = []
    for i in range(scene.WINDOWS):
        title_fg, title_bg, background = scene.window_colours(i)
        labels = []
        for j in range(4):
            fg, bg = scene.label_colours(i, j)
            style = f"fg:{hex_colour(fg)}" + (f" bg:{hex_colour(bg)}" if bg else "")
            labels.append(Label(scene.label_text(i, j), style=style, width=16, dont_extend_height=True))
        buttons = VSplit(
            [Button(text, width=width) for text, width in scene.BUTTONS],
            style="bg:#5a5a5a fg:#ffffff",
            height=1,
        )
        body = VSplit(
            [
                Window(width=1),
                Window(FormattedTextControl("\n".join(table_lines())), width=21),
                Window(width=1),
                HSplit([Window(height=1), *labels, buttons], width=16),
            ]
        )
        heading = Window(
            FormattedTextControl(scene.title(i)),
            height=1,
            style=f"fg:{hex_colour(title_fg)} bg:{hex_colour(title_bg)}",
        )
        window = HSplit([heading, body], style=f"bg:{hex_colour(background)}", width=40, height=12)
        x, y = scene.window_origin(i)
        floats.append(Float(window, left=x, top=y, width=40, height=12))
    return Layout(FloatContainer(Window(), floats))

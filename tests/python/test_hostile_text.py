"""Text that carries terminal commands, through every way text reaches the
screen, rendered in a real pseudo-terminal: the terminal receives nothing but
the engine's own sequences and shows blanks where the controls were."""

import codecs
import json
import re
import textwrap

import pytest

from pty_harness import PtyProgram

pytestmark = pytest.mark.sanitized

COLUMNS, LINES = 120, 40
FIRST_ROW = 7  # below the statistics overlay

# Each payload is one or more texts; several texts are drawn side by side, so
# that an ESC ending one text meets the rest of a sequence starting the next.
PAYLOADS = [
    ("OSC 0 title", ["\x1b]0;pwned\x07"]),
    ("OSC 52 clipboard", ["\x1b]52;c;aGVsbG8=\x07"]),
    ("erase display", ["\x1b[2J"]),
    ("DCS", ["\x1bP1$qm\x1b\\"]),
    ("APC", ["\x1b_apc\x1b\\"]),
    ("lone ESC", ["x\x1by"]),
    ("ESC split across two texts", ["x\x1b", "[2Jy"]),
    ("BEL", ["\x07"]),
    ("DEL", ["\x7f"]),
    ("NUL", ["\x00"]),
    ("CR and TAB", ["\r\t"]),
    ("C1 NEL", ["\u0085"]),
    ("C1 CSI", ["\u009b2J"]),
    ("C1 OSC", ["\u009d0;pwned\u009c"]),
]

# The engine's own output: cursor positioning, the colour pair, the full
# clear, home, cursor visibility, mouse modes, the alternate screen,
# bracketed paste, synchronized output and the two queries it asks at start.
ENGINE_SEQUENCE = re.compile(
    rb"\x1b\[(?:\d+;\d+H|H|48;2;\d+;\d+;\d+;38;2;\d+;\d+;\d+m|0m|2J|6n|c"
    rb"|\?(?:25|1000|1002|1003|1006|1049|2004|2026)[hl])")


def foreign_controls(output):
    """Every control byte, C1 character, broken UTF-8 or escape sequence in
    output that is not one of the engine's own, with its position."""
    found = []
    decoder = codecs.getincrementaldecoder("utf-8")("strict")
    at = 0
    while at < len(output):
        byte = output[at]
        if byte == 0x1B:
            match = ENGINE_SEQUENCE.match(output, at)
            if not match:
                found.append((at, bytes(output[at:at + 12])))
                at += 1
                continue
            at = match.end()
            continue
        if byte < 0x20 or byte == 0x7F:
            found.append((at, bytes(output[at:at + 1])))
            at += 1
            continue
        length = 1 if byte < 0x80 else 2 if byte >> 5 == 6 else 3 if byte >> 4 == 14 else 4
        try:
            decoder.reset()
            char = decoder.decode(bytes(output[at:at + length]), final=True)
        except UnicodeDecodeError:
            found.append((at, bytes(output[at:at + length])))
            at += 1
            continue
        if len(char) != 1 or 0x80 <= ord(char) <= 0x9F:
            found.append((at, bytes(output[at:at + length])))
        at += length
    return found


def columns(text):
    return sum(1 if ord(c) < 0x80 else 2 for c in text)


def shown(text):
    """What the screen shows for text: a blank for every column a control
    character was given (ASCII one, anything else two)."""
    out = []
    for c in text:
        if ord(c) < 0x20 or ord(c) == 0x7F:
            out.append(" ")
        elif 0x80 <= ord(c) <= 0x9F:
            out.append("  ")
        else:
            out.append(c)
    return "".join(out)


def marked(index, texts):
    """The payload between markers that name it, so each is found on its own."""
    return ["<%02d" % index + texts[0]] + texts[1:-1] + [texts[-1] + ">"] if len(texts) > 1 \
        else ["<%02d" % index + texts[0] + ">"]


# Per way in, the code that puts `texts` (side by side from column x on row y)
# on the screen; `keep` holds the widgets.
SURFACES = {
    "Label": """
        for t in texts:
            w = vellum.Label(t)
            w.setWordWrap(False)
            w.setGeometry(vellum.Rect(x, y, cols(t), 1))
            w.show()
            keep.append(w)
            x += cols(t)
    """,
    "Button": """
        for t in texts:
            w = vellum.Button(t)
            w.setGeometry(vellum.Rect(x, y, cols(t), 1))
            w.show()
            keep.append(w)
            x += cols(t)
    """,
    "Window title": """
        w = vellum.Window()
        w.setTitle("".join(texts))
        w.setGeometry(vellum.Rect(x, y, 100, 2))
        w.show()
        keep.append(w)
    """,
    "TableWidget cell": """
        if not keep:
            table = vellum.TableWidget()
            table.setSize(len(PAYLOADS), 1)
            table.setGeometry(vellum.Rect(x, FIRST_ROW, 100, 2 * len(PAYLOADS) + 1))
            table.show()
            keep.append(table)
        keep[0].setCell(index, 0, "".join(texts))
    """,
    "LineTextInput set": """
        w = vellum.LineTextInput()
        w.setText("".join(texts))
        w.setGeometry(vellum.Rect(x, y, 100, 1))
        w.show()
        keep.append(w)
    """,
    "TerminalWindow write": """
        if not keep:
            term = vellum.TerminalWindow()
            term.setGeometry(vellum.Rect(x, FIRST_ROW - 1, 100, len(PAYLOADS) + 4))
            term.show()
            keep.append(term)
        for t in texts:
            keep[0].write(t)
        keep[0].write("\\n")
    """,
    "Canvas drawText": """
        def paint(canvas, x=x, y=y, texts=texts):
            for t in texts:
                canvas.drawText(vellum.Rect(x, y, cols(t), 1), t, WHITE, BLACK)
                x += cols(t)
        painters.append(paint)
    """,
    "Painter drawText": """
        def paint(canvas, x=x, y=y, texts=texts):
            for t in texts:
                Painter(sheet).drawText(vellum.Rect(x, y, cols(t), 1), t, WHITE, BLACK)
                x += cols(t)
        painters.append(paint)
    """,
    "Painter drawText list": """
        def paint(canvas, x=x, y=y, texts=texts):
            for t in texts:
                Painter(sheet).drawText(vellum.Rect(x, y, cols(t), 1), list(t), WHITE, BLACK)
                x += cols(t)
        painters.append(paint)
    """,
    "Canvas setPixel": """
        def paint(canvas, x=x, y=y, texts=texts):
            for c in "".join(texts):
                canvas.setPixel(x, y, pixel(c))
                if cols(c) == 2:
                    canvas.setPixel(x + 1, y, pixel(""))
                x += cols(c)
        painters.append(paint)
    """,
    "CanvasWidget setPixel": """
        if not keep:
            board = vellum.CanvasWidget()
            board.setSize(100, len(PAYLOADS))
            board.setGeometry(vellum.Rect(x, FIRST_ROW, 100, len(PAYLOADS)))
            board.show()
            keep.append(board)
        for c in "".join(texts):
            keep[0].setPixel(x - 2, index, pixel(c))
            if cols(c) == 2:
                keep[0].setPixel(x - 1, index, pixel(""))
            x += cols(c)
    """,
}

PROGRAM = """
PAYLOADS = json.loads(%(payloads)r)
FIRST_ROW = %(first_row)d
WHITE, BLACK = vellum.Color(255, 255, 255), vellum.Color(0, 0, 0)
Painter = vellum.Painter

def cols(text):
    return sum(1 if ord(c) < 0x80 else 2 for c in text)

def pixel(c):
    p = vellum.Pixel()
    p.character = c
    p.foregroundColor, p.backgroundColor = WHITE, BLACK
    return p

painters = []

class Sheet(vellum.Widget):
    # Draws straight onto the frame, over the whole screen.
    def draw(self):
        canvas = vellum.Tui.instance().getCanvas()
        for paint in painters:
            paint(canvas)

tui = vellum.Tui()
tui.init()
sheet = Sheet()
sheet.setGeometry(vellum.Rect(0, 0, %(columns)d, %(lines)d))
sheet.show()
keep = []
for index, texts in enumerate(PAYLOADS):
    x, y = 2, FIRST_ROW + index
%(place)s
for _ in range(3):
    tui.processEvents()
report("drawn")
# The test's "q" says it is done; the terminal's answers to init()'s queries may come first.
while os.read(0, 1) != b"q":
    pass
tui.deinit()
"""


def program_for(surface):
    place = "\n".join("    " + line for line in
                      textwrap.dedent(SURFACES[surface]).strip().splitlines())
    payloads = [marked(i, texts) for i, (_, texts) in enumerate(PAYLOADS)]
    return PROGRAM % dict(payloads=json.dumps(payloads), first_row=FIRST_ROW, columns=COLUMNS,
                          lines=LINES, place=place)


@pytest.mark.parametrize("surface", list(SURFACES))
def test_hostile_text_reaches_the_terminal_only_as_blanks(surface):
    p = PtyProgram(program_for(surface), columns=COLUMNS, lines=LINES)
    try:
        p.wait_for_report(lambda r: r == ["drawn"])
        p.pump(0.2)
        screen = p.rows()
        missing = []
        for index, (name, texts) in enumerate(PAYLOADS):
            expected = shown("".join(marked(index, texts)))
            if not any(expected in row for row in screen):
                missing.append((name, expected))
        p.send("q")
        code, errors = p.finish()
        assert (code, errors) == (0, "")
        assert missing == [], "\n".join(screen)
        assert foreign_controls(bytes(p.output)) == []
    finally:
        p.close()


TYPING_PROGRAM = """
tui = vellum.Tui()
tui.init()
field = vellum.LineTextInput()
field.setGeometry(vellum.Rect(0, %(row)d, %(columns)d, 1))
field.show()
tui.focusWidget(field)
field.on_keyboard_event(lambda e: e.keyChar == "\\n" and tui.quit())
report("ready")
tui.loop()
report("text", field.getText())
for _ in range(3):
    tui.processEvents()
report("drawn")
# The test's "q" says it is done; the terminal's answers to init()'s queries may come first.
while os.read(0, 1) != b"q":
    pass
tui.deinit()
"""


def test_typed_controls_reach_a_text_input_only_as_blanks():
    # Typed, the payloads go through the input parser first: sequences are
    # dropped and control bytes become keys, but the C1 characters arrive as
    # text and must still not reach the terminal as commands.
    row = LINES - 2
    p = PtyProgram(TYPING_PROGRAM % dict(row=row, columns=COLUMNS), columns=COLUMNS, lines=LINES)
    try:
        p.wait_for_report(lambda r: r == ["ready"])
        p.pump(0.2)
        for index, (_, texts) in enumerate(PAYLOADS):
            if "\r" in "".join(texts):
                continue  # Enter ends the typing
            for text in marked(index, texts):
                p.send(text.encode())
                p.pump(0.1)  # a lone ESC at the end settles as the Escape key
        p.send("\r")
        p.wait_for_report(lambda r: r == ["drawn"])
        p.pump(0.2)
        text = next(r[1] for r in p.reports() if r[0] == "text")
        assert all(c in text for c in "\u0085\u009b\u009d"), repr(text)
        assert not any(ord(c) < 0x20 or ord(c) == 0x7F for c in text), repr(text)
        assert columns(text) < COLUMNS
        assert p.rows()[row] == shown(text).rstrip()
        p.send("q")
        assert p.finish() == (0, "")
        assert foreign_controls(bytes(p.output)) == []
    finally:
        p.close()

"""Test a Vellum application without a terminal.

    from vellum.testing import Pilot

    def test_count():
        with Pilot(width=80, height=24) as pilot:
            window = build_my_window(pilot.tui)   # the program builds its widgets
            pilot.click(window.count_button)      # the widget's first cell
            pilot.press("tab", "enter")
            pilot.type("hello")
            assert pilot.find("Clicks: 2")
            pilot.assert_snapshot("tests/snapshots/count.svg")

The pilot's engine is a `vellum.Tui` (also `vellum.Tui.instance()`) on an
in-memory console of the given size. Input goes in as the bytes a terminal
sends for keys, text and mouse reports, through the engine's own parser; the
screen comes back from the bytes the engine wrote, through a terminal model.
Each input method queues one action and runs a turn of the engine for it;
inside `with pilot.batch():` actions are only queued, and at the end of the
block turns run, one action each, as a person acts once per frame. A message
box (or any loop the program runs) opened by one action takes the next
actions in its own turns, so what answers it is queued in the same batch.

The engine draws no statistics overlay unless the pilot is made with
`statisticsOverlay=True`. Time is a test clock that starts at 0 and moves only
with `advance`: the statistics overlay, double clicks and the text cursor's blink all read it, so
the same test draws the same screens. Two clicks with no `advance` between
them are a double click, as they would be for a very quick hand.

A loop the pilot does not run itself (a message box waiting for its answer, or
the program's own `loop()`) that finds nothing queued raises `PilotStalled`
instead of waiting for ever.
"""

from __future__ import annotations

import difflib
import gc
import html
import importlib
import os
from contextlib import contextmanager
from typing import Any, Iterator, NamedTuple

import vellum

# The pilot's engine lives in the extension under a private name the type
# stub does not describe.
_vellum: Any = importlib.import_module("vellum._vellum")

__all__ = ["Pilot", "PilotStalled", "Cell"]


class PilotStalled(Exception):
    """A loop waits for input that the test did not queue."""


class Cell(NamedTuple):
    """One screen cell: its character ("" for the right half of a wide one),
    its colours and its text attributes."""

    char: str
    fg: vellum.Color
    bg: vellum.Color
    attributes: vellum.Attr


# Keys by name, as the characters or the code a terminal reports them with.
_CHARACTER_NAMES = {
    "space": " ", "comma": ",", "period": ".", "minus": "-", "plus": "+", "equals": "=",
    "underscore": "_", "semicolon": ";", "colon": ":", "slash": "/", "question": "?",
    "backslash": "\\", "pipe": "|", "quote": "'", "doublequote": "\"", "backquote": "`",
    "tilde": "~", "leftbracket": "[", "rightbracket": "]", "leftbrace": "{", "rightbrace": "}",
    "exclamation": "!", "at": "@", "hash": "#", "dollar": "$", "percent": "%", "caret": "^",
    "ampersand": "&", "asterisk": "*", "leftparen": "(", "rightparen": ")", "less": "<",
    "greater": ">",
}
# Enter, Tab, Backspace and Escape: their legacy byte and their key code.
_CONTROL_KEYS = {"enter": ("\r", 13), "return": ("\r", 13), "tab": ("\t", 9),
                 "backspace": ("\x7f", 127), "escape": ("\x1b", 27), "esc": ("\x1b", 27)}
_CURSOR_KEYS = {"up": "A", "down": "B", "right": "C", "left": "D", "home": "H", "end": "F"}
_TILDE_KEYS = {"insert": 2, "delete": 3, "pageup": 5, "pagedown": 6}
# The CSI code ~ numbers of F5 to F20.
_FUNCTION_TILDES = [15, 17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34]
_MODIFIERS = {"shift": 1, "alt": 2, "ctrl": 4}
# The US layout: the character Shift makes of each key.
_SHIFTED = dict(zip("1234567890-=[]\\;',./`", "!@#$%^&*()_+{}|:\"<>?~"))
_UNSHIFTED = {shifted: base for base, shifted in _SHIFTED.items()}


def _function_key(number: int, mask: int) -> str:
    if number <= 4:
        final = "PQRS"[number - 1]
        if mask == 0:
            return "\x1bO" + final
        if number == 3:  # CSI 1;m R would read as a cursor report
            return "\x1b[13;%d~" % (mask + 1)
        return "\x1b[1;%d%s" % (mask + 1, final)
    code = _FUNCTION_TILDES[number - 5]
    return "\x1b[%d~" % code if mask == 0 else "\x1b[%d;%d~" % (code, mask + 1)


def _code_key(code: int, mask: int) -> str:
    # The kitty keyboard protocol's form, for what the legacy bytes cannot say.
    return "\x1b[%du" % code if mask == 0 else "\x1b[%d;%du" % (code, mask + 1)


def key_bytes(key: str) -> str:
    """What a terminal sends for a key: "a", "Z", "enter", "tab", "shift+tab",
    "ctrl+c", "alt+x", "ctrl+left", "f5", "ctrl+shift+a", "ctrl+1", "ctrl+enter",
    "f20", "comma", "ctrl+plus", ... Any of ctrl, alt and shift combine with any
    key; where the legacy bytes cannot say the combination, the key is sent in
    the kitty keyboard protocol's CSI code ; modifiers u. Escape is always sent
    in that form, so that the key after it is never read as Alt with it."""
    *mods, name = key.split("+") if len(key) > 1 else [key]
    unknown = [m for m in mods if m.lower() not in _MODIFIERS]
    if unknown or not name:
        raise ValueError("unknown key %r" % key)
    mask = sum(_MODIFIERS[m.lower()] for m in set(m.lower() for m in mods))
    lower = name.lower() if len(name) > 1 else name
    if lower in _CURSOR_KEYS:
        return "\x1b[" + _CURSOR_KEYS[lower] if mask == 0 else \
            "\x1b[1;%d%s" % (mask + 1, _CURSOR_KEYS[lower])
    if lower in _TILDE_KEYS:
        return "\x1b[%d~" % _TILDE_KEYS[lower] if mask == 0 else \
            "\x1b[%d;%d~" % (_TILDE_KEYS[lower], mask + 1)
    if lower[:1] == "f" and lower[1:].isdigit() and lower[1:2] != "0" and \
            1 <= int(lower[1:]) <= 20:
        return _function_key(int(lower[1:]), mask)
    if lower in _CONTROL_KEYS:
        legacy, code = _CONTROL_KEYS[lower]
        if code == 27:
            return _code_key(27, mask)
        if mask == 0:
            return legacy
        if mask == _MODIFIERS["alt"]:
            return "\x1b" + legacy
        if mask == _MODIFIERS["shift"] and code == 9:
            return "\x1b[Z"
        return _code_key(code, mask)
    if mask == 0 and len(name) == 1:
        return name  # typed as it is, whatever the character
    char = _CHARACTER_NAMES.get(lower, name if len(name) == 1 else None)
    if char is None or not (" " <= char <= "~"):
        raise ValueError("unknown key %r" % key)
    shift, alt, ctrl = (bool(mask & _MODIFIERS[m]) for m in ("shift", "alt", "ctrl"))
    if shift and not ctrl:
        char = char.upper() if char.isalpha() else _SHIFTED.get(char, char)
    # ESC with one of these would open a sequence that swallows the next key.
    if not ctrl and not (alt and char in "[]OPX^_"):
        return ("\x1b" if alt else "") + char
    if ctrl and not shift and char.isalpha():
        return ("\x1b" if alt else "") + chr(ord(char.lower()) & 0x1F)
    # The rest in the extended form, with the key's own (unshifted) character.
    base = char.lower() if char.isalpha() else _UNSHIFTED.get(char, char)
    if base != char:
        mask |= _MODIFIERS["shift"]
    return _code_key(ord(base), mask)


def _position(target: int | vellum.Widget, y: int | None) -> tuple[int, int]:
    if isinstance(target, vellum.Widget):
        if y is not None:
            raise TypeError("a widget is clicked at its own first cell; give a widget or x and y")
        return widget_origin(target)
    if y is None:
        raise TypeError("a position needs x and y")
    return int(target), int(y)


def widget_origin(widget: vellum.Widget) -> tuple[int, int]:
    """The screen position of a widget's top-left cell."""
    x, y = widget.geometry().x, widget.geometry().y
    child = widget
    parent = widget.getParent()
    while parent is not None:
        area = parent.getChildDrawableArea(child)
        origin = parent.geometry()
        x += area.x + origin.x
        y += area.y + origin.y
        child, parent = parent, parent.getParent()
    return x, y


class Pilot:
    """Runs a Vellum application on an in-memory console and drives it."""

    def __init__(self, width: int = 80, height: int = 24, *,
                 colorDepth: vellum.ColorDepth = vellum.ColorDepth.TrueColor,
                 statisticsOverlay: bool = False) -> None:
        if not isinstance(colorDepth, vellum.ColorDepth):
            raise TypeError("colorDepth is a vellum.ColorDepth")
        self._width, self._height = width, height
        # Never read from the environment, so a snapshot is the same on every
        # machine; Auto is taken as TrueColor.
        self._color_depth = colorDepth
        # Without the overlay the screen holds only the application, so a
        # snapshot does not change with the number of turns taken.
        self._overlay = bool(statisticsOverlay)
        self._console: Any = None
        self._batching = 0

    # --- life cycle ------------------------------------------------------
    def __enter__(self) -> Pilot:
        # An application of an earlier pilot whose callbacks refer back to it
        # (a button calling tui.quit, a lambda using self) is garbage in a
        # cycle that keeps that pilot's engine alive; collected later, in the
        # middle of this pilot's turns, the old engine would leave no engine
        # current. Collected now, it goes before this pilot's engine exists.
        gc.collect()
        self._console = _vellum._PilotConsole(self._width, self._height, PilotStalled,
                                              self._color_depth, self._overlay)
        return self

    def __exit__(self, *exc: object) -> None:
        console, self._console = self._console, None
        if console is not None:
            console.tui.deinit()

    @property
    def tui(self) -> vellum.Tui:
        """The engine, initialised on the in-memory console."""
        return self._running().tui

    def _running(self) -> Any:
        if self._console is None:
            raise RuntimeError("the pilot runs inside its with block only")
        return self._console

    # --- turns and time --------------------------------------------------
    def turn(self) -> None:
        """One turn of the engine: the next queued action is delivered, a frame drawn."""
        self._running().turn()

    def _play(self) -> None:
        # One action per turn, as a person acts once per frame they see.
        console = self._running()
        console.turn()
        while console.pending:
            console.turn()

    def advance(self, milliseconds: int) -> None:
        """Moves the test clock forward, then runs a turn."""
        self._running().advance(milliseconds)
        self.turn()

    @property
    def now(self) -> int:
        """The test clock, in milliseconds since the pilot started."""
        return self._running().now

    @contextmanager
    def batch(self) -> Iterator[Pilot]:
        """Input inside the block is only queued; one turn runs at its end."""
        self._running()
        self._batching += 1
        try:
            yield self
        finally:
            self._batching -= 1
        if self._batching == 0:
            self._play()

    def _send(self, data: str | bytes) -> None:
        self._running().queue(data)
        if not self._batching:
            self._play()

    # --- input -----------------------------------------------------------
    def send(self, data: bytes) -> None:
        """Queues raw terminal bytes as one action: anything a terminal can
        send (escape sequences, a bracketed paste, broken UTF-8)."""
        if not isinstance(data, (bytes, bytearray)):
            raise TypeError("send takes the bytes a terminal sends, not %s" % type(data).__name__)
        self._send(bytes(data))

    def press(self, *keys: str) -> None:
        """Presses keys one after the other ("tab", "enter", "ctrl+c", "a"); see
        key_bytes for the names."""
        self._send("".join(key_bytes(key) for key in keys))

    def type(self, text: str) -> None:
        """Types text as a terminal sends it; a newline is Enter."""
        self._send(text.replace("\n", "\r"))

    def click(self, target: int | vellum.Widget, y: int | None = None, *,
              button: str = "left") -> None:
        """Presses and releases a mouse button at (x, y) or on a widget's first cell."""
        x, y = _position(target, y)
        code = {"left": 0, "right": 2}[button]
        self._send(_mouse(code, x, y, True) + _mouse(code, x, y, False))

    def double_click(self, target: int | vellum.Widget, y: int | None = None) -> None:
        """Two clicks, one frame apart, with no time between them."""
        with self.batch():
            self.click(target, y)
            self.click(target, y)

    def move(self, target: int | vellum.Widget, y: int | None = None) -> None:
        """Moves the pointer with no button held."""
        x, y = _position(target, y)
        self._send(_mouse(35, x, y, True))

    def drag(self, start: tuple[int, int] | vellum.Widget, end: tuple[int, int]) -> None:
        """Presses the left button at start, moves to end cell by cell with it
        held, and releases it there."""
        x0, y0 = widget_origin(start) if isinstance(start, vellum.Widget) else start
        x1, y1 = end
        steps = max(abs(x1 - x0), abs(y1 - y0))
        data = _mouse(0, x0, y0, True)
        for i in range(1, steps + 1):
            data += _mouse(32, x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps, True)
        self._send(data + _mouse(0, x1, y1, False))

    def wheel(self, target: int | vellum.Widget, y: int | None = None, *,
              down: bool = True, steps: int = 1) -> None:
        """Turns the wheel towards the user (down) or away (down=False)."""
        x, y = _position(target, y)
        self._send(_mouse(65 if down else 64, x, y, True) * steps)

    def resize(self, width: int, height: int) -> None:
        """Gives the console a new size, then runs a turn."""
        self._running().resize(width, height)
        self._width, self._height = width, height
        self.turn()

    # --- the screen ------------------------------------------------------
    def screen(self) -> list[str]:
        """The screen as the last frame left it, one string per row."""
        return self._running().rows()

    def cell(self, x: int, y: int) -> Cell:
        """The character, colours and attributes of one cell."""
        return Cell(*self._running().cell(x, y))

    def find(self, text: str) -> tuple[int, int] | None:
        """The cell (x, y) where text first appears on the screen, or None."""
        console = self._running()
        for y in range(console.height):
            chars = [console.cell(x, y)[0] for x in range(console.width)]
            columns = [x for x, c in enumerate(chars) if c != ""]
            row = "".join(chars)
            index = row.find(text)
            if index >= 0:
                # Map the string index back to the cell it starts at.
                length = 0
                for x in columns:
                    if length == index:
                        return x, y
                    length += len(chars[x])
        return None

    def snapshot(self) -> str:
        """The screen as an SVG picture, every cell with its colours and
        attributes (weight, style, decoration, faint text, reversed colours)."""
        console = self._running()
        w, h = 10, 20
        parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                 'font-family="monospace" font-size="16">' % (console.width * w, console.height * h)]
        for y in range(console.height):
            cells = [_shown(Cell(*console.cell(x, y))) for x in range(console.width)]
            x = 0
            while x < console.width:  # one rectangle per run of a background colour
                end = x
                while end < console.width and cells[end].bg == cells[x].bg:
                    end += 1
                parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                             % (x * w, y * h, (end - x) * w, h, _hex(cells[x].bg)))
                x = end
            for x, c in enumerate(cells):
                if c.char.strip():
                    parts.append('<text x="%d" y="%d" fill="%s"%s>%s</text>'
                                 % (x * w, y * h + 15, _hex(c.fg), _text_style(c.attributes),
                                    html.escape(c.char)))
        parts.append("</svg>")
        return "\n".join(parts) + "\n"

    def assert_snapshot(self, path: str | os.PathLike[str]) -> None:
        """Compares the screen with a stored snapshot (an SVG, or text when the
        file name ends in .txt) and writes the snapshot when there is none."""
        path = os.fspath(path)
        current = "\n".join(self.screen()) + "\n" if path.endswith(".txt") else self.snapshot()
        if not os.path.exists(path):
            os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(current)
            return
        with open(path, encoding="utf-8") as f:
            stored = f.read()
        if stored != current:
            diff = "".join(difflib.unified_diff(
                stored.splitlines(True), current.splitlines(True), path, "screen now"))
            raise AssertionError("the screen differs from the snapshot %s:\n%s" % (path, diff))


def _mouse(code: int, x: int, y: int, press: bool) -> str:
    return "\x1b[<%d;%d;%d%s" % (code, x + 1, y + 1, "M" if press else "m")


def _shown(cell: Cell) -> Cell:
    """The cell with the colours a terminal shows: reversed ones swapped."""
    if vellum.Attr.Reverse in cell.attributes:
        return cell._replace(fg=cell.bg, bg=cell.fg)
    return cell


def _text_style(attributes: vellum.Attr) -> str:
    """The SVG text attributes for a cell's attributes; none for plain text."""
    Attr = vellum.Attr
    style = ""
    if Attr.Bold in attributes:
        style += ' font-weight="bold"'
    if Attr.Italic in attributes:
        style += ' font-style="italic"'
    if Attr.Dim in attributes:
        style += ' opacity="0.6"'
    lines = [name for flag, name in [(Attr.Underline | Attr.DoubleUnderline, "underline"),
                                     (Attr.Strikethrough, "line-through"),
                                     (Attr.Overline, "overline")] if attributes & flag]
    if lines:
        style += ' text-decoration="%s"' % " ".join(lines)
    return style


def _hex(color: vellum.Color) -> str:
    return "#%02x%02x%02x" % (color.r(), color.g(), color.b())

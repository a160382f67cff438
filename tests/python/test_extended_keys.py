"""Keys beyond the legacy bytes on a real pseudo-terminal: Tui(extendedKeys=True)
asks the terminal for them at init and gives the terminal back at deinit and
on an abnormal exit; the kitty and modifyOtherKeys forms reach the focused
widget with their modifiers, and Ctrl+C in every form ends the loop."""

import signal

import pytest

import vellum
from pty_harness import PtyProgram

ON = [b"\x1b[>1u", b"\x1b[>4;2m"]
OFF = [b"\x1b[<u", b"\x1b[>4m"]

PROGRAM = """
tui = vellum.Tui(extendedKeys=%s, debugWindow=False)
tui.init()

class Field(vellum.Widget):
    def keyboardEvent(self, event):
        if event.eventType == vellum.KeyDown:
            report(int(event.virtualKeyCode), ord(event.keyChar), event.ctrlPressed,
                   event.shiftPressed, event.altPressed)
        return vellum.EventProcessResult.Finished

field = Field()
field.setGeometry(vellum.Rect(0, 0, 4, 1))
field.show()
tui.focusWidget(field)
report("ready")
tui.loop()
report("loop ended")
tui.deinit()
"""

# (bytes, virtual key code, character, ctrl, shift, alt)
KEYS = [
    ("\x1b[97;6u", vellum.Key.A, 1, True, True, False),          # Ctrl+Shift+A, kitty
    ("\x1b[27;6;65~", vellum.Key.A, 1, True, True, False),       # the same, modifyOtherKeys
    ("\x1b[49;5u", vellum.Key.Digit1, 0, True, False, False),    # Ctrl+1
    ("\x1b[27;5;50~", vellum.Key.Digit2, 0, True, False, False),  # Ctrl+2
    ("\x1b[13;5u", vellum.Key.Enter, 10, True, False, False),    # Ctrl+Enter (Enter is "\n")
    ("\x1b[27;5;13~", vellum.Key.Enter, 10, True, False, False),
    ("\x1b[25~", vellum.Key.F13, 0, False, False, False),
    ("\x1b[34;5~", vellum.Key.F20, 0, True, False, False),
    ("\x1b[27u", vellum.Key.Escape, 27, False, False, False),    # Escape without the wait
]


def key_reports(run):
    return [r for r in run.reports() if len(r) == 5]


def assert_asked_and_given_back(run):
    out = bytes(run.output)
    for on, off in zip(ON, OFF):
        assert out.find(on) >= 0, on
        assert out.rfind(off) > out.rfind(on), (off, out[-200:])
    run.assert_terminal_given_back()


def test_keys_arrive_with_their_modifiers_and_ctrl_c_ends_the_loop():
    run = PtyProgram(PROGRAM % True)
    try:
        run.wait_for_report(lambda r: r == ["ready"])
        for data, *_ in KEYS:
            run.send(data)
        run.wait_for(lambda p: len(key_reports(p)) >= len(KEYS))
        assert key_reports(run) == [[int(k), c, ctrl, shift, alt]
                                    for _, k, c, ctrl, shift, alt in KEYS]
        run.send("\x1b[99;5u")
        assert run.wait_end() == 0
        assert ["loop ended"] in run.reports()
        assert_asked_and_given_back(run)
    finally:
        run.close()


@pytest.mark.parametrize("ctrl_c", ["\x1b[27;5;99~", "\x03", "\x1b[99;6u", "\x1b[99;7u"],
                         ids=["modifyOtherKeys", "legacy byte", "with Shift", "with Alt"])
def test_ctrl_c_in_other_forms_ends_the_loop(ctrl_c):
    run = PtyProgram(PROGRAM % True)
    try:
        run.wait_for_report(lambda r: r == ["ready"])
        run.send(ctrl_c)
        assert run.wait_end() == 0
        assert ["loop ended"] in run.reports()
        assert_asked_and_given_back(run)
    finally:
        run.close()


def test_a_signal_gives_the_keys_back_and_the_default_never_asks():
    run = PtyProgram(PROGRAM % True)
    try:
        run.wait_for_report(lambda r: r == ["ready"])
        run.pump(0.2)
        run.process.send_signal(signal.SIGTERM)
        assert run.wait_end() == -signal.SIGTERM
        assert_asked_and_given_back(run)
    finally:
        run.close()

    run = PtyProgram(PROGRAM % False)
    try:
        run.wait_for_report(lambda r: r == ["ready"])
        run.send("\x03")
        assert run.wait_end() == 0
        out = bytes(run.output)
        for sequence in ON + OFF:
            assert sequence not in out
    finally:
        run.close()


def test_the_option_is_keyword_only():
    with pytest.raises(TypeError):
        vellum.Tui(False, True, True)

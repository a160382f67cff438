"""A running Python program flooded through a real pseudo-terminal: 100 000
mouse moves and 10 000 keys written in one burst go through the terminal
reader and the input parser; every key reaches the focused widget in order,
nothing is lost, and a click sent after the burst still lands."""

import time

import pytest

from pty_harness import PtyProgram

MOVES = 100_000
KEYS = 10_000
ALPHABET = "abcdefghijklmnopqrstuvwxyz0123456789"

PROGRAM = """
import resource, time

def rss():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * resource.getpagesize()

tui = vellum.Tui()
tui.init()
typed = []
sink = vellum.Widget()
sink.setGeometry(vellum.Rect(0, 21, 10, 1))
sink.on_keyboard_event(
    lambda e: e.eventType == vellum.KeyboardEventType.CharInput and typed.append(e.keyChar))
sink.show()
tui.focusWidget(sink)
done = vellum.Button("Done")
done.setGeometry(vellum.Rect(12, 22, 6, 1))
def finish():
    report("clicked", time.monotonic(), len(typed), "".join(typed), rss(),
           resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024)
    tui.quit()
done.on_click(finish)
done.show()
for _ in range(5):
    tui.processEvents()
report("ready", rss())
tui.loop()
tui.deinit()
"""


def test_a_burst_of_moves_and_keys_arrives_whole_and_in_order():
    sent = "".join(ALPHABET[i % len(ALPHABET)] for i in range(KEYS))
    pieces = []
    every = MOVES // KEYS
    for i in range(MOVES):
        # Motion without buttons over the top rows, away from the button.
        pieces.append("\x1b[<35;%d;%dM" % (i % 80 + 1, (i // 80) % 20 + 1))
        if i % every == every - 1:
            pieces.append(sent[i // every])
    burst = "".join(pieces).encode()

    p = PtyProgram(PROGRAM)
    try:
        p.wait_for_report(lambda r: r[0] == "ready")
        p.wait_for_text("Done")
        before = next(r[1] for r in p.reports() if r[0] == "ready")
        started = time.monotonic()
        # The terminal takes the burst as fast as the program reads it.
        for at in range(0, len(burst), 4096):
            p.send(burst[at:at + 4096])
            p.pump(0.001)
        written = time.monotonic()
        x, y = p.find("Done")
        p.click(x + 1, y)
        clicked = p.wait_for_report(lambda r: r[0] == "clicked", timeout=120)
        assert p.finish()[0] == 0
        _, landed, count, typed, after, peak = clicked
        assert count == KEYS
        assert typed == sent
        print("\npty flood: %d bytes written in %.0f ms; click landed %.0f ms after the "
              "burst was written; memory %.1f MiB before, %.1f MiB after, peak %.1f MiB" % (
                  len(burst), (written - started) * 1000, (landed - written) * 1000,
                  before / 2**20, after / 2**20, peak / 2**20))
    finally:
        p.close()


# Megabytes of text for a widget that takes it key by key: a check box (a
# paste it cannot take whole is typed into it) or a field typed into without
# paste marks. The program reports when the last of it has arrived.
TEXT_FLOOD = """
import resource
tui = vellum.Tui(efficient=True, debugWindow=False)
tui.init()
if %(paste)r:
    sink = vellum.CheckBox("check")
    toggles = [0]
    sink.on_checked_changed(lambda on: toggles.__setitem__(0, toggles[0] + 1))
    arrived = lambda: toggles[0]
else:
    sink = vellum.LineTextInput()
    arrived = lambda: len(sink.getText())
sink.setGeometry(vellum.Rect(2, 2, 30, 1))
sink.show()
tui.focusWidget(sink)
def watch():
    if arrived() >= %(expected)d:
        report("arrived", arrived(), resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024)
        tui.quit()
tui.callEvery(50, watch)
report("ready")
tui.loop()
report("ended", arrived())
tui.deinit()
"""
# 65 bytes with one space in them: a space toggles the check box.
TEXT_UNIT = b"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.- "


def _send_all(p, data):
    """Writes all of data while reading the program's output, so neither side blocks."""
    import os
    import select
    view = memoryview(data)
    while view:
        _, writable, _ = select.select([], [p.master], [], 0.01)
        if writable:
            view = view[os.write(p.master, view[:65536]):]
        p.pump(0)


@pytest.mark.parametrize("paste", [True, False], ids=["paste-into-check-box", "typed-into-field"])
def test_megabytes_of_text_cost_memory_in_proportion_and_all_arrive(paste):
    text = TEXT_UNIT * ((4 << 20) // len(TEXT_UNIT))
    expected = text.count(b" ") if paste else len(text)
    p = PtyProgram(TEXT_FLOOD % {"paste": paste, "expected": expected})
    try:
        p.wait_for_report(lambda r: r == ["ready"])
        _send_all(p, b"\x1b[200~" + text + b"\x1b[201~" if paste else text)
        _, count, peak = p.wait_for_report(lambda r: r[0] == "arrived", timeout=300)
        # Nothing dropped; the process never held much more than the text
        # (queued as records, two a byte, 4 MB took gigabytes).
        assert count == expected
        assert peak < 100 << 20, peak
        print("4 MB %s: peak %.0f MB" % ("pasted" if paste else "typed", peak / (1 << 20)))
    finally:
        p.close()


def test_ctrl_c_acts_at_once_behind_a_paste_being_typed():
    text = TEXT_UNIT * ((4 << 20) // len(TEXT_UNIT))
    p = PtyProgram(TEXT_FLOOD % {"paste": True, "expected": text.count(b" ")})
    try:
        p.wait_for_report(lambda r: r == ["ready"])
        _send_all(p, b"\x1b[200~" + text + b"\x1b[201~")
        p.send(b"\x03")
        _, toggles = p.wait_for_report(lambda r: r[0] == "ended", timeout=60)
        # The rest of the paste was dropped with the backlog, not typed first.
        assert toggles < text.count(b" ")
        assert p.finish()[0] == 0
    finally:
        p.close()

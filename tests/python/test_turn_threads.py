"""Turns of the engine from two threads: a worker calling processEvents()
while loop() runs on the main thread, with Python draw() overrides and the
terminal resized every 50 ms, once overlapped two frames and freed one's
canvas under the other. Such a call is refused with RuntimeError; the loop
goes on. The sanitizer run of the Python tests runs this file too."""

import pytest

from pty_harness import PtyProgram

pytestmark = pytest.mark.sanitized

PROGRAM = """
import fcntl, struct, termios, threading, time
tui = vellum.Tui()
tui.init()

loop_running = threading.Event()

class Drawn(vellum.Widget):
    def draw(self):
        loop_running.set()
        super().draw()
        sum(range(2000))  # Python work, so the interpreter switches threads here
        painter = vellum.Painter(self)
        painter.drawText(vellum.Rect(0, 0, 10, 1), "drawn", vellum.Color(255, 255, 255))

widgets = []
for i in range(6):
    w = Drawn()
    w.setGeometry(vellum.Rect(i * 11, 10, 10, 2))
    w.show()
    widgets.append(w)

refused = []
other = []
def worker():
    # Only once the loop runs: a turn before it is no overlap and may run.
    loop_running.wait()
    deadline = time.monotonic() + 3
    sizes = [(80, 24), (60, 20), (100, 30)]
    i = 0
    while time.monotonic() < deadline:
        columns, rows = sizes[i % 3]
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        i += 1
        for _ in range(5):
            try:
                tui.processEvents()
                other.append("ran")
            except RuntimeError as error:
                refused.append(str(error))
            time.sleep(0.01)
        # Widgets made, changed and dropped from this thread stay allowed.
        extra = vellum.Label("x")
        extra.setGeometry(vellum.Rect(1, 20, 3, 1))
        extra.show()
        extra.setText("y")
        del extra
    tui.quit()

thread = threading.Thread(target=worker)
thread.start()
tui.loop()
thread.join()
report("done", len(refused), sorted(set(refused)), len(other))
tui.deinit()
"""


def test_another_thread_cannot_run_a_turn_while_the_loop_runs():
    p = PtyProgram(PROGRAM)
    try:
        p.wait_for_report(lambda r: r[0] == "done", timeout=60)
        done = next(r for r in p.reports() if r[0] == "done")
        assert done[1] > 0
        assert done[2] == ["the engine is running a turn (loop or processEvents) on another "
                           "thread; its turns run on one thread at a time"]
        assert done[3] == 0
        code, stderr = p.finish()
        assert code == 0, stderr
    finally:
        p.close()

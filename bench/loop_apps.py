#!/usr/bin/env python3
"""The programs bench/loop_bench.py runs inside a terminal.

    loop_apps.py demo defaults|efficient     the demo, its engine forced to these options
    loop_apps.py scene defaults|efficient    the comparison scene in loop()
    loop_apps.py textual|urwid|prompt_toolkit  the scene in the peer's own event loop
    loop_apps.py hello defaults|efficient    the hello example with these options
    loop_apps.py ticks defaults|efficient-debug|efficient SECONDS
    loop_apps.py busy defaults|full|efficient FRAMES
    loop_apps.py windows COUNT               COUNT windows, efficient, no overlay, idle

"defaults" is `vellum.Tui()`, "efficient" is `vellum.Tui(efficient=True,
debugWindow=False)` (what the examples construct); the others are in
OPTIONS. The measured programs report on the file descriptor named by
BENCH_RESULT_FD when there is one; the idle ones run until terminated.
"""

import json
import os
import runpy
import sys
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
EXAMPLES = HERE.parent / "examples"

OPTIONS = {
    "defaults": {},
    # Change-only presenting with the debug window kept, so that only the
    # presenting differs from the defaults.
    "efficient-debug": {"efficient": True},
    "efficient": {"efficient": True, "debugWindow": False},
    # Full presenting without the debug window: the busy frames' baseline.
    "full": {"debugWindow": False},
}

MARK_BEGIN = b"\x1b]7777;bench-begin\x07"
MARK_END = b"\x1b]7777;bench-end\x07"


def report(message):
    fd = os.environ.get("BENCH_RESULT_FD")
    if fd:
        os.write(int(fd), (json.dumps(message) + "\n").encode())


def run_example(name, options):
    """Runs an example's main() with every `vellum.Tui()` it makes given `options`."""
    import vellum

    real = vellum.Tui

    def configured(*args, **kwargs):
        return real(**options)

    vellum.Tui = configured
    example = runpy.run_path(str(EXAMPLES / f"{name}.py"), run_name=f"bench_{name}")
    example["main"]()


def run_scene(options):
    import vellum

    import scene

    tui = vellum.Tui(**options)
    tui.init()
    try:
        keep = scene.build_vellum(vellum)
        tui.loop()
        del keep
    finally:
        tui.deinit()


def run_windows(count):
    """`count` windows on an efficient engine with no debug window and no
    statistics overlay, idle in loop() until terminated."""
    import vellum

    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        windows = []
        for i in range(count):
            window = vellum.Window()
            window.setTitle("w%d" % i)
            window.setGeometry(vellum.Rect(i % 150, i % 40, 12, 6))
            window.show()
            windows.append(window)
        tui.loop()
        del windows
    finally:
        tui.deinit()


def run_textual():
    import peer_scenes

    peer_scenes.build_textual_app().run()


def run_urwid():
    import urwid

    import peer_scenes

    screen = urwid.raw_display.Screen()
    screen.set_terminal_properties(colors=2**24)
    urwid.MainLoop(peer_scenes.build_urwid(), screen=screen, handle_mouse=True).run()


def run_prompt_toolkit():
    from prompt_toolkit.application import Application
    from prompt_toolkit.output.color_depth import ColorDepth

    import peer_scenes

    Application(
        layout=peer_scenes.build_prompt_toolkit_layout(),
        full_screen=True,
        mouse_support=True,
        color_depth=ColorDepth.DEPTH_24_BIT,
    ).run()


def run_ticks(options, seconds):
    """A thread ticking every 100 ms while loop() runs the scene, which has no
    Python overrides; the thread ends the loop after `seconds`."""
    import vellum

    import scene

    tui = vellum.Tui(**options)
    tui.init()
    keep = scene.build_vellum(vellum)
    counts = {"ticks": 0}
    started = threading.Event()

    def ticker():
        started.wait()
        begin = time.monotonic()
        while time.monotonic() - begin < seconds:
            time.sleep(0.1)
            counts["ticks"] += 1
        counts["elapsed"] = time.monotonic() - begin
        tui.quit()

    thread = threading.Thread(target=ticker)
    thread.start()
    # The ticker starts with the first turn of the loop.
    tui.callLater(0, started.set)
    try:
        tui.loop()
    finally:
        started.set()
        thread.join()
        tui.deinit()
        del keep
    report(counts)


def run_busy(options, frames):
    """The scene with its top window moved one cell each turn; the process's
    CPU time per turn, the turns' bytes between the two marks."""
    import vellum

    import scene

    tui = vellum.Tui(**options)
    tui.init()
    keep = scene.build_vellum(vellum)
    window = [w for w in keep if isinstance(w, vellum.Window)][-1]
    origin = window.geometry()
    step = [0]

    def turn():
        # Back and forth over 40 cells, as a drag by the title bar would.
        k = step[0] % 80
        dx = k if k < 40 else 80 - k
        window.setGeometry(vellum.Rect(origin.x + dx, origin.y, origin.width, origin.height))
        step[0] += 1
        tui.processEvents()

    for _ in range(20):  # past the clearing frames that follow init
        turn()
    os.write(1, MARK_BEGIN)
    times = []
    for _ in range(frames):
        start = time.process_time_ns()
        turn()
        times.append(time.process_time_ns() - start)
    os.write(1, MARK_END)
    tui.deinit()
    del keep
    report({"times_ns": times})


def main(argv):
    app = argv[0]
    if app == "demo":
        run_example("demo", OPTIONS[argv[1]])
    elif app == "hello":
        run_example("hello", OPTIONS[argv[1]])
    elif app == "scene":
        run_scene(OPTIONS[argv[1]])
    elif app == "ticks":
        run_ticks(OPTIONS[argv[1]], float(argv[2]))
    elif app == "busy":
        run_busy(OPTIONS[argv[1]], int(argv[2]))
    elif app == "windows":
        run_windows(int(argv[1]))
    else:
        {"textual": run_textual, "urwid": run_urwid, "prompt_toolkit": run_prompt_toolkit}[app]()


if __name__ == "__main__":
    sys.path.insert(0, str(HERE))
    main(sys.argv[1:])

#!/usr/bin/env python3
"""Vellum side by side with Textual, urwid and prompt_toolkit on one scene.

    python3 bench/compare.py [--rounds N] [--frames N] [--idle-seconds S]
                             [--only scene|idle-tmux|idle-xterm|ticks|sigint|busy|idle-windows]

Builds what it needs (the Release build of the module and the C++ benchmarks
in build-bench/, a virtual environment with the current Textual, urwid and
prompt_toolkit in build-bench/venv), then renders the scene of bench/scene.py
with each library in rounds, the libraries alternating, each in a process of
its own pinned to one CPU and writing to a pseudo-terminal of 200 x 60 whose
bytes are counted. Every frame is a full one: Vellum draws every frame whole
anyway; the peers have their caches dropped and their screens cleared first.

Printed per library: CPU time per frame (median, min, max), bytes per frame
and Vellum's speed-up; then the C++ figures, the floor of writing one frame to
/dev/null, the idle cost of a running Vellum program, and memory over 100 000
frames. Then what a running program costs (bench/loop_bench.py): the demo and
the scene idle beside the peers' scenes in a tmux pane and in xterm under
Xvfb, a Python thread ticking while loop() runs, the time kill -INT takes to
end the hello example, busy frames with full and change-only presenting, and
an idle efficient scene of 10,000 windows beside an empty one.
--only runs one of these parts ("scene" is everything before them).
"""

import argparse
import json
import os
import platform
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import threading
import time
import tty
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
BUILD = ROOT / "build-bench"
VENV = BUILD / "venv"
PEERS = ("textual", "urwid", "prompt_toolkit")
LIBRARIES = ("vellum",) + PEERS
LOOP_PARTS = ("idle-tmux", "idle-xterm", "ticks", "sigint", "busy", "idle-windows")
MARK_BEGIN = b"\x1b]7777;bench-begin\x07"
MARK_END = b"\x1b]7777;bench-end\x07"
WORKER_CPU = 1
PARENT_CPU = 0

# --- set-up ------------------------------------------------------------------


def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


def setup():
    """Builds the module and benchmarks, the peers' environment and the floor helper."""
    run(["bash", str(ROOT / "scripts" / "setup.sh")])
    # The idle figures in a real terminal: xterm on a virtual X server, with
    # the fonts xterm asks for.
    if not (shutil.which("Xvfb") and shutil.which("xterm")):
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        run(["apt-get", "update", "-qq"], env=env)
        run(["apt-get", "install", "-y", "-qq", "--no-install-recommends", "xvfb", "xterm",
             "xfonts-base"], env=env, stdout=subprocess.DEVNULL)
    generator = ["-G", "Ninja"] if shutil.which("ninja") else []
    run(
        ["cmake", "-S", str(ROOT), "-B", str(BUILD), *generator, "-DCMAKE_BUILD_TYPE=Release",
         "-DVELLUM_PYTHON=ON", "-DVELLUM_BENCH=ON", "-DVELLUM_TESTS=OFF", "-DVELLUM_EXAMPLES=OFF",
         f"-DPython_EXECUTABLE={sys.executable}"],
        stdout=subprocess.DEVNULL,
    )
    jobs = str(max(1, min(os.cpu_count() or 1, 2)))
    run(["cmake", "--build", str(BUILD), "-j", jobs, "--target", "vellum_python", "bench_scene",
         "bench_memory", "paced_floor"], stdout=subprocess.DEVNULL)
    if not (VENV / "bin" / "python").exists():
        run([sys.executable, "-m", "venv", str(VENV)])
    check = "import textual, urwid, prompt_toolkit"
    if subprocess.run([venv_python(), "-c", check], capture_output=True).returncode != 0:
        run([venv_python(), "-m", "pip", "install", "-q", "--upgrade", *PEERS],
            stderr=subprocess.DEVNULL)
    run(["cc", "-O2", "-o", str(BUILD / "write_floor"), str(HERE / "write_floor.c")])


def venv_python():
    return str(VENV / "bin" / "python")


def module_dir():
    return str(BUILD / "python")


def versions():
    code = (
        "import importlib.metadata as m\n"
        "print(' '.join(p + ' ' + m.version(p) for p in ('textual', 'urwid', 'prompt_toolkit')))"
    )
    return subprocess.run([venv_python(), "-c", code], capture_output=True, text=True).stdout.strip()


# --- a worker in a pseudo-terminal ----------------------------------------------


class PtyRun:
    """A child process on a pseudo-terminal in raw mode, 200 x 60 unless told;
    every byte it writes to the terminal is read and kept."""

    def __init__(self, argv, env=None, rows=60, columns=200):
        self.master, slave = os.openpty()
        tty.setraw(slave)
        import fcntl
        import termios

        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.result_r, result_w = os.pipe()
        env = dict(env or os.environ)
        env["BENCH_RESULT_FD"] = str(result_w)
        self.stderr_path = BUILD / f"worker-{os.getpid()}.err"
        with open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen(
                argv, stdin=slave, stdout=slave, stderr=err, pass_fds=(result_w,),
                env=env, start_new_session=True, cwd=str(HERE),
            )
        os.close(slave)
        os.close(result_w)
        self.output = bytearray()
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 1 << 16)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.output += chunk

    def received(self):
        with self.lock:
            return len(self.output)

    def wait_line(self, timeout):
        """One line the worker writes to its result pipe."""
        deadline = time.monotonic() + timeout
        line = b""
        while not line.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise RuntimeError("worker did not answer: " + self.errors())
            byte = os.read(self.result_r, 1)
            if not byte:
                raise RuntimeError("worker ended early: " + self.errors())
            line += byte
        return line.decode()

    def finish(self, timeout=600):
        try:
            self.proc.wait(timeout)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
            self.reader.join(5)
            os.close(self.master)
            os.close(self.result_r)

    def errors(self):
        try:
            return self.stderr_path.read_text(errors="replace")[-3000:]
        except OSError:
            return ""

    def marked_bytes(self):
        """The bytes written between the worker's begin and end marks."""
        data = bytes(self.output)
        begin = data.find(MARK_BEGIN)
        end = data.find(MARK_END, begin + 1)
        if begin < 0 or end < 0:
            raise RuntimeError("frame marks missing: " + self.errors())
        return data[begin + len(MARK_BEGIN) : end]


def worker_env():
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([module_dir(), str(HERE)])
    env["TERM"] = "xterm-256color"
    env["COLORTERM"] = "truecolor"
    env.pop("NO_COLOR", None)
    return env


def measure(library, frames, warmup):
    """CPU nanoseconds of each measured frame and the bytes they wrote."""
    argv = [venv_python(), str(Path(__file__).resolve()), "--worker", library, "--frames",
            str(frames), "--warmup", str(warmup)]
    child = PtyRun(argv, worker_env())
    try:
        result = json.loads(child.wait_line(timeout=600))
    finally:
        child.finish()
    if "error" in result:
        raise RuntimeError(f"{library}: {result['error']}\n{child.errors()}")
    data = child.marked_bytes()
    return result, len(data) / frames, data


# --- workers (run inside the pseudo-terminal) ---------------------------------


def result_fd():
    return int(os.environ["BENCH_RESULT_FD"])


def pin(cpu):
    try:
        if cpu in os.sched_getaffinity(0):
            os.sched_setaffinity(0, {cpu})
    except (AttributeError, OSError):
        pass


def timed_frames(frame, frames, warmup, walls=None):
    """CPU nanoseconds of each frame; the wall-clock ones go to `walls` if given."""
    for _ in range(warmup):
        frame()
    os.write(1, MARK_BEGIN)
    times = []
    clock = time.thread_time_ns
    wall = time.monotonic_ns
    for _ in range(frames):
        start, wall_start = clock(), wall()
        frame()
        times.append(clock() - start)
        if walls is not None:
            walls.append(wall() - wall_start)
    os.write(1, MARK_END)
    return times


def work_vellum(frames, warmup):
    import vellum

    import scene

    tui = vellum.Tui()
    tui.init()
    keep = scene.build_vellum(vellum)
    # Past the five clearing frames that follow any console change.
    walls = []
    times = timed_frames(tui.processEvents, frames, warmup + 6, walls)
    tui.deinit()
    del keep
    # A turn sleeps to pace the loop unless the previous one did (the engine
    # takes its timestamp before sleeping); the wall clock tells them apart.
    return {"times_ns": times, "slept": [w >= 8_000_000 for w in walls]}


def work_textual(frames, warmup):
    import asyncio

    import peer_scenes

    app = peer_scenes.build_textual_app()
    result = {}

    async def main():
        async with app.run_test(headless=True, size=(200, 60)) as pilot:
            await pilot.pause()
            screen = app.screen
            widgets = list(screen.walk_children(with_self=True))
            console = app.console
            if console.color_system != "truecolor":
                raise RuntimeError(f"Textual renders in {console.color_system} colour, not 24-bit")

            def frame():
                # Every widget renders afresh, then the compositor renders the
                # whole screen to terminal output, which goes to the terminal.
                for widget in widgets:
                    widget._set_dirty()
                    widget._styles_cache.clear()
                update = screen._compositor.render_update(full=True)
                data = update.render_segments(console).encode()
                view = memoryview(data)
                while view:
                    view = view[os.write(1, view) :]

            result["times"] = timed_frames(frame, frames, warmup)

    asyncio.run(main())
    return result["times"]


def work_urwid(frames, warmup):
    import urwid

    import peer_scenes

    top = peer_scenes.build_urwid()
    screen = urwid.raw_display.Screen()
    screen.set_terminal_properties(colors=2**24)
    screen.start()
    size = (200, 60)

    def frame():
        # Every widget renders afresh and the whole screen is drawn again.
        urwid.CanvasCache.clear()
        screen.clear()
        screen.draw_screen(size, top.render(size, focus=True))

    try:
        return timed_frames(frame, frames, warmup)
    finally:
        screen.stop()


def work_prompt_toolkit(frames, warmup):
    from prompt_toolkit.application import Application
    from prompt_toolkit.application.current import set_app
    from prompt_toolkit.input import create_pipe_input
    from prompt_toolkit.output.color_depth import ColorDepth
    from prompt_toolkit.output.vt100 import Vt100_Output

    import peer_scenes

    output = Vt100_Output.from_pty(sys.stdout, default_color_depth=ColorDepth.DEPTH_24_BIT)
    with create_pipe_input() as pipe:
        app = Application(
            layout=peer_scenes.build_prompt_toolkit_layout(),
            full_screen=True,
            output=output,
            input=pipe,
            color_depth=ColorDepth.DEPTH_24_BIT,
        )
        with set_app(app):

            def frame():
                # A new render counter drops the controls' cached fragments; a
                # reset renderer has no previous screen to diff against.
                app.render_counter += 1
                app.renderer.reset(leave_alternate_screen=False)
                app.renderer.render(app, app.layout)

            return timed_frames(frame, frames, warmup)


def work_idle():
    """Shows the scene and runs the loop until terminated."""
    import vellum

    import scene

    tui = vellum.Tui()
    tui.init()
    keep = scene.build_vellum(vellum)
    os.write(result_fd(), b'{"ready": true}\n')
    tui.loop()
    del keep


def worker(args):
    pin(WORKER_CPU)
    if args.worker == "idle":
        work_idle()
        return
    try:
        work = globals()["work_" + args.worker]
        result = work(args.frames, args.warmup)
        message = result if isinstance(result, dict) else {"times_ns": result}
    except Exception as error:  # reported to the parent, which prints it
        import traceback

        message = {"error": f"{type(error).__name__}: {error}\n{traceback.format_exc()}"}
    os.write(result_fd(), (json.dumps(message) + "\n").encode())


# --- the other measurements ----------------------------------------------------


def cpp_figures():
    """One short run of the C++ scene benchmarks: microseconds per frame of each."""
    out = subprocess.run(
        ["taskset", "-c", str(WORKER_CPU), str(BUILD / "bench" / "bench_scene"),
         "--benchmark_format=json", "--benchmark_repetitions=3", "--benchmark_min_time=0.2",
         "--benchmark_report_aggregates_only=true", "--benchmark_min_warmup_time=0.1",
         "--benchmark_filter=-Drag|Moved"],  # those belong to the busy part
        capture_output=True, text=True, check=True,
    ).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        figures[b["run_name"].removeprefix("BM_")] = b["cpu_time"]
    return figures


def sleep_cost():
    """Median CPU nanoseconds the kernel charges a thread for one 16 ms sleep."""
    code = (
        "import ctypes, os, statistics, time\n"
        f"os.sched_setaffinity(0, {{{WORKER_CPU}}}) if {WORKER_CPU} in os.sched_getaffinity(0) else None\n"
        "sleep = ctypes.CDLL(None).usleep\n"
        "t = []\n"
        "for _ in range(200):\n"
        "    a = time.thread_time_ns(); sleep(16000); t.append(time.thread_time_ns() - a)\n"
        "print(statistics.median(t))\n"
    )
    return float(subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                                check=True).stdout)


def write_floor(frame):
    path = BUILD / "one-frame.bin"
    path.write_bytes(frame)
    out = subprocess.run(
        ["taskset", "-c", str(WORKER_CPU), str(BUILD / "write_floor"), str(path), "20000"],
        capture_output=True, text=True, check=True,
    ).stdout
    return json.loads(out)


def paced_floor(frames):
    """CPU nanoseconds of each frame of the plain C scene, filled, encoded and
    written to the pseudo-terminal with the engine's pacing."""
    argv = ["taskset", "-c", str(WORKER_CPU), str(BUILD / "bench" / "paced_floor"), str(frames)]
    child = PtyRun(argv)
    child.finish(timeout=120)
    return json.loads(child.errors().strip().splitlines()[-1])["times_ns"]


def pty_write_floor(frame):
    """The same write to a 200 x 60 pseudo-terminal that is read as fast as it fills."""
    path = BUILD / "one-frame.bin"
    path.write_bytes(frame)
    argv = ["taskset", "-c", str(WORKER_CPU), str(BUILD / "write_floor"), str(path), "5000", "-"]
    child = PtyRun(argv)
    child.finish(timeout=120)
    return json.loads(child.errors().strip().splitlines()[-1])


def idle_cost(seconds):
    child = PtyRun([venv_python(), str(Path(__file__).resolve()), "--worker", "idle"], worker_env())
    try:
        child.wait_line(timeout=60)
        time.sleep(1.0)
        ticks = os.sysconf("SC_CLK_TCK")

        def cpu_seconds():
            fields = Path(f"/proc/{child.proc.pid}/stat").read_text().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / ticks

        cpu0, bytes0, t0 = cpu_seconds(), child.received(), time.monotonic()
        time.sleep(seconds)
        cpu1, bytes1, t1 = cpu_seconds(), child.received(), time.monotonic()
        child.proc.send_signal(signal.SIGTERM)
    finally:
        child.finish(timeout=30)
    elapsed = t1 - t0
    return {"cpu_share": (cpu1 - cpu0) / elapsed, "bytes_per_second": (bytes1 - bytes0) / elapsed,
            "seconds": elapsed}


def memory_growth():
    out = subprocess.run([str(BUILD / "bench" / "bench_memory"), "100000"], capture_output=True,
                         text=True, check=True).stdout
    return json.loads(out)


# --- report --------------------------------------------------------------------


def ms(ns):
    return ns / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--frames", type=int, default=0,
                        help="frames per round for every library (default: 200 for Vellum, 20 for the peers)")
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--skip-setup", action="store_true")
    parser.add_argument("--only", choices=("scene", *LOOP_PARTS),
                        help="run one part: the scene comparison or one of the running-program parts")
    parser.add_argument("--worker", help=argparse.SUPPRESS)
    parser.add_argument("--warmup", type=int, default=3, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.worker:
        worker(args)
        return

    if not args.skip_setup:
        setup()
    pin(PARENT_CPU)
    load = os.getloadavg()
    print(f"machine: {platform.processor() or platform.machine()}, {os.cpu_count()} CPUs, "
          f"load average {load[0]:.2f} {load[1]:.2f} {load[2]:.2f} at start")
    print(f"peers: {versions()}; Python {platform.python_version()}")
    if args.only != "scene":
        import loop_bench

        parts = {
            "idle-tmux": lambda: loop_bench.idle_tmux(args.idle_seconds),
            "idle-xterm": lambda: loop_bench.idle_xterm(args.idle_seconds),
            "ticks": loop_bench.ticks,
            "sigint": loop_bench.sigint,
            "busy": loop_bench.busy,
            "idle-windows": lambda: loop_bench.idle_windows(args.idle_seconds),
        }
        if args.only:
            parts[args.only]()
            print_load_at_end()
            return
    scene_comparison(args)
    if args.only is None:
        for part in parts.values():
            part()
    print_load_at_end()


def print_load_at_end():
    load = os.getloadavg()
    print(f"load average {load[0]:.2f} {load[1]:.2f} {load[2]:.2f} at end")


def scene_comparison(args):

    times = {lib: [] for lib in LIBRARIES}
    sizes = {lib: [] for lib in LIBRARIES}
    slept = []
    floor_times = []
    cpp_rounds = []
    frame_sample = b""
    for r in range(args.rounds):
        # The C++ figures alternate with the libraries too, so every ratio
        # compares figures taken in the same minutes.
        cpp_rounds.append(cpp_figures())
        floor_times += paced_floor(args.frames or 200)
        for lib in LIBRARIES:
            frames = args.frames or (200 if lib == "vellum" else 20)
            result, size, data = measure(lib, frames, args.warmup)
            times[lib] += result["times_ns"]
            slept += result.get("slept", [])
            sizes[lib].append(size)
            if lib == "vellum" and not frame_sample:
                frame_sample = data[: int(size)]
        print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)

    vellum_median = statistics.median(times["vellum"])
    print()
    print("Full frame of the scene (200 x 60, 12 windows), CPU time per frame, driven from Python:")
    print(f"{'library':<16}{'median ms':>11}{'min ms':>10}{'max ms':>10}{'bytes/frame':>13}"
          f"{'Vellum speed-up':>17}")
    for lib in LIBRARIES:
        med = statistics.median(times[lib])
        print(f"{lib:<16}{ms(med):>11.3f}{ms(min(times[lib])):>10.3f}{ms(max(times[lib])):>10.3f}"
              f"{statistics.median(sizes[lib]):>13.0f}"
              f"{'' if lib == 'vellum' else f'{med / vellum_median:>16.0f}x'}")

    awake = [t for t, s in zip(times["vellum"], slept) if not s]
    asleep = [t for t, s in zip(times["vellum"], slept) if s]
    if awake and asleep:
        print(f"  Vellum turns without the pacing sleep: {ms(statistics.median(awake)):.3f} ms median "
              f"({len(awake)} turns); with it: {ms(statistics.median(asleep)):.3f} ms ({len(asleep)} turns)")
    print(f"  a 16 ms sleep alone costs this process {sleep_cost() / 1e3:.0f} us of CPU here")
    floor_median = statistics.median(floor_times)
    print(f"  the same frame from plain C (fill, encode, one write, the same pacing) on the same "
          f"terminal: {ms(floor_median):.3f} ms median, {ms(min(floor_times)):.3f} ms min; "
          f"Vellum's turn is {vellum_median / floor_median:.2f}x that")

    cpp = {name: statistics.median(r[name] for r in cpp_rounds) for name in cpp_rounds[0]}
    render = cpp["SceneRenderAndEncode"]
    reference = cpp["CReference"]
    print()
    print(f"C++ (bench/bench_scene.cpp, in-memory console, median of {len(cpp_rounds)} rounds):")
    for name in ("SceneRender", "SceneEncode", "SceneRenderAndEncode", "SceneTurn", "CReference"):
        print(f"  {name:<22}{cpp[name]:>9.1f} us")
    print(f"  render + encode / plain C reference: {render / reference:.2f}x (goal at most 2x)")
    for lib, goal in (("textual", 200), ("urwid", 200), ("prompt_toolkit", 500)):
        ratio = statistics.median(times[lib]) / 1e3 / render
        print(f"  C++ render + encode vs {lib}: {ratio:.0f}x faster (goal {goal}x)")
    print(f"  Python-driven processEvents turn: {vellum_median / 1e3:.0f} us median (goal under 250 us)")

    floor = write_floor(frame_sample)
    print()
    print(f"Floor: writing one Vellum frame ({len(frame_sample)} bytes) to /dev/null from C: "
          f"{floor['median_ns'] / 1e3:.1f} us median, {floor['min_ns'] / 1e3:.1f} us min")
    floor = pty_write_floor(frame_sample)
    print(f"       the same write to the pseudo-terminal the libraries draw on: "
          f"{floor['median_ns'] / 1e3:.1f} us median, {floor['min_ns'] / 1e3:.1f} us min")

    if args.idle_seconds > 0:
        idle = idle_cost(args.idle_seconds)
        print()
        fps = idle["bytes_per_second"] / len(frame_sample) if frame_sample else 0.0
        share = 100 * idle["cpu_share"]
        print(f"Idle ({idle['seconds']:.1f} s of the scene in loop(), no input): "
              f"{share:.2f} % of one core, {idle['bytes_per_second'] / 1e6:.2f} MB written per "
              f"second, about {fps:.0f} frames per second; "
              f"{share * 60 / fps if fps else 0:.2f} % at 60 frames per second (goal under 1.5 %)")

    mem = memory_growth()
    print()
    print(f"Memory over {mem['frames']} frames (C++ turns): heap in use "
          + ", ".join(f"{p['frame']}: {p['heap_bytes']}" for p in mem["points"])
          + f" bytes; resident {mem['points'][0]['rss_kb']} -> {mem['points'][-1]['rss_kb']} KiB; "
          f"{mem['allocations_per_frame']:.2f} allocations per frame")


if __name__ == "__main__":
    main()

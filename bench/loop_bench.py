"""What a running program costs: idle in tmux and in xterm, a ticking thread,
Ctrl+C, and busy frames. bench/compare.py runs these; the programs measured
are in bench/loop_apps.py.

Idle figures come from /proc: CPU as user + system time of each process over
the measured seconds, and the bytes the program wrote as the growth of the
`wchar` count in /proc/<pid>/io (every write(2) it makes; an idle TUI program
writes only to its terminal).
"""

import json
import os
import signal
import statistics
import subprocess
import time
from pathlib import Path

import compare

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
APPS = str(HERE / "loop_apps.py")
TICKS = os.sysconf("SC_CLK_TCK")
COLUMNS, ROWS = 160, 48

# Name, what loop_apps.py runs.
IDLE_PROGRAMS = (
    ("Vellum demo, vellum.Tui()", ["demo", "defaults"]),
    ("Vellum demo, efficient, no debug window", ["demo", "efficient"]),
    ("Vellum scene, vellum.Tui()", ["scene", "defaults"]),
    ("Vellum scene, efficient, no debug window", ["scene", "efficient"]),
    ("Textual scene", ["textual"]),
    ("urwid scene", ["urwid"]),
    ("prompt_toolkit scene", ["prompt_toolkit"]),
)

GOALS = {
    "tmux": "goal for the efficient demo: program < 0.7 %, tmux server < 1 %, < 20 KB/s",
    "xterm": "goal for the efficient demo: program + xterm + X server < 2 %",
    "ticks": "goal: at least 95 % of the ticks in every mode",
    "sigint": "goal: ended within 0.2 s",
    "busy": "goal: efficient costs no more CPU per turn than full presenting",
    "idle-windows": "goal: 10,000 windows cost at most 1.5 x an empty scene",
}


def unpin():
    """Lets the processes started from here run on any CPU, as they would
    outside the benchmark (the comparison pins this process to one)."""
    try:
        os.sched_setaffinity(0, range(os.cpu_count() or 1))
    except (AttributeError, OSError):
        pass


def app_argv(args):
    return [compare.venv_python(), APPS, *args]


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def bytes_written(pid):
    for line in Path(f"/proc/{pid}/io").read_text().splitlines():
        if line.startswith("wchar:"):
            return int(line.split()[1])
    raise RuntimeError(f"no wchar for {pid}")


def sample(pids, program, seconds, extra=None):
    """CPU share of each process in `pids` and the program's bytes per second
    over `seconds`; `extra` is a callable giving another byte count."""
    cpu0 = {name: cpu_seconds(pid) for name, pid in pids.items()}
    written0 = bytes_written(program)
    extra0 = extra() if extra else 0
    t0 = time.monotonic()
    time.sleep(seconds)
    cpu1 = {name: cpu_seconds(pid) for name, pid in pids.items()}
    written1 = bytes_written(program)
    extra1 = extra() if extra else 0
    elapsed = time.monotonic() - t0
    result = {name: 100 * (cpu1[name] - cpu0[name]) / elapsed for name in pids}
    result["bytes/s"] = (written1 - written0) / elapsed
    result["extra bytes/s"] = (extra1 - extra0) / elapsed
    return result


def alive(pid):
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return state != "Z"


# --- tmux -----------------------------------------------------------------------


def idle_tmux_one(args, seconds, settle):
    """One program in a 160 x 48 tmux pane with a client attached on a
    pseudo-terminal of the same size (so the server draws for somebody)."""
    socket = f"vellum-bench-{os.getpid()}"
    conf = compare.BUILD / "bench-tmux.conf"
    conf.write_text(
        "set -g status off\n"
        "set -g default-terminal tmux-256color\n"
        "set -as terminal-features ',xterm-256color:RGB'\n"
    )
    env = compare.worker_env()
    tmux = ["tmux", "-L", socket]
    # With more than one argument tmux runs the command itself, without a
    # shell, so the pane's process is the program.
    subprocess.run([*tmux, "-f", str(conf), "new-session", "-d", "-s", "bench", "-x",
                    str(COLUMNS), "-y", str(ROWS), *app_argv(args)], env=env, check=True,
                   cwd=str(HERE))
    client = None
    try:
        client_env = dict(env, TERM="xterm-256color")
        client_env.pop("TMUX", None)
        client = compare.PtyRun([*tmux, "attach", "-t", "bench"], client_env, rows=ROWS,
                                columns=COLUMNS)

        def show(what):
            return subprocess.run([*tmux, "display", "-p", "-t", "bench", what],
                                  capture_output=True, text=True, check=True).stdout.strip()

        program, server = int(show("#{pane_pid}")), int(show("#{pid}"))
        time.sleep(settle)
        size = show("#{pane_width}x#{pane_height}")
        if not alive(program):
            raise RuntimeError(f"{args} ended in tmux")
        pids = {"program": program, "tmux server": server, "tmux client": client.proc.pid}
        result = sample(pids, program, seconds, client.received)
        result["pane"] = size
        return result
    finally:
        subprocess.run([*tmux, "kill-server"], capture_output=True)
        if client:
            client.finish(timeout=30)


def idle_tmux(seconds, settle=4.0):
    unpin()
    print()
    print(f"Idle in tmux ({COLUMNS} x {ROWS} pane, a client attached, "
          f"{seconds:.0f} s each after {settle:.0f} s to settle); % of one core:")
    print(f"  {GOALS['tmux']}; {resolution(seconds)}")
    print(f"  {'program':<44}{'program':>9}{'tmux srv':>10}{'client':>8}{'written/s':>12}"
          f"{'to client/s':>13}")
    for name, args in IDLE_PROGRAMS:
        r = idle_tmux_one(args, seconds, settle)
        print(f"  {name:<44}{r['program']:>8.2f}%{r['tmux server']:>9.2f}%"
              f"{r['tmux client']:>7.2f}%{kb(r['bytes/s']):>12}{kb(r['extra bytes/s']):>13}"
              + ("" if r["pane"] == f"{COLUMNS}x{ROWS}" else f"  (pane {r['pane']})"), flush=True)


def idle_windows(seconds, settle=4.0, counts=(0, 10000)):
    """An efficient engine idle in loop() on a 160 x 48 pseudo-terminal with
    no windows and with 10,000: nothing changes, so neither should draw."""
    unpin()
    print()
    print(f"Idle efficient scenes ({seconds:.0f} s each after {settle:.0f} s to settle); "
          f"% of one core:")
    print(f"  {GOALS['idle-windows']}; {resolution(seconds)}")
    shares = {}
    for count in counts:
        run = compare.PtyRun(app_argv(["windows", str(count)]), compare.worker_env(), rows=ROWS,
                             columns=COLUMNS)
        try:
            time.sleep(settle)
            if not alive(run.proc.pid):
                raise RuntimeError(f"{count} windows ended early")
            r = sample({"program": run.proc.pid}, run.proc.pid, seconds)
        finally:
            run.proc.terminate()
            run.finish(timeout=30)
        shares[count] = r["program"]
        print(f"  {count:>6} windows {r['program']:>8.2f}%{kb(r['bytes/s']):>12} written/s",
              flush=True)
    base = shares[counts[0]]
    if base > 0:
        print(f"  ratio {shares[counts[-1]] / base:.2f} x")


def resolution(seconds):
    return f"CPU counted in clock ticks: steps of {100 / (TICKS * seconds):.2f} %"


def kb(rate):
    if rate >= 1e6:
        return f"{rate / 1e6:.2f} MB"
    return f"{rate / 1e3:.2f} KB"


# --- xterm under Xvfb ------------------------------------------------------------


class XServer:
    """A virtual X server on a free display number."""

    def __init__(self):
        number = next(n for n in range(90, 200)
                      if not Path(f"/tmp/.X11-unix/X{n}").exists()
                      and not Path(f"/tmp/.X{n}-lock").exists())
        self.display = f":{number}"
        self.proc = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while not Path(f"/tmp/.X11-unix/X{number}").exists():
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


def child_of(pid, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        children = Path(f"/proc/{pid}/task/{pid}/children").read_text().split()
        if children:
            return int(children[0])
        time.sleep(0.05)
    raise RuntimeError("xterm started no program")


def idle_xterm_one(x, args, seconds, settle):
    env = dict(compare.worker_env(), DISPLAY=x.display)
    xterm = subprocess.Popen(
        ["xterm", "-geometry", f"{COLUMNS}x{ROWS}", "-tn", "xterm-256color", "-e",
         *app_argv(args)], env=env, cwd=str(HERE), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    try:
        program = child_of(xterm.pid)
        time.sleep(settle)
        if not alive(program):
            raise RuntimeError(f"{args} ended in xterm")
        pids = {"program": program, "xterm": xterm.pid, "X server": x.proc.pid}
        return sample(pids, program, seconds)
    finally:
        xterm.terminate()
        try:
            xterm.wait(10)
        except subprocess.TimeoutExpired:
            xterm.kill()
            xterm.wait()


def idle_xterm(seconds, settle=4.0):
    unpin()
    print()
    print(f"Idle in xterm ({COLUMNS} x {ROWS}) under Xvfb, {seconds:.0f} s each after "
          f"{settle:.0f} s to settle; % of one core:")
    print(f"  {GOALS['xterm']}; {resolution(seconds)}")
    print(f"  {'program':<44}{'program':>9}{'xterm':>9}{'Xvfb':>9}{'together':>10}"
          f"{'written/s':>12}")
    x = XServer()
    try:
        for name, args in IDLE_PROGRAMS:
            r = idle_xterm_one(x, args, seconds, settle)
            total = r["program"] + r["xterm"] + r["X server"]
            print(f"  {name:<44}{r['program']:>8.2f}%{r['xterm']:>8.2f}%{r['X server']:>8.2f}%"
                  f"{total:>9.2f}%{kb(r['bytes/s']):>12}", flush=True)
    finally:
        x.close()


# --- a ticking thread and Ctrl+C -----------------------------------------------------


TICK_MODES = (
    ("vellum.Tui()", "defaults"),
    ("efficient=True", "efficient-debug"),
    ("efficient=True, debugWindow=False", "efficient"),
)


def ticks(seconds=5.0):
    unpin()
    print()
    print(f"A Python thread sleeping 100 ms at a time for {seconds:.0f} s while loop() runs "
          f"the scene (no Python overrides), 200 x 60:")
    print(f"  {GOALS['ticks']}")
    for name, mode in TICK_MODES:
        child = compare.PtyRun(app_argv(["ticks", mode, str(seconds)]), compare.worker_env())
        try:
            result = json.loads(child.wait_line(timeout=seconds + 60))
        finally:
            child.finish(timeout=60)
        expected = int(result["elapsed"] / 0.1)
        print(f"  {name:<36}{result['ticks']:>4} of {expected} ticks "
              f"({100 * result['ticks'] / expected:.1f} %)", flush=True)


def sigint(repeats=5):
    unpin()
    print()
    print(f"kill -INT to the hello example once it has drawn, 200 x 60; seconds until it "
          f"ended ({repeats} runs):")
    print(f"  {GOALS['sigint']}")
    for name, argv in (
        ("as shipped", [compare.venv_python(), str(ROOT / "examples" / "hello.py")]),
        ("vellum.Tui()", app_argv(["hello", "defaults"])),
        ("efficient=True, debugWindow=False", app_argv(["hello", "efficient"])),
    ):
        times = []
        for _ in range(repeats):
            child = compare.PtyRun(argv, compare.worker_env())
            try:
                deadline = time.monotonic() + 30
                while child.received() == 0 and time.monotonic() < deadline:
                    time.sleep(0.02)
                time.sleep(1.0)  # past the start, into the loop's steady turns
                if child.proc.poll() is not None:
                    raise RuntimeError("hello ended by itself: " + child.errors())
                sent = time.monotonic()
                os.kill(child.proc.pid, signal.SIGINT)
                while child.proc.poll() is None:
                    if time.monotonic() - sent > 10:
                        break
                    time.sleep(0.001)
                times.append(time.monotonic() - sent if child.proc.poll() is not None
                             else float("inf"))
            finally:
                child.finish(timeout=10)
        print(f"  {name:<36}median {statistics.median(times):.3f} s, max {max(times):.3f} s",
              flush=True)


# --- busy frames ---------------------------------------------------------------------


BUSY_MODES = (
    ("full presenting, no debug window", "full"),
    ("efficient, no debug window", "efficient"),
    ("vellum.Tui() (debug window)", "defaults"),
)


def busy(frames=300, rounds=3):
    print()
    print(f"Busy frames: the 200 x 60 scene with its top window moved one cell each turn, "
          f"driven by processEvents from Python ({rounds} rounds of {frames} turns, process CPU "
          f"per turn):")
    print(f"  {GOALS['busy']}")
    times = {mode: [] for _, mode in BUSY_MODES}
    sizes = {mode: [] for _, mode in BUSY_MODES}
    for _ in range(rounds):
        for _, mode in BUSY_MODES:
            argv = ["taskset", "-c", str(compare.WORKER_CPU), *app_argv(["busy", mode, str(frames)])]
            child = compare.PtyRun(argv, compare.worker_env())
            try:
                result = json.loads(child.wait_line(timeout=300))
            finally:
                child.finish(timeout=60)
            times[mode] += result["times_ns"]
            sizes[mode].append(len(child.marked_bytes()) / frames)
    print(f"  {'':<36}{'median us':>10}{'mean us':>10}{'bytes/frame':>13}")
    for name, mode in BUSY_MODES:
        print(f"  {name:<36}{statistics.median(times[mode]) / 1e3:>10.0f}"
              f"{statistics.fmean(times[mode]) / 1e3:>10.0f}{statistics.median(sizes[mode]):>13.0f}")
    cpp = cpp_drag()
    print("  C++ (bench_scene, in-memory console, median of 3):")
    for label, key in (("whole turn, full presenting", "SceneDrag/0"),
                       ("whole turn, efficient", "SceneDrag/1"),
                       ("encode the whole moved frame", "SceneEncodeMoved/0"),
                       ("encode only its changes", "SceneEncodeMoved/1")):
        cpu, size = cpp[key]
        print(f"    {label:<34}{cpu:>8.1f} us{size:>10.0f} bytes/frame")


def cpp_drag():
    out = subprocess.run(
        ["taskset", "-c", str(compare.WORKER_CPU), str(compare.BUILD / "bench" / "bench_scene"),
         "--benchmark_filter=SceneDrag|SceneEncodeMoved", "--benchmark_format=json",
         "--benchmark_repetitions=3", "--benchmark_min_time=0.2",
         "--benchmark_report_aggregates_only=true"],
        capture_output=True, text=True, check=True,
    ).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            figures[b["run_name"].removeprefix("BM_")] = (b["cpu_time"], b.get("bytes_per_frame", 0))
    return figures

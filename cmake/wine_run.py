#!/usr/bin/env python3
"""Runs a Windows program of a cross build under Wine, for ctest.

    wine_run.py BUILD_DIR PROGRAM.exe [ARGUMENTS...]

Wine gives a program a usable console only when it is started on a terminal
(on a pipe the console has no modes and no size), so every program runs on a
pseudo-terminal of its own, 100 x 30, with its output kept in a log. The Wine
prefix lives in BUILD_DIR/wine-prefix and is set up once (`wineboot -i`).

Starting a Wine process is slow, so a test program is started once per ctest
run, not once per test: when ctest asks for one GoogleTest test
(`--gtest_filter=Suite.Name`, as gtest_add_tests registers them), the first
such call for a program runs all of its tests, writes their results as XML
into BUILD_DIR/emulated-results, and every call answers from that file. The
test output on the terminal is never parsed: Wine wraps everything printed in
cursor sequences. A ctest fixture empties the results at the start of a run.

Any other command line runs the program once and passes its exit status on.
"""

import fcntl
import fnmatch
import os
import pty
import select
import shlex
import struct
import subprocess
import sys
import termios
import time
import xml.etree.ElementTree as ElementTree

COLUMNS, ROWS = 100, 30


def wine_environment(build_dir):
    env = dict(os.environ)
    env["WINEDEBUG"] = "-all"
    env["WINEPREFIX"] = os.path.join(build_dir, "wine-prefix")
    # No desktop integration, no prompts to install Mono or Gecko.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml,winemenubuilder.exe="
    return env


def prepare_prefix(build_dir, env):
    prefix = env["WINEPREFIX"]
    os.makedirs(build_dir, exist_ok=True)
    with open(os.path.join(build_dir, "wine-prefix.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            subprocess.run(["wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            # Let the server settle the registry before the first program.
            subprocess.run(["wineserver", "-w"], env=env, check=False)


def run_on_terminal(command, env, cwd, log_path, timeout):
    """Runs `command` on a new pseudo-terminal; returns its exit status."""
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            os.execvpe(command[0], command, env)
        finally:
            os._exit(127)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    deadline = time.monotonic() + timeout
    with open(log_path, "wb") as log:
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                os.kill(pid, 9)
                log.write(b"\n[wine_run: timed out after %d s]\n" % timeout)
                break
            ready, _, _ = select.select([master], [], [], min(left, 1.0))
            if ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                if not data:
                    break
                log.write(data)
    os.close(master)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


def printable(raw):
    """The log as readable text: Wine's cursor show/hide pairs taken out."""
    text = raw.decode("utf-8", "replace")
    for noise in ("\x1b[?25l", "\x1b[?25h", "\x1b[K", "\r"):
        text = text.replace(noise, "")
    return text.replace("\x1b[1C", " ")


def full_name(case):
    return case.get("classname", "") + "." + case.get("name", "")


def matches(name, gtest_filter):
    positive, _, negative = gtest_filter.partition("-")
    def any_of(patterns):
        return any(fnmatch.fnmatchcase(name, p) for p in patterns.split(":") if p)
    return any_of(positive or "*") and not any_of(negative)


def answer_from_results(build_dir, program, gtest_filter, extra, env):
    results = os.path.join(build_dir, "emulated-results")
    os.makedirs(results, exist_ok=True)
    base = os.path.splitext(os.path.basename(program))[0]
    xml_path = os.path.join(results, base + ".xml")
    log_path = os.path.join(results, base + ".log")
    status_path = os.path.join(results, base + ".status")
    with open(os.path.join(results, base + ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(status_path):
            command = ["wine", program, "--gtest_output=xml:" + base + ".xml"] + extra
            status = run_on_terminal(command, env, results, log_path, timeout=540)
            with open(status_path, "w") as f:
                f.write(str(status))
    with open(status_path) as f:
        status = int(f.read())

    try:
        cases = list(ElementTree.parse(xml_path).getroot().iter("testcase"))
        chosen = [c for c in cases if matches(full_name(c), gtest_filter)]
        any_failed = any(c.find("failure") is not None or c.find("error") is not None
                         for c in cases)
    except (OSError, ElementTree.ParseError):
        chosen = None
    if not chosen:
        with open(log_path, "rb") as f:
            tail = printable(f.read())[-6000:]
        why = ("no results were written" if chosen is None
               else "no test matches " + gtest_filter)
        print(f"{base} (exit status {status}): {why}; its output ends:\n{tail}")
        return 1

    failed = False
    for case in chosen:
        name = full_name(case)
        failures = case.findall("failure") + case.findall("error")
        if failures:
            failed = True
            print(f"[  FAILED  ] {name}")
            for failure in failures:
                print(failure.get("message", "") or (failure.text or ""))
        elif case.find("skipped") is not None or case.get("result") == "skipped":
            print(f"[  SKIPPED ] {name}")
        elif case.get("status") == "notrun":
            print(f"[ DISABLED ] {name}")
        else:
            print(f"[       OK ] {name} ({case.get('time', '?')} s)")
    if status != 0 and not any_failed:
        # The program failed without a failed test: something beyond the tests.
        print(f"{base} ended with exit status {status}")
        return 1
    return 1 if failed else 0


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    build_dir, program, args = os.path.abspath(argv[1]), os.path.abspath(argv[2]), argv[3:]
    env = wine_environment(build_dir)
    prepare_prefix(build_dir, env)

    filters = [a for a in args if a.startswith("--gtest_filter=")]
    if len(filters) == 1:
        rest = [a for a in args if a is not filters[0] and a != "--gtest_also_run_disabled_tests"]
        return answer_from_results(build_dir, program, filters[0].split("=", 1)[1], rest, env)

    log_path = os.path.join(build_dir, os.path.basename(program) + ".log")
    status = run_on_terminal(["wine", program] + args, env, os.getcwd(), log_path, timeout=540)
    with open(log_path, "rb") as f:
        sys.stdout.write(printable(f.read()))
    if status != 0:
        print(f"\n[wine_run: {shlex.join([program] + args)} ended with exit status {status}]")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))

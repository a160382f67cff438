"""The package as an installed user meets it: `python -m vellum` runs the demo
shipped inside it, and `--version` prints the version. The wheel stage of the
test command runs this file against each installed wheel."""

import os
import subprocess
import sys

import vellum
from pty_harness import Terminal, python_env

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_module(*args):
    return subprocess.run([sys.executable, "-m", "vellum", *args], env=python_env(),
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)


def test_version_is_printed_without_a_terminal_and_bad_options_are_refused():
    result = run_module("--version")
    assert (result.returncode, result.stdout, result.stderr) == (
        0, "vellum %s\n" % vellum.__version__, "")
    result = run_module("--bogus")
    assert result.returncode == 2 and "unrecognized arguments: --bogus" in result.stderr


def test_the_packaged_demo_is_the_examples_demo_and_runs_with_python_m():
    packaged = os.path.join(os.path.dirname(vellum.__file__), "_demo.py")
    with open(packaged, encoding="utf-8") as f, \
            open(os.path.join(ROOT, "examples", "demo.py"), encoding="utf-8") as g:
        assert f.read() == g.read()
    terminal = Terminal([sys.executable, "-m", "vellum"], 120, 36, env=python_env())
    try:
        terminal.wait_until(lambda: all(t in terminal.text() for t in
                                        ("Vellum demo ready", "Controls", "Event log")), 20.0)
        terminal.send("\x03")
        assert (terminal.wait_end(20.0), terminal.stderr_text()) == (0, "")
        terminal.assert_terminal_given_back()
    finally:
        terminal.close()

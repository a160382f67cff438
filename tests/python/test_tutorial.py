"""The tutorial's programs (examples/tutorial/) do what docs/tutorial.md says:
each step runs on a pilot's in-memory console, is driven as the tutorial
describes, and shows the screen it describes; the tutorial's own test file
passes."""

import gc
import importlib.util
import os
import subprocess
import sys

import pytest

import vellum
from pty_harness import Terminal, python_env
from test_stub import mypy
from vellum.testing import Pilot

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TUTORIAL = os.path.join(ROOT, "examples", "tutorial")
TASKS = ["Buy milk", "Write the report", "Call the plumber"]


def load(step):
    found = importlib.util.spec_from_file_location(step, os.path.join(TUTORIAL, step + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def window_rows(pilot):
    """The window's cells (at 2, 3, 52 x 20) as text, without trailing blanks."""
    rows = [row[2:54].rstrip() for row in pilot.screen()[3:23]]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def step1(pilot, app):
    pilot.click(*pilot.find("Write the report"))
    assert app.list.getSelectedIndex() == 1


def step2(pilot, app):
    pilot.click(app.entry)
    pilot.type("Water plants")
    pilot.press("enter")                 # Enter in the field adds
    pilot.type("Pay rent")
    pilot.click(app.add_button)          # so does the button
    assert app.entry.getText() == ""


def step3(pilot, app):
    pilot.click(*pilot.find("Buy milk"))
    pilot.click(app.done_button)
    with pilot.batch():                  # asked, and kept
        pilot.click(*pilot.find("Call the plumber"))
        pilot.click(app.delete_button)
        pilot.press("right", "enter")
    assert app.list.getItemCount() == 3
    with pilot.batch():                  # asked, and deleted
        pilot.click(app.delete_button)
        pilot.press("enter")


def step4(pilot, app):
    pilot.type("Water plants")           # the field has the focus from the start
    pilot.press("enter")
    pilot.press("tab", "tab", "up", "enter")   # to the list, up one, tick it
    with pilot.batch():
        pilot.press("home", "delete", "enter")  # the first task, deleted after asking
    assert pilot.tui.getFocusedWidget() is app.list


STEPS = [
    ("step1", step1, [
        "To-do",
        "",
        "",
        "",
        " Buy milk",
        " Write the report",
        " Call the plumber",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "                                           Quit",
    ]),
    ("step2", step2, [
        "To-do",
        "",
        "                                           Add",
        "",
        " Buy milk",
        " Write the report",
        " Call the plumber",
        " Water plants",
        " Pay rent",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "                                           Quit",
    ]),
    ("step3", step3, [
        "To-do",
        "",
        "                                           Add",
        "",
        " [x] Buy milk",
        " [ ] Write the report",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "   Done      Delete                        Quit",
        "",
        " 1 of 2 done",
    ]),
    ("step4", step4, [
        "To-do",
        "",
        "                                           Add",
        "",
        " [ ] Write the report",
        " [x] Call the plumber",
        " [ ] Water plants",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "   Done      Delete                        Quit",
        "",
        " 1 of 3 done",
    ]),
]


@pytest.mark.parametrize("step, drive, picture", STEPS, ids=[s[0] for s in STEPS])
def test_each_step_shows_what_the_tutorial_says(step, drive, picture):
    with Pilot(width=100, height=30) as pilot:
        app = load(step).TodoApp(pilot.tui, TASKS)
        pilot.turn()
        drive(pilot, app)
        assert window_rows(pilot) == picture
        # The window's background is the program's, under the list and the text.
        x, y = pilot.find("Quit")
        assert pilot.cell(x - 3, y + 2 if step in ("step1", "step2") else y + 1).bg == \
            vellum.Color(30, 34, 42)
        del app


def test_quit_button_and_close_button_end_the_loop():
    for name in ("Quit", "close"):
        with Pilot(width=100, height=30) as pilot:
            app = load("step1").TodoApp(pilot.tui, TASKS)
            pilot.turn()
            assert not pilot.tui.isEventLoopShouldQuit()
            if name == "Quit":
                pilot.click(app.quit_button)
            else:
                x, y = pilot.find("To-do")
                pilot.click(x + 51, y)       # the window's last column: its close button
            assert pilot.tui.isEventLoopShouldQuit()
            del app


def test_a_later_pilot_works_after_an_application_left_in_a_cycle():
    # The application's callbacks refer back to it and to its engine, so it is
    # garbage in a cycle after its pilot ends; the next pilot must not find
    # its own engine lost when that garbage is collected.
    gc.disable()
    try:
        for step in ("step3", "step4"):
            with Pilot(width=100, height=30) as pilot:
                app = load(step).TodoApp(pilot.tui, TASKS)
                pilot.turn()
                assert vellum.Tui.instance() is pilot.tui
                gc.collect()
                pilot.turn()
                assert pilot.find("Call the plumber") is not None
            del app  # garbage now, as a test function's app is once it returns
    finally:
        gc.enable()


@pytest.mark.parametrize("step", ["step1", "step2", "step3", "step4"])
def test_each_step_runs_on_a_terminal(step):
    # The program as a reader runs it: on a terminal, until Ctrl+C.
    terminal = Terminal([sys.executable, os.path.join(TUTORIAL, step + ".py")],
                        columns=100, lines=30, env=python_env())
    try:
        terminal.wait_until(lambda: "Call the plumber" in terminal.text())
        terminal.send("\x03")
        assert terminal.wait_end() == 0, terminal.stderr_text()
        terminal.assert_terminal_given_back()
    finally:
        terminal.close()


def test_the_tutorials_own_tests_pass():
    env = dict(os.environ)
    build = env.get("VELLUM_BUILD_DIR")
    if build:
        env["PYTHONPATH"] = os.pathsep.join(
            p for p in (os.path.join(build, "python"), env.get("PYTHONPATH")) if p)
    result = subprocess.run(
        [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider",
         os.path.join(TUTORIAL, "test_todo.py")],
        cwd=ROOT, env=env, capture_output=True, text=True, timeout=300)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "3 passed" in result.stdout


def test_the_tutorials_code_is_the_programs_code():
    # Every line of a Python excerpt in docs/tutorial.md is a line of one of
    # the programs, so the text cannot drift from what the tests run.
    sources = {}
    for name in sorted(os.listdir(TUTORIAL)):
        if name.endswith(".py"):
            with open(os.path.join(TUTORIAL, name), encoding="utf-8") as f:
                sources[name] = set(f.read().splitlines())
    with open(os.path.join(ROOT, "docs", "tutorial.md"), encoding="utf-8") as f:
        text = f.read()
    blocks = text.split("```python\n")[1:]
    assert blocks
    strays = []
    for block in blocks:
        lines = [line for line in block.split("```")[0].splitlines()
                 if line.strip() and line.strip() != "..."]
        if not any(all(line in source for line in lines) for source in sources.values()):
            strays += [line for line in lines
                       if not any(line in source for source in sources.values())] or lines[:1]
    assert not strays, "not in examples/tutorial/: %r" % strays


def test_mypy_accepts_the_tutorials_programs():
    result = mypy(*sorted(os.path.join(TUTORIAL, name) for name in os.listdir(TUTORIAL)
                          if name.endswith(".py")))
    assert result.returncode == 0, result.stdout + result.stderr

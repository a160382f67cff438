"""To-do, step 5: testing the application without a terminal.

    PYTHONPATH=build/python python3 -m pytest examples/tutorial/test_todo.py

Each test runs the application of step 4 on a pilot's in-memory console,
drives it with keys and clicks, and reads the screen back as text.
"""

import os
import sys

from vellum.testing import Pilot

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from step4 import TodoApp  # noqa: E402

TASKS = ["Buy milk", "Write the report"]


def test_enter_adds_the_typed_task():
    with Pilot(width=60, height=24) as pilot:
        app = TodoApp(pilot.tui, TASKS)
        pilot.turn()
        pilot.type("Water plants")      # the field has the focus from the start
        pilot.press("enter")
        assert app.list.getItems()[-1] == "[ ] Water plants"
        assert pilot.find("[ ] Water plants") is not None
        assert pilot.find("0 of 3 done") is not None


def test_done_ticks_the_selected_task():
    with Pilot(width=60, height=24) as pilot:
        app = TodoApp(pilot.tui, TASKS)
        pilot.turn()
        milk = pilot.find("Buy milk")
        assert milk is not None
        pilot.click(*milk)                # select it
        pilot.click(app.done_button)
        assert pilot.find("[x] Buy milk") is not None
        assert pilot.find("1 of 2 done") is not None


def test_delete_asks_first():
    with Pilot(width=60, height=24) as pilot:
        app = TodoApp(pilot.tui, TASKS)
        pilot.turn()
        milk = pilot.find("Buy milk")
        assert milk is not None
        pilot.click(*milk)                # select it
        # The question box runs its own loop: what answers it is queued with
        # the click that opens it. Right moves to "Keep", Enter presses it.
        with pilot.batch():
            pilot.click(app.delete_button)
            pilot.press("right", "enter")
        assert app.list.getItemCount() == 2
        with pilot.batch():
            pilot.click(app.delete_button)
            pilot.press("enter")        # "Delete", the first button
        assert pilot.find("Buy milk") is None
        assert app.list.getItems() == ["[ ] Write the report"]

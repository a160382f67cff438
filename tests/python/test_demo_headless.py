"""The demo application tested the way a user of the library tests their own:
built on vellum.testing.Pilot, no terminal involved, so it passes with
standard input and output on pipes and no controlling terminal."""

import importlib.util
import os
import subprocess
import sys

import pytest

from vellum.testing import Pilot, PilotStalled

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@pytest.fixture(scope="module")
def demo_module():
    location = importlib.util.spec_from_file_location("demo", os.path.join(ROOT, "examples", "demo.py"))
    module = importlib.util.module_from_spec(location)
    location.loader.exec_module(module)
    return module


def left_column(pilot, text):
    """The row of the Controls window (columns 0-29) that holds text."""
    return next((row[:30].strip(" │") for row in pilot.screen() if text in row[:30]), None)


def test_demo_counts_echoes_and_answers_boxes(demo_module):
    with Pilot(width=120, height=36) as pilot:
        demo = demo_module.Demo(pilot.tui)
        pilot.turn()
        assert pilot.find("Vellum demo ready") is not None
        assert left_column(pilot, "Clicks:") == "Clicks: 0"

        pilot.click(*pilot.find("Count"))
        pilot.click(*pilot.find("Count"))
        assert left_column(pilot, "Clicks:") == "Clicks: 2"
        assert pilot.find("button clicked 2 time(s)") is not None

        # A click right of the text puts the cursor at its end; Backspace
        # empties the field, then ASCII and a two-byte character are typed.
        _, field_y = pilot.find("llo, 世界")
        pilot.click(25, field_y)
        pilot.press(*["backspace"] * 9)
        assert left_column(pilot, "You typed:") == "You typed:"
        pilot.type("Zoë")
        assert left_column(pilot, "You typed:") == "You typed: Zoë"

        # A box opened with nothing queued to answer it stops the test
        # instead of waiting; its last frame shows where its buttons are.
        question = pilot.find("Question")
        with pytest.raises(PilotStalled):
            pilot.click(*question)
        cancel = pilot.find("Cancel")
        # Queued with the click that opens the box, the answer reaches the
        # box's own loop.
        with pilot.batch():
            pilot.click(*question)
            pilot.click(*cancel)
        assert left_column(pilot, "question:") is None  # the result shows in its own window
        assert pilot.find("question: returned 1") is not None
        assert pilot.find("question box returned 1") is not None
        assert pilot.find("This is a question box.") is None
        del demo


def test_this_file_passes_in_a_pipe_without_a_terminal():
    if os.environ.get("VELLUM_HEADLESS_CHILD"):
        pytest.skip("already the child run")
    result = subprocess.run(
        [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", __file__],
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
        start_new_session=True, cwd=ROOT, timeout=120,
        env=dict(os.environ, VELLUM_HEADLESS_CHILD="1", TERM="dumb"))
    assert result.returncode == 0, result.stdout.decode(errors="replace")
    assert b"1 passed, 1 skipped" in result.stdout

import os
import sys

import pytest

from pty_harness import PtyProgram

# The module is built by CMake into <build>/python; the test command points
# VELLUM_BUILD_DIR at that build directory.
_build = os.environ.get("VELLUM_BUILD_DIR")
if _build:
    sys.path.insert(0, os.path.join(_build, "python"))


@pytest.fixture
def run():
    """Starts Python programs on pseudo-terminals (pty_harness.PtyProgram) and
    closes them after the test. Files that run other programs define their own."""
    programs = []

    def start(source, **size):
        program = PtyProgram(source, **size)
        programs.append(program)
        return program

    yield start
    for program in programs:
        program.close()

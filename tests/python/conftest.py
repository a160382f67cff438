import os
import signal
import sys

import pytest

from pty_harness import PtyProgram

# The module is built by CMake into <build>/python; the test command points
# VELLUM_BUILD_DIR at that build directory.
_build = os.environ.get("VELLUM_BUILD_DIR")
if _build:
    sys.path.insert(0, os.path.join(_build, "python"))


# A suite started in the background or under nohup inherits SIGINT, SIGQUIT
# or SIGHUP ignored, and every program the tests start would inherit that too:
# the tests of what those signals do would then see nothing happen. Handled
# signals come back to their default in a started program.
for _signal in (signal.SIGINT, signal.SIGQUIT, signal.SIGHUP):
    if signal.getsignal(_signal) == signal.SIG_IGN:
        signal.signal(_signal,
                      signal.default_int_handler if _signal == signal.SIGINT else signal.SIG_DFL)


def pytest_configure(config):
    # The test command runs the files marked so once more against the module
    # built with AddressSanitizer and UndefinedBehaviorSanitizer.
    config.addinivalue_line(
        "markers", "sanitized: also run against the module built with sanitizers "
        "(ownership, lifetime, re-entrancy and hostile text)")


@pytest.fixture(autouse=True)
def _classic_theme_after_each_test():
    """The theme is module-wide: a test that switches it (or runs the demo,
    which starts dark) must not change how the tests after it draw."""
    yield
    import vellum
    vellum.setTheme(vellum.Theme.classic())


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

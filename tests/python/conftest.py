import os
import sys

# The module is built by CMake into <build>/python; the test command points
# VELLUM_BUILD_DIR at that build directory.
_build = os.environ.get("VELLUM_BUILD_DIR")
if _build:
    sys.path.insert(0, os.path.join(_build, "python"))

"""`python -m vellum` (and the `vellum` command): runs the demo application,
which ships inside the package, in this terminal; `--version` prints the
package's version instead."""

import argparse
import runpy
import sys


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="vellum",
        description="Run the Vellum demo in this terminal (24-bit colour and mouse reporting, "
                    "at least 120 x 36 cells). Quit with its Quit button or Ctrl+C.")
    parser.add_argument("--version", action="store_true", help="print the version and exit")
    options = parser.parse_args(argv)
    if options.version:
        from vellum import __version__
        print("vellum", __version__)
        return 0
    # The demo is examples/demo.py of the source tree, installed as vellum._demo.
    runpy.run_module("vellum._demo", run_name="__main__", alter_sys=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

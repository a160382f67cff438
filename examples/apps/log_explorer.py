"""A log explorer: the lines of a file, narrowed as you type in the search box.

    PYTHONPATH=build/python python3 examples/apps/log_explorer.py [FILE]
"""

import sys

import vellum
from vellum import Edge


def sample_lines():
    levels = ["INFO", "WARN", "ERROR", "DEBUG"]
    return ["2026-01-%02d 12:%02d %-5s request %d served" % (1 + n % 28, n % 60, levels[n % 4], n)
            for n in range(500)]


class LogExplorer:
    def __init__(self, tui, lines):
        self.lines = lines
        self.root = vellum.DockLayoutWidget()
        self.root.setFillScreen(True)
        self.search_row = vellum.HorizontalLayoutWidget()
        self.search_row.setSpacing(1)
        self.prompt = vellum.Label("Search:", self.search_row)
        self.search = vellum.LineTextInput(self.search_row)
        self.search.setStretch(1)
        self.prompt.show()
        self.search.show()
        self.root.dock(self.search_row, Edge.Top)
        self.status = vellum.Label("")
        self.root.dock(self.status, Edge.Bottom)
        self.view = vellum.ListView()
        self.root.setCenter(self.view)
        self.search.on_text_changed(self.filter)
        self.filter("")
        self.root.show()
        tui.focusWidget(self.search)

    def filter(self, text):
        shown = [line for line in self.lines if text.lower() in line.lower()]
        self.view.setItems(shown)
        self.status.setText("%d of %d lines" % (len(shown), len(self.lines)))


def main():
    lines = sample_lines()
    if len(sys.argv) > 1:
        with open(sys.argv[1], errors="replace") as f:
            lines = f.read().splitlines()
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        app = LogExplorer(tui, lines)  # noqa: F841
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

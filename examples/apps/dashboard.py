"""A dashboard: usage bars, a history chart and a process table, refreshed every second.

    PYTHONPATH=build/python python3 examples/apps/dashboard.py
"""

import os
import random

import vellum
from vellum import Color, Edge, Rect


class Chart(vellum.Widget):
    """The last values as columns of cells, as many as the chart is wide."""

    def __init__(self):
        super().__init__()
        self.values = []

    def sizeHint(self):
        return vellum.Size(20, 6)

    def draw(self):
        super().draw()
        g, painter = self.geometry(), vellum.Painter(self)
        for x, value in enumerate(self.values[-g.width:]):
            height = value * g.height // 100
            painter.fill(Rect(x, g.height - height, 1, height), Color(60, 160, 230))


class Dashboard:
    def __init__(self, tui):
        self.root, self.title = vellum.DockLayoutWidget(), vellum.Label("Dashboard")
        self.root.setFillScreen(True)
        self.root.setSpacing(1)
        self.root.dock(self.title, Edge.Top)
        self.bars, self.meters, self.rng = vellum.GridLayoutWidget(), {}, random.Random(1)
        self.bars.setColumns(["auto", "1fr", "auto", "1fr"])
        self.bars.setSpacing(1)
        for i, name in enumerate(["CPU", "Memory", "Disk", "Network"]):
            label, bar = vellum.Label(name), vellum.ProgressBar()
            self.bars.addWidget(label, i % 2 * 2, i // 2)
            self.bars.addWidget(bar, i % 2 * 2 + 1, i // 2)
            self.meters[name] = (label, bar)
        self.root.dock(self.bars, Edge.Top)
        self.table, self.chart = vellum.TableWidget(), Chart()
        self.root.dock(self.table, Edge.Right)
        self.root.setCenter(self.chart)
        self.refresh()
        tui.callEvery(1000, self.refresh)
        self.root.show()

    def refresh(self):
        for _, bar in self.meters.values():
            bar.setValue(self.rng.randrange(101))
        self.chart.values.append(self.meters["CPU"][1].getValue())
        processes = [("pid", "name", "cpu")] + [
            (str(os.getpid() + n), name, "%d%%" % self.rng.randrange(50))
            for n, name in enumerate(["python", "shell", "editor", "daemon"])]
        self.table.setSize(len(processes), 3)
        for r, row in enumerate(processes):
            for c, text in enumerate(row):
                self.table.setCell(r, c, text)


def main():
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        app = Dashboard(tui)  # noqa: F841
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

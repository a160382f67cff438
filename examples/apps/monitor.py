"""A system monitor: load, memory and disk as bars, refreshed every second.

    PYTHONPATH=build/python python3 examples/apps/monitor.py
"""

import os
import shutil

import vellum
from vellum import Edge


def memory_used_percent():
    info = {}
    with open("/proc/meminfo") as f:
        for line in f:
            name, value = line.split(":", 1)
            info[name] = int(value.split()[0])
    total = info.get("MemTotal", 1)
    return 100 * (total - info.get("MemAvailable", total)) // total


def readings():
    load1, load5, load15 = os.getloadavg()
    cores = os.cpu_count() or 1
    disk = shutil.disk_usage("/")
    return [("Load 1 min", min(int(100 * load1 / cores), 100)),
            ("Load 5 min", min(int(100 * load5 / cores), 100)),
            ("Load 15 min", min(int(100 * load15 / cores), 100)),
            ("Memory", memory_used_percent()),
            ("Disk /", 100 * disk.used // disk.total)]


class MonitorApp:
    def __init__(self, tui):
        self.root = vellum.DockLayoutWidget()
        self.root.setFillScreen(True)
        self.root.setPadding(1)
        self.root.setSpacing(1)
        self.title = vellum.Label("System monitor (%d cores)" % (os.cpu_count() or 1))
        self.root.dock(self.title, Edge.Top)
        self.grid = vellum.GridLayoutWidget()
        self.grid.setColumns(["auto", "1fr"])
        self.grid.setSpacing(1)
        self.root.setCenter(self.grid)
        self.labels, self.bars = [], []
        for row, (name, _) in enumerate(readings()):
            self.labels.append(vellum.Label(name))
            self.bars.append(vellum.ProgressBar())
            self.grid.addWidget(self.labels[-1], 0, row)
            self.grid.addWidget(self.bars[-1], 1, row)
        self.refresh()
        tui.callEvery(1000, self.refresh)
        self.root.show()

    def refresh(self):
        for bar, (_, value) in zip(self.bars, readings()):
            bar.setValue(value)


def main():
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        app = MonitorApp(tui)  # noqa: F841
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()

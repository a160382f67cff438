"""The five applications in examples/apps, built from layouts alone, driven on
the pilot at a small and a large screen."""

import importlib.util
import os

import pytest

from vellum.testing import Pilot

APPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "apps")


def load(name):
    found = importlib.util.spec_from_file_location("app_" + name, os.path.join(APPS, name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


SIZES = [(80, 24), (200, 60)]


@pytest.mark.parametrize("width,height", SIZES)
def test_todo_adds_and_finishes_items(width, height):
    with Pilot(width, height) as pilot:
        app = load("todo").TodoApp(pilot.tui)
        pilot.turn()
        pilot.type("milk")
        pilot.press("enter")
        pilot.type("eggs")
        pilot.click(app.add_button)
        assert app.items.getItems() == ["milk", "eggs"]
        assert pilot.find("2 items") is not None
        # The entry row sits on the last row inside the padding, the list fills above it.
        assert app.entry_row.geometry().y == height - 2
        assert app.items.geometry().height == height - 2 - 1 - 1 - 1 - 1 - 2
        pilot.click(pilot.find("milk")[0], pilot.find("milk")[1])
        pilot.click(app.done_button)
        assert app.items.getItems() == ["eggs"]


@pytest.mark.parametrize("width,height", SIZES)
def test_log_explorer_narrows_as_you_type(width, height):
    with Pilot(width, height) as pilot:
        module = load("log_explorer")
        app = module.LogExplorer(pilot.tui, module.sample_lines())
        pilot.turn()
        assert pilot.find("500 of 500 lines") == (0, height - 1)
        pilot.type("error")
        assert pilot.find("125 of 500 lines") is not None
        assert "ERROR" in pilot.screen()[1]
        assert app.view.geometry().height == height - 2


@pytest.mark.parametrize("width,height", SIZES)
def test_settings_form_is_centred_with_its_sections(width, height):
    with Pilot(width, height) as pilot:
        app = load("settings").SettingsApp(pilot.tui)
        pilot.turn()
        g = app.window.geometry()
        assert (g.x, g.y) == ((width - g.width) // 2, (height - g.height) // 2)
        for text in ["General", "Appearance", "Network", "Proxy", "Open at login"]:
            assert pilot.find(text) is not None, text
        # The fields start one column right of the widest label, "Proxy" and "Theme".
        assert app.name.geometry().x == 2 + len("Theme")
        pilot.click(app.name)
        pilot.type("Ada")
        pilot.click(app.save)
        assert pilot.find("Saved: Ada") is not None


@pytest.mark.parametrize("name,cls,texts", [
    ("monitor", "MonitorApp", ["System monitor", "Load 1 min", "Memory", "Disk /"]),
    ("dashboard", "Dashboard", ["Dashboard", "CPU", "Network", "python", "pid"]),
])
@pytest.mark.parametrize("width,height", SIZES)
def test_monitor_and_dashboard_show_their_parts(name, cls, texts, width, height):
    with Pilot(width, height) as pilot:
        app = getattr(load(name), cls)(pilot.tui)
        pilot.turn()
        for text in texts:
            assert pilot.find(text) is not None, text
        g = app.root.geometry()
        assert (g.width, g.height) == (width, height)
        pilot.advance(1000)
        assert all(len(row) <= width for row in pilot.screen())

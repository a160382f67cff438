"""The API reference under docs/reference/ names exactly what the module has:
every public name of vellum and vellum.testing is documented, and every
documented name exists.

A name counts as documented where the reference gives it an entry of its own:
a heading (level 2 to 4) that starts with the name in backquotes, such as
### `Tui.loop() -> None`, or a table row whose first cell holds the name in
backquotes, such as | `MouseEventType.Click` | ... (several names may share a
cell). Class members are written Class.member, module-level names bare, and
the names of vellum.testing with the prefix testing.
"""

import glob
import os
import re

import pytest

import vellum
import vellum.testing

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REFERENCE = os.path.join(ROOT, "docs", "reference")

HEADING = re.compile(r"^#{2,4}\s+`([A-Za-z_][\w.]*)")
ROW = re.compile(r"^\|([^|]*)\|")
NAME = re.compile(r"`([A-Za-z_][\w.]*)`")


def documented_names(text):
    """The names a reference page gives entries to, in the order they appear."""
    names = []
    fenced = False
    for line in text.splitlines():
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        heading = HEADING.match(line)
        if heading:
            names.append(heading.group(1))
            continue
        row = ROW.match(line)
        if row:
            names.extend(NAME.findall(row.group(1)))
    return names


def public(names):
    return sorted(name for name in names if not name.startswith("_"))


def class_members(prefix, cls):
    return ["%s.%s" % (prefix, member) for member in public(vars(cls))]


def module_names():
    """Every public name of the module, its classes' own members and testing's."""
    names = ["__version__"]
    for name in public(dir(vellum)):
        names.append(name)
        value = getattr(vellum, name)
        if isinstance(value, type):
            names += class_members(name, value)
    for name in vellum.testing.__all__:
        names.append("testing." + name)
        value = getattr(vellum.testing, name)
        if isinstance(value, type):
            names += class_members("testing." + name, value)
    return names


def reference_names():
    names = []
    for path in sorted(glob.glob(os.path.join(REFERENCE, "*.md"))):
        with open(path, encoding="utf-8") as f:
            names += documented_names(f.read())
    return names


def compare(have, documented):
    """(missing, extra): names the reference lacks, names it has that the
    module does not."""
    have, documented = set(have), set(documented)
    return sorted(have - documented), sorted(documented - have)


def test_every_public_name_is_documented_and_nothing_else():
    missing, extra = compare(module_names(), reference_names())
    report = []
    if missing:
        report.append("not in docs/reference/: " + ", ".join(missing))
    if extra:
        report.append("documented but not in the module: " + ", ".join(extra))
    assert not report, "\n".join(report)


def test_each_name_has_one_entry():
    names = reference_names()
    twice = sorted({name for name in names if names.count(name) > 1})
    assert not twice, "documented more than once: " + ", ".join(twice)


@pytest.mark.parametrize("page, expected", [
    ("### `Tui.loop() -> None`\ntext", ["Tui.loop"]),
    ("## `Widget`\n#### `Widget.show()`", ["Widget", "Widget.show"]),
    ("| `Key.A`, `Key.B` | 65, 66 |\n|---|---|", ["Key.A", "Key.B"]),
    ("| name | `Key.C` in a later cell |", []),
    ("# `Title` is not an entry\n##### `Deep` neither", []),
    ("```\n### `Fenced.code`\n| `Fenced.row` |\n```\n### `After`", ["After"]),
    ("A line that mentions `Tui.quit` is no entry.", []),
    ("### `testing.Pilot.press(*keys)`", ["testing.Pilot.press"]),
])
def test_entries_are_read_from_headings_and_first_cells(page, expected):
    assert documented_names(page) == expected


def test_the_check_sees_a_removed_entry_and_a_made_up_one():
    have = module_names()
    documented = reference_names()
    dropped = [name for name in documented if name != "Tui.loop"]
    assert compare(have, dropped) == (["Tui.loop"], [])
    assert compare(have, documented + ["Tui.frobnicate"]) == ([], ["Tui.frobnicate"])


def test_module_names_reach_every_kind_of_name():
    names = set(module_names())
    # A method, an override, a property, a classic enumeration's member and its
    # module-level copy, an IntEnum member, a constant, a function, the version
    # and the testing names.
    for name in ["Widget.show", "Button.draw", "MouseEvent.x", "MouseEventType.Click", "Click",
                 "Key.Enter", "ARROW_UP", "getPrintWidth", "__version__", "testing.Pilot.press",
                 "testing.Cell.char", "testing.PilotStalled"]:
        assert name in names, name

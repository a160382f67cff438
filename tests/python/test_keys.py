"""Key names, the module's version and the scroll offsets read back."""

import enum
import os
import re

import pytest

import vellum

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class TestKey:
    def test_is_an_int_enum_comparing_with_key_codes(self):
        assert issubclass(vellum.Key, enum.IntEnum)
        event = vellum.KeyboardEvent()
        event.virtualKeyCode = 9
        assert event.virtualKeyCode == vellum.Key.Tab
        assert vellum.Key(13) is vellum.Key.Enter
        assert {vellum.Key.Escape: "x"}[27] == "x"

    def test_members_stay_in_the_class(self):
        # The module's own names keep their meaning.
        assert vellum.LeftArrow is vellum.SpecialVirtualKeyCode.LeftArrow
        for name in vellum.Key.__members__:
            if name != "LeftArrow":
                assert getattr(vellum, name, None) is not vellum.Key[name], name

    @pytest.mark.parametrize("name, code", [
        ("Backspace", 8), ("Tab", 9), ("Enter", 13), ("Escape", 27), ("Space", 32),
        ("PageUp", 33), ("PageDown", 34), ("End", 35), ("Home", 36), ("Left", 37), ("Up", 38),
        ("Right", 39), ("Down", 40), ("Insert", 45), ("Delete", 46), ("Digit0", 48),
        ("Digit9", 57), ("A", 65), ("Z", 90), ("F1", 112), ("F12", 123), ("Semicolon", 186),
        ("Quote", 222),
    ])
    def test_codes(self, name, code):
        assert vellum.Key[name] == code

    def test_arrows_agree_with_the_older_names(self):
        assert vellum.Key.Left == vellum.SpecialVirtualKeyCode.LeftArrow
        assert vellum.Key.Down == vellum.SpecialVirtualKeyCode.DownArrow

    def test_names_every_code_the_parser_produces(self):
        # Every code the parser's tables hold has a name.
        with open(os.path.join(ROOT, "console", "input_parser.cpp"), encoding="utf-8") as f:
            source = f.read()
        named = {int(v) for v in vellum.Key}
        constants = {int(v) for v in re.findall(r"kVk\w+ = (\d+)", source)}
        assert constants and constants <= named
        letters_digits = set(range(65, 91)) | set(range(48, 58)) | set(range(112, 124))
        punctuation = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222}
        assert letters_digits | punctuation <= named


def test_version_is_the_published_one():
    with open(os.path.join(ROOT, "pyproject.toml"), encoding="utf-8") as f:
        published = re.search(r'^version = "([^"]+)"', f.read(), re.M).group(1)
    assert vellum.__version__ == published


def test_scroll_offsets_read_back_as_set_and_clamped():
    scroll = vellum.ScrollWidget()
    assert scroll.getOffsets() == (0, 0)
    scroll.setScrollable(True, True)
    scroll.setGeometry(vellum.Rect(0, 0, 10, 5))
    child = vellum.Widget(scroll)
    child.setGeometry(vellum.Rect(0, 0, 40, 40))
    child.show()
    scroll.setOffsets(7, 3)
    assert scroll.getOffsets() == (7, 3)
    # Content 40 x 40 plus the bars (1 row, 2 columns) in a 10 x 5 view.
    scroll.setOffsets(1000, 1000)
    assert scroll.getOffsets() == (36, 32)

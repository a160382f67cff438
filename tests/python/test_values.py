"""Value classes: conversions, ranges, views, equality, representations."""

import gc
import weakref

import pytest

import vellum
from vellum import Color, KeyboardEvent, MouseEvent, Pixel, Rect, Size


class TestColor:
    def test_constructors(self):
        assert (Color().r(), Color().g(), Color().b()) == (0, 0, 0)
        c = Color(r=1, g=2, b=3)
        copy = Color(c)
        c.setR(9)
        assert repr(copy) == "Color(1, 2, 3)" and repr(c) == "Color(9, 2, 3)"
        with pytest.raises(TypeError):
            Color(other=c)  # the copy constructor's argument has no name

    @pytest.mark.parametrize("call", [
        lambda: Color(256, 0, 0), lambda: Color(-1, 0, 0), lambda: Color(1.0, 0, 0),
        lambda: Color().setR(-1), lambda: Color().setB(256), lambda: Color().setRGB(0, 0, 300),
        lambda: Color()[-1], lambda: Color()["0"],
    ])
    def test_out_of_range_or_wrong_type_is_type_error(self, call):
        with pytest.raises(TypeError):
            call()

    def test_indexing(self):
        c = Color(1, 2, 3)
        assert (c[0], c[1], c[2]) == (1, 2, 3)
        assert list(c) == [1, 2, 3]
        for index in (3, 2 ** 32, 2 ** 64 - 1):
            with pytest.raises(IndexError) as info:
                c[index]
            assert str(info.value) == "Color index out of range"

    def test_equality_and_hash(self):
        assert Color(1, 2, 3) == Color(1, 2, 3)
        assert Color(1, 2, 3) != Color(1, 2, 4)
        assert Color() != None and Color() != (0, 0, 0)  # noqa: E711
        with pytest.raises(TypeError):
            hash(Color())
        with pytest.raises(TypeError):
            hash(Rect())

    def test_docstrings(self):
        assert Color.__doc__ == "RGB color representation"
        assert Color.__init__.__doc__ == \
            "Default constructor (black)\nCreate color with RGB values\nCopy constructor"
        assert Color.__getitem__.__doc__ == "Get color component by index (0=R, 1=G, 2=B)"
        assert Color.__repr__.__doc__ is None


class TestRectAndSize:
    def test_fields_are_16_and_32_bit(self):
        r = Rect(-32768, 32767, 0, -1)
        assert repr(r) == "Rect(-32768, 32767, 0, -1)"
        for bad in (32768, -32769):
            with pytest.raises(TypeError):
                r.x = bad
        s = Size(2 ** 31 - 1, -2 ** 31)
        assert repr(s) == "Size(2147483647, -2147483648)"
        with pytest.raises(TypeError):
            s.width = 2 ** 31

    def test_point_test_and_equality(self):
        r = Rect(x=1, y=1, width=2, height=2)
        assert r.isPointInRect(px=2, py=2) and not r.isPointInRect(3, 1)
        assert Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4)
        # Size has no equality of its own: identity.
        assert Size(1, 2) != Size(1, 2)
        s = Size(1, 2)
        assert s == s and hash(s) == hash(s)

    def test_fields_write_in_place(self):
        r = Rect()
        r.width = 7
        assert repr(r) == "Rect(0, 0, 7, 0)"
        assert Rect.__init__.__doc__ == "Create rect with x, y, width, height"
        assert Size.__init__.__doc__ is None


class TestPixel:
    def test_defaults_and_repr(self):
        p = Pixel()
        assert repr(p) == "Pixel(char=' ')"
        assert p.foregroundColor == Color(255, 255, 255)
        assert p.backgroundColor == Color(0, 0, 0)
        assert repr(Pixel(Color(), Color(), "A")) == "Pixel(char='A')"

    @pytest.mark.parametrize("value, stored", [
        ("x", "x"), ("你好", "你"), ("😀!", "😀"), ("", ""),
    ])
    def test_character_takes_the_first_character(self, value, stored):
        p = Pixel()
        p.character = value
        assert p.character == stored

    @pytest.mark.parametrize("value", [5, None, b"x", ["x"], "\ud800"])
    def test_character_rejects_non_str(self, value):
        p = Pixel()
        with pytest.raises(TypeError):
            p.character = value
        assert p.character == " "

    def test_colour_view_writes_through_and_keeps_pixel_alive(self):
        p = Pixel()
        fg = p.foregroundColor
        fg.setR(0)
        assert p.foregroundColor == Color(0, 255, 255)
        watch = weakref.ref(p)
        del p
        gc.collect()
        assert watch() is not None  # the view keeps its pixel
        fg.setG(1)
        assert watch().foregroundColor == Color(0, 1, 255)
        del fg
        gc.collect()
        assert watch() is None

    def test_assigning_a_colour_copies_it(self):
        p = Pixel()
        c = Color(1, 2, 3)
        p.backgroundColor = c
        c.setR(100)
        assert p.backgroundColor == Color(1, 2, 3)


class TestEvents:
    def test_mouse_event_fields(self):
        e = MouseEvent()
        assert (e.x, e.y, e.leftButtonPressed, e.rightButtonPressed) == (0, 0, False, False)
        assert e.eventType == vellum.MouseEventType.Move
        e.drag_beginX = -5
        e.eventType = vellum.Click
        assert (e.drag_beginX, e.eventType) == (-5, vellum.MouseEventType.Click)
        with pytest.raises(TypeError):
            e.x = 40000
        with pytest.raises(TypeError):
            e.eventType = 1
        with pytest.raises(AttributeError):
            e.extra = 1

    def test_keyboard_event_characters_are_latin1_bytes(self):
        e = KeyboardEvent()
        assert e.keyChar == "\x00" and e.pressedKeys == []
        e.keyChar = "é"  # U+00E9 fits one byte
        assert e.keyChar == "é"
        e.pressedKeys = ["a", "\xff"]
        keys = e.pressedKeys
        keys.append("b")
        assert e.pressedKeys == ["a", "\xff"]  # a new list each time
        assert e.pressedKeys is not e.pressedKeys
        with pytest.raises((TypeError, ValueError)):
            e.keyChar = "你"
        with pytest.raises(TypeError):
            e.virtualKeyCode = 2 ** 31
        assert e.keyChar == "é"

    def test_no_equality_or_repr_of_their_own(self):
        assert MouseEvent() != MouseEvent()
        assert KeyboardEvent.__repr__ is object.__repr__

"""Canvas: sizes, views into the grid, overloads and engine errors."""

import gc
import weakref

import pytest

import vellum
from vellum import Canvas, Color, Pixel, Rect


def row(canvas, y):
    return "".join(canvas.getPixel(x, y).character or "." for x in range(canvas.width()))


def test_size_is_height_first():
    c = Canvas(5, 3)
    assert (c.width(), c.height(), c.getSize()) == (5, 3, (3, 5))
    with pytest.raises(TypeError):
        Canvas(-1, 3)
    with pytest.raises(TypeError):
        Canvas(70000, 3)


def test_pixel_view_writes_through_and_keeps_canvas_alive():
    c = Canvas(4, 2)
    cell = c.getPixel(1, 0)
    cell.character = "x"
    cell.backgroundColor.setB(200)
    watch = weakref.ref(c)
    del c
    gc.collect()
    assert watch() is not None
    assert row(watch(), 0) == " x  "
    assert watch().getPixel(1, 0).backgroundColor == Color(0, 0, 200)
    colour = cell.backgroundColor
    del cell
    gc.collect()
    assert watch() is not None  # colour -> pixel view -> canvas
    del colour
    gc.collect()
    assert watch() is None


@pytest.mark.parametrize("x, y", [(4, 0), (0, 2), (-1, 0)])
def test_out_of_range_pixels_raise_index_error(x, y):
    c = Canvas(4, 2)
    for call in (lambda: c.getPixel(x, y), lambda: c.setPixel(x, y, Pixel())):
        with pytest.raises(IndexError) as info:
            call()
        assert str(info.value) == "像素坐标超出范围"


def test_set_pixel_copies():
    c = Canvas(2, 1)
    p = Pixel(Color(1, 1, 1), Color(2, 2, 2), "q")
    c.setPixel(0, 0, p)
    p.character = "z"
    assert row(c, 0) == "q "


def test_fill_and_draw_text_overloads():
    c = Canvas(6, 2)
    c.fill(Rect(0, 0, 6, 2), Color(9, 9, 9))
    assert c.getPixel(5, 1).backgroundColor == Color(9, 9, 9)
    c.fill(rect=Rect(0, 1, 2, 1), pixel=Pixel(Color(), Color(1, 2, 3), "#"))
    assert row(c, 1) == "##    "
    c.drawText(Rect(0, 0, 6, 1), "a你", Color(255, 0, 0))
    assert row(c, 0) == "a你.   "
    assert c.getPixel(0, 0).foregroundColor == Color(255, 0, 0)
    assert c.getPixel(0, 0).backgroundColor == Color(9, 9, 9)  # kept without bgColor
    c.drawText(Rect(3, 0, 3, 1), "xy", Color(), Color(4, 5, 6))
    assert c.getPixel(3, 0).backgroundColor == Color(4, 5, 6)
    c.drawText(Rect(5, 1, 1, 1), "k")
    assert row(c, 1) == "##   k"
    with pytest.raises(TypeError):
        c.drawText(Rect(0, 0, 1, 1), ["a"])
    with pytest.raises(ValueError):
        c.drawText(Rect(0, 0, 1, 1), b"\xbf")


def test_docstrings():
    assert Canvas.getSize.__doc__ == "Get canvas size as (width, height) tuple"
    assert Canvas.drawText.__doc__.splitlines() == [
        "Draw text with foreground and background colors", "Draw text with foreground color",
        "Draw text with default colors"]

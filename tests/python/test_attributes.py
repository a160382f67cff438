"""Text attributes from Python: on pixels, canvases and painters, read back
from the screen by the pilot and shown in its snapshots."""

import pytest

import vellum
from vellum import Attr, Color, Rect
from vellum.testing import Pilot

RED = Color(255, 0, 0)
NAVY = Color(0, 0, 128)


def test_pixel_attributes():
    p = vellum.Pixel(RED, NAVY, "x", attributes=Attr.Bold | Attr.Italic)
    assert p.attributes == Attr.Bold | Attr.Italic and isinstance(p.attributes, Attr)
    assert repr(p) == "Pixel(char='x')"
    assert vellum.Pixel().attributes == Attr(0)
    assert vellum.Pixel(RED, NAVY, "x").attributes == Attr(0)
    p.attributes = Attr.Reverse
    assert p.attributes == Attr.Reverse
    for bad in [1, "Bold", None]:
        with pytest.raises(TypeError):
            p.attributes = bad
        assert p.attributes == Attr.Reverse
    with pytest.raises(TypeError):
        vellum.Pixel(RED, NAVY, "x", Attr.Bold)  # keyword only


def test_canvas_draws_and_fills_with_attributes():
    c = vellum.Canvas(6, 2)
    c.fill(Rect(0, 0, 6, 2), NAVY, attributes=Attr.Dim)
    assert c.getPixel(5, 1).attributes == Attr.Dim
    c.drawText(Rect(0, 0, 6, 1), "ab", RED, attributes=Attr.Underline)
    c.drawText(Rect(2, 0, 2, 1), "cd", RED, NAVY, attributes=Attr.Strikethrough)
    # Without the keyword the text drawn is plain, even over styled cells.
    c.drawText(Rect(4, 0, 1, 1), "e")
    assert [c.getPixel(x, 0).attributes for x in range(6)] == [
        Attr.Underline, Attr.Underline, Attr.Strikethrough, Attr.Strikethrough, Attr(0), Attr.Dim]
    c.fill(Rect(0, 1, 2, 1), vellum.Pixel(RED, NAVY, "#", attributes=Attr.Bold))
    c.fill(Rect(2, 1, 1, 1), vellum.Pixel(RED, NAVY, "#", attributes=Attr.Bold),
           attributes=Attr.Italic)
    assert [c.getPixel(x, 1).attributes for x in range(3)] == [Attr.Bold, Attr.Bold, Attr.Italic]
    with pytest.raises(TypeError):
        c.drawText(Rect(0, 0, 6, 1), "x", RED, attributes=4)
    assert c.getPixel(0, 0).character == "a"


class Styled(vellum.Widget):
    def __init__(self, attrs):
        super().__init__()
        self.attrs = attrs

    def draw(self):
        p = vellum.Painter(self)
        p.fill(Rect(0, 0, 8, 2), NAVY)
        p.drawText(Rect(0, 0, 8, 1), "Bold", RED, attributes=self.attrs)
        p.drawText(Rect(0, 1, 8, 1), ["o", "k"], RED, NAVY, attributes=Attr.Italic)
        p.fill(Rect(5, 0, 2, 1), NAVY, attributes=Attr.Reverse)
        super().draw()


def test_the_pilot_reads_attributes_back_where_drawn():
    with Pilot(20, 4) as pilot:
        w = Styled(Attr.Bold | Attr.Underline)
        w.setGeometry(Rect(1, 1, 8, 2))
        w.show()
        pilot.turn()
        drawn = {(x, 1): Attr.Bold | Attr.Underline for x in range(1, 5)}
        drawn.update({(6, 1): Attr.Reverse, (7, 1): Attr.Reverse,
                      (1, 2): Attr.Italic, (2, 2): Attr.Italic})
        for y in range(4):
            for x in range(20):
                assert pilot.cell(x, y).attributes == drawn.get((x, y), Attr(0)), (x, y)
        char, fg, bg, attributes = pilot.cell(1, 1)
        assert (char, fg, bg, attributes) == ("B", RED, NAVY, Attr.Bold | Attr.Underline)

        # Drawn plain in the next frame: nothing of the attributes is left.
        w.attrs = Attr(0)
        pilot.turn()
        assert pilot.cell(1, 1).attributes == Attr(0)
        assert pilot.cell(5, 1).attributes == Attr(0)
        del w


def test_snapshots_show_attributes_and_plain_cells_as_before():
    with Pilot(12, 3) as pilot:
        w = Styled(Attr.Bold | Attr.Italic | Attr.Underline | Attr.Strikethrough | Attr.Dim)
        w.setGeometry(Rect(0, 0, 8, 2))
        w.show()
        pilot.turn()
        svg = pilot.snapshot()
        assert ('<text x="0" y="15" fill="#ff0000" font-weight="bold" font-style="italic" '
                'opacity="0.6" text-decoration="underline line-through">B</text>') in svg
        assert '<text x="0" y="35" fill="#ff0000" font-style="italic">o</text>' in svg
        # Reversed cells show their colours swapped: the fill's black foreground behind.
        assert '<rect x="50" y="0" width="20" height="20" fill="#000000"/>' in svg
        # Plain cells carry no style at all, as before attributes existed.
        w.attrs = Attr(0)
        pilot.turn()
        assert '<text x="0" y="15" fill="#ff0000">B</text>' in pilot.snapshot()
        del w

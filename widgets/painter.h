#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/canvas.h"
#include "core/color.h"
#include "core/pixel.h"
#include "core/rect.h"
#include "core/utf8_char.h"

namespace vellum {

class Widget;

// A widget's drawing interface for the current frame: widget-local coordinates,
// clipped to the widget and to what its ancestors leave visible, keeping wide
// characters paired on the canvas. Built inside draw(), dropped after it.
class Painter {
public:
    explicit Painter(Widget& widget);

    void setPixel(int16_t x, int16_t y, Pixel& pixel);
    void fill(const Rect& rect, const Pixel& pixel);
    void fill(const Rect& rect, const Color& bgColor, Attr attributes = Attr::None);
    // Every cell written takes `attributes`, none unless given.
    void drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                  const Color& bgColor, Attr attributes = Attr::None);
    void drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                  Attr attributes = Attr::None);
    void drawText(const Rect& rect, const std::vector<Utf8Char>& u8cArray, const Color& fgColor,
                  const Color& bgColor, Attr attributes = Attr::None);
    void drawText(const Rect& rect, const std::vector<Utf8Char>& u8cArray, const Color& fgColor,
                  Attr attributes = Attr::None);
    // Like drawText, except that the library's own glyphs (isLibraryGlyph:
    // box drawing, blocks, braille, the theme symbols) take one cell each
    // with no empty half after it, under both width rules: borders, bars and
    // marks without gaps. For the library's drawing; a program's own text
    // keeps the width rule in force through drawText.
    void drawGlyphs(const Rect& rect, std::string_view text, const Color& fgColor,
                    const Color& bgColor, Attr attributes = Attr::None);
    void drawGlyphs(const Rect& rect, std::string_view text, const Color& fgColor,
                    Attr attributes = Attr::None);
    void reverseFgBgColor(int16_t x, int16_t y);
    // Shows what the widget has drawn so far as unavailable: each cell's text
    // colour moves halfway to its background. Only where this painter may
    // write, so a widget fades nothing outside what it shows.
    void fade();

    static Rect getRealDrawableArea(Widget& widget);

    Widget& getWidget() const { return widget; }

private:
    // The canvas of the frame being drawn now, or none between frames; a
    // painter kept past its frame then draws nothing instead of touching a
    // canvas that is gone.
    // The cells this painter may write, in its own coordinates, for the
    // widget's geometry g read for the operation: inside the widget's extent,
    // the canvas, its parent's area and the clip. The one place the clip is
    // worked out; each operation computes it once.
    struct Writable {
        int left, top, right, bottom;  // [left, right) x [top, bottom)
        bool contains(int x, int y) const {
            return x >= left && x < right && y >= top && y < bottom;
        }
    };
    Writable writable(const Canvas& target, const Rect& g) const;

    Canvas* currentCanvas();
    // The cell written, or none when the rules left it alone. `columns`: the
    // columns of the cluster the pixel starts, when the caller measured them.
    Pixel* put(Canvas& target, const Rect& g, const Writable& area, int16_t x, int16_t y,
               Pixel& pixel, int columns = -1);
    static void repairPair(Canvas& target, Pixel* cell, int cx, bool tails);
    // Chars: a reader of characters (done, current, advance) over text or a
    // sequence of characters, so text is drawn without being copied.
    // `glyphs`: the library's glyphs narrow (drawGlyphs).
    template <typename Chars>
    void drawChars(const Rect& rect, Chars& chars, const Color& fgColor, const Color* bgColor,
                   Attr attributes, bool glyphs = false);

    int16_t originX = 0;
    int16_t originY = 0;
    int16_t width = 0;
    int16_t height = 0;
    Rect clip;
    Canvas* canvas = nullptr;
    Widget& widget;
};

}  // namespace vellum

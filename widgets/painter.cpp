#include "widgets/painter.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/grapheme.h"
#include "core/library_glyphs.h"
#include "core/utf8.h"
#include "widgets/placement.h"
#include "widgets/widget.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

bool inCanvas(const Canvas& canvas, int x, int y) {
    return x >= 0 && x < canvas.width() && y >= 0 && y < canvas.height();
}

const Color kBlack{0, 0, 0};

}  // namespace

Painter::Painter(Widget& w) : widget(w) {
    WidgetHost* host = WidgetHost::current();
    if (host == nullptr) throw std::runtime_error("Painter构造失败：Tui实例不存在");
    canvas = host->getCanvas();
    if (canvas == nullptr) throw std::runtime_error("Painter构造失败：Tui未初始化canvas实例");

    const Rect g = w.geometry();
    Widget* parent = w.getParent();
    if (parent == nullptr) {
        originX = g.x;
        originY = g.y;
        width = std::min(g.width, int16_t(canvas->width() - originX));
        height = std::min(g.height, int16_t(canvas->height() - originY));
        clip = g;
        return;
    }
    const Rect ca = parent->getChildDrawableArea(&w);
    const Placement self = placeChild(placeWidget(*parent), ca, g);
    originX = self.originX;
    originY = self.originY;
    width = std::max<int16_t>(std::min(g.width, int16_t(ca.width - g.x)), 0);
    height = std::max<int16_t>(std::min(g.height, int16_t(ca.height - g.y)), 0);
    clip = self.area;
}

Rect Painter::getRealDrawableArea(Widget& widget) {
    return placeWidget(widget).area;
}

Canvas* Painter::currentCanvas() {
    WidgetHost* host = WidgetHost::current();
    canvas = host != nullptr ? host->getCanvas() : nullptr;
    return canvas;
}

Painter::Writable Painter::writable(const Canvas& target, const Rect& g) const {
    return Writable{
        std::max({0, -int(originX), -int(g.x), clip.x - int(originX)}),
        std::max({0, -int(originY), -int(g.y), clip.y - int(originY)}),
        std::min({int(width), target.width() - int(originX), clip.x + clip.width - int(originX)}),
        std::min(
            {int(height), target.height() - int(originY), clip.y + clip.height - int(originY)}),
    };
}

void Painter::setPixel(int16_t x, int16_t y, Pixel& pixel) {
    Canvas* target = currentCanvas();
    if (target == nullptr) return;
    const Rect g = widget.geometry();
    put(*target, g, writable(*target, g), x, y, pixel);
}

// The one place a cell is written. g is the widget's geometry and area what
// may be written, both found once by the caller for a whole operation.
Pixel* Painter::put(Canvas& target, const Rect& g, const Writable& area, int16_t x, int16_t y,
                    Pixel& pixel, int columns) {
    const Utf8Char& ch = pixel.character;
    const bool ascii = ch.isAscii();
    const int printWidth = columns >= 0 ? columns : ascii ? 1 : getPrintWidth(ch);
    // Under Fixed a non-ASCII character needs two columns of the widget,
    // whatever it measures; under Unicode only a 2-column character does.
    const bool needsTwo = getWidthRule() == WidthRule::Unicode ? printWidth >= 2 : !ascii;
    if (!area.contains(x, y) || (needsTwo && x + 1 >= width)) return nullptr;
    const int cx = originX + x;
    const int cy = originY + y;
    const int clipRight = clip.x + clip.width;
    if (printWidth >= 2 && cx + 1 >= clipRight) return nullptr;
    // The right half of a character whose left half is clipped away.
    if (ch.empty() && cx - 1 < clip.x) {
        pixel.character = Utf8Char(' ');
        pixel.foregroundColor = pixel.backgroundColor;
    }
    if (printWidth >= 2 && cx == target.width() - 1 && cy == target.height() - 1) return nullptr;

    Pixel* cell = &target.at(cx, cy);
    const bool tails = target.hasClusterTails();
    repairPair(target, cell, cx, tails);
    *cell = pixel;
    if (tails) target.dropClusterTail(cell);
    if (pixel.character.empty()) {
        // An empty half belongs to the character before it: it never opens
        // a widget's area or a screen row, and never follows another empty
        // half (that one's pair is whole already). A half that cannot be one
        // is a blank, and so is one left after it by the character this
        // cell held: otherwise a whole frame would write the rest of the
        // row a column early and a change-only frame would not.
        if (g.x + x == 0 || cx == 0 || cell[-1].character.empty()) {
            cell->character = Utf8Char(' ');
        } else if (cx + 1 < target.width() && cell[1].character.empty()) {
            cell[1].character = Utf8Char(' ');
        }
    }
    return cell;
}

namespace {

// A cell holding a cluster two columns wide (its first character may be
// narrow or ASCII, as in "❤️" or a keycap) is the left half of a pair: its
// half becomes a space. Out of line: only canvases with clusters come here.
[[gnu::noinline]] bool repairWideCluster(Canvas& target, Pixel* cell, int cx) {
    if (cx + 1 >= target.width() || !cell[1].character.empty() || target.clusterTail(cell).empty())
        return false;
    cell[1].character = Utf8Char(' ');
    return true;
}

}  // namespace

// Before a cell is overwritten: the other half of the wide character it
// belongs to becomes a space. `tails`: whether the canvas holds clusters at
// all, found once by the caller, so cells of other canvases pay nothing.
[[gnu::always_inline]] inline void Painter::repairPair(Canvas& target, Pixel* cell, int cx,
                                                       bool tails) {
    const Utf8Char& old = cell->character;
    if (old.empty()) {
        if (cx > 0) {
            cell[-1].character = Utf8Char(' ');
            if (tails) target.dropClusterTail(cell - 1);
        }
    } else if (tails && repairWideCluster(target, cell, cx)) {
        return;
    } else if (!old.isAscii() && cx + 1 < target.width()) {
        // Under Fixed every non-ASCII character is taken for the left half of
        // a pair; under Unicode only a 2-column one whose right half is there,
        // so replacing an "é" leaves the letter after it alone.
        // The library's glyphs stand alone in their cell unless an empty
        // half follows them (a program's own text drew one under Fixed).
        if ((getWidthRule() == WidthRule::Fixed && !isLibraryGlyph(old)) ||
            (getPrintWidth(old) >= 2 && cell[1].character.empty())) {
            cell[1].character = Utf8Char(' ');
        }
    }
}

void Painter::fill(const Rect& rect, const Pixel& pixel) {
    Canvas* target = currentCanvas();
    if (target == nullptr) return;
    const Rect g = widget.geometry();
    int a = std::max<int>(rect.x, 0);
    int b = std::max<int>(rect.y, 0);
    if (g.x + a < 0) a = -g.x;
    if (g.y + b < 0) b = -g.y;
    if (originX + a < 0) a = -originX;
    if (originY + b < 0) b = -originY;
    int w = rect.width;
    if (a + w > width) w = width - a;
    int h = rect.height;
    if (b + h > height) h = height - b;
    const int canvasW = target->width();
    const int canvasH = target->height();
    if (originX + a >= canvasW || originY + b >= canvasH) return;
    w = std::min(w, canvasW - originX - a);
    h = std::min(h, canvasH - originY - b);
    if (w <= 0 || h <= 0) return;

    const Utf8Char& ch = pixel.character;
    const Writable area = writable(*target, g);
    if (ch.isAscii() && !ch.empty()) {
        // A narrow character passes every per-cell rule where the widget, the
        // canvas and the clip all allow it, so the cells that take it form one
        // rectangle: the fill's within what is writable, written row by row,
        // each cell still breaking the wide character it overwrites.
        const int left = std::max(a, area.left);
        const int right = std::min(a + w, area.right);
        const int top = std::max(b, area.top);
        const int bottom = std::min(b + h, area.bottom);
        // A narrow fill makes no clusters: whether the canvas has any is
        // known once.
        const bool tails = target->hasClusterTails();
        for (int row = top; row < bottom; ++row) {
            Pixel* cell = &target->at(originX + left, originY + row);
            for (int cx = originX + left; cx < originX + right; ++cx, ++cell) {
                repairPair(*target, cell, cx, tails);
                *cell = pixel;
            }
            if (tails) {
                Pixel* first = &target->at(originX + left, originY + row);
                for (Pixel* c = first; c < first + (right - left); ++c) target->dropClusterTail(c);
            }
        }
    } else {
        for (int row = b; row < b + h; ++row) {
            for (int col = a; col < a + w; ++col) {
                Pixel copy = pixel;
                put(*target, g, area, int16_t(col), int16_t(row), copy);
            }
        }
    }
    // Seams: a wide character straddling either edge of the fill loses its
    // other half, so its remaining half becomes a space.
    if (a == 0 && originX != 0) {
        for (int row = b; row < b + h; ++row) {
            Pixel& left = target->at(originX - 1, originY + row);
            const std::string_view tail = target->clusterTail(originX - 1, originY + row);
            const bool wide = (tail.empty() ? getPrintWidth(left.character)
                                            : getGraphemePrintWidth(left.character, tail)) == 2;
            if (wide && !isLibraryGlyph(left.character)) {
                left.character = Utf8Char(' ');
                target->dropClusterTail(&left);
            }
        }
    }
    if (a + w == width && originX + a + w != canvasW) {
        for (int row = b; row < b + h; ++row) {
            Pixel& right = target->at(originX + a + w, originY + row);
            if (right.character.empty()) right.character = Utf8Char(' ');
        }
    }
}

void Painter::fill(const Rect& rect, const Color& bgColor, Attr attributes) {
    fill(rect, Pixel(kBlack, bgColor, Utf8Char(' '), attributes));
}

namespace {

// Characters read one at a time from UTF-8 text, without copying it. The
// text is checked whole before drawing starts, so reading cannot fail.
class TextChars {
public:
    explicit TextChars(std::string_view text) : text_(text) {
        // Eight bytes at a time while they are all ASCII, then one character
        // at a time from the first that is not.
        size_t pos = 0;
        for (uint64_t word; pos + sizeof word <= text.size(); pos += sizeof word) {
            std::memcpy(&word, text.data() + pos, sizeof word);
            if (word & 0x8080'8080'8080'8080ull) break;
        }
        while (pos < text.size()) {
            pos += static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : utf8CharLength(text, pos);
        }
        load();
    }
    bool done() const { return pos_ >= text_.size(); }
    const Utf8Char& current() const { return current_; }
    void advance() {
        pos_ += length_;
        load();
    }

    // How many characters from the current one, at most `limit`, are single
    // bytes drawn one column wide: ASCII other than the line feed and the
    // zero byte (which is the empty character). By clusters, the last one
    // before a non-ASCII byte is left out, since that may be its mark.
    size_t narrowRun(size_t limit, bool clusters) const {
        const size_t end = std::min(text_.size(), pos_ + limit);
        size_t i = pos_;
        while (i < end) {
            const auto b = static_cast<unsigned char>(text_[i]);
            if (b == 0 || b >= 0x80 || b == '\n') break;
            ++i;
        }
        if (clusters && i > pos_ && i < text_.size() &&
            static_cast<unsigned char>(text_[i]) >= 0x80)
            --i;
        return i - pos_;
    }
    // Takes the rest of the cluster the current character starts (a cell's
    // worth, graphemeCellLength): advance() then moves past all of it.
    std::string_view takeTail() {
        const size_t cluster = graphemeCellLength(text_, pos_);
        length_ = cluster;
        return text_.substr(pos_ + charLength_, cluster - charLength_);
    }
    const char* here() const { return text_.data() + pos_; }
    // Past `count` characters that narrowRun counted.
    void skip(size_t count) {
        pos_ += count;
        load();
    }

private:
    void load() {
        if (done()) return;
        const char lead = text_[pos_];
        if (static_cast<unsigned char>(lead) < 0x80) {
            // Stored as one word: the character is read back as one.
            const uint32_t byte = static_cast<unsigned char>(lead);
            const uint32_t word = std::endian::native == std::endian::little ? byte : byte << 24;
            length_ = charLength_ = 1;
            std::memcpy(current_.bytes, &word, sizeof word);
            return;
        }
        length_ = charLength_ = utf8CharLength(text_, pos_);
        current_ = Utf8Char();
        std::memcpy(current_.bytes, text_.data() + pos_, length_);
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t length_ = 0;      // what advance() moves past
    size_t charLength_ = 0;  // the current character's own bytes
    Utf8Char current_;
};

// Characters read one at a time from a sequence of them.
class ArrayChars {
public:
    explicit ArrayChars(const std::vector<Utf8Char>& chars) : chars_(chars) {}
    bool done() const { return i_ >= chars_.size(); }
    const Utf8Char& current() const { return chars_[i_]; }
    void advance() {
        i_ += span_;
        span_ = 1;
    }
    // As for text: the rest of the current cluster, its bytes gathered (as
    // many as a cell keeps); the walk feeds every character to the rules
    // once, so a long run of clusters costs its length.
    std::string_view takeTail() {
        if (takenAt_ == i_) return std::string_view(tail_, tailLength_);
        if (fed_ <= i_) {
            breaker_.breakBefore(graphemeProperties(chars_[i_]));
            fed_ = i_ + 1;
        }
        size_t end = i_ + 1;
        while (end < chars_.size()) {
            const bool brk = breaker_.breakBefore(graphemeProperties(chars_[end]));
            fed_ = end + 1;
            if (brk) break;
            ++end;
        }
        span_ = end - i_;
        tailLength_ = 0;
        for (size_t k = i_ + 1; k < end; ++k) {
            const Utf8Char& c = chars_[k];
            const auto n = size_t(c.length());
            if (tailLength_ + n > sizeof tail_) break;
            std::memcpy(tail_ + tailLength_, c.bytes, n);
            tailLength_ += n;
        }
        takenAt_ = i_;
        return std::string_view(tail_, tailLength_);
    }

private:
    const std::vector<Utf8Char>& chars_;
    size_t i_ = 0;
    size_t span_ = 1;
    size_t fed_ = 0;  // characters the rules have seen, in order
    size_t takenAt_ = SIZE_MAX;
    GraphemeBreaker breaker_;
    char tail_[Canvas::kMaxClusterTail];
    size_t tailLength_ = 0;
};

}  // namespace

void Painter::drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                       const Color& bgColor, Attr attributes) {
    TextChars chars(text);
    drawChars(rect, chars, fgColor, &bgColor, attributes);
}

void Painter::drawText(const Rect& rect, std::string_view text, const Color& fgColor,
                       Attr attributes) {
    TextChars chars(text);
    drawChars(rect, chars, fgColor, nullptr, attributes);
}

void Painter::drawText(const Rect& rect, const std::vector<Utf8Char>& u8cArray,
                       const Color& fgColor, const Color& bgColor, Attr attributes) {
    ArrayChars chars(u8cArray);
    drawChars(rect, chars, fgColor, &bgColor, attributes);
}

void Painter::drawText(const Rect& rect, const std::vector<Utf8Char>& u8cArray,
                       const Color& fgColor, Attr attributes) {
    ArrayChars chars(u8cArray);
    drawChars(rect, chars, fgColor, nullptr, attributes);
}

void Painter::drawGlyphs(const Rect& rect, std::string_view text, const Color& fgColor,
                         const Color& bgColor, Attr attributes) {
    TextChars chars(text);
    drawChars(rect, chars, fgColor, &bgColor, attributes, true);
}

void Painter::drawGlyphs(const Rect& rect, std::string_view text, const Color& fgColor,
                         Attr attributes) {
    TextChars chars(text);
    drawChars(rect, chars, fgColor, nullptr, attributes, true);
}

// Flows the characters into rect row by row. Without bgColor every written
// cell keeps the background it had.
template <typename Chars>
void Painter::drawChars(const Rect& rect, Chars& chars, const Color& fgColor, const Color* bgColor,
                        Attr attributes, bool glyphs) {
    Canvas* target = currentCanvas();
    if (target == nullptr) return;
    if (rect.x < 0 || rect.y < 0 || rect.x >= width || rect.y >= height || rect.height <= 0) {
        return;
    }
    if (rect.width <= 0) return;
    const Rect g = widget.geometry();
    const Color fg = fgColor;
    const Color bg = bgColor != nullptr ? *bgColor : kBlack;
    // Columns of the current row where a narrow character passes every
    // per-cell rule, found once per row.
    int spanRow = INT_MIN;
    int spanLeft = 0;
    int spanRight = 0;
    Pixel* spanCells = nullptr;  // the row's cells, indexed by canvas column
    const Writable area = writable(*target, g);
    auto narrowSpan = [&](int y) {
        spanRow = y;
        spanLeft = spanRight = 0;
        if (y < area.top || y >= area.bottom) return;
        spanLeft = area.left;
        spanRight = area.right;
        spanCells = &target->at(0, originY + y);
    };
    // One cell for ASCII and, when drawing glyphs, for the library's glyphs.
    auto narrow = [&](const Utf8Char& ch) {
        return ch.isAscii() || (glyphs && isLibraryGlyph(ch));
    };
    // `tail`: the rest of the cluster `ch` starts, `columns` its width.
    auto write = [&](int x, int y, const Utf8Char& ch, std::string_view tail = {},
                     int columns = -1) {
        Pixel* cell = nullptr;
        if (narrow(ch) && !ch.empty() && columns <= 1) {
            if (y != spanRow) narrowSpan(y);
            if (x < spanLeft || x >= spanRight) return;
            const int cx = originX + x;
            cell = spanCells + cx;
            const bool tails = target->hasClusterTails();
            repairPair(*target, cell, cx, tails);
            // Field by field: the cell keeps its background unless one is given.
            cell->foregroundColor = fg;
            if (bgColor != nullptr) cell->backgroundColor = bg;
            cell->character = ch;
            cell->attributes = attributes;
            if (tails) target->dropClusterTail(cell);
        } else {
            Pixel pixel(fgColor, kBlack, ch, attributes);
            if (bgColor != nullptr) {
                pixel.backgroundColor = *bgColor;
            } else if (inCanvas(*target, originX + x, originY + y)) {
                pixel.backgroundColor = target->at(originX + x, originY + y).backgroundColor;
            }
            cell = put(*target, g, area, int16_t(x), int16_t(y), pixel, columns);
        }
        if (cell != nullptr && !tail.empty())
            target->setClusterTail(originX + x, originY + y, tail);
    };

    // A run of narrow single-byte characters in row y from column x: the
    // cells that write() would write, in the same order, with the row's
    // checks made once.
    auto writeRun = [&](int x, int y, const char* bytes, int count) {
        if (y != spanRow) narrowSpan(y);
        const int first = std::max(x, spanLeft);
        const int last = std::min(x + count, spanRight);
        const bool tails = target->hasClusterTails();
        for (int col = first; col < last; ++col) {
            const int cx = originX + col;
            Pixel* cell = spanCells + cx;
            repairPair(*target, cell, cx, tails);
            cell->foregroundColor = fg;
            if (bgColor != nullptr) cell->backgroundColor = bg;
            cell->character = Utf8Char(bytes[col - x]);
            cell->attributes = attributes;
        }
        // Cells that held clusters hold single characters now.
        if (tails)
            for (int col = first; col < last; ++col)
                target->dropClusterTail(spanCells + originX + col);
    };

    const Utf8Char lineFeed('\n');
    const WidthRule rule = getWidthRule();
    const bool unicode = rule == WidthRule::Unicode;
    for (int k = 0; k < rect.height && !chars.done(); ++k) {
        int n = 0;
        while (!chars.done()) {
            if constexpr (requires { chars.narrowRun(size_t(0), false); }) {
                const auto run = int(chars.narrowRun(size_t(rect.width - n), unicode));
                if (run > 0) {
                    writeRun(rect.x + n, rect.y + k, chars.here(), run);
                    n += run;
                    chars.skip(size_t(run));
                    if (n >= rect.width) break;
                    continue;
                }
            }
            const Utf8Char& ch = chars.current();
            // Under Unicode a whole cluster takes one cell of its width.
            const std::string_view tail = unicode ? chars.takeTail() : std::string_view();
            const int chWidth = !tail.empty() ? getGraphemePrintWidth(ch, tail)
                                : narrow(ch)  ? 1
                                              : getPrintWidth(ch, rule);
            // Under Unicode a zero-width cluster (a combining mark with no
            // letter before it) is not drawn and takes no column.
            if (unicode && chWidth == 0) {
                chars.advance();
                continue;
            }
            const bool wide = chWidth == 2;
            if (wide && n + 1 >= rect.width) {
                if (k + 1 >= rect.height) return;
                ++k;
                n = 0;
            }
            if (ch == lineFeed) {
                if (k + 1 >= rect.height) return;
                ++k;
                n = 0;
                chars.advance();
                continue;
            }
            if (tail.empty()) {
                write(rect.x + n, rect.y + k, ch);
            } else {
                write(rect.x + n, rect.y + k, ch, tail, chWidth);
            }
            if (wide) {
                write(rect.x + n + 1, rect.y + k, Utf8Char());
                ++n;
            }
            ++n;
            chars.advance();
            if (n >= rect.width) break;
        }
    }
}

void Painter::fade() {
    Canvas* target = currentCanvas();
    if (target == nullptr) return;
    const Writable area = writable(*target, widget.geometry());
    auto half = [](uint8_t a, uint8_t b) { return uint8_t((int(a) + int(b) + 1) / 2); };
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            Pixel& cell = target->at(originX + x, originY + y);
            const Color& fg = cell.foregroundColor;
            const Color& bg = cell.backgroundColor;
            cell.foregroundColor =
                Color(half(fg.r(), bg.r()), half(fg.g(), bg.g()), half(fg.b(), bg.b()));
        }
    }
}

void Painter::reverseFgBgColor(int16_t x, int16_t y) {
    Canvas* target = currentCanvas();
    if (target == nullptr) return;
    const int cx = originX + x;
    const int cy = originY + y;
    if (!inCanvas(*target, cx, cy)) return;
    const Pixel old = target->at(cx, cy);
    const Rect g = widget.geometry();
    const Writable area = writable(*target, g);
    Pixel swapped(old.backgroundColor, old.foregroundColor, old.character, old.attributes);
    // A library glyph with no empty half after it stands alone in its cell.
    const bool alone = isLibraryGlyph(old.character) &&
                       !(inCanvas(*target, cx + 1, cy) && target->at(cx + 1, cy).character.empty());
    // A cluster keeps its tail and takes the columns it was drawn with.
    char kept[Canvas::kMaxClusterTail];
    const std::string_view held = target->clusterTail(cx, cy);
    if (!held.empty()) std::memcpy(kept, held.data(), held.size());
    const std::string_view tail(kept, held.size());
    const bool halfAfter =
        inCanvas(*target, cx + 1, cy) && target->at(cx + 1, cy).character.empty();
    const int columns = tail.empty() ? -1 : halfAfter ? 2 : 1;
    if (put(*target, g, area, x, y, swapped, columns) != nullptr && !tail.empty())
        target->setClusterTail(cx, cy, tail);
    if ((tail.empty() ? getPrintWidth(old.character) == 2 && !alone : halfAfter)) {
        Pixel half(old.backgroundColor, old.foregroundColor, Utf8Char(), old.attributes);
        put(*target, g, area, int16_t(x + 1), y, half);
    }
}

}  // namespace vellum

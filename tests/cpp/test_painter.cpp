#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "widgets/painter.h"
#include "widgets/widget.h"
#include "widgets/widget_host.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using testing::ColorKey;
using testing::TestHost;

const Color kWhite(255, 255, 255);
const Color kBlack(0, 0, 0);
const Color kRed(200, 0, 0);
const Color kBlue(0, 0, 200);
const Color kGreen(0, 160, 0);
const std::vector<ColorKey> kKeys = {
    {'.', kBlack}, {'w', kWhite}, {'r', kRed}, {'b', kBlue}, {'g', kGreen}};

const Utf8Char kNi('\xE4', '\xBD', '\xA0');   // 你
const Utf8Char kHao('\xE5', '\xA5', '\xBD');  // 好

Pixel px(Utf8Char ch, Color fg = kWhite, Color bg = kBlack) {
    return Pixel(fg, bg, ch);
}

// A widget that paints with its own painter after the base drawing
// (background and children), inside the engine's frame.
struct PaintWidget : Widget {
    using Widget::Widget;
    explicit PaintWidget(Rect g, Widget* parent = nullptr) : Widget(parent) { setGeometry(g); }
    void draw() override {
        if (!isVisible()) return;
        Widget::draw();
        if (paint) {
            Painter painter(*this);
            paint(painter, *WidgetHost::current()->getCanvas());
        }
    }
    std::function<void(Painter&, Canvas&)> paint;
};

// A container whose children live in an area of its own choosing (a title
// bar above them, or scrolled contents).
struct AreaWidget : PaintWidget {
    AreaWidget(Rect g, Rect childArea, Widget* parent = nullptr)
        : PaintWidget(g, parent), area(childArea) {}
    Rect getChildDrawableArea(Widget*) const override { return area; }
    Rect area;
};

// Cells as text, '_' for the empty right half of a wide character, so that
// pairing shows exactly (a terminal would show nothing there).
Rows cellsOf(const TestHost& host, int x, int y, int w, int h) {
    Rows out;
    for (int row = y; row < y + h; ++row) {
        std::string text;
        for (int col = x; col < x + w; ++col) {
            const Utf8Char& ch = host.canvas().at(col, row).character;
            if (ch.empty()) {
                text += '_';
            } else {
                text.append(ch.bytes, size_t(ch.length()));
            }
        }
        out.push_back(text);
    }
    return out;
}

// Widgets drawn by a test host on a bare canvas: no engine, no console.
class PainterFrame : public ::testing::Test {
protected:
    void render() { host.draw(); }
    Rows cells(int x, int y, int w, int h) const { return cellsOf(host, x, y, w, h); }
    const Pixel& at(int x, int y) const { return host.canvas().at(x, y); }
    std::vector<Pixel> allCells() const {
        const Canvas& c = host.canvas();
        return std::vector<Pixel>(c.data(), c.data() + size_t(c.width()) * c.height());
    }
    TestHost host{80, 24};
};

TEST(PainterConstruction, NeedsAHostAndAFrame) {
    ASSERT_EQ(WidgetHost::current(), nullptr);
    Widget w;
    EXPECT_THROW_MESSAGE(Painter p(w), std::runtime_error, "Painter构造失败：Tui实例不存在");

    TestHost host(20, 10);
    Widget child(&w);
    EXPECT_THROW_MESSAGE(Painter p(child), std::runtime_error,
                         "Painter构造失败：Tui未初始化canvas实例");
    // A background needs a painter, so drawing it outside a frame fails too.
    w.setBackgroundColor(kBlue);
    w.show();
    EXPECT_THROW_MESSAGE(w.draw(), std::runtime_error, "Painter构造失败：Tui未初始化canvas实例");
    w.disableBackgroundColor();
    EXPECT_NO_THROW(w.draw());
}

// The same messages with the engine as host: before its first frame there is
// no canvas to draw on.
TEST(PainterConstruction, TheEngineLendsItsCanvasOnlyDuringAFrame) {
    ScreenHarness h(20, 10);
    Widget w;
    EXPECT_THROW_MESSAGE(Painter p(w), std::runtime_error,
                         "Painter构造失败：Tui未初始化canvas实例");
}

TEST_F(PainterFrame, RootNearTheRightEdgeIsCutAtTheCanvas) {
    PaintWidget w(Rect(70, 0, 20, 3));
    w.paint = [](Painter& p, Canvas&) {
        const std::string letters = "abcdefghijk";
        for (int16_t x = 0; x <= 10; ++x) {
            Pixel pixel = px(Utf8Char(letters[size_t(x)]));
            p.setPixel(x, 0, pixel);
        }
    };
    w.show();
    render();
    EXPECT_EQ(host.rows(68, 0, 12, 2), (Rows{"  abcdefghij", "            "}));
}

TEST_F(PainterFrame, ChildAreaBelowATitleRowShiftsTheOrigin) {
    AreaWidget frame(Rect(52, 8, 10, 4), Rect(0, 1, 10, 3));
    PaintWidget child(Rect(0, 0, 5, 1), &frame);
    child.paint = [](Painter& p, Canvas&) { p.drawText(Rect(0, 0, 5, 1), "Zq", kWhite); };
    child.show();
    frame.show();
    render();
    EXPECT_EQ(host.rows(52, 8, 4, 2), (Rows{"    ", "Zq  "}));
}

// Drop rules 1-3 and 7 on a root reaching past the canvas's right and bottom
// edges: its painter is 10 x 4, its clip its whole geometry.
TEST_F(PainterFrame, PixelsOutsideTheExtentOrTheCanvasAreDropped) {
    PaintWidget r(Rect(70, 20, 20, 10));
    PaintWidget lastRow(Rect(8, 3, 5, 1), &r);
    PaintWidget rowAbove(Rect(8, 2, 5, 1), &r);
    PaintWidget leftOfScreen(Rect(-2, 8, 6, 1));
    r.paint = [](Painter& p, Canvas&) {
        struct Put {
            int16_t x, y;
            Utf8Char ch;
        };
        for (Put put : {Put{-1, 0, 'a'}, Put{9, 0, 'b'}, Put{10, 0, 'c'}, Put{8, 1, kNi},
                        Put{9, 2, kNi}, Put{0, 4, 'd'}, Put{0, -1, 'e'}}) {
            Pixel pixel = px(put.ch);
            p.setPixel(put.x, put.y, pixel);
        }
    };
    lastRow.paint = [](Painter& p, Canvas&) {
        Pixel wide = px(kNi);
        p.setPixel(1, 0, wide);  // the canvas's bottom-right cell takes no wide character
        Pixel narrow = px('f');
        p.setPixel(0, 0, narrow);
    };
    rowAbove.paint = [](Painter& p, Canvas&) {
        Pixel wide = px(kHao);
        p.setPixel(1, 0, wide);
    };
    leftOfScreen.paint = [](Painter& p, Canvas&) {
        for (int16_t x = 0; x < 4; ++x) {
            Pixel pixel = px(Utf8Char(char('w' + x)));
            p.setPixel(x, 0, pixel);
        }
    };
    lastRow.show();
    rowAbove.show();
    r.show();
    leftOfScreen.show();
    render();
    EXPECT_EQ(cells(68, 19, 12, 5), (Rows{"            ", "           b", "          你 ",
                                          "           好", "          f "}));
    EXPECT_EQ(cells(0, 8, 3, 1), (Rows{"yz "}));
}

// Rules 4-6: a grandchild wider than what its ancestors leave visible, and a
// child placed left of its parent's child area.
TEST_F(PainterFrame, AncestorsClipAndTheParentAreaBoundsTheLeft) {
    PaintWidget p(Rect(10, 10, 6, 3));
    PaintWidget c(Rect(2, 0, 10, 3), &p);
    PaintWidget g(Rect(0, 0, 10, 1), &c);
    PaintWidget g2(Rect(0, 1, 10, 1), &c);
    PaintWidget n(Rect(-2, 2, 5, 1), &p);
    EXPECT_EQ(Painter::getRealDrawableArea(c), Rect(12, 10, 4, 3));
    EXPECT_EQ(Painter::getRealDrawableArea(g), Rect(12, 10, 4, 1));
    // Left of its parent nothing of n can appear, so its area starts there.
    EXPECT_EQ(Painter::getRealDrawableArea(n), Rect(10, 12, 3, 1));
    g.paint = [](Painter& painter, Canvas&) {
        for (int16_t x = 0; x < 10; ++x) {
            Pixel pixel = px(Utf8Char(char('a' + x)));
            painter.setPixel(x, 0, pixel);
        }
    };
    g2.paint = [](Painter& painter, Canvas&) {
        Pixel cut = px(kNi);
        painter.setPixel(3, 0, cut);  // its right half would lie outside the clip
        Pixel fits = px(kHao);
        painter.setPixel(1, 0, fits);
    };
    n.paint = [](Painter& painter, Canvas&) {
        for (int16_t x = 0; x < 5; ++x) {
            Pixel pixel = px(Utf8Char(char('v' + x)));
            painter.setPixel(x, 0, pixel);
        }
    };
    for (PaintWidget* w : {&g, &g2, &c, &n, &p}) w->show();
    render();
    EXPECT_EQ(cells(8, 10, 10, 3), (Rows{"    abcd  ", "     好    ", "  xyz     "}));
}

// Scrolled contents: the origin moves left with the offset while the clip
// stays at the container's edge. A wide character cut by that edge leaves an
// invisible blank; an empty half opening the screen row becomes a space.
TEST_F(PainterFrame, ScrolledChildAndHalvesAtTheLeftEdges) {
    AreaWidget s(Rect(20, 14, 8, 2), Rect(-3, 0, 8, 2));
    PaintWidget t(Rect(0, 0, 12, 2), &s);
    // The child area, shifted three columns left, ends at column 25.
    EXPECT_EQ(Painter::getRealDrawableArea(t), Rect(20, 14, 5, 2));
    t.paint = [](Painter& p, Canvas&) { p.drawText(Rect(0, 0, 8, 1), "ab你好cd", kRed, kBlue); };
    PaintWidget q(Rect(-2, 16, 10, 1));
    q.paint = [](Painter& p, Canvas&) { p.drawText(Rect(0, 0, 10, 1), "a你b", kGreen); };
    t.show();
    s.show();
    q.show();
    render();
    EXPECT_EQ(cells(17, 14, 10, 1), (Rows{"    好_cd  "}));
    EXPECT_EQ(at(20, 14).foregroundColor, kBlue);
    EXPECT_EQ(at(20, 14).backgroundColor, kBlue);
    EXPECT_EQ(at(21, 14).foregroundColor, kRed);
    EXPECT_EQ(host.rows(20, 14, 5, 1), (Rows{" 好cd"}));

    EXPECT_EQ(cells(0, 16, 3, 1), (Rows{" b "}));
    EXPECT_EQ(at(0, 16).foregroundColor, kGreen);
}

TEST_F(PainterFrame, OverwritingHalfOfAWideCharacterBlanksTheOtherHalf) {
    PaintWidget w(Rect(30, 8, 10, 3));
    w.paint = [](Painter& p, Canvas&) {
        p.drawText(Rect(0, 0, 10, 1), "你好世", kRed, kBlue);
        Pixel overLeftHalf = px('x');
        p.setPixel(0, 0, overLeftHalf);
        Pixel overRightHalf = px('y');
        p.setPixel(3, 0, overRightHalf);

        p.drawText(Rect(0, 1, 10, 1), "你好", kWhite);
        p.drawText(Rect(1, 1, 9, 1), "世", kWhite);  // straddles both
    };
    w.show();
    render();
    EXPECT_EQ(cells(30, 8, 10, 2), (Rows{"x  y世_    ", " 世_       "}));
    // The repaired neighbours keep their colours.
    EXPECT_EQ(at(31, 8).foregroundColor, kRed);
    EXPECT_EQ(at(31, 8).backgroundColor, kBlue);
    EXPECT_EQ(at(32, 8).backgroundColor, kBlue);
    EXPECT_EQ(host.rows(30, 8, 6, 1), (Rows{"x  y世"}));
}

TEST_F(PainterFrame, WideCharacterNeedsTwoColumnsOfTheWidget) {
    PaintWidget w(Rect(30, 12, 5, 1));
    w.paint = [](Painter& p, Canvas&) {
        Pixel last = px(kNi);
        p.setPixel(4, 0, last);
        Pixel fits = px(kHao);
        p.setPixel(3, 0, fits);  // its right half is left for drawText to write
    };
    w.show();
    render();
    EXPECT_EQ(cells(30, 12, 5, 1), (Rows{"   好 "}));
}

TEST_F(PainterFrame, BackgroundFollowsSetAndDisable) {
    PaintWidget w(Rect(55, 8, 4, 2));
    PaintWidget inner(Rect(1, 1, 2, 1), &w);
    inner.setBackgroundColor(kRed);
    inner.show();
    w.show();
    w.setBackgroundColor(kBlue);
    render();
    EXPECT_EQ(host.backgroundPicture(54, 7, 6, 4, kKeys),
              (Rows{"......", ".bbbb.", ".brrb.", "......"}));
    EXPECT_EQ(host.foregroundPicture(55, 8, 4, 1, kKeys), (Rows{"...."}));

    w.disableBackgroundColor();
    render();
    EXPECT_EQ(host.backgroundPicture(54, 7, 6, 4, kKeys),
              (Rows{"......", "......", "..rr..", "......"}));
    w.setBackgroundColor(kGreen);
    render();
    EXPECT_EQ(host.backgroundPicture(54, 7, 6, 4, kKeys),
              (Rows{"......", ".gggg.", ".grrg.", "......"}));
}

TEST_F(PainterFrame, FillIsCutToTheWidgetAndItsParentArea) {
    PaintWidget p(Rect(60, 10, 6, 3));
    PaintWidget left(Rect(-2, 0, 4, 1), &p);  // starts left of the parent
    PaintWidget root(Rect(60, 14, 4, 2));
    left.paint = [](Painter& painter, Canvas&) { painter.fill(Rect(0, 0, 10, 1), kRed); };
    p.paint = [](Painter& painter, Canvas&) { painter.fill(Rect(3, 1, 10, 10), kGreen); };
    root.paint = [](Painter& painter, Canvas&) {
        // The start is moved into the widget but the width is kept as given.
        painter.fill(Rect(-3, -1, 2, 5), kBlue);
        painter.fill(Rect(3, 1, 1, 0), kRed);  // empty
    };
    left.show();
    p.show();
    root.show();
    render();
    EXPECT_EQ(host.backgroundPicture(58, 10, 9, 6, kKeys),
              (Rows{"..rr.....", ".....ggg.", ".....ggg.", ".........", "..bb.....", "..bb....."}));
}

// The seams fix cells outside the widget and outside its clip: here the
// child's first columns are scrolled out of view, so no setPixel reaches them.
TEST_F(PainterFrame, FillSeamsBlankBrokenPairsBesideTheFill) {
    AreaWidget s(Rect(40, 18, 6, 1), Rect(-2, 0, 6, 1));
    PaintWidget f(Rect(0, 0, 6, 1), &s);
    f.paint = [](Painter& p, Canvas& canvas) {
        canvas.at(37, 18) = px(kNi);  // left neighbour of the origin (38)
        canvas.at(38, 18) = px(Utf8Char());
        canvas.at(44, 18) = px(Utf8Char());  // right neighbour of the fill
        p.fill(Rect(0, 0, 6, 1), kBlue);
    };
    PaintWidget narrow(Rect(40, 20, 6, 1));
    narrow.paint = [](Painter& p, Canvas& canvas) {
        canvas.at(43, 20) = px(Utf8Char());
        canvas.at(46, 20) = px(Utf8Char());
        p.fill(Rect(0, 0, 3, 1), kBlue);  // ends short of the widget's edge: no seam
    };
    f.show();
    s.show();
    narrow.show();
    render();
    EXPECT_EQ(cells(36, 18, 10, 1), (Rows{"  _       "}));
    EXPECT_EQ(host.backgroundPicture(38, 18, 7, 1, kKeys), (Rows{"..bbbb."}));
    EXPECT_EQ(cells(40, 20, 7, 1), (Rows{"   _  _"}));
}

struct TextCase {
    Rect rect;
    std::string text;
    Rows expected;  // canvas cells from the widget's corner, '_' an empty half
};

TEST(PainterText, CharactersFlowRowByRow) {
    const std::vector<TextCase> cases = {
        {Rect(0, 0, 3, 2), "abcde", {"abc   ", "de    ", "      "}},
        {Rect(0, 0, 3, 2), "a\nbcde", {"a     ", "bcd   ", "      "}},
        {Rect(0, 0, 6, 1), "ab\ncd", {"ab    ", "      ", "      "}},
        {Rect(0, 0, 3, 3), "abc\nd", {"abc   ", "      ", "d     "}},
        {Rect(0, 0, 3, 2), "a\n\nb", {"a     ", "      ", "      "}},
        {Rect(0, 0, 1, 3), "你好", {"      ", "你_    ", "      "}},
        {Rect(0, 0, 4, 2), "ab你", {"ab你_  ", "      ", "      "}},
        {Rect(0, 0, 3, 2), "ab你c", {"ab    ", "你_c   ", "      "}},
        {Rect(0, 0, 3, 1), "ab你", {"ab    ", "      ", "      "}},
        {Rect(1, 1, 5, 2), "a\rb", {"      ", " a\rb  ", "      "}},
        {Rect(0, 0, 4, 1), "●a", {"●a    ", "      ", "      "}},
        {Rect(5, 0, 1, 1), "●", {"      ", "      ", "      "}},
        {Rect(4, 2, 5, 1), "abc", {"      ", "      ", "    ab"}},
        {Rect(-1, 0, 3, 1), "abc", {"      ", "      ", "      "}},
        {Rect(0, -1, 3, 2), "abc", {"      ", "      ", "      "}},
        {Rect(6, 0, 3, 1), "abc", {"      ", "      ", "      "}},
        {Rect(0, 3, 3, 1), "abc", {"      ", "      ", "      "}},
        {Rect(0, 0, 3, 0), "abc", {"      ", "      ", "      "}},
        {Rect(0, 0, 0, 3), "abc", {"      ", "      ", "      "}},
    };
    for (const TextCase& c : cases) {
        TestHost host(40, 14);
        PaintWidget w(Rect(10, 8, 6, 3));
        bool utf8Form = true;
        w.paint = [&](Painter& p, Canvas&) {
            if (utf8Form) {
                p.drawText(c.rect, c.text, kWhite);
            } else {
                p.drawText(c.rect, getUtf8Chars(c.text), kWhite, kBlack);
            }
        };
        w.show();
        host.draw();
        EXPECT_EQ(cellsOf(host, 10, 8, 6, 3), c.expected) << c.text << " in " << c.rect.toString();
        utf8Form = false;
        host.draw();
        EXPECT_EQ(cellsOf(host, 10, 8, 6, 3), c.expected) << c.text << " as characters";
    }
}

TEST_F(PainterFrame, TextColoursWithAndWithoutBackground) {
    PaintWidget w(Rect(60, 18, 6, 2));
    w.paint = [](Painter& p, Canvas&) {
        p.fill(Rect(0, 0, 6, 2), kBlue);
        p.drawText(Rect(0, 0, 6, 1), "a你", kRed);
        p.drawText(Rect(0, 1, 6, 1), "b你", kGreen, kRed);
    };
    w.show();
    render();
    EXPECT_EQ(host.rows(60, 18, 6, 2), (Rows{"a你   ", "b你   "}));
    EXPECT_EQ(host.backgroundPicture(60, 18, 6, 2, kKeys), (Rows{"bbbbbb", "rrrbbb"}));
    EXPECT_EQ(host.foregroundPicture(60, 18, 6, 2, kKeys), (Rows{"rrr...", "ggg..."}));
    EXPECT_EQ(at(62, 18).foregroundColor, kRed);  // the empty half too
    EXPECT_EQ(at(62, 18).backgroundColor, kBlue);
}

TEST_F(PainterFrame, InvalidTextDrawsNothing) {
    PaintWidget w(Rect(60, 8, 6, 1));
    bool threw = false;
    w.paint = [&](Painter& p, Canvas&) {
        try {
            p.drawText(Rect(0, 0, 6, 1), "ab\xE4\xBD", kWhite, kRed);
        } catch (const std::invalid_argument& e) {
            threw = std::string(e.what()) == "不正确的UTF-8序列";
        }
    };
    w.show();
    render();
    EXPECT_TRUE(threw);
    EXPECT_EQ(cells(60, 8, 6, 1), (Rows{"      "}));
    EXPECT_EQ(host.backgroundPicture(60, 8, 6, 1, kKeys), (Rows{"......"}));
}

TEST_F(PainterFrame, ReverseSwapsColoursOfACellOrAPair) {
    PaintWidget w(Rect(76, 20, 6, 2));
    w.paint = [](Painter& p, Canvas&) {
        p.drawText(Rect(0, 0, 1, 1), "q", kWhite, kBlack);
        p.drawText(Rect(1, 0, 2, 1), "你", kRed, kBlue);
        p.reverseFgBgColor(0, 0);
        p.reverseFgBgColor(1, 0);
        p.reverseFgBgColor(5, 0);  // beyond the canvas: nothing
        p.reverseFgBgColor(0, -30);
    };
    w.show();
    render();
    EXPECT_EQ(cells(76, 20, 4, 1), (Rows{"q你_ "}));
    EXPECT_EQ(host.foregroundPicture(76, 20, 4, 1, kKeys), (Rows{".bbw"}));
    EXPECT_EQ(host.backgroundPicture(76, 20, 4, 1, kKeys), (Rows{"wrr."}));
}

// A painter kept past its frame must not reach the canvas that frame freed.
TEST_F(PainterFrame, PainterKeptAfterItsFrameDrawsNothing) {
    PaintWidget w(Rect(60, 8, 6, 1));
    std::optional<Painter> kept;
    w.paint = [&](Painter&, Canvas&) {
        if (!kept) kept.emplace(w);
    };
    w.show();
    render();
    ASSERT_TRUE(kept.has_value());
    kept->drawText(Rect(0, 0, 6, 1), "late", kRed, kBlue);
    kept->fill(Rect(0, 0, 6, 1), kRed);
    Pixel pixel = px('z');
    kept->setPixel(0, 0, pixel);
    kept->reverseFgBgColor(0, 0);
    EXPECT_EQ(WidgetHost::current()->getCanvas(), nullptr);
}

// The quick paths for narrow characters (runs of ASCII text, fills with an
// ASCII character) must leave exactly the canvas that the cell-by-cell rules
// leave. Random placements, clipped by a scrolled parent and by the canvas
// edges, drawn over a canvas strewn with wide characters and loose halves;
// each drawing is made twice, the quick way and cell by cell.
TEST_F(PainterFrame, QuickPathsLeaveWhatCellByCellDrawingLeaves) {
    std::mt19937 rng(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::vector<std::string> pieces = {
        "a", "b", "Z", " ", "\t", "\r", "\n", "你", "é", "●", std::string(1, '\0')};
    PaintWidget noise(Rect(0, 0, 80, 24));
    AreaWidget parent(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
    PaintWidget child(Rect(0, 0, 1, 1), &parent);
    noise.show();
    child.show();
    parent.show();
    auto snapshot = [&](std::function<void(Painter&)> draw) {
        child.paint = [&](Painter& p, Canvas&) { draw(p); };
        render();
        return allCells();
    };
    auto same = [](const std::vector<Pixel>& a, const std::vector<Pixel>& b, bool colorsOnly) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!(a[i].backgroundColor == b[i].backgroundColor)) return false;
            if (colorsOnly) continue;
            if (!(a[i].foregroundColor == b[i].foregroundColor)) return false;
            if (!(a[i].character == b[i].character)) return false;
        }
        return true;
    };

    for (int round = 0; round < 600; ++round) {
        parent.setGeometry(Rect(int16_t(pick(-5, 70)), int16_t(pick(-3, 20)), int16_t(pick(1, 20)),
                                int16_t(pick(1, 6))));
        parent.area = Rect(int16_t(pick(-6, 3)), int16_t(pick(-3, 2)), int16_t(pick(0, 24)),
                           int16_t(pick(0, 8)));
        child.setGeometry(Rect(int16_t(pick(-4, 10)), int16_t(pick(-2, 5)), int16_t(pick(1, 20)),
                               int16_t(pick(1, 6))));
        std::vector<std::pair<int, Utf8Char>> scattered;
        for (int i = 0; i < 200; ++i) {
            const Utf8Char ch = pick(0, 2) == 0 ? Utf8Char() : pick(0, 1) ? kNi : Utf8Char('q');
            scattered.emplace_back(pick(0, 80 * 24 - 1), ch);
        }
        noise.paint = [&](Painter&, Canvas& canvas) {
            for (const auto& [at, ch] : scattered) canvas.data()[at] = px(ch, kGreen, kRed);
        };
        const Rect r(int16_t(pick(-2, 8)), int16_t(pick(-1, 4)), int16_t(pick(-1, 16)),
                     int16_t(pick(-1, 5)));
        std::string text;
        for (int i = pick(0, 40); i > 0; --i) text += pieces[size_t(pick(0, 10))];
        SCOPED_TRACE("round " + std::to_string(round));

        // Text: a run of ASCII at a time against one character at a time.
        const bool withBackground = pick(0, 1) == 1;
        const auto byRuns = snapshot([&](Painter& p) {
            if (withBackground) {
                p.drawText(r, text, kWhite, kBlue);
            } else {
                p.drawText(r, text, kWhite);
            }
        });
        const auto byCharacters = snapshot([&](Painter& p) {
            if (withBackground) {
                p.drawText(r, getUtf8Chars(text), kWhite, kBlue);
            } else {
                p.drawText(r, getUtf8Chars(text), kWhite);
            }
        });
        ASSERT_TRUE(same(byRuns, byCharacters, false)) << "text " << ::testing::PrintToString(text);

        // One row of ASCII text against setPixel for each of its cells.
        const Rect row(int16_t(std::max<int>(r.x, 0)), int16_t(std::max<int>(r.y, 0)), r.width, 1);
        std::string ascii;
        for (int i = pick(0, 20); i > 0; --i) ascii += char(pick(0x20, 0x7E));
        const auto asText = snapshot([&](Painter& p) { p.drawText(row, ascii, kWhite, kBlue); });
        const auto asPixels = snapshot([&](Painter& p) {
            for (int i = 0; i < int(ascii.size()) && i < row.width; ++i) {
                Pixel cell = px(Utf8Char(ascii[size_t(i)]), kWhite, kBlue);
                p.setPixel(int16_t(row.x + i), row.y, cell);
            }
        });
        ASSERT_TRUE(same(asText, asPixels, false)) << "row " << ascii;

        // A fill against setPixel for each cell of its rectangle, whose start
        // a fill moves into the widget, its parent's area and the canvas
        // while keeping its size: the same cells, the same repaired pairs;
        // only the seams beside the fill are the fill's own.
        const Pixel fillPixel = px('x', kWhite, kBlue);
        const Rect g = child.geometry();
        const int originX = int16_t(parent.geometry().x + parent.area.x + g.x);
        const int originY = int16_t(parent.geometry().y + parent.area.y + g.y);
        const int startX = std::max({0, int(r.x), -int(g.x), -originX});
        const int startY = std::max({0, int(r.y), -int(g.y), -originY});
        auto eachCell = [&](Painter& p) {
            for (int y = startY; y < startY + r.height; ++y)
                for (int x = startX; x < startX + r.width; ++x) {
                    Pixel cell = fillPixel;
                    p.setPixel(int16_t(x), int16_t(y), cell);
                }
        };
        const auto filled = snapshot([&](Painter& p) { p.fill(r, fillPixel); });
        const auto cellByCell = snapshot(eachCell);
        ASSERT_TRUE(same(filled, cellByCell, true));
        // The seams can only touch the column left of the widget and the one
        // right of where the fill ends, at most its given width on.
        const int widthInArea = std::min<int>(g.width, parent.area.width - g.x);
        for (size_t i = 50; i < filled.size(); ++i) {
            const int x = int(i % 80);
            if (x == originX - 1 || x == originX + startX + r.width || x == originX + widthInArea) {
                continue;
            }
            ASSERT_EQ(filled[i].character, cellByCell[i].character) << "cell " << i;
            ASSERT_EQ(filled[i].foregroundColor, cellByCell[i].foregroundColor) << "cell " << i;
        }
    }
}

}  // namespace
}  // namespace vellum

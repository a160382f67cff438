// Drawing under the Unicode width rule: canvas, painter, encoder and the
// widgets that measure text, read back from the bytes the engine writes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/frame_encoder.h"
#include "core/canvas.h"
#include "core/utf8.h"
#include "support/screen_harness.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/painter.h"
#include "widgets/table_widget.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;

const Color kWhite(255, 255, 255);

// The canvas's characters (a cell's whole cluster), '_' for an empty right half.
Rows canvasRows(const Canvas& canvas) {
    Rows out;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            const Utf8Char& ch = canvas.getPixel(int16_t(x), int16_t(y)).character;
            if (ch.empty()) {
                row += '_';
            } else {
                row.append(ch.bytes, size_t(ch.length()));
                row.append(canvas.clusterTail(x, y));
            }
        }
        out.push_back(row);
    }
    return out;
}

class UnicodeRule : public ::testing::Test {
protected:
    void SetUp() override { setWidthRule(WidthRule::Unicode); }
    void TearDown() override { setWidthRule(WidthRule::Fixed); }
};

TEST_F(UnicodeRule, CanvasGivesOneColumnCharactersOneCellAndMarksTheirLetters) {
    struct Case {
        const char* text;
        Rect rect;
        Rows fixed;
        Rows unicode;
    };
    const Case cases[] = {
        {"héllo|", Rect(0, 0, 4, 2), {"hé_l", "lo| "}, {"héll", "o|  "}},
        // Under Fixed the mark is a wide character of its own.
        {"e\xCC\x81x", Rect(0, 0, 4, 1), {"e\xCC\x81_x"}, {"e\xCC\x81x  "}},
        {"▁▂▃", Rect(0, 0, 4, 2), {"▁_▂_", "▃_  "}, {"▁▂▃ ", "    "}},
        {"世界", Rect(0, 0, 3, 2), {"世_ ", "界_ "}, {"世_ ", "界_ "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (WidthRule rule : {WidthRule::Fixed, WidthRule::Unicode}) {
            setWidthRule(rule);
            Canvas canvas(uint16_t(c.rect.width), uint16_t(c.rect.height));
            canvas.drawText(c.rect, c.text);
            const Rows& expected = rule == WidthRule::Fixed ? c.fixed : c.unicode;
            EXPECT_EQ(canvasRows(canvas), expected);
        }
    }
}

std::string encoded(const Canvas& canvas) {
    FrameEncoder encoder;
    std::string bytes(encoder.encode(canvas, 0, 0));
    // Keep only the text: drop escape sequences.
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1b') {
            while (i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~' && bytes[i] != '['))
                ++i;
            continue;
        }
        text += bytes[i];
    }
    return text;
}

TEST_F(UnicodeRule, EncoderWritesNoPaddingAfterAOneColumnCell) {
    Canvas canvas(6, 1);
    canvas.drawText(Rect(0, 0, 6, 1), "é─x");
    EXPECT_EQ(encoded(canvas), "é─x   ");
    setWidthRule(WidthRule::Fixed);
    Canvas fixed(6, 1);
    fixed.drawText(Rect(0, 0, 6, 1), "é─x");
    // Under Fixed each got two columns, so the terminal needs a space after each.
    EXPECT_EQ(encoded(fixed), "é ─ x ");
}

// A widget painting one thing with its own painter.
struct PaintWidget : Widget {
    explicit PaintWidget(Rect g) { setGeometry(g); }
    void draw() override {
        Widget::draw();
        Painter painter(*this);
        paint(painter);
    }
    std::function<void(Painter&)> paint;
};

TEST_F(UnicodeRule, PainterLetsOneColumnCharactersUseTheLastColumn) {
    ScreenHarness h(30, 12);
    PaintWidget w(Rect(2, 8, 5, 3));
    w.paint = [](Painter& p) { p.drawText(Rect(0, 0, 5, 3), "Café crème", kWhite); };
    w.show();
    h.frame();
    EXPECT_EQ(h.region(2, 8, 6, 3), (Rows{"Café  ", "crème ", "      "}));

    setWidthRule(WidthRule::Fixed);
    h.frame();
    // Under Fixed the é needs two columns, so "Caf" fills the row to 4 and é
    // goes on: the old gaps.
    EXPECT_EQ(h.region(2, 8, 6, 3), (Rows{"Café  ", " crè  ", "me    "}));
}

TEST_F(UnicodeRule, OverwritingAOneColumnCharacterLeavesItsNeighbour) {
    ScreenHarness h(30, 12);
    PaintWidget w(Rect(2, 8, 6, 1));
    w.paint = [](Painter& p) {
        p.drawText(Rect(0, 0, 6, 1), "éa世b", kWhite);
        Pixel x(kWhite, Color(0, 0, 0), Utf8Char('x'));
        p.setPixel(0, 0, x);  // over é: a stays
        Pixel y(kWhite, Color(0, 0, 0), Utf8Char('y'));
        p.setPixel(2, 0, y);  // over the left half of 世: its right half goes
    };
    w.show();
    h.frame();
    EXPECT_EQ(h.region(2, 8, 6, 1), (Rows{"xay b "}));
}

const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";
const std::string kFrance = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";

// Text and sequences of characters alike: each cluster in one cell of its
// width, a row ending before a cluster that does not fit, a mark staying
// with the ASCII letter it follows.
TEST_F(UnicodeRule, PainterDrawsClustersWholeAndWrapsBeforeThem) {
    const std::string text = "ab" + kFamily + "c" + kHeart + kFrance + "xe\xCC\x81" + kFamily;
    for (bool asChars : {false, true}) {
        SCOPED_TRACE(asChars ? "characters" : "text");
        ScreenHarness h(30, 12);
        PaintWidget w(Rect(2, 8, 5, 3));
        w.paint = [&](Painter& p) {
            if (asChars) {
                p.drawText(Rect(0, 0, 5, 3), getUtf8Chars(text), kWhite);
            } else {
                p.drawText(Rect(0, 0, 5, 3), text, kWhite);
            }
        };
        w.show();
        h.frame();
        EXPECT_EQ(h.region(2, 8, 6, 3), (Rows{"ab" + kFamily + "c ", kHeart + kFrance + "x ",
                                              "e\xCC\x81" + kFamily + "   "}));
    }
}

// The cursor's reversed colours and a character written over half of a
// cluster treat the cluster as the one cell it is.
TEST_F(UnicodeRule, ReversingAndOverwritingAClusterTreatItAsOneCell) {
    ScreenHarness h(30, 12);
    PaintWidget w(Rect(2, 8, 8, 1));
    w.paint = [](Painter& p) {
        p.drawText(Rect(0, 0, 8, 1), kFamily + kHeart + "e\xCC\x81" + kHeart, kWhite);
        p.reverseFgBgColor(0, 0);
        p.reverseFgBgColor(5, 0);  // a wide cluster whose first character is narrow
        Pixel x(kWhite, Color(0, 0, 0), Utf8Char('x'));
        p.setPixel(3, 0, x);  // over the right half of the first heart: its left half goes
    };
    w.show();
    h.frame();
    EXPECT_EQ(h.region(2, 8, 8, 1), (Rows{kFamily + " xe\xCC\x81" + kHeart + " "}));
    for (int x : {2, 3, 7, 8}) EXPECT_EQ(h.cell(x, 8).bg, kWhite) << x;
    for (int x : {4, 5, 6, 9}) EXPECT_EQ(h.cell(x, 8).bg, Color(0, 0, 0)) << x;
}

TEST_F(UnicodeRule, LabelWrapsCutsAndCentresByTheRule) {
    ScreenHarness h(40, 14);
    Label wrapped("héllo| Café crème ▁▂▃▄▅▆▇█");
    wrapped.setGeometry(Rect(0, 7, 11, 3));
    wrapped.show();
    Label cut("世界 and é\n─────────────");
    cut.setWordWrap(false);
    cut.setGeometry(Rect(20, 7, 9, 2));
    cut.show();
    Label centred("é─é");
    centred.alignTextToRowCenter(true);
    centred.setGeometry(Rect(20, 10, 7, 1));
    centred.show();
    h.frame();
    EXPECT_EQ(h.region(0, 7, 11, 3), (Rows{"héllo| Café", " crème ▁▂▃▄", "▅▆▇█       "}));
    EXPECT_EQ(h.region(20, 7, 9, 2), (Rows{"世界 and ", "─────────"}));
    EXPECT_EQ(h.region(20, 10, 7, 1), (Rows{"  é─é  "}));
}

TEST_F(UnicodeRule, TableColumnsLineUpAndFollowASwitchOfTheRule) {
    ScreenHarness h(40, 16);
    TableWidget table;
    table.setGeometry(Rect(1, 7, 1, 1));
    table.setSize(2, 2);
    table.setCell(0, 0, "Café");
    table.setCell(0, 1, "é");
    table.setCell(1, 0, "世界");
    table.setCell(1, 1, "x");
    table.show();
    h.frame();
    EXPECT_EQ(h.region(1, 7, 12, 5), (Rows{
                                         "+------+---+",
                                         "| Café | é |",
                                         "+------+---+",
                                         "| 世界 | x |",
                                         "+------+---+",
                                     }));
    EXPECT_EQ(table.geometry().width, 12);

    // The next frame under Fixed renders again: é is two columns there.
    setWidthRule(WidthRule::Fixed);
    h.frame();
    EXPECT_EQ(table.geometry().width, 14);
    EXPECT_EQ(h.region(1, 8, 14, 1), (Rows{"| Café  | é  |"}));
}

TEST_F(UnicodeRule, TextInputCursorStandsOnTheCellAfterTypedText) {
    ScreenHarness h(40, 12);
    LineTextInput field;
    field.setGeometry(Rect(4, 8, 10, 1));
    field.show();
    h.click(4, 8);
    h.pump();
    h.type("é");
    h.frame();
    EXPECT_EQ(field.getText(), "é");
    EXPECT_EQ(h.region(4, 8, 3, 1), (Rows{"é  "}));
    // The block cursor (colours swapped) is the cell right after é.
    EXPECT_EQ(h.cell(5, 8).bg, Color(0, 0, 0));
    EXPECT_EQ(h.cell(4, 8).bg, Color(200, 200, 200));

    // A combining mark joins the letter before it: one step left passes both.
    h.type("e\xCC\x81z");
    h.key(SpecialVirtualKeyCode::LeftArrow);
    h.key(SpecialVirtualKeyCode::LeftArrow);
    h.frame();
    EXPECT_EQ(field.getText(), "ée\xCC\x81z");
    EXPECT_EQ(field.getCursor(), 1);
    EXPECT_EQ(h.region(4, 8, 4, 1), (Rows{"ée\xCC\x81z "}));
    EXPECT_EQ(h.cell(5, 8).bg, Color(0, 0, 0));
    h.key(SpecialVirtualKeyCode::RightArrow);
    h.frame();
    EXPECT_EQ(field.getCursor(), 3);
    EXPECT_EQ(h.cell(6, 8).bg, Color(0, 0, 0));
}

}  // namespace
}  // namespace vellum

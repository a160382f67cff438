#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_host.h"
#include "widgets/dock_layout_widget.h"
#include "widgets/grid_layout_widget.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"

using namespace vellum;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;
using Kind = GridLayoutWidget::TrackSpec::Kind;

namespace {

class Hinted : public Widget {
public:
    Hinted(Size hint) : hint_(hint) {}
    Size sizeHint() const override { return hint_; }

private:
    Size hint_;
};

std::vector<GridLayoutWidget::TrackSpec> tracks(std::initializer_list<const char*> texts) {
    std::vector<GridLayoutWidget::TrackSpec> out;
    for (const char* t : texts) out.push_back(GridLayoutWidget::parseTrack(t));
    return out;
}

}  // namespace

TEST(GridLayoutTest, TracksParseOrAreRefused) {
    struct Case {
        const char* text;
        Kind kind;
        int32_t value;
    } good[] = {{"auto", Kind::Auto, 0},      {"1fr", Kind::Fraction, 1}, {"fr", Kind::Fraction, 1},
                {"12fr", Kind::Fraction, 12}, {"7", Kind::Cells, 7},      {"0", Kind::Cells, 0}};
    for (const Case& c : good) {
        const auto parsed = GridLayoutWidget::parseTrack(c.text);
        EXPECT_EQ(parsed.kind, c.kind) << c.text;
        EXPECT_EQ(parsed.value, c.value) << c.text;
    }
    for (const char* bad : {"", "0fr", "-1", "1.5fr", "Auto", "2 fr", "x"}) {
        EXPECT_THROW(GridLayoutWidget::parseTrack(bad), std::invalid_argument) << bad;
    }
    GridLayoutWidget grid;
    Widget w;
    EXPECT_THROW(grid.addWidget(&w, -1, 0), std::invalid_argument);
    EXPECT_THROW(grid.addWidget(&w, 0, 0, 0, 1), std::invalid_argument);
    EXPECT_FALSE(w.isVisible());
}

// A form: labels in an "auto" column as wide as the widest label, fields in
// a "1fr" column taking the rest; rows as tall as their content.
TEST(GridLayoutTest, AutoColumnTakesTheWidestHintAndSharesTakeTheRest) {
    TestHost h(40, 8);
    GridLayoutWidget grid;
    grid.setColumns(tracks({"auto", "1fr"}));
    grid.setSpacing(1);
    grid.setPadding(1);
    Label name("Name");
    Label address("Address");
    LineTextInput nameField;
    LineTextInput addressField;
    grid.addWidget(&name, 0, 0);
    grid.addWidget(&nameField, 1, 0);
    grid.addWidget(&address, 0, 1);
    grid.addWidget(&addressField, 1, 1);
    grid.setGeometry({0, 0, 30, 6});
    grid.show();
    h.draw();
    EXPECT_EQ(name.geometry(), Rect(1, 1, 7, 1));
    EXPECT_EQ(nameField.geometry(), Rect(9, 1, 20, 1));
    EXPECT_EQ(address.geometry(), Rect(1, 3, 7, 1));
    EXPECT_EQ(addressField.geometry(), Rect(9, 3, 20, 1));
    EXPECT_EQ(h.rows(1, 1, 8, 3), (Rows{"Name    ", "        ", "Address "}));
    // The content size: 7 + 1 + the field's 20, two rows and a gap, padding.
    EXPECT_EQ(grid.sizeHint(), Size(30, 5));
}

TEST(GridLayoutTest, SpansFixedTracksAndCellsInReadingOrder) {
    TestHost h(40, 12);
    GridLayoutWidget grid;
    grid.setColumns({GridLayoutWidget::cells(4), GridLayoutWidget::parseTrack("1fr"),
                     GridLayoutWidget::parseTrack("2fr")});
    grid.setRows(tracks({"2", "1fr", "auto"}));
    Hinted wide({1, 1}), tall({1, 1}), a({3, 1}), b({2, 3}), c({1, 1});
    grid.addWidget(&wide, 1, 0, 2, 1);
    grid.addWidget(&tall, 0, 0, 1, 2);
    // Shown without a cell: the free cells in reading order, (1,1), (2,1), (0,2).
    for (Widget* w :
         {static_cast<Widget*>(&a), static_cast<Widget*>(&b), static_cast<Widget*>(&c)}) {
        w->setParent(&grid);
        w->show();
    }
    grid.setGeometry({0, 0, 19, 10});
    grid.show();
    h.draw();
    // Columns 4, then 15 split 1:2 = 5 and 10; rows 2, then the "auto" row
    // as tall as c, and the 1fr row the 7 left.
    EXPECT_EQ(wide.geometry(), Rect(4, 0, 15, 2));
    EXPECT_EQ(tall.geometry(), Rect(0, 0, 4, 9));
    EXPECT_EQ(a.geometry(), Rect(4, 2, 5, 7));
    EXPECT_EQ(b.geometry(), Rect(9, 2, 10, 7));
    EXPECT_EQ(c.geometry(), Rect(0, 9, 4, 1));

    // No room at all: every child is placed at the edge with nothing to draw.
    grid.setGeometry({0, 0, 0, 0});
    h.draw();
    for (Widget* w : {static_cast<Widget*>(&wide), static_cast<Widget*>(&b)}) {
        EXPECT_EQ(w->geometry().width, 0);
        EXPECT_EQ(w->geometry().height, 0);
    }
}

// Docking order decides who takes the corners; the centre fills the rest.
TEST(DockLayoutTest, EdgesInTheOrderDockedAndTheCentreFillsTheRest) {
    struct Case {
        bool topFirst;
        Rect top, left, center;
    } cases[] = {
        {true, {0, 0, 20, 2}, {0, 2, 3, 8}, {3, 2, 17, 7}},
        {false, {3, 0, 17, 2}, {0, 0, 3, 10}, {3, 2, 17, 7}},
    };
    TestHost h(30, 12);
    for (const Case& c : cases) {
        DockLayoutWidget dock;
        Hinted top({5, 2}), left({3, 1}), bottom({1, 1}), center({1, 1});
        if (c.topFirst) {
            dock.dock(&top, Edge::Top);
            dock.dock(&left, Edge::Left);
        } else {
            dock.dock(&left, Edge::Left);
            dock.dock(&top, Edge::Top);
        }
        dock.dock(&bottom, Edge::Bottom);
        dock.setCenter(&center);
        dock.setGeometry({0, 0, 20, 10});
        dock.show();
        h.draw();
        EXPECT_EQ(top.geometry(), c.top);
        EXPECT_EQ(left.geometry(), c.left);
        EXPECT_EQ(center.geometry(), c.center);
        EXPECT_EQ(bottom.geometry(), Rect(3, 9, 17, 1));
    }
}

TEST(DockLayoutTest, StretchPaddingSpacingAndTooLittleRoom) {
    TestHost h(30, 12);
    DockLayoutWidget dock;
    Hinted side({4, 1}), footer({1, 1}), center({1, 1});
    side.setStretch(1);  // half of the width, against the centre's one share
    dock.dock(&side, Edge::Right);
    dock.dock(&footer, Edge::Bottom);
    dock.setCenter(&center);
    dock.setPadding(1);
    dock.setSpacing(1);
    dock.setGeometry({0, 0, 22, 10});
    dock.show();
    h.draw();
    EXPECT_EQ(side.geometry(), Rect(11, 1, 10, 8));
    EXPECT_EQ(footer.geometry(), Rect(1, 8, 9, 1));
    EXPECT_EQ(center.geometry(), Rect(1, 1, 9, 6));
    EXPECT_EQ(dock.sizeHint(), Size(4 + 1 + 1 + 2, 1 + 1 + 1 + 2));

    // Two cells wide: the side takes one, then nothing is left for the rest.
    dock.setGeometry({0, 0, 4, 3});
    h.draw();
    EXPECT_EQ(side.geometry(), Rect(2, 1, 1, 1));
    EXPECT_EQ(center.geometry().width, 0);
    EXPECT_EQ(footer.geometry().width, 0);
}

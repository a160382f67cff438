/*
 * Checks how layout and container widgets size and place their children. Each test builds a
 * parent, adds children with chosen size policies, then asks for the minimum size directly or
 * draws a frame and reads the rectangles that frame assigned, which are relative to the parent's
 * inner area. Plain child widgets carry background colours, so a picture of the screen shows which
 * child covers which cell and where clipping sets in. A rectangle set on a child beforehand is an
 * input: depending on policy and container, its parts are kept or replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_host.h"
#include "widgets/button.h"
#include "widgets/horizontal_layout_widget.h"
#include "widgets/margin_container_widget.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/vertical_layout_widget.h"
#include "widgets/window.h"

using namespace vellum;
using vellum::testing::ColorKey;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;

namespace {

const Color kBlack{0, 0, 0};
// makeChild() and the screen pictures share this table, so the letter given to a child is the
// letter expected where it is drawn.
const std::vector<ColorKey> kKeys = {{'a', Color(200, 0, 0)},     {'b', Color(0, 200, 0)},
                                     {'c', Color(0, 0, 200)},     {'d', Color(200, 200, 0)},
                                     {'M', Color(90, 0, 90)},     {'.', Color(50, 50, 50)},
                                     {'W', Color(255, 255, 255)}, {' ', kBlack}};

// A child with a background, a size policy per direction and a minimum size.
std::unique_ptr<Widget> makeChild(Widget* parent, SizePolicy vertical, SizePolicy horizontal,
                                  Rect geometry = {}, Size minimum = {}, char colour = 'a') {
    // The caller owns the child; the tests declare children after their parent, so the children
    // are destroyed first.
    auto w = std::make_unique<Widget>(parent);
    w->setVerticalSizePolicy(vertical);
    w->setHorizontalSizePolicy(horizontal);
    w->setGeometry(geometry);
    w->setMinimumSize(minimum);
    for (const ColorKey& k : kKeys)
        if (k.mark == colour) w->setBackgroundColor(k.color);
    w->show();
    return w;
}

}  // namespace

TEST(VerticalLayoutTest, ExpandingChildrenShareTheRoomLeft) {
    TestHost h(20, 24);
    VerticalLayoutWidget layout;
    layout.setGeometry({2, 2, 4, 20});
    auto a = makeChild(&layout, SizePolicy::Fixed, SizePolicy::Expanding, {0, 0, 1, 3}, {}, 'a');
    // The minimum height of 9 must not count while there is room to share; it matters in the
    // second frame below.
    auto b = makeChild(&layout, SizePolicy::Expanding, SizePolicy::Expanding, {}, {0, 9}, 'b');
    auto c = makeChild(&layout, SizePolicy::Expanding, SizePolicy::Expanding, {}, {}, 'c');
    auto d = makeChild(&layout, SizePolicy::Fixed, SizePolicy::Expanding, {0, 0, 1, 4}, {}, 'd');
    layout.show();
    h.draw();

    // 13 rows left for two expanding children: 7 for the first, 6 for the second,
    // whatever their minimum heights say.
    EXPECT_EQ(a->geometry(), Rect(0, 0, 4, 3));
    EXPECT_EQ(b->geometry(), Rect(0, 3, 4, 7));
    EXPECT_EQ(c->geometry(), Rect(0, 10, 4, 6));
    EXPECT_EQ(d->geometry(), Rect(0, 16, 4, 4));
    std::string column;
    for (const std::string& row : h.backgroundPicture(2, 2, 1, 20, kKeys)) column += row;
    EXPECT_EQ(column, "aaabbbbbbbccccccdddd");

    // Six rows: no room left, so the expanding ones keep their minimum heights
    // and the children run past the bottom.
    layout.setGeometry({2, 2, 4, 6});
    h.draw();
    // The fixed children need 3 + 4 = 7 of 6 rows. b takes its minimum 9 and ends at row 12, c has
    // minimum 0 and vanishes, and d starts at 12 as well.
    EXPECT_EQ(b->geometry(), Rect(0, 3, 4, 9));
    EXPECT_EQ(c->geometry(), Rect(0, 12, 4, 0));
    EXPECT_EQ(d->geometry(), Rect(0, 12, 4, 4));
    // Screen rows 7 and 8 are the layout's last row and the one after it: b fills the first and is
    // clipped from the second.
    EXPECT_EQ(h.backgroundPicture(2, 7, 1, 2, kKeys), (Rows{"b", " "}));
}

TEST(VerticalLayoutTest, ChildrenAreCentredAcrossTruncatingTowardZero) {
    TestHost h(20, 24);
    struct Case {
        SizePolicy horizontal;
        int16_t width;
        int minimumWidth;
        Rect expected;
    };
    // The offset is (11 - width) / 2 rounded toward zero: width 4 gives 3, width 14 gives -3 / 2 =
    // -1 rather than -2, and width 12 gives 0 rather than -1. Shrink takes the minimum 5 instead
    // of the set 9, and Expanding takes the full 11.
    const std::vector<Case> cases = {
        {SizePolicy::Fixed, 4, 0, {3, 0, 4, 2}},      {SizePolicy::Fixed, 14, 0, {-1, 0, 14, 2}},
        {SizePolicy::Fixed, 12, 0, {0, 0, 12, 2}},    {SizePolicy::Shrink, 9, 5, {3, 0, 5, 2}},
        {SizePolicy::Expanding, 4, 0, {0, 0, 11, 2}}, {SizePolicy::Fixed, 0, 0, {5, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        VerticalLayoutWidget layout;
        layout.setGeometry({0, 8, 11, 6});
        auto child = makeChild(&layout, SizePolicy::Fixed, c.horizontal, {7, 7, c.width, 2},
                               {c.minimumWidth, 1});
        layout.show();
        h.draw();
        EXPECT_EQ(child->geometry(), c.expected) << "width " << c.width;
    }
}

TEST(HorizontalLayoutTest, WidthsShareAndHeightsCentre) {
    TestHost h(20, 24);
    HorizontalLayoutWidget layout;
    layout.setGeometry({0, 8, 12, 5});
    auto fixed = makeChild(&layout, SizePolicy::Fixed, SizePolicy::Fixed, {0, 0, 2, 1}, {}, 'd');
    auto a = makeChild(&layout, SizePolicy::Expanding, SizePolicy::Expanding, {}, {}, 'a');
    // Shrink across the layout means the minimum height 2, so b sits at (5 - 2) / 2 = 1, while
    // Expanding takes the full 5 rows.
    auto b = makeChild(&layout, SizePolicy::Shrink, SizePolicy::Expanding, {}, {0, 2}, 'b');
    auto c = makeChild(&layout, SizePolicy::Fixed, SizePolicy::Expanding, {0, 0, 0, 4}, {}, 'c');
    layout.show();
    h.draw();

    // 10 free columns over three expanding children: 4, 3, 3.
    EXPECT_EQ(fixed->geometry(), Rect(0, 2, 2, 1));
    EXPECT_EQ(a->geometry(), Rect(2, 0, 4, 5));
    EXPECT_EQ(b->geometry(), Rect(6, 1, 3, 2));
    EXPECT_EQ(c->geometry(), Rect(9, 0, 3, 4));
    EXPECT_EQ(h.backgroundPicture(0, 8, 12, 5, kKeys), (Rows{
                                                           "  aaaa   ccc",
                                                           "  aaaabbbccc",
                                                           "ddaaaabbbccc",
                                                           "  aaaa   ccc",
                                                           "  aaaa      ",
                                                       }));
}

TEST(LayoutMinimumSizeTest, SumsAlongAndTakesTheLargestAcross) {
    VerticalLayoutWidget column;
    EXPECT_EQ(column.getMinimumSize().width, 0);
    EXPECT_EQ(column.getMinimumSize().height, 0);
    // Along the layout a Fixed child counts with its set height 3, not its minimum 1. Across, the
    // minimum width counts even for Fixed, so the 30 is ignored and the widest minimum, 6, wins.
    auto fixed = makeChild(&column, SizePolicy::Fixed, SizePolicy::Fixed, {0, 0, 30, 3}, {4, 1});
    auto grow = makeChild(&column, SizePolicy::Expanding, SizePolicy::Fixed, {}, {6, 2});
    auto shrink = makeChild(&column, SizePolicy::Shrink, SizePolicy::Fixed, {}, {2, 5});
    EXPECT_EQ(column.getMinimumSize().width, 6);
    EXPECT_EQ(column.getMinimumSize().height, 3 + 2 + 5);
    shrink->hide();  // only shown children count
    EXPECT_EQ(column.getMinimumSize().height, 5);

    HorizontalLayoutWidget row;
    // The same rule with the axes swapped: set width 3 plus minimum width 2, and the larger
    // minimum height 6 instead of the set 30.
    auto f = makeChild(&row, SizePolicy::Fixed, SizePolicy::Fixed, {0, 0, 3, 30}, {1, 4});
    auto e = makeChild(&row, SizePolicy::Fixed, SizePolicy::Expanding, {}, {2, 6});
    EXPECT_EQ(row.getMinimumSize().width, 3 + 2);
    EXPECT_EQ(row.getMinimumSize().height, 6);
    // The layout's own stored minimum size plays no part.
    row.setMinimumSize({50, 50});
    EXPECT_EQ(row.getMinimumSize().width, 5);
}

TEST(LayoutMinimumSizeTest, NestedLayoutsShrinkToTheirContent) {
    TestHost h(20, 24);
    VerticalLayoutWidget outer;
    outer.setGeometry({0, 8, 20, 3});
    HorizontalLayoutWidget inner(&outer);
    inner.setVerticalSizePolicy(SizePolicy::Shrink);
    inner.setHorizontalSizePolicy(SizePolicy::Shrink);
    Button ab("ab", &inner);
    Button cde("cde", &inner);
    for (Button* b : {&ab, &cde}) {
        b->setHorizontalSizePolicy(SizePolicy::Shrink);
        b->setVerticalSizePolicy(SizePolicy::Shrink);
        b->show();
    }
    inner.show();
    outer.show();
    h.draw();

    // Each button is its text plus one blank cell per side, so the row needs 4 + 5 = 9 columns and
    // is centred at (20 - 9) / 2 = 5; the sizes pass up from the buttons through the inner layout.
    EXPECT_EQ(inner.geometry(), Rect(5, 0, 9, 1));
    EXPECT_EQ(h.rows(0, 8, 20, 1), (Rows{"      ab  cde       "}));
}

TEST(MarginContainerTest, FirstChildFillsTheAreaInsideTheMargins) {
    TestHost h(24, 20);
    MarginContainerWidget box;
    box.setGeometry({2, 7, 20, 10});
    box.setBackgroundColor(Color(90, 0, 90));
    // The order is top, right, bottom, left: the inner area starts at (4, 1) and measures 20 - 4 -
    // 2 = 14 by 10 - 1 - 3 = 6.
    box.setMargin(1, 2, 3, 4);
    EXPECT_EQ(box.getChildDrawableArea(nullptr), Rect(4, 1, 14, 6));
    EXPECT_EQ(box.getMinimumSize().width, 6);
    EXPECT_EQ(box.getMinimumSize().height, 4);

    auto first = makeChild(&box, SizePolicy::Fixed, SizePolicy::Fixed, {5, 5, 1, 1}, {5, 2}, 'a');
    auto second = makeChild(&box, SizePolicy::Fixed, SizePolicy::Fixed, {0, 0, 2, 1}, {}, 'c');
    EXPECT_EQ(box.getMinimumSize().width, 11);
    EXPECT_EQ(box.getMinimumSize().height, 6);
    box.show();
    h.draw();

    // Child rectangles are relative to the inner area, so (0, 0) is drawn at screen (6, 8). The
    // second child keeps its own size and is painted over the first.
    EXPECT_EQ(first->geometry(), Rect(0, 0, 14, 6));
    EXPECT_EQ(second->geometry(), Rect(0, 0, 2, 1));
    EXPECT_EQ(h.backgroundPicture(2, 7, 20, 10, kKeys), (Rows{
                                                            "MMMMMMMMMMMMMMMMMMMM",
                                                            "MMMMccaaaaaaaaaaaaMM",
                                                            "MMMMaaaaaaaaaaaaaaMM",
                                                            "MMMMaaaaaaaaaaaaaaMM",
                                                            "MMMMaaaaaaaaaaaaaaMM",
                                                            "MMMMaaaaaaaaaaaaaaMM",
                                                            "MMMMaaaaaaaaaaaaaaMM",
                                                            "MMMMMMMMMMMMMMMMMMMM",
                                                            "MMMMMMMMMMMMMMMMMMMM",
                                                            "MMMMMMMMMMMMMMMMMMMM",
                                                        }));
}

TEST(MaximizeContainerTest, FillsTheWindowBelowItsTitle) {
    TestHost h(24, 20);
    Window window;
    window.setGeometry({2, 7, 20, 6});
    MaximizeContainerWidget box(&window);
    box.setGeometry({3, 3, 1, 1});
    auto child = makeChild(&box, SizePolicy::Fixed, SizePolicy::Fixed, {}, {}, 'b');
    box.show();
    window.show();
    h.draw();
    // The title takes one of the window's 6 rows, leaving 5; the box's own (3, 3, 1, 1) is
    // replaced.
    EXPECT_EQ(box.geometry(), Rect(0, 0, 20, 5));
    EXPECT_EQ(child->geometry(), Rect(0, 0, 20, 5));

    // Width maximisation on: a new width lasts only until the next frame.
    box.setWidth(10);
    EXPECT_EQ(box.geometry(), Rect(0, 0, 10, 5));
    h.draw();
    EXPECT_EQ(box.geometry(), Rect(0, 0, 20, 5));

    // Width is now left alone and height still maximised, so the 10 survives the frame and the 2
    // turns back into 5.
    box.setMaximize(false, true);
    box.setWidth(10);
    box.setHeight(2);
    h.draw();
    EXPECT_EQ(box.geometry(), Rect(0, 0, 10, 5));
    EXPECT_EQ(h.backgroundPicture(2, 7, 20, 2, kKeys), (Rows{
                                                           "WWWWWWWWWWWWWW??????",
                                                           "bbbbbbbbbb..........",
                                                       }));
}

TEST(MaximizeContainerTest, WithoutParentKeepsItsOwnRectangle) {
    TestHost h(24, 20);
    MaximizeContainerWidget box;
    box.setGeometry({3, 8, 6, 2});
    auto child = makeChild(&box, SizePolicy::Fixed, SizePolicy::Fixed, {}, {}, 'c');
    box.show();
    h.draw();
    EXPECT_EQ(box.geometry(), Rect(3, 8, 6, 2));
    // With no parent to fill, the box's rectangle stands, and the child still fills it from (0,
    // 0).
    EXPECT_EQ(child->geometry(), Rect(0, 0, 6, 2));
    EXPECT_EQ(h.backgroundPicture(2, 8, 8, 1, kKeys), (Rows{" cccccc "}));
}

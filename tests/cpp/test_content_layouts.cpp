#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/test_host.h"
#include "widgets/horizontal_layout_widget.h"
#include "widgets/label.h"
#include "widgets/vertical_layout_widget.h"

using namespace vellum;
using vellum::testing::ColorKey;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;

namespace {

const std::vector<ColorKey> kKeys = {{'a', Color(200, 0, 0)},
                                     {'b', Color(0, 200, 0)},
                                     {'c', Color(0, 0, 200)},
                                     {'L', Color(90, 90, 90)},
                                     {' ', Color(0, 0, 0)}};

// A widget with a content size of its own and a background to see it by; the
// program chose nothing about its size, so the layouts size it by content.
class Hinted : public Widget {
public:
    Hinted(Widget* parent, Size hint, char colour) : Widget(parent), hint_(hint) {
        for (const ColorKey& k : kKeys)
            if (k.mark == colour) setBackgroundColor(k.color);
        show();
    }
    Size sizeHint() const override {
        ++asked;
        return hint_;
    }
    void setHint(Size hint) { hint_ = hint; }
    mutable int asked = 0;

private:
    Size hint_;
};

std::string widths(const std::vector<std::unique_ptr<Hinted>>& kids) {
    std::string out;
    for (const auto& k : kids) {
        const Rect g = k->geometry();
        out += std::to_string(g.x) + "+" + std::to_string(g.width) + " ";
    }
    return out;
}

}  // namespace

// Stretch 1 and 2 share the width like 1fr 2fr; the cell a split leaves over
// goes to the larger fraction, the same way at every draw.
TEST(ContentLayoutTest, WeightsShareTheWidthWithRemaindersPlacedTheSameWay) {
    struct Case {
        int16_t width;
        std::string expected;
    } cases[] = {{9, "0+3 3+6 "}, {10, "0+3 3+7 "}, {11, "0+4 4+7 "}, {12, "0+4 4+8 "},
                 {1, "0+0 0+1 "}, {0, "0+0 0+0 "},  {2, "0+1 1+1 "}};
    TestHost h(20, 3);
    HorizontalLayoutWidget layout;
    std::vector<std::unique_ptr<Hinted>> kids;
    kids.push_back(std::make_unique<Hinted>(&layout, Size(0, 1), 'a'));
    kids.push_back(std::make_unique<Hinted>(&layout, Size(0, 1), 'b'));
    kids[0]->setStretch(1);
    kids[1]->setStretch(2);
    layout.show();
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            layout.setGeometry({0, 0, c.width, 2});
            h.draw();
            EXPECT_EQ(widths(kids), c.expected) << "width " << c.width << " pass " << pass;
            EXPECT_EQ(kids[1]->geometry().height, 2);  // fills across
        }
    }
    layout.setGeometry({0, 0, 10, 1});
    h.draw();
    EXPECT_EQ(h.backgroundPicture(0, 0, 12, 1, kKeys), (Rows{"aaabbbbbbb  "}));
}

// A child the program chose nothing for takes its content size along the
// layout and fills across; no geometry is needed to make it visible.
TEST(ContentLayoutTest, UntouchedChildrenTakeTheirContentSizeAndFillAcross) {
    TestHost h(20, 8);
    VerticalLayoutWidget layout;
    Label title("Title", &layout);
    title.show();
    Label body("two\nlines", &layout);
    body.show();
    layout.setGeometry({1, 1, 12, 6});
    layout.show();
    h.draw();
    EXPECT_EQ(title.geometry(), Rect(0, 0, 12, 1));
    EXPECT_EQ(body.geometry(), Rect(0, 1, 12, 2));
    EXPECT_EQ(h.rows(1, 1, 6, 3), (Rows{"Title ", "two   ", "lines "}));
    EXPECT_EQ(layout.sizeHint(), Size(5, 3));

    // A child with a size the program chose keeps the size-policy rules.
    Widget chosen(&layout);
    chosen.setGeometry({0, 0, 4, 2});
    chosen.show();
    h.draw();
    EXPECT_EQ(chosen.geometry(), Rect(4, 3, 4, 2));
}

// The minimum (the larger of what the widget reports and what it was given)
// and the maximum hold a child while the others share the rest.
TEST(ContentLayoutTest, MinimumAndMaximumHoldShares) {
    struct Case {
        Size firstMinimum;
        Size firstMaximum;
        std::string expected;
    } cases[] = {
        {{0, 0}, {4, kUnboundedSize}, "0+4 4+16 "},
        {{15, 0}, {kUnboundedSize, kUnboundedSize}, "0+15 15+5 "},
        {{0, 0}, {kUnboundedSize, kUnboundedSize}, "0+10 10+10 "},
    };
    TestHost h(30, 3);
    for (const Case& c : cases) {
        HorizontalLayoutWidget layout;
        std::vector<std::unique_ptr<Hinted>> kids;
        kids.push_back(std::make_unique<Hinted>(&layout, Size(1, 1), 'a'));
        kids.push_back(std::make_unique<Hinted>(&layout, Size(1, 1), 'b'));
        for (auto& k : kids) k->setStretch(1);
        kids[0]->setMinimumSize(c.firstMinimum);
        kids[0]->setMaximumSize(c.firstMaximum);
        layout.setGeometry({0, 0, 20, 1});
        layout.show();
        h.draw();
        EXPECT_EQ(widths(kids), c.expected);
    }

    // A content-sized label keeps the minimum it was given even though a
    // label reports only its text as its minimum.
    HorizontalLayoutWidget layout;
    Label label("ab", &layout);
    label.setMinimumSize({6, 1});
    label.show();
    layout.setGeometry({0, 0, 20, 1});
    layout.show();
    h.draw();
    EXPECT_EQ(label.geometry().width, 6);
    EXPECT_EQ(label.getMinimumSize(), Size(2, 1));
    EXPECT_THROW(label.setMaximumSize({-1, 3}), std::invalid_argument);
    EXPECT_THROW(label.setStretch(-1), std::invalid_argument);
}

// More content than room: children give up cells down to their minimum in
// proportion to what they can spare, then whatever still runs past the end
// is cut at the layout's edge and nothing is drawn outside it.
TEST(ContentLayoutTest, OverflowShrinksToTheMinimumThenCuts) {
    struct Case {
        int16_t width;
        std::string expected;
    } cases[] = {
        {15, "0+5 5+5 10+5 "}, {12, "0+4 4+4 8+4 "}, {5, "0+2 2+2 4+1 "}, {3, "0+2 2+1 3+0 "}};
    TestHost h(20, 2);
    for (const Case& c : cases) {
        HorizontalLayoutWidget layout;
        std::vector<std::unique_ptr<Hinted>> kids;
        const char marks[] = {'a', 'b', 'c'};
        for (char m : marks) {
            kids.push_back(std::make_unique<Hinted>(&layout, Size(5, 1), m));
            kids.back()->setMinimumSize({2, 1});
        }
        layout.setGeometry({1, 0, c.width, 1});
        layout.show();
        h.draw();
        EXPECT_EQ(widths(kids), c.expected) << "width " << c.width;
        // Nothing beyond the layout's last column.
        const Rows row = h.backgroundPicture(1 + c.width, 0, 19 - c.width, 1, kKeys);
        EXPECT_EQ(row[0].find_first_not_of(' '), std::string::npos) << "width " << c.width;
    }
}

TEST(ContentLayoutTest, SpacingPaddingAndAlignment) {
    TestHost h(20, 12);
    VerticalLayoutWidget layout;
    std::vector<std::unique_ptr<Hinted>> kids;
    kids.push_back(std::make_unique<Hinted>(&layout, Size(4, 2), 'a'));
    kids.push_back(std::make_unique<Hinted>(&layout, Size(6, 1), 'b'));
    layout.setPadding(1, 2, 1, 3);
    layout.setSpacing(1);
    layout.setGeometry({0, 0, 14, 10});
    layout.show();
    h.draw();
    EXPECT_EQ(kids[0]->geometry(), Rect(3, 1, 9, 2));
    EXPECT_EQ(kids[1]->geometry(), Rect(3, 4, 9, 1));
    // Content 2 + 1 + 1 rows with padding and spacing.
    EXPECT_EQ(layout.sizeHint(), Size(6 + 5, 4 + 2));

    struct Case {
        Align main;
        Align cross;
        Rect first;
        Rect second;
    } cases[] = {
        // 8 rows inside the padding, 4 used: 4 left over along.
        {Align::Start, Align::Start, {3, 1, 4, 2}, {3, 4, 6, 1}},
        {Align::Center, Align::Center, {5, 3, 4, 2}, {4, 6, 6, 1}},
        {Align::End, Align::End, {8, 5, 4, 2}, {6, 8, 6, 1}},
        // Stretched along: the two content-sized children share the rows left.
        {Align::Stretch, Align::Stretch, {3, 1, 9, 4}, {3, 6, 9, 3}},
    };
    for (const Case& c : cases) {
        layout.setAlignment(c.main, c.cross);
        h.draw();
        EXPECT_EQ(kids[0]->geometry(), c.first);
        EXPECT_EQ(kids[1]->geometry(), c.second);
    }
    EXPECT_THROW(layout.setSpacing(-1), std::invalid_argument);
    EXPECT_THROW(layout.setPadding(0, -1, 0, 0), std::invalid_argument);
}

// Arranging by content happens again only after something it depends on
// changed; the size-policy arithmetic still runs at every draw.
TEST(ContentLayoutTest, ArrangesOnlyAfterAChange) {
    TestHost h(40, 4);
    HorizontalLayoutWidget layout;
    Hinted a(&layout, Size(3, 1), 'a');
    Label label("x", &layout);
    label.show();
    layout.setGeometry({0, 0, 30, 1});
    layout.show();
    h.draw();
    const uint64_t first = layout.arrangeCount();
    const int asked = a.asked;
    h.draw();
    h.draw();
    EXPECT_EQ(layout.arrangeCount(), first);
    EXPECT_EQ(a.asked, asked);

    // A hint that changes without telling anyone is not seen...
    a.setHint({5, 1});
    h.draw();
    EXPECT_EQ(a.geometry().width, 3);
    // ...until updateGeometry says so.
    a.updateGeometry();
    h.draw();
    EXPECT_EQ(a.geometry().width, 5);
    EXPECT_EQ(label.geometry().x, 5);

    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"label text", [&] { label.setText("longer"); }},
        {"stretch", [&] { a.setStretch(1); }},
        {"resize",
         [&] {
             layout.setGeometry({0, 0, 20, 1});
         }},
        {"hidden child", [&] { label.hide(); }},
        {"shown child", [&] { label.show(); }},
        {"spacing", [&] { layout.setSpacing(1); }},
    };
    for (const Change& c : changes) {
        const uint64_t before = layout.arrangeCount();
        c.make();
        h.draw();
        EXPECT_EQ(layout.arrangeCount(), before + 1) << c.what;
        h.draw();
        EXPECT_EQ(layout.arrangeCount(), before + 1) << c.what;
    }
    EXPECT_EQ(label.geometry(), Rect(14, 0, 6, 1));

    // Geometry set from outside on a policy child is replaced at the next draw.
    VerticalLayoutWidget policies;
    Widget fixed(&policies);
    fixed.setVerticalSizePolicy(SizePolicy::Fixed);
    fixed.setHorizontalSizePolicy(SizePolicy::Expanding);
    fixed.setGeometry({0, 0, 1, 2});
    fixed.show();
    policies.setGeometry({0, 2, 10, 2});
    policies.show();
    h.draw();
    fixed.setGeometry({5, 1, 1, 2});
    h.draw();
    EXPECT_EQ(fixed.geometry(), Rect(0, 0, 10, 2));
}

// Content sizes nest: a layout's hint is its children's along and the
// largest across, and a nested layout follows a change below it.
TEST(ContentLayoutTest, NestedLayoutsFollowContentBelow) {
    TestHost h(40, 6);
    VerticalLayoutWidget outer;
    HorizontalLayoutWidget row(&outer);
    row.setSpacing(1);
    row.show();
    Label left("ab", &row);
    left.show();
    Label right("cde", &row);
    right.show();
    Label below("z", &outer);
    below.show();
    outer.setGeometry({0, 0, 30, 5});
    outer.show();
    h.draw();
    EXPECT_EQ(row.sizeHint(), Size(6, 1));
    EXPECT_EQ(row.geometry(), Rect(0, 0, 30, 1));
    EXPECT_EQ(right.geometry(), Rect(3, 0, 3, 1));
    left.setText("a\nbc");
    h.draw();
    EXPECT_EQ(row.geometry(), Rect(0, 0, 30, 2));
    EXPECT_EQ(below.geometry().y, 2);
    EXPECT_EQ(left.geometry(), Rect(0, 0, 2, 2));
    EXPECT_EQ(h.rows(0, 0, 6, 3), (Rows{"a  cde", "bc    ", "z     "}));
}

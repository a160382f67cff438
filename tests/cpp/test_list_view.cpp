#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/screen_harness.h"
#include "widgets/list_view.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;

TEST(ListViewDraw, RowsInViewScrollBarAndClicks) {
    ScreenHarness h(30, 12);
    ListView list;
    list.setGeometry(Rect(0, 7, 12, 4));
    std::vector<std::string> items;
    for (int i = 0; i < 1000; ++i) items.push_back("row " + std::to_string(i) + "\nhidden");
    list.setItems(items);
    list.show();
    std::vector<int> activated;
    list.addEventListener("itemActivated",
                          std::function<void(int32_t)>([&](int32_t i) { activated.push_back(i); }));
    h.frame();
    // Only the first line of each item; the bar's arrows take two columns.
    EXPECT_EQ(h.region(0, 7, 12, 4),
              (Rows{"row 0     ↑ ", "row 1       ", "row 2       ", "row 3     ↓ "}));
    h.click(1, 9);
    h.frame();
    EXPECT_EQ(list.getSelectedIndex(), 2);
    EXPECT_EQ(h.cell(8, 9).bg, Color(80, 80, 80));
    h.doubleClick(1, 9);
    h.pump();
    EXPECT_EQ(activated, (std::vector<int>{2}));
    // The bar's lower arrow steps the selection; the view follows.
    list.setSelectedIndex(3);
    h.click(10, 10);
    h.frame();
    EXPECT_EQ(list.getSelectedIndex(), 4);
    EXPECT_EQ(list.getTopIndex(), 1);
    EXPECT_EQ(h.region(0, 7, 6, 1), (Rows{"row 1 "}));
}

}  // namespace
}  // namespace vellum

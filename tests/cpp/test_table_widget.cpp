/*
 * Checks the text grid that a table draws from its cells, the size it takes from that text, and
 * how it refuses bad indexes, counts and text. A test sets the grid size first and then fills
 * cells, because setCell is the step that redraws the text and resizes the table. The text is read
 * back from the table's single child label, and one test also draws it on a test host to check the
 * screen cells.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/test_host.h"
#include "widgets/label.h"
#include "widgets/table_widget.h"

using namespace vellum;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;

namespace {

const char* const kRange = "TableWidget::setCell: row or col out of range";

std::string renderedText(const TableWidget& table) {
    const auto& children = table.getChildren();
    // Any other child count comes back as a marker such as "<0 children>", so a comparison fails
    // with the count in its message and children[0] is not read from an empty list.
    if (children.size() != 1) return "<" + std::to_string(children.size()) + " children>";
    return static_cast<const Label*>(children[0])->getText();
}

}  // namespace

TEST(TableWidgetTest, RendersTheExampleAndTakesItsSize) {
    TestHost h(30, 16);
    TableWidget table;
    table.setGeometry({1, 7, 1, 1});
    table.setSize(2, 2);
    table.setCell(0, 0, "a");
    table.setCell(0, 1, "bb");
    table.setCell(1, 0, "ccc");
    table.setCell(1, 1, "d");

    EXPECT_EQ(renderedText(table),
              "+-----+----+\n"
              "| a   | bb |\n"
              "+-----+----+\n"
              "| ccc | d  |\n"
              "+-----+----+\n");
    // The position from setGeometry stays, but the 1x1 size gives way to the text: 1+5+1+4+1 = 12
    // columns, and five lines plus one row after the last newline.
    EXPECT_EQ(table.geometry(), Rect(1, 7, 12, 6));
    EXPECT_EQ(table.getChildren()[0]->geometry(), Rect(0, 0, 12, 6));
    // Each column counts its widest cell plus 2, and the table adds 2 more: 2 + (3+2) + (2+2) =
    // 11, one less than the drawn width. The height is the row count plus 1.
    EXPECT_EQ(table.getMinimumSize().width, 11);
    EXPECT_EQ(table.getMinimumSize().height, 3);

    table.show();
    h.draw();
    // The region is one column wider than the table, so the trailing blanks show that nothing
    // spills past its right edge.
    EXPECT_EQ(h.rows(1, 7, 13, 6), (Rows{
                                       "+-----+----+ ",
                                       "| a   | bb | ",
                                       "+-----+----+ ",
                                       "| ccc | d  | ",
                                       "+-----+----+ ",
                                       "             ",
                                   }));
    EXPECT_EQ(h.cell(1, 7).fg, Color(255, 255, 255));
}

TEST(TableWidgetTest, EmptyAndWideColumns) {
    TableWidget table;
    table.setSize(1, 3);
    table.setCell(0, 1, "你");
    EXPECT_EQ(renderedText(table),
              "+--+----+--+\n"
              "|  | 你 |  |\n"
              "+--+----+--+\n");
    // Width is counted in screen columns, not bytes: the wide character takes 2, and empty cells
    // keep their two padding spaces.
    EXPECT_EQ(table.geometry(), Rect(0, 0, 12, 4));
    EXPECT_EQ(table.getMinimumSize().width, 2 + 2 + 4 + 2);
}

TEST(TableWidgetTest, CellsOutsideTheGridAreRefused) {
    TableWidget fresh;
    EXPECT_THROW_MESSAGE(fresh.setCell(0, 0, "x"), std::out_of_range, kRange);
    EXPECT_EQ(fresh.getMinimumSize().width, 2);
    EXPECT_EQ(fresh.getMinimumSize().height, 1);

    TableWidget noColumns;
    noColumns.setSize(1, 0);
    EXPECT_THROW_MESSAGE(noColumns.setCell(0, 0, "x"), std::out_of_range, kRange);

    TableWidget table;
    table.setSize(2, 3);
    table.setCell(1, 2, "ok");
    const std::string before = renderedText(table);
    // Each pair lies just outside one side of the 2x3 grid, whose last valid cell is (1, 2).
    for (auto [row, col] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 3}}) {
        EXPECT_THROW_MESSAGE(table.setCell(row, col, "x"), std::out_of_range, kRange);
    }
    EXPECT_EQ(renderedText(table), before);
}

TEST(TableWidgetTest, SetSizeChangesTheDataButNotTheDisplay) {
    TableWidget table;
    table.setGeometry({4, 5, 0, 0});
    table.setSize(2, 2);
    table.setCell(0, 0, "a");
    const std::string shown = renderedText(table);
    // No cell is set after the shrink, so the label and geometry still show the 2x2 grid until the
    // next setCell.
    table.setSize(1, 1);
    EXPECT_EQ(renderedText(table), shown);
    EXPECT_EQ(table.geometry(), Rect(4, 5, 8, 6));

    table.setCell(0, 0, "z");
    EXPECT_EQ(renderedText(table), "+---+\n| z |\n+---+\n");
    EXPECT_EQ(table.geometry(), Rect(4, 5, 5, 4));
}

TEST(TableWidgetTest, NegativeCountsFailAndLeaveTheCellsUnusable) {
    TableWidget table;
    table.setSize(1, 1);
    table.setCell(0, 0, "keep");
    EXPECT_THROW(table.setSize(-1, 2), std::length_error);
    // The failed call still affects the bounds: cell (0, 0), valid before it, is now refused.
    EXPECT_THROW_MESSAGE(table.setCell(0, 0, "x"), std::out_of_range, kRange);
    EXPECT_THROW(table.setSize(2, -1), std::length_error);
    EXPECT_THROW_MESSAGE(table.setCell(0, 0, "x"), std::out_of_range, kRange);
    // The old grid is still what the widths are measured from.
    EXPECT_EQ(table.getMinimumSize().width, 2 + 6);
}

TEST(TableWidgetTest, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
    TableWidget table;
    table.setSize(1, 2);
    table.setCell(0, 0, "a");
    const std::string before = renderedText(table);
    // 0xE4 opens a three-byte sequence, and the string ends before the other two bytes.
    EXPECT_THROW_MESSAGE(table.setCell(0, 1, "b\xE4"), std::invalid_argument, "不正确的UTF-8序列");
    EXPECT_EQ(renderedText(table), before);
    // The cell did not take the bad text, so the table keeps working.
    table.setCell(0, 0, "c");
    EXPECT_EQ(renderedText(table), "+---+--+\n| c |  |\n+---+--+\n");
}

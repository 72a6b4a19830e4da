/*
 * Checks the table that describes how a chart area is split into panes. One group of tests reads
 * the table as data: pane counts, spans, and grid squares covered exactly once. The other passes
 * cells through place(), which turns grid positions into pixel rectangles for a given area and
 * gap. Both refer to a layout by the same id, from 0 to kLayoutCount - 1, and the expected
 * rectangles also fix the order in which cells() returns the cells.
 */
#include "Classes/ChartLayoutTable.h"

#include "engine/core/Rect.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Box = std::tuple<int, int, int, int>;

// Each cell is taken by value, since place() writes the rectangle into the cell it is given. The
// boxes keep the order of cells(), so comparing two lists also compares the order.
std::vector<Box> placed(int id, const engine::Rect& area, float gap)
{
    std::vector<Box> boxes;
    for (LayoutCell cell : ChartLayoutTable::cells(id)) {
        ChartLayoutTable::place(cell, id, area, gap);
        boxes.emplace_back(int(cell.x), int(cell.y), int(cell.width), int(cell.height));
    }
    return boxes;
}

// The chart area of a 1000 x 700 window at scale 1 without docks.
const engine::Rect kArea(61, 30, 939, 586);

TEST(ChartLayoutTableTest, EveryLayoutCoversItsGridExactlyOnceWithThePaneCountItNames)
{
    // Indexed by layout id, with 23 entries for ids 0 to 22. A new layout needs its count added
    // here, or the loop reads past the array.
    const int counts[] = {1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6, 6, 5, 5, 9};
    for (int id = 0; id < ChartLayoutTable::kLayoutCount; ++id) {
        const std::vector<LayoutCell> cells = ChartLayoutTable::cells(id);
        EXPECT_EQ(ChartLayoutTable::paneCount(id), counts[id]) << id;
        ASSERT_EQ(int(cells.size()), counts[id]) << id;
        std::set<std::pair<int, int>> covered;
        int area = 0;
        for (const LayoutCell& cell : cells) {
            EXPECT_EQ(cell.pane, nullptr);
            EXPECT_GE(cell.columnSpan, 1) << id;
            EXPECT_GE(cell.rowSpan, 1) << id;
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c)
                for (int r = cell.row; r < cell.row + cell.rowSpan; ++r)
                    covered.emplace(c, r);
            area += cell.columnSpan * cell.rowSpan;
        }
        // The two sums work together. An overlap raises the summed area above the number of
        // distinct squares, and a hole lowers that number. Layout 3 has a 2 x 2 grid: 2 + 1 + 1
        // squares make 4, all different.
        const int grid = ChartLayoutTable::columns(id) * ChartLayoutTable::rows(id);
        EXPECT_EQ(area, grid) << id << ": a grid square twice";
        EXPECT_EQ(int(covered.size()), grid) << id << ": a grid square left out";
        for (const auto& [column, row] : covered) {
            EXPECT_LT(column, ChartLayoutTable::columns(id)) << id;
            EXPECT_LT(row, ChartLayoutTable::rows(id)) << id;
        }
    }
}

TEST(ChartLayoutTableTest, IdsOutsideTheTableHaveNoLayout)
{
    for (int id : {-1, 23, 1000}) {
        EXPECT_FALSE(ChartLayoutTable::isValid(id));
        EXPECT_EQ(ChartLayoutTable::paneCount(id), 0);
        EXPECT_TRUE(ChartLayoutTable::cells(id).empty());
        // The width of 7 is a marker: place() must leave the cell as it was when the id has no
        // layout.
        LayoutCell cell;
        cell.width = 7;
        ChartLayoutTable::place(cell, id, kArea, 3);
        EXPECT_EQ(cell.width, 7);
    }
}

TEST(ChartLayoutTableTest, CellsTakeTheirShareOfTheAreaLessTheGapsInBindingOrder)
{
    // Heights follow the same rule as widths. In layout 22 a row is (586 - 2 x 3) / 3 = 193.33
    // high, so the top row starts at int(386.67 + 30 + 6) = 422 and is listed first.
    struct Case {
        int id;
        std::vector<Box> boxes;
    };
    // cw = (939 - 3) / 2 = 468 in layout 1; in layout 3 the spanning cell
    // adds one gap to int(2 x cw); rows start from the bottom.
    const Case cases[] = {
        {0, {{61, 30, 939, 586}}},
        {1, {{61, 30, 468, 586}, {532, 30, 468, 586}}},
        {3, {{61, 324, 939, 291}, {61, 30, 468, 291}, {532, 30, 468, 291}}},
        {7, {{61, 30, 311, 586}, {375, 30, 311, 586}, {689, 30, 311, 586}}},
        {22,
         {{61, 422, 311, 193},
          {375, 422, 311, 193},
          {689, 422, 311, 193},
          {61, 226, 311, 193},
          {375, 226, 311, 193},
          {689, 226, 311, 193},
          {61, 30, 311, 193},
          {375, 30, 311, 193},
          {689, 30, 311, 193}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placed(c.id, kArea, 3), c.boxes) << "layout " << c.id;
}

TEST(ChartLayoutTableTest, EveryStepOfThePlaceIsTruncated)
{
    // cw = (100 - 2 x 1.5) / 3 = 32.33..: x of column 2 = int(64.67 + 10.5 + 3)
    // = 78.
    const engine::Rect area(10.5f, 0, 100, 50);
    // Only the finished sum is truncated for x. Cutting each term first would give 64 + 10 + 3 =
    // 77.
    LayoutCell cell;
    cell.column = 2;
    ChartLayoutTable::place(cell, 7, area, 1.5f);
    EXPECT_EQ(cell.x, 78);
    EXPECT_EQ(cell.width, 32);
    // The inner truncation shows here: without it the width would be int(1.5 + 30.83) = 32 instead
    // of 31.
    LayoutCell wide;
    wide.columnSpan = 2;
    ChartLayoutTable::place(wide, 20, engine::Rect(0, 0, 100, 50), 1.5f);
    // Layout 20 has six columns: cw = (100 - 7.5) / 6 = 15.42, and a span
    // of 2 is int(1.5 + int(30.83)).
    EXPECT_EQ(wide.width, 31);
}

}  // namespace

/*
 * Holds the fixed pane layouts as small integer grids and turns a grid cell into a rectangle in
 * points. A layout's id is its index in the table, and the accessors check the id before they
 * index. cells hands out the grid positions of a layout; place then works out the geometry of one
 * such cell for a given area. The two must be used with the same id, since place takes the
 * position from the cell but the grid's size from the id.
 */
#include "Classes/ChartLayoutTable.h"

#include "engine/core/Rect.h"

#include <cstddef>

namespace {

// Column and row name the cell's left bottom corner in the grid; the spans extend it to the right
// and upwards.
struct CellPlace {
    int column;
    int row;
    int columnSpan;
    int rowSpan;
};

struct LayoutGrid {
    int columns;
    int rows;
    std::vector<CellPlace> cells;
};

const std::vector<LayoutGrid>& layouts()
{
    // The order is part of the meaning: moving a row changes what its id shows, and the number of
    // rows must match kLayoutCount, which is all that isValid checks. A grid may be finer than its
    // cells look: six columns let two cells of span 3 stand above three of span 2.
    static const std::vector<LayoutGrid> table = {
        {1, 1, {{0, 0, 1, 1}}},
        {2, 1, {{0, 0, 1, 1}, {1, 0, 1, 1}}},
        {1, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}}},
        {2, 2, {{0, 1, 2, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}}},
        {2, 2, {{0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 2, 1}}},
        {2, 2, {{0, 1, 1, 1}, {1, 0, 1, 2}, {0, 0, 1, 1}}},
        {2, 2, {{0, 0, 1, 2}, {1, 1, 1, 1}, {1, 0, 1, 1}}},
        {3, 3, {{0, 0, 1, 3}, {1, 0, 1, 3}, {2, 0, 1, 3}}},
        {2, 2, {{0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}}},
        {3, 2, {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {0, 0, 3, 1}}},
        {3, 2, {{0, 1, 3, 1}, {2, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}}},
        {2, 3, {{0, 0, 1, 3}, {1, 2, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}}},
        {2, 3, {{0, 2, 1, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 3}}},
        {4, 4, {{0, 1, 4, 3}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}}},
        {4, 4, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {0, 3, 1, 1}, {1, 0, 3, 4}}},
        {4, 4, {{0, 0, 3, 4}, {3, 3, 1, 1}, {3, 2, 1, 1}, {3, 1, 1, 1}, {3, 0, 1, 1}}},
        {3, 3, {{0, 1, 2, 2}, {2, 2, 1, 1}, {2, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}}},
        {3, 2, {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}}},
        {2, 4, {{0, 2, 1, 2}, {0, 0, 1, 2}, {1, 3, 1, 1}, {1, 2, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}}},
        {2, 4, {{0, 3, 1, 1}, {0, 2, 1, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 2, 1, 2}, {1, 0, 1, 2}}},
        {6, 2, {{0, 1, 3, 1}, {3, 1, 3, 1}, {0, 0, 2, 1}, {2, 0, 2, 1}, {4, 0, 2, 1}}},
        {6, 2, {{0, 1, 2, 1}, {2, 1, 2, 1}, {4, 1, 2, 1}, {0, 0, 3, 1}, {3, 0, 3, 1}}},
        {3, 3,
         {{0, 2, 1, 1},
          {1, 2, 1, 1},
          {2, 2, 1, 1},
          {0, 1, 1, 1},
          {1, 1, 1, 1},
          {2, 1, 1, 1},
          {0, 0, 1, 1},
          {1, 0, 1, 1},
          {2, 0, 1, 1}}},
    };
    return table;
}

// A span of several cells takes the gaps between them.
int spanLength(int span, float cellLength, float gap)
{
    // Truncated before the gaps are added and again after: three cells of 99.75 with gaps of 1.5
    // give 299, then 302.
    const int length = int(float(span) * cellLength);
    return span > 1 ? int(float(span - 1) * gap + float(length)) : length;
}

}  // namespace

int ChartLayoutTable::columns(int id)
{
    return isValid(id) ? layouts()[std::size_t(id)].columns : 0;
}

int ChartLayoutTable::rows(int id)
{
    return isValid(id) ? layouts()[std::size_t(id)].rows : 0;
}

int ChartLayoutTable::paneCount(int id)
{
    return isValid(id) ? int(layouts()[std::size_t(id)].cells.size()) : 0;
}

std::vector<LayoutCell> ChartLayoutTable::cells(int id)
{
    std::vector<LayoutCell> result;
    if (!isValid(id))
        return result;
    for (const CellPlace& cellPlace : layouts()[std::size_t(id)].cells) {
        LayoutCell cell;
        cell.column = cellPlace.column;
        cell.row = cellPlace.row;
        cell.columnSpan = cellPlace.columnSpan;
        cell.rowSpan = cellPlace.rowSpan;
        result.push_back(cell);
    }
    return result;
}

void ChartLayoutTable::place(LayoutCell& cell, int id, const engine::Rect& area, float gap)
{
    const int c = columns(id);
    const int r = rows(id);
    // Also keeps the divisions below from a zero divisor; the cell's geometry stays as it was.
    if (c == 0 || r == 0)
        return;
    // The gaps are taken off first and the rest is shared out. A width of 1000 with 3 columns and
    // a gap of 2 gives (1000 - 4) / 3 = 332, so column 1 starts at 334 from the area's left edge.
    const float cellWidth = (area.size.width - float(c - 1) * gap) / float(c);
    const float cellHeight = (area.size.height - float(r - 1) * gap) / float(r);
    cell.x = float(int(float(cell.column) * cellWidth + area.origin.x + float(cell.column) * gap));
    cell.y = float(int(float(cell.row) * cellHeight + area.origin.y + float(cell.row) * gap));
    // Position and size are truncated separately, so the last cell may end a point short of the
    // area: with a gap of 1 in that example column 2 starts at 667 and is 332 wide, ending at 999.
    cell.width = float(spanLength(cell.columnSpan, cellWidth, gap));
    cell.height = float(spanLength(cell.rowSpan, cellHeight, gap));
}

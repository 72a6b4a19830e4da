#pragma once

#include "Classes/LayoutCell.h"

#include <vector>

namespace engine {
class Rect;
}  // namespace engine

// The 23 layouts of the main window's chart area: each divides the area
// into a grid of columns and rows and lists its cells in the order in which
// panes are bound to them (row 0 at the bottom). Every layout covers its
// grid exactly once.
class ChartLayoutTable {
public:
    static constexpr int kLayoutCount = 23;

    static bool isValid(int id) { return id >= 0 && id < kLayoutCount; }
    // 0 for an id without a layout.
    static int columns(int id);
    static int rows(int id);
    static int paneCount(int id);
    // The cells of the layout in binding order, without panes and without
    // geometry; empty for an id without a layout.
    static std::vector<LayoutCell> cells(int id);
    // The cell's corner and size in the area (whole points, every step
    // truncated) for the layout's grid, with the gap between cells.
    static void place(LayoutCell& cell, int id, const engine::Rect& area, float gap);
};

#pragma once

class ChartPane;

// One cell of the main window's chart grid: the pane bound to it, its place
// and size in points, and its column, row and spans in the grid. The main
// scene owns the cells; a pane bound to one keeps a pointer to it.
struct LayoutCell {
    ChartPane* pane = nullptr;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int column = 0;
    int row = 0;
    int columnSpan = 1;
    int rowSpan = 1;
};

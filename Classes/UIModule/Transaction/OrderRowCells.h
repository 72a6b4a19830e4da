#pragma once

#include "engine/core/Color3B.h"
#include "engine/core/Size.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine
class OrderScrollView;
class ScrollViewItem;

// The cells of an order list's rows: a container (child 1 of the row) that
// holds the row's separator line and the text labels, laid out in equal
// columns on an upper and a lower line (or one middle line). Labels are
// made once per row and found again by their tag; binding a row only
// replaces texts and colours.
namespace OrderRowCells {

enum Line { kUpper, kLower, kMiddle };

// Where the labels of a list go. Columns below leftColumns are anchored
// left at k x W + inset; the others right at (k + 1) x W - inset (W the row
// width / columns). Insets are in points of scale 1.
struct Geometry {
    engine::Size rowSize;
    int columns = 4;
    std::vector<float> insets;
    int leftColumns = 1;
    float upperRatio = 0.7f;
    float lowerRatio = 0.3f;
};

// One label of a row.
struct Cell {
    int tag = 0;
    int column = 0;
    Line line = kUpper;
    int fontIndex = 0;
    // The text is a language key.
    bool languageKey = false;
};

// The row's cell container (with its separator in the list's line colour),
// made on first use and shown.
engine::Node* ensureContainer(ScrollViewItem* row, const OrderScrollView& list);
// The row's label of the cell, made on first use in the colour.
engine::Label* ensureLabel(engine::Node* cells, const Cell& cell, const Geometry& geometry,
                           const OrderScrollView& list, const engine::Color3B& colour);
// The text of a plain label, or the language key of a key label.
void setText(engine::Label* label, const std::string& text);
// The label of the tag within the row's cells, or null.
engine::Label* labelOf(const ScrollViewItem* row, int tag);
// Sizes the row to the row size and its highlight to the row less 20 x
// scale.
void sizeRow(ScrollViewItem* row, const engine::Size& rowSize);

}  // namespace OrderRowCells

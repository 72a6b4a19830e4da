#pragma once

namespace engine {
class Label;
class Node;
class Size;
}  // namespace engine
class ScrollViewItem;

// A row of the tick panel's lists: an item of the size in skin colour 8 at
// opacity 150 with a caption (tag 1001, left-middle at x 2, skin colour 3;
// made by the caller and placed here), a centred value (tag 22015) and a
// right-aligned value (tag 22016) at width - 5, both showing the text in
// skin colour 5. Autoreleased, or null.
ScrollViewItem* createTickPanelRow(const engine::Size& size, engine::Label* caption, const char* valueText);

// The row's three labels by their tags; null when absent.
engine::Label* tickRowCaption(engine::Node* row);
engine::Label* tickRowValue(engine::Node* row);
engine::Label* tickRowRightValue(engine::Node* row);

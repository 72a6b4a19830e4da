#pragma once

namespace engine {
class Node;
}

// A text wider than its room (a long English caption, a count appended, a
// long name) is drawn smaller to end inside it; one that fits is drawn
// whole. A room of 0 or less draws nothing.
void fitWidth(engine::Node* text, float room);

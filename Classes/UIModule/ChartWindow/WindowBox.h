#pragma once

#include "engine/core/Rect.h"

#include <initializer_list>

namespace engine {
class Node;
}

// The smallest box in window coordinates around the nodes' boxes, shown or
// not; null nodes are left out, and with none left the box is empty. What a
// pane's marks keep clear of, whatever node holds them.
engine::Rect windowBoxOf(std::initializer_list<const engine::Node*> nodes);

// Whether the boxes share more than an edge: a mark that only touches a box
// keeps clear of it. An empty box meets nothing.
bool boxesOverlap(const engine::Rect& a, const engine::Rect& b);

#pragma once

#include <string>

namespace engine {
class Label;
class Node;
class Vec2;
struct Color3B;
}  // namespace engine

// A plain text label (not a language key) in the application's font, with
// no fixed box and the default alignment, coloured, anchored, placed, tagged
// and added to the parent at the z-order in one call. Null when the label
// cannot be made.
engine::Label* createTextLabelAt(const std::string& text, float fontSize, const engine::Color3B& colour,
                                 const engine::Vec2& position, const engine::Vec2& anchor, int tag,
                                 engine::Node* parent, int zOrder);

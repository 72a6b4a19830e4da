#pragma once

#include <string>

namespace engine {
class Label;
class Node;
class Vec2;
struct Color3B;
}  // namespace engine
class LangLabelTTF;

// Labels in the application's font, coloured, anchored, placed, tagged and
// added to the parent (when one is given) at the z-order in one call. Null
// when the label cannot be made.

// A plain text (not a language key), with no fixed box and the default
// alignment.
engine::Label* createTextLabelAt(const std::string& text, float fontSize, const engine::Color3B& colour,
                                 const engine::Vec2& position, const engine::Vec2& anchor, int tag,
                                 engine::Node* parent, int zOrder);
// The text of a language key, which follows the language.
LangLabelTTF* createLangLabelAt(const std::string& key, float fontSize, const engine::Color3B& colour,
                                const engine::Vec2& position, const engine::Vec2& anchor, int tag,
                                engine::Node* parent, int zOrder);

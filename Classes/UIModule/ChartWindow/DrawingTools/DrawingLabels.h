#pragma once

#include <cstddef>

namespace engine {
class Label;
struct Color4F;
}  // namespace engine
class DrawingKLine;

// The labels that the level tools put on the view beside their levels and
// rays: the main face at 14 x the UI scale, right end on their position.
namespace DrawingLabels {

// Fills the empty slots with labels of the texts (empty without texts),
// added to the view at the tools' z-order; nothing without a view.
void create(DrawingKLine* view, engine::Label** labels, size_t count, const char* const* texts);
void remove(engine::Label** labels, size_t count);
void setColour(engine::Label** labels, size_t count, const engine::Color4F& colour);
void setVisible(engine::Label** labels, size_t count, bool visible);

}  // namespace DrawingLabels

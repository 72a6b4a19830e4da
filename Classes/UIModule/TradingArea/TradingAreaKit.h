#pragma once

#include "engine/core/Vec2.h"

namespace engine {
struct Color3B;
class Size;
class Sprite;
}  // namespace engine

class MessagePanel;

// The small drawing helpers the trading area's pages and shell share.
namespace TradingAreaKit {

// Points of interface scale 1 at the current scale.
float scaled(float value);
// The current skin's colour of the slot.
const engine::Color3B& skin(int slot);
// A plain rectangle of the colour, anchored where asked.
engine::Sprite* plainRect(const engine::Size& size, const engine::Color3B& colour,
                          const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f));

// A page's question dialog where the trading area shows: in the mini window
// while it is open (no mask), else over the running scene with its mask;
// centred in that window.
void placeDialog(MessagePanel* dialog);

}  // namespace TradingAreaKit

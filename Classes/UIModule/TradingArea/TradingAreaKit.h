#pragma once

#include "engine/core/Vec2.h"

#include <memory>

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

// Shows a page's question dialog where the trading area shows: in the mini
// window while it is open (no mask), else over the running scene with its
// mask; centred in that window. `slot` is the page's pointer to it, cleared
// when the dialog closes while the page (`alive`) lives.
void showDialog(MessagePanel*& slot, const std::weak_ptr<bool>& alive);
// Closes an answered dialog; the page's pointer forgets it if it is that one.
void closeAnswered(MessagePanel*& slot, MessagePanel* dialog);

}  // namespace TradingAreaKit

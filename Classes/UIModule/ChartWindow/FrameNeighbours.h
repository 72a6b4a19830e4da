#pragma once

#include <functional>

namespace engine {
struct Color3B;
}  // namespace engine
class PopuPanelBase;

// What the top bar asks of the parts that come later: the trading user menu
// and the demo account's total. Each registers its maker or getter here when
// it exists; until then the bar goes without it (the account buttons open
// nothing, the demo balance shows "$0.00").

// The registry. Owners register on the main thread and unregister (an empty
// function) before they go.
class FrameNeighbours {
public:
    // A new trading user menu (OrderUserPanel) of the colour, made for one
    // opening; null when none was made.
    static inline std::function<PopuPanelBase*(const engine::Color3B& colour)> userMenu;
    // The demo account's total as the order records keep it.
    static inline std::function<double()> demoTotal;
};

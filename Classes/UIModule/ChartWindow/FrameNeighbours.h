#pragma once

#include <functional>

namespace engine {
class Size;
struct Color3B;
}  // namespace engine
class PopuPanelBase;

// What the top bar and its symbol tabs ask of the parts that come later: the
// layout picker, the trading user menu and the demo account's total. Each
// registers its maker or getter here when it exists; until then the bar goes
// without it (the layout button opens nothing, the account buttons open
// nothing, the demo balance shows "$0.00").

// The picker of the 23 chart layouts (LayoutPanel).
class LayoutPicker {
public:
    virtual ~LayoutPicker() = default;
    virtual PopuPanelBase* getPanel() = 0;
    // Marks the layout of the id as the chosen one.
    virtual void selectItem(int layoutId) = 0;
};

// The registry. Owners register on the main thread and unregister (an empty
// function) before they go.
class FrameNeighbours {
public:
    // A new layout picker of the colour and size; null when none was made.
    static inline std::function<LayoutPicker*(const engine::Color3B& colour, const engine::Size& size)> layoutPicker;
    // A new trading user menu (OrderUserPanel) of the colour, made for one
    // opening; null when none was made.
    static inline std::function<PopuPanelBase*(const engine::Color3B& colour)> userMenu;
    // The demo account's total as the order records keep it.
    static inline std::function<double()> demoTotal;
};

#pragma once

#include <string>

namespace engine {
class Node;
}
class PanelButton;

// The one hover tooltip of a window (the main scene's, the mini window's),
// as the widgets show and hide it. The language labels make the tooltip
// itself and implement this.
class ShowTipsNode {
public:
    virtual ~ShowTipsNode() = default;
    // The tooltip of a hovered button: the prefix and the text of its tips
    // entry (or its tips string) on the side of its tips mode; a button that
    // is no longer hovered hides a tooltip whose owner is not hovered.
    virtual void showButtonTips(PanelButton* button, const std::string& prefix) = 0;
    // Hides the tooltip when the node owns it.
    virtual void hideTipsFor(engine::Node* node) = 0;
};

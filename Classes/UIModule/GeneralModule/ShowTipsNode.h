#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <string>

namespace engine {
class Node;
}
class EventBaseNode;
class PanelButton;
class TipFrameLabel;

// The one hover tooltip of a window (the main scene's, the mini window's):
// the window's scene mixes this in, makes the tooltip once with initTips and
// shows it for whichever node the pointer rests on. The node it describes
// is its owner, kept alive while it owns the tooltip. Main thread only.
class ShowTipsNode : public SkinNode {
public:
    ShowTipsNode() = default;
    ~ShowTipsNode() override;

    // Makes the hidden tooltip on top of the scene.
    void initTips(engine::Node* scene);
    // The tooltip beside the node, on the side.
    virtual void showTips(engine::Node* node, const std::string& text, int side);
    // The tooltip of a hovered button: the prefix, its tips entry's text and
    // the entry's type text (or its tips string) on the side of its tips
    // mode; a button that is no longer hovered hides a tooltip whose owner
    // is not hovered.
    virtual void showButtonTips(PanelButton* button, const std::string& prefix);
    // Hides the tooltip when the node owns it.
    virtual void hideTipsFor(engine::Node* node);
    // Hides the tooltip whoever owns it.
    virtual void hideTips();
    TipFrameLabel* getTips() const { return m_tips; }
    EventBaseNode* getTipsOwner() const { return m_owner; }

    void applySkin() override;

private:
    void setOwner(EventBaseNode* owner);

    TipFrameLabel* m_tips = nullptr;
    EventBaseNode* m_owner = nullptr;
};

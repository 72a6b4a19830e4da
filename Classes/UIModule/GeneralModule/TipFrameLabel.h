#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace engine

// The hover tooltip: an arrow whose tip is the node's origin and a frame
// with a text beside it. The arrow side says where the tooltip lies from
// the tip: 1 left, 2 above, 3 right, 4 below; 5 and 6 are laid out as 2 and
// only differ in where showAtNode puts the tip. Shown at a node, the frame
// stays inside the window: it slides along the arrow's edge, and when that
// is not enough the whole tooltip moves in. Main thread only.
class TipFrameLabel : public engine::Node, public SkinNode {
public:
    // A tooltip at the size with a text of 14 x scale. Autoreleased; null
    // when a frame is missing.
    static TipFrameLabel* createSimple(const std::string& arrowName, const std::string& frameName,
                                       const engine::Size& size);
    // The same with a text of that font size.
    static TipFrameLabel* create(const std::string& arrowName, const std::string& frameName, float fontSize,
                                 const engine::Size& size);

    virtual bool initWithFontSize(const std::string& arrowName, const std::string& frameName, float fontSize,
                                  const engine::Size& size);
    virtual bool initTip(const std::string& arrowName, const std::string& frameName, const engine::Size& size);
    virtual int getArrowSide() const { return m_arrowSide; }
    // Null after a detaching hide.
    virtual engine::Label* getLabel() const { return m_label; }
    virtual engine::Sprite* getArrow() const { return m_arrow; }
    virtual engine::Scale9Sprite* getFrame() const { return m_frame; }

    // Lays the arrow and the frame out for a new side; sides outside 1 to 6
    // are only stored.
    void setArrowSide(int side);
    // With resize the frame takes the text's size plus a margin. Nothing
    // without a label.
    void setText(const std::string& text, bool resize);
    void showText(const std::string& text, int side);
    // Shows the text beside the node, on the side (nothing for a null node).
    void showAtNode(engine::Node* node, const std::string& text, int side);
    // Hides; detach also removes the frame's children and the label.
    void hideTips(bool detach);
    // hideTips when the point (window coordinates) is outside the frame.
    void hideIfOutside(const engine::Vec2& point, bool detach);

    // Colours the arrow and the frame.
    void setColor(const engine::Color3B& colour) override;
    void applySkin() override;

protected:
    TipFrameLabel() = default;

private:
    // Where the tooltip's tip goes for the node and side, in the node's
    // parent's space.
    engine::Vec2 tipPoint(engine::Node* node, int side) const;
    // The frame's place beside the arrow for the side.
    void placeFrame();
    // Moves the frame, or the whole tooltip, so the frame lies inside the
    // window.
    void keepInsideWindow();

    int m_arrowSide = 1;
    engine::Label* m_label = nullptr;
    engine::Sprite* m_arrow = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
};

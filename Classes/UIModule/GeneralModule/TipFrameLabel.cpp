/*
 * Draws a tooltip from an arrow, a frame and a label inside the frame. The tooltip's own position
 * is the arrow's tip, and the side decides where the frame stands from it: left for 1, above for
 * 2, 5 and 6, right for 3, below for 4. showAtNode finds the tip's point on a node, sizes the
 * frame to the text and then corrects the place against the window; slideWithin corrects it
 * against an area instead. Both corrections start from placeFrame, which puts the frame back to
 * its plain place.
 */
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kLabelZ = 2;
constexpr int kFrameSkinSlot = 8;
constexpr int kTextSkinSlot = 5;

// The amount that moves [low, high] into [0, limit]; a range longer than
// the limit keeps its low end at 0.
float shiftInto(float low, float high, float limit)
{
    if (low < 0)
        return -low;
    // The low end wins: 250 to 330 in a limit of 300 gives -30, but 10 to 330 gives only -10,
    // which puts the low end at 0.
    if (high > limit)
        return std::max(limit - high, -low);
    return 0;
}

}  // namespace

TipFrameLabel* TipFrameLabel::createSimple(const std::string& arrowName, const std::string& frameName,
                                           const Size& size)
{
    auto* tip = new TipFrameLabel();
    return autoreleasedIf(tip, tip->initTip(arrowName, frameName, size));
}

TipFrameLabel* TipFrameLabel::create(const std::string& arrowName, const std::string& frameName, float fontSize,
                                     const Size& size)
{
    auto* tip = new TipFrameLabel();
    return autoreleasedIf(tip, tip->initWithFontSize(arrowName, frameName, fontSize, size));
}

bool TipFrameLabel::initWithFontSize(const std::string& arrowName, const std::string& frameName, float fontSize,
                                     const Size& size)
{
    if (!initTip(arrowName, frameName, size))
        return false;
    m_label->setFontSize(fontSize);
    return true;
}

bool TipFrameLabel::initTip(const std::string& arrowName, const std::string& frameName, const Size& size)
{
    if (!Node::init())
        return false;
    m_arrow = Sprite::createWithSpriteFrameName(arrowName);
    m_frame = Scale9Sprite::createWithSpriteFrameName(frameName);
    m_label = Label::create("", Quorvan::MainFontFile, 14 * Quorvan::UIScale);
    if (!m_arrow || !m_frame || !m_label)
        return false;
    m_arrow->setAnchorPoint(Vec2(0.5f, 0));
    addChild(m_arrow);
    m_frame->setPreferredSize(size);
    addChild(m_frame);
    m_label->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_label->setPosition(size.width / 2, size.height / 2);
    m_frame->addChild(m_label, kLabelZ);
    // setArrowSide and applySkin touch the arrow, the frame and the label, so they run once all
    // three exist.
    setArrowSide(2);
    applySkin();
    return true;
}

void TipFrameLabel::setArrowSide(int side)
{
    // The same side returns without placing the frame, so callers that need an earlier slide
    // undone call placeFrame themselves.
    if (side == m_arrowSide)
        return;
    m_arrowSide = side;
    switch (side) {
    case 1:
        // The arrow is anchored at the middle of its lower edge, so each turn keeps that point on
        // the tooltip's position.
        m_arrow->setRotation(270);
        m_frame->setAnchorPoint(Vec2(1, 0.5f));
        break;
    case 2:
    case 5:
    case 6:
        m_arrow->setRotation(0);
        m_frame->setAnchorPoint(Vec2(0.5f, 0));
        break;
    case 3:
        m_arrow->setRotation(90);
        m_frame->setAnchorPoint(Vec2(0, 0.5f));
        break;
    case 4:
        m_arrow->setRotation(180);
        m_frame->setAnchorPoint(Vec2(0.5f, 1));
        break;
    default: return;
    }
    placeFrame();
}

void TipFrameLabel::placeFrame()
{
    // The frame overlaps the arrow's base by one point.
    const float arrow = m_arrow->getContentSize().height;
    // The arrow's height is its length for each side, as turning leaves the content size alone:
    // with 10, side 2 puts the frame's lower edge at 9.
    switch (m_arrowSide) {
    case 1: m_frame->setPosition(1 - arrow, 0); break;
    case 2:
    case 5:
    case 6: m_frame->setPosition(0, arrow - 1); break;
    case 3: m_frame->setPosition(arrow - 1, 0); break;
    case 4: m_frame->setPosition(0, 1 - arrow); break;
    default: break;
    }
}

void TipFrameLabel::setText(const std::string& text, bool resize)
{
    if (!m_label)
        return;
    m_label->setString(text);
    if (!resize)
        return;
    const Size textSize = m_label->getContentSize();
    // Leaves 8 points at left and right and 4 above and below, times the scale: text of 100 x 20
    // gives a frame of 116 x 28 at scale 1.
    m_frame->setPreferredSize(
        Size(textSize.width + 16 * Quorvan::UIScale, textSize.height + 8 * Quorvan::UIScale));
    const Size& frameSize = m_frame->getContentSize();
    m_label->setPosition(float(int(frameSize.width / 2)), float(int(frameSize.height / 2)));
}

void TipFrameLabel::showText(const std::string& text, int side)
{
    setArrowSide(side);
    placeFrame();
    setVisible(true);
    setText(text, true);
}

Vec2 TipFrameLabel::tipPoint(Node* node, int side) const
{
    // Worked out in the space of the node's parent: an unmirrored node of 40 x 20 centred on (100,
    // 50) gives (80, 50) for side 1, (100, 60) for 2, (120, 50) for 3, (100, 40) for 4 and its
    // middle for 5.
    const Vec2& position = node->getPosition();
    const Vec2& anchor = node->getAnchorPoint();
    const Size& size = node->getContentSize();
    const bool mirrored = node->getScaleX() == -1.0f;
    switch (side) {
    case 1:
        return Vec2(position.x - anchor.x * size.width - (mirrored ? size.width : 0),
                    position.y + (0.5f - anchor.y) * size.height);
    case 2:
        return Vec2(position.x + (0.5f - anchor.x) * size.width, position.y + (1 - anchor.y) * size.height);
    case 3:
        return Vec2(position.x + (1 - anchor.x) * size.width + (mirrored ? size.width : 0),
                    position.y + (0.5f - anchor.y) * size.height);
    case 4:
        return Vec2(position.x + (0.5f - anchor.x) * size.width, position.y - anchor.y * size.height);
    case 5:
        return Vec2(position.x + (0.5f - anchor.x) * size.width, position.y + (0.5f - anchor.y) * size.height);
    case 6:
        return Vec2(position.x + (0.5f - anchor.x) * size.width,
                    position.y + (1 - anchor.y) * size.height - m_frame->getContentSize().height -
                        m_arrow->getContentSize().height - 3 * Quorvan::UIScale);
    default: return position;
    }
}

void TipFrameLabel::showAtNode(Node* node, const std::string& text, int side)
{
    if (!node)
        return;
    setArrowSide(side);
    Vec2 point = tipPoint(node, side);
    if (Node* parent = node->getParent())
        point = parent->convertToWorldSpace(point);
    // The world point is used as it is, so the tooltip's parent needs the window's own
    // coordinates.
    setPosition(point);
    setVisible(true);
    setText(text, true);
    // Comes after setText, because the check needs the frame's size for the new text.
    keepInsideWindow();
}

void TipFrameLabel::keepInsideWindow()
{
    const Size window = Director::getInstance()->getWinSizeForView(getGLView());
    if (window.width <= 0 || window.height <= 0)
        return;
    // The frame beside the arrow, then its box in the window.
    placeFrame();
    const Vec2 origin = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    Rect box = m_frame->getBoundingBox();
    box.origin += origin;
    const float dx = shiftInto(box.origin.x, box.getMaxX(), window.width);
    const float dy = shiftInto(box.origin.y, box.getMaxY(), window.height);
    // Along the arrow's edge the frame slides and the tip stays on the
    // node; across it the whole tooltip moves.
    const bool sideways = m_arrowSide == 1 || m_arrowSide == 3;
    // With a window 800 wide and side 2, a frame from 760 to 860 slides 60 to the left and the
    // arrow stays; with side 1 or 3 the whole tooltip would move by those 60.
    const Vec2 slide = sideways ? Vec2(0, dy) : Vec2(dx, 0);
    const Vec2 move = sideways ? Vec2(dx, 0) : Vec2(0, dy);
    m_frame->setPosition(m_frame->getPosition() + slide);
    setPosition(getPosition() + move);
}

void TipFrameLabel::slideWithin(const Node& area, const Rect& keepClear)
{
    if (m_arrowSide == 1 || m_arrowSide == 3)
        return;
    placeFrame();
    // Both ends go into the tooltip's own space, where the frame's box is given; keepClear comes
    // in world coordinates.
    const float left = convertToNodeSpace(area.convertToWorldSpace(Vec2::ZERO)).x;
    const float right = convertToNodeSpace(area.convertToWorldSpace(Vec2(area.getContentSize().width, 0))).x;
    const Rect box = m_frame->getBoundingBox();
    const float width = box.size.width;
    float x = box.origin.x + shiftInto(box.origin.x - left, box.getMaxX() - left, right - left);
    if (keepClear.size.width > 0 && keepClear.size.height > 0) {
        const Vec2 low = convertToNodeSpace(keepClear.origin);
        const Vec2 high = convertToNodeSpace(Vec2(keepClear.getMaxX(), keepClear.getMaxY()));
        // Touching edges do not count as an overlap. A frame 120 wide at -60 against a box from
        // -20 to 30 goes to 30 if the area reaches to 150, else to -140 if the area starts there
        // or further left, else it stays at -60.
        const bool overlaps = x < high.x && x + width > low.x && box.origin.y < high.y && box.getMaxY() > low.y;
        // Past the box on the side with room; where neither side has room
        // the frame stays whole inside the area.
        if (overlaps && high.x + width <= right)
            x = high.x;
        else if (overlaps && low.x - width >= left)
            x = low.x - width;
    }
    m_frame->setPositionX(m_frame->getPositionX() + x - box.origin.x);
}

void TipFrameLabel::hideTips(bool detach)
{
    setVisible(false);
    if (detach) {
        m_frame->removeAllChildren();
        // The label has just been taken out of the frame, so the pointer must not be used again;
        // setText and applySkin test it for null.
        m_label = nullptr;
        forgetList();
    }
}

void TipFrameLabel::hideIfOutside(const Vec2& point, bool detach)
{
    // Only the frame counts as inside, so a point on the arrow alone hides the tooltip.
    if (!m_frame->hitTest(int(point.x), int(point.y)))
        hideTips(detach);
}

void TipFrameLabel::setColor(const Color3B& colour)
{
    if (m_arrow)
        m_arrow->setColor(colour);
    if (m_frame)
        m_frame->setColor(colour);
}

void TipFrameLabel::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    // Colours the arrow and the frame alike; the label keeps a skin slot of its own.
    setColor(skin[kFrameSkinSlot]);
    if (m_label)
        m_label->setColor(skin[kTextSkinSlot]);
}

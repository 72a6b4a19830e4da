/*
 * Runs a single tooltip shared by the nodes of a scene and tracks which button it currently
 * describes. initTips comes first; until it succeeds the show and hide calls display nothing.
 * showButtonTips takes both enter and leave changes of a button and decides from its hover state
 * whether to show or hide. Tooltip and owner are both retained here and released in the
 * destructor.
 */
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"

using namespace engine;

namespace {

constexpr int kTipsZ = 9999;

}  // namespace

ShowTipsNode::~ShowTipsNode()
{
    setOwner(nullptr);
    if (m_tips)
        m_tips->release();
}

void ShowTipsNode::initTips(Node* scene)
{
    setOwner(nullptr);
    if (m_tips) {
        m_tips->removeFromParent();
        m_tips->release();
    }
    m_tips = TipFrameLabel::createSimple("tipsArrow.png", "whiteFrame.png", Size(100, 20));
    if (!m_tips)
        return;
    m_tips->retain();
    m_tips->setVisible(false);
    scene->addChild(m_tips, kTipsZ);
}

void ShowTipsNode::setOwner(EventBaseNode* owner)
{
    if (owner == m_owner)
        return;
    // The new owner is retained before the old one is released, in case the old one held its last
    // reference.
    if (owner)
        owner->retain();
    if (m_owner)
        m_owner->release();
    m_owner = owner;
}

void ShowTipsNode::showTips(Node* node, const std::string& text, int side)
{
    // The owner stays as it was; only showButtonTips makes a node the owner.
    if (m_tips)
        m_tips->showAtNode(node, text, side);
}

void ShowTipsNode::showButtonTips(PanelButton* button, const std::string& prefix)
{
    if (!m_tips || !button)
        return;
    if (button->isHovered()) {
        std::string text;
        if (const LangData* entry = button->getTipsEntry())
            text = prefix + entry->getText() + entry->getType();
        else
            text = button->getTipsString();
        if (text.empty())
            return;
        setOwner(button);
        m_tips->showAtNode(button, text, button->getTipsMode());
        return;
    }
    // When the pointer moves from A to B and B reports first, A's late report finds B hovered and
    // leaves B's tooltip up.
    if (m_owner && !m_owner->isHovered())
        hideTips();
}

void ShowTipsNode::hideTipsFor(Node* node)
{
    if (node && node == m_owner)
        hideTips();
}

void ShowTipsNode::hideTips()
{
    setOwner(nullptr);
    if (m_tips)
        m_tips->hideTips(false);
}

void ShowTipsNode::applySkin()
{
    if (m_tips)
        m_tips->applySkin();
}

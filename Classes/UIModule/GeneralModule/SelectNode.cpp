/*
 * Keeps one selected node for the whole program and draws a frame around it. Each object enters a
 * shared list when made and leaves it when destroyed; selecting one walks that list to hide the
 * other frames, then shows its own. The shared flags for frames and style apply to all objects,
 * while the frame and the press listener belong to each. The marked node must outlive its object,
 * as the destructor still reaches the dispatcher through it when touch selection is on.
 */
#include "Classes/UIModule/GeneralModule/SelectNode.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "engine/core/Color4F.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

constexpr int kFocusedSkinSlot = 4;
constexpr float kFocusedAlpha = 0.6f;
constexpr int kUnfocusedSkinSlot = 3;
constexpr float kUnfocusedAlpha = 0.5f;
constexpr float kFrameInset = 2.0f;

// A function's static is made on first use, so the list exists even for an object built during
// static initialisation.
std::vector<SelectNode*>& selectNodes()
{
    static std::vector<SelectNode*> nodes;
    return nodes;
}

}  // namespace

SelectNode* SelectNode::s_selected = nullptr;
bool SelectNode::s_framesShown = true;
bool SelectNode::s_frameStyle = true;

SelectNode::SelectNode(Node* marked) : m_marked(marked)
{
    selectNodes().push_back(this);
}

SelectNode::~SelectNode()
{
    if (s_selected == this)
        s_selected = nullptr;
    std::vector<SelectNode*>& nodes = selectNodes();
    nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
    // The listener's callback captures this object, so it has to be unregistered before the object
    // goes.
    setTouchSelect(false);
    if (m_frame)
        m_frame->release();
}

void SelectNode::setNodeSelected(bool selected)
{
    // Recorded even while frames are off, so setFrameStyle can find the node later. Deselecting
    // does not clear it.
    if (selected)
        s_selected = this;
    if (!selected || !s_framesShown) {
        if (m_frame)
            m_frame->setVisible(false);
        return;
    }
    // A call with false returns above, before this loop, so the walk does not start again from
    // each node.
    for (SelectNode* node : selectNodes()) {
        if (node != this)
            node->setNodeSelected(false);
    }
    if (!m_frame) {
        m_frame = DrawNode::create(1);
        m_frame->retain();
    }
    // Kept by this object, so that a marked node that drops its children
    // gets the frame back.
    if (m_frame->getParent() != m_marked)
        m_marked->addChild(m_frame, kFrameZ);
    m_frame->setVisible(true);
    drawSelectionFrame();
}

void SelectNode::drawSelectionFrame()
{
    if (!m_frame)
        return;
    m_frame->clear();
    const int slot = s_frameStyle ? kFocusedSkinSlot : kUnfocusedSkinSlot;
    const Color3B& colour = SkinDataBase::getInstance()->getCurSkinColor()[slot];
    const float alpha = s_frameStyle ? kFocusedAlpha : kUnfocusedAlpha;
    const Size& size = m_marked->getContentSize();
    // A marked node of 100 by 50 gets a rectangle from (2, 2) to (98, 48).
    m_frame->drawRect(Vec2(kFrameInset, kFrameInset), Vec2(size.width - kFrameInset, size.height - kFrameInset),
                      Color4F(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, alpha));
}

void SelectNode::setTouchSelect(bool touchSelect)
{
    // Without this check a second true would replace the pointer to a listener that is still
    // registered, and a false without a listener would release null.
    if (m_touchSelect == touchSelect)
        return;
    m_touchSelect = touchSelect;
    EventDispatcher* dispatcher = m_marked->getEventDispatcher();
    if (!touchSelect) {
        dispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
        return;
    }
    m_touchListener = EventListenerTouchOneByOne::create(m_marked->getGLView());
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(false);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event*) {
        const Vec2 point = touch->getLocation();
        if (m_marked->isVisible() && m_marked->hitTest(int(point.x), int(point.y)))
            setNodeSelected(true);
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(m_marked->getGLView(), m_touchListener, kTouchPriority);
}

void SelectNode::setFramesShown(bool shown)
{
    s_framesShown = shown;
    // Frames are hidden when they are switched on too; the selected node's frame returns with the
    // next setNodeSelected(true) or setFrameStyle.
    for (SelectNode* node : selectNodes())
        node->setNodeSelected(false);
}

void SelectNode::setFrameStyle(bool focused)
{
    s_frameStyle = focused;
    // Goes through setNodeSelected, which makes the frame first if the node was selected while
    // frames were off.
    if (s_selected && s_framesShown)
        s_selected->setNodeSelected(true);
}

/*
 * Stacks panes from the bottom up inside one host that slides in over the status bar, and lets the
 * user drag their heights. layoutPanes is the centre: it adds up the heights of the shown panes,
 * sizes the host, starts a slide when one is needed and places each pane; adding a pane and ending
 * a drag both lead there. The slide in and the drag each keep a state, m_animating and m_resizing,
 * which the layout, cursor and touch methods test. During a drag only a guide line and a pending
 * height change; the pane is resized when the touch ends.
 */
#include "Classes/BottomPaneMaster.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/UIModule/GeneralModule/CPanelBase.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Hide.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

BottomPaneMaster* BottomPaneMaster::create(const Color3B& colour, float width, float height)
{
    auto* host = new BottomPaneMaster();
    return autoreleasedIf(host, host->init(colour, width, height));
}

bool BottomPaneMaster::init(const Color3B& colour, float width, float height)
{
    if (!initPanel(colour, Size(width, height), false))
        return false;
    const float scale = Quorvan::UIScale;
    setMaskShown(false);
    setAutoClose(false);
    setShowType(0);
    // The host slides away itself, and Escape leaves it alone.
    setHideAnimated(false);
    setEscEnabled(false);
    m_topLine = Sprite::create();
    m_topLine->setTextureRect(Rect(0, 0, width, scale));
    m_topLine->setAnchorPoint(Vec2(0, 1));
    m_topLine->setPosition(0, height);
    addChild(m_topLine, kLineZOrder);
    m_guide = Sprite::create();
    m_guide->setTextureRect(Rect(0, 0, width, kGuideHeight * scale));
    m_guide->setColor(Color3B(80, 80, 80));
    m_guide->setOpacity(80);
    m_guide->setAnchorPoint(Vec2(0, 0.5f));
    m_guide->setVisible(false);
    addChild(m_guide, kLineZOrder);
    // The skin colours the top line, so it is applied once the sprites exist.
    applySkin();
    return true;
}

void BottomPaneMaster::addPane(CPanelBase* pane)
{
    if (pane == nullptr || std::find(m_panes.begin(), m_panes.end(), pane) != m_panes.end())
        return;
    m_panes.push_back(pane);
    // With the anchor in the bottom left corner, layoutPanes can place a pane by the running sum
    // of the heights below it.
    pane->setAnchorPoint(Vec2::ZERO);
    addChild(pane);
    layoutPanes(false);
}

std::vector<CPanelBase*> BottomPaneMaster::shownPanes() const
{
    std::vector<CPanelBase*> shown;
    for (CPanelBase* pane : m_panes)
        if (pane->isShown())
            shown.push_back(pane);
    return shown;
}

void BottomPaneMaster::layoutPanes(bool animated)
{
    const std::vector<CPanelBase*> shown = shownPanes();
    // With no pane to show, the host slides out once; m_shown keeps a later call from starting
    // that slide again.
    if (shown.empty()) {
        if (m_shown)
            hidePanel();
        return;
    }
    float height = 0;
    for (CPanelBase* pane : shown)
        height += pane->getContentSize().height;
    const float width = getContentSize().width;
    sizeHost(width, height);
    // A slide still running began from the old height, so it starts again from below the window. A
    // host at rest only takes its new size.
    if (!m_shown || m_animating)
        showPanel();
    float y = 0;
    for (CPanelBase* pane : shown) {
        const Size size(width, pane->getContentSize().height);
        if (animated) {
            pane->animateTo(kPaneMoveSeconds, Vec2(0, y), size);
        } else {
            // A move left from an animated layout would go on pulling the pane away from the place
            // set here.
            pane->stopActionByTag(CPanelBase::kAnimateTag);
            pane->setPosition(0, y);
            pane->setPanelSize(size.width, size.height);
        }
        y += size.height;
    }
    if (WorldScene::exists())
        WorldScene::getInstance()->layoutChartWindows(false, 0, false);
}

void BottomPaneMaster::sizeHost(float width, float height)
{
    const float scale = Quorvan::UIScale;
    setContentSize(Size(width, height));
    m_topLine->setTextureRect(Rect(0, 0, width, scale));
    m_topLine->setPosition(0, height);
    m_guide->setTextureRect(Rect(0, 0, width, kGuideHeight * scale));
}

// Stretches the shown panes to the new width. Each keeps its own height: the height given is the
// host's alone and is not shared out among them.
void BottomPaneMaster::setHostSize(float width, float height)
{
    sizeHost(width, height);
    float y = 0;
    for (CPanelBase* pane : shownPanes()) {
        pane->animateTo(kPaneMoveSeconds, Vec2(0, y), Size(width, pane->getContentSize().height));
        y += pane->getContentSize().height;
    }
}

// The left edge for both slides. The column's width is in points and is scaled here; the dock's
// width is used as it is returned.
float BottomPaneMaster::slideX() const
{
    return LeftPanelMaster::getDockWidth() + WorldScene::kLeftColumnWidth * Quorvan::UIScale;
}

void BottomPaneMaster::showPanel()
{
    PopuPanelBase::showPanel();
    m_shown = true;
    // An earlier slide has to stop first: two moves would fight over the position, and a slide out
    // would end by hiding the host.
    stopActionByTag(kSlideTag);
    const float scale = Quorvan::UIScale;
    setPosition(slideX(), -getContentSize().height);
    Action* slide = Sequence::create(MoveTo::create(kSlideInSeconds, Vec2(slideX(), WorldScene::kStatusBarHeight * scale)),
                                     CallFunc::create([this] { m_animating = false; }));
    slide->setTag(kSlideTag);
    runAction(slide);
    // The slide's last step clears this. A slide that is stopped early does not get there, so
    // hidePanel clears the flag itself.
    m_animating = true;
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setSceneInputEnabled(true);
}

void BottomPaneMaster::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The base hid it at once: it stays to slide out.
    setVisible(true);
    m_shown = false;
    m_animating = false;
    stopActionByTag(kSlideTag);
    Action* slide =
        Sequence::create(MoveTo::create(kSlideOutSeconds, Vec2(slideX(), -getContentSize().height)), Hide::create());
    slide->setTag(kSlideTag);
    runAction(slide);
}

void BottomPaneMaster::centerInWindow(int /*width*/, int /*height*/) {}

void BottomPaneMaster::applySkin()
{
    PopuPanelBase::applySkin();
    m_topLine->setColor(SkinDataBase::getCurColor(7));
    tintBackground(Color3B::WHITE);
    setOpacity(0);
}

// ---- the border drag

CPanelBase* BottomPaneMaster::borderAt(float y) const
{
    // The strip lies inside the pane, just under its top edge. At scale 1, panes 200 and 300 high
    // answer for y from 190 to 200 and from 490 to 500.
    const float reach = kBorderReach * Quorvan::UIScale;
    float sum = 0;
    for (CPanelBase* pane : shownPanes()) {
        sum += pane->getContentSize().height;
        if (y >= sum - reach && y <= sum)
            return pane;
    }
    return nullptr;
}

void BottomPaneMaster::setCursor(int shape)
{
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setCursor(shape, this);
}

bool BottomPaneMaster::onMouseMoveAt(float x, float y)
{
    // The move is claimed without looking for a border, so the resize cursor stays when the
    // pointer runs ahead of it.
    if (m_resizing != nullptr)
        return true;
    const Vec2 point = convertToNodeSpace(Vec2(x, y));
    const Size& size = getContentSize();
    const bool over = point.x >= 0 && point.x <= size.width && point.y >= 0 && point.y <= size.height;
    if (m_shown && over && borderAt(point.y) != nullptr) {
        setCursor(kResizeCursor);
        return true;
    }
    if (EventBaseNode::getHoveredNode() == this)
        setCursor(kArrowCursor);
    return false;
}

bool BottomPaneMaster::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!m_shown || !isVisible() || !hitTestTouch(touch))
        return false;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    m_resizing = borderAt(point.y);
    if (m_resizing == nullptr)
        return false;
    // Zero stands for a drag that has not moved: onTouchEnded then leaves the pane's height as it
    // was.
    m_pendingHeight = 0;
    m_guide->setPosition(0, point.y);
    m_guide->setVisible(true);
    return true;
}

void BottomPaneMaster::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (m_resizing == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const Size window = Director::getInstance()->getWinSizeForView(getGLView());
    // The border never climbs into the top bar's reach.
    const float y = convertToNodeSpace(touch->getLocation()).y;
    // Above this limit the move is ignored, and the last pending height stands.
    if (touch->getLocation().y >= window.height - WorldScene::kStatusBarHeight * scale - WorldScene::kTopBarHeight * scale -
                                           kTopRoom * scale)
        return;
    // The dragged pane starts where the one beneath it ends, or at 0 for the lowest. With bottom
    // at 200 and scale 1, a touch at y 450 gives a height of 250; at y 300 it gives the least,
    // 186, and the guide stops at 386.
    float bottom = 0;
    for (CPanelBase* pane : shownPanes()) {
        if (pane == m_resizing)
            break;
        bottom = pane->getPositionY() + pane->getContentSize().height;
    }
    m_pendingHeight = std::max(y - bottom, kMinimumHeight * scale);
    m_guide->setPositionY(bottom + m_pendingHeight);
}

void BottomPaneMaster::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
    if (m_resizing == nullptr)
        return;
    m_guide->setVisible(false);
    if (m_pendingHeight >= kMinimumHeight * Quorvan::UIScale)
        m_resizing->setPanelSize(getContentSize().width, m_pendingHeight);
    m_pendingHeight = 0;
    m_resizing = nullptr;
    // The layout reads the pane's new height back, fits the host around it and moves up the panes
    // above.
    layoutPanes(false);
    setCursor(kArrowCursor);
}

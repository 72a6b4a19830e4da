/*
 * Gives docked panels their common sizing, border line, touch filter and selection. The border is
 * optional: sizing and recolouring skip it until addOverlay has made it. Showing a panel selects
 * it, and switching its touch on or off selects or deselects it, through the SelectNode base that
 * is handed the panel itself.
 */
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"

using namespace engine;

LeftPanelBase::LeftPanelBase() : SelectNode(this) {}

bool LeftPanelBase::initDockedPanel(const Color3B& colour, float width, float height, bool inMainWindow)
{
    if (!initPanel(colour, width, height))
        return false;
    m_inMainWindow = inMainWindow;
    return true;
}

void LeftPanelBase::onShow()
{
    CPanelBase::onShow();
    setNodeSelected(true);
}

void LeftPanelBase::setPanelSize(float width, float height)
{
    setTextureRect(Rect(0, 0, width, height));
    setContentSize(Size(width, height));
    if (getFrame() != nullptr)
        drawSelectionFrame();
    if (m_border != nullptr) {
        m_border->setTextureRect(Rect(0, 0, float(getBorderWidth()), height));
        m_border->setPosition(width, 0);
    }
}

void LeftPanelBase::setTouchEnabled(bool enable)
{
    CPanelBase::setTouchEnabled(enable);
    setNodeSelected(enable);
}

bool LeftPanelBase::onTouchBegan(Touch* touch, Event* event)
{
    const auto* touchEvent = dynamic_cast<const EventTouch*>(event);
    // An event that is not an EventTouch casts to null and passes this test; only a known move is
    // refused.
    if (!isVisible() || (touchEvent != nullptr && touchEvent->getEventCode() == EventTouch::EventCode::MOVED) ||
        !isAncestorsVisible())
        return false;
    const Vec2 location = touch->getLocation();
    return hitTest(int(location.x), int(location.y));
}

int LeftPanelBase::getDefaultWidth() const
{
    return int(380 * Quorvan::UIScale);
}

int LeftPanelBase::getBorderWidth() const
{
    // The cast drops the fraction: at scale 1.5, 4.5 becomes 4.
    return int(3 * Quorvan::UIScale);
}

void LeftPanelBase::addOverlay()
{
    if (m_border != nullptr)
        return;
    const Size& size = getContentSize();
    m_border = Sprite::create();
    if (m_border == nullptr)
        return;
    m_border->setTextureRect(Rect(0, 0, float(getBorderWidth()), size.height));
    // Anchored at its right edge, the line lies inside the panel: at scale 1 and width 380 it
    // covers 377 to 380.
    m_border->setAnchorPoint(Vec2(1, 0));
    m_border->setPosition(size.width, 0);
    m_border->setColor(SkinDataBase::getCurColor(6));
    addChild(m_border, kBorderZOrder);
}

void LeftPanelBase::setGLView(GLView* view)
{
    CPanelBase::setGLView(view);
    if (isTouchListening()) {
        // Off and on again registers the listener anew. The base version is named explicitly
        // because this class's override would also deselect and reselect the panel.
        CPanelBase::setTouchEnabled(false);
        CPanelBase::setTouchEnabled(true);
    }
}

void LeftPanelBase::setPanelLinks(LeftPanelBase* previous, LeftPanelBase* next)
{
    m_previous = previous;
    m_next = next;
}

void LeftPanelBase::applySkin()
{
    if (m_border != nullptr)
        m_border->setColor(SkinDataBase::getCurColor(6));
}

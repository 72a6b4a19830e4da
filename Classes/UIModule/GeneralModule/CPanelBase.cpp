/*
 * Gives docked panels a tinted rectangle, a shown flag, a touch listener and an animated move with
 * resize. initPanel makes the rectangle before it calls initContent, so a derived panel can place
 * its children against a known size. The click, resize and touch hooks do nothing here, and
 * animateTo relies on the derived setPanelSize for the resizing.
 */
#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include "Classes/Actions/ExScaleWindows.h"
#include "Classes/UIModule/GeneralModule/OwnListeners.h"

using namespace engine;

CPanelBase::~CPanelBase()
{
    removeOwnListener(m_eventDispatcher, m_touchListener);
}

bool CPanelBase::initPanel(const Color3B& colour, float width, float height)
{
    if (!initWithTexture(nullptr, Rect(0, 0, width, height)))
        return false;
    setColor(colour);
    initContent();
    return true;
}

void CPanelBase::setPanelSize(float /*width*/, float /*height*/) {}

void CPanelBase::onButtonClick(PanelButton* /*button*/) {}

void CPanelBase::onShow()
{
    setVisible(true);
    m_shown = true;
}

void CPanelBase::onHide()
{
    setVisible(false);
    m_shown = false;
}

void CPanelBase::setTouchEnabled(bool enable)
{
    if (!getGLView() || m_touchListening == enable)
        return;
    m_touchListening = enable;
    if (!enable) {
        removeOwnListener(m_eventDispatcher, m_touchListener);
        return;
    }
    // The swallow flag is handed over only here, so a later change takes effect when touches are
    // next switched off and on.
    m_touchListener = createOwnTouchListener(this, m_swallowTouches);
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

bool CPanelBase::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
    // Claims nothing, so the touch goes on to what lies beneath even while swallowing is set.
    return false;
}

void CPanelBase::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void CPanelBase::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void CPanelBase::animateTo(float duration, const Vec2& position, const Size& size)
{
    // Two running animations would both write position and size, so the earlier one ends wherever
    // it has got to.
    stopActionByTag(kAnimateTag);
    ExScaleWindows* action = ExScaleWindows::create(duration, getPosition(), position, getContentSize(), size,
                                                    [this](const Vec2& stepPosition, const Size& stepSize) {
                                                        setPosition(stepPosition);
                                                        setPanelSize(float(int(stepSize.width)),
                                                                     float(int(stepSize.height)));
                                                    });
    action->setTag(kAnimateTag);
    runAction(action);
}

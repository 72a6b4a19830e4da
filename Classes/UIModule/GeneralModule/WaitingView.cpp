/*
 * Keeps a single overlay that blocks input while work is under way, and decides when it goes away.
 * getInstance makes it on demand and hangs it in the running scene; the message layer reaches it
 * through the adapter that install registers. All showing and hiding passes through setShown,
 * which sets the flag and the spinner and calls onShow or onHide to lock or free input. Timers are
 * actions on the view and on its spinner, so each new show or accepted switch first calls
 * stopTimers, or an old timer could hide the new show.
 */
#include "Classes/UIModule/GeneralModule/WaitingView.h"

#include "Classes/Actions/EXDelayFuncB.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/UIModule/GeneralModule/OwnListeners.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventMouse.h"
#include "engine/director/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

WaitingView* s_instance = nullptr;

// The overlay as the message layer reaches it.
class MessageLayerOverlay : public LoadingOverlay {
public:
    void showLoading(float seconds, bool stay) override { WaitingView::getInstance()->showLoading(seconds, stay); }
    void switchLoading(bool on, float seconds, bool reset) override
    {
        WaitingView::getInstance()->switchLoading(on, seconds, reset);
    }
    void hideLoading() override { WaitingView::getInstance()->hideLoading(); }
    // Checks exists first, so that merely asking does not create the overlay.
    bool isLoading() const override { return WaitingView::exists() && WaitingView::getInstance()->isLoading(); }
};

}  // namespace

WaitingView* WaitingView::getInstance()
{
    if (s_instance == nullptr) {
        auto* view = new WaitingView();
        const Size window = Director::getInstance()->getWinSizeForView(nullptr);
        // A plain rectangle and a sprite: nothing here fails but a broken
        // build, and the callers still get an overlay to talk to.
        if (!view->initPanel(Color3B::WHITE, window.width, window.height))
            APPLOG(applog::LOG_LEVEL_ERROR, "WaitingView init failed");
        view->autorelease();
        view->setVisible(false);
        // A weak pointer: the parent scene holds the reference, and the destructor clears this
        // when the view is destroyed.
        s_instance = view;
    }
    // The scene keeps it; made before there is one, it lives to the end of
    // the frame and the next call makes it again.
    if (s_instance->getParent() == nullptr) {
        if (Scene* scene = Director::getInstance()->getRunningScene())
            scene->addChild(s_instance, kZOrder);
    }
    return s_instance;
}

bool WaitingView::exists() { return s_instance != nullptr; }

bool WaitingView::isShowing() { return s_instance != nullptr && s_instance->m_isLoading; }

void WaitingView::install()
{
    // Static because only its address is handed over; it must outlast every use by the message
    // layer.
    static MessageLayerOverlay overlay;
    NetNeighbours::setLoading(&overlay);
}

WaitingView::~WaitingView()
{
    // The mouse listener's callbacks capture this view, so the listener must go before the view
    // does.
    setMouseEnabled(false);
    if (s_instance == this)
        s_instance = nullptr;
}

void WaitingView::initContent()
{
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    setContentSize(window);
    // Cut to whole units so that the panel does not sit between pixels: a window 1365 wide gives
    // 682, not 682.5.
    setPosition(float(int(window.width / 2)), float(int(window.height / 2)));
    setOpacity(0);
    m_spinner = Sprite::createWithSpriteFrameName("loading_00.png");
    if (m_spinner == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "WaitingView lacks frame loading_00.png");
        // An empty sprite stands in because switchLoading runs its closing timer on the spinner;
        // with no node to run it, the show would not end by itself.
        m_spinner = Sprite::create();
    }
    m_spinner->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_spinner->setPosition(float(int(window.width)) * 0.5f, float(int(window.height)) * 0.22f);
    addChild(m_spinner, kSpinnerZ, kSpinnerTag);
}

void WaitingView::onWindowResized(float width, float height)
{
    setContentSize(Size(width, height));
    setPosition(float(int(width / 2)), float(int(height / 2)));
    if (m_spinner != nullptr)
        m_spinner->setPosition(width * 0.5f, height * 0.28f);
}

void WaitingView::onShow()
{
    CPanelBase::onShow();
    setTouchEnabled(true);
    setMouseEnabled(true);
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setSceneInputEnabled(false);
}

void WaitingView::onHide()
{
    CPanelBase::onHide();
    setTouchEnabled(false);
    setMouseEnabled(false);
    // A popup still open (a sign-in panel under a reply's overlay) keeps the
    // scene's input off.
    WidgetWorld* world = WidgetNeighbours::world();
    if (world != nullptr && !PopuPanelBase::hasShownPopups())
        world->setSceneInputEnabled(true);
}

bool WaitingView::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
    return true;
}

void WaitingView::onMouseMove(EventMouse* /*event*/) {}

void WaitingView::onMouseScroll(EventMouse* event)
{
    event->stopPropagation();
}

void WaitingView::setMouseEnabled(bool enable)
{
    if (!enable) {
        removeOwnListener(m_eventDispatcher, m_mouseListener);
        return;
    }
    // onShow also runs when the overlay is already showing, so an existing listener is kept rather
    // than joined by a second one. Without a window view there is nothing to listen to.
    if (m_mouseListener != nullptr || getGLView() == nullptr)
        return;
    m_mouseListener = EventListenerMouse::create(getGLView());
    m_mouseListener->retain();
    m_mouseListener->onMouseMove = [this](EventMouse* event) { onMouseMove(event); };
    m_mouseListener->onMouseScroll = [this](EventMouse* event) { onMouseScroll(event); };
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_mouseListener, this);
}

void WaitingView::setShown(bool on)
{
    // Set before the hooks run, so code they call already sees the new state.
    m_isLoading = on;
    if (m_spinner != nullptr)
        m_spinner->setVisible(on);
    if (on)
        onShow();
    else
        onHide();
}

void WaitingView::stopTimers()
{
    // Both nodes need clearing: the spinner carries the animation and switchLoading's closing
    // timer, the view carries showLoading's hide timer and the half-second mark.
    if (m_spinner != nullptr)
        m_spinner->stopAllActions();
    stopAllActions();
}

void WaitingView::startSpinner()
{
    if (m_spinner == nullptr)
        return;
    // Read at each start, so a changed skin takes effect the next time the overlay shows.
    m_spinner->setColor(SkinDataBase::getCurColor(5));
    if (Animate* animate = AnimationMgr::getAnimate("loading"))
        m_spinner->runAction(RepeatForever::create(animate));
}

void WaitingView::showLoading(float seconds, bool stay)
{
    stopTimers();
    // The timers of a switched-on show went with the actions: a switch state
    // left at "starting" would have later switches ignored with the input
    // locked.
    m_switchState = kIdle;
    setShown(true);
    if (!stay)
        runAction(EXDelayFuncB::create(seconds, &WaitingView::setShown, false));
    startSpinner();
}

void WaitingView::hideLoading()
{
    stopTimers();
    m_switchState = kIdle;
    setShown(false);
}

void WaitingView::switchLoading(bool on, float seconds, bool reset)
{
    // Recorded even when the call is ignored below, because onStartingEnd acts on the latest
    // request. Shown at 0 s and asked to hide at 0.2 s, the overlay stays until 0.5 s and hides
    // then; asked to show again at 0.3 s, it stays up.
    m_lastRequest = on;
    if (reset)
        m_switchState = kIdle;
    // While starting, a further switch changes neither display nor timers, so a second "on" does
    // not extend the time. With reset the state is idle by now and the call acts at once.
    if (m_switchState == kStarting)
        return;
    stopTimers();
    setShown(on);
    if (!on)
        return;
    m_switchState = kStarting;
    // At 0.5 seconds or less there is no separate mark: with 0.3, the closing timer below ends the
    // show at 0.3 s and sets the state back to idle.
    if (seconds > kMinimumSeconds)
        runAction(Sequence::create(DelayTime::create(kMinimumSeconds), CallFunc::create([this] { onStartingEnd(); })));
    startSpinner();
    if (m_spinner != nullptr) {
        // Runs on the spinner beside the animation. It outlives the half-second mark when the show
        // goes on, and ends it after the full seconds counted from the start.
        m_spinner->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] {
                                                  setShown(false);
                                                  m_switchState = kIdle;
                                              })));
    }
}

void WaitingView::onStartingEnd()
{
    // Still wanted: the closing timer is left running, and from here a hide takes effect
    // immediately because the state is no longer kStarting.
    if (m_lastRequest) {
        m_switchState = kRunning;
        return;
    }
    // A hide was asked for during the first half second. This also cancels the closing timer,
    // which would otherwise still be waiting to fire.
    stopTimers();
    setShown(false);
    m_switchState = kIdle;
}

#include "Classes/MainScene.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/CaptionPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SelectNode.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/window/GLViewImpl.h"

namespace {

MainScene* s_instance = nullptr;

constexpr int kCaptionZOrder = 10001;
// The caption band's height and the width of its buttons at the right end,
// in points of interface scale 1.
constexpr float kCaptionHeight = 25.0f;
constexpr float kCaptionButtonsWidth = 180.0f;
constexpr float kTickInterval = 1.0f;
// The side of the floating-window button's tooltip arrow.
constexpr int kFloaterTipsMode = 4;

}  // namespace

MainScene* MainScene::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    MainScene* scene = new MainScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    // The instance holds its own reference for the rest of the run.
    s_instance = scene;
    if (CaptionPanel* caption = scene->m_captionPanel) {
        if (PanelButton* floater = caption->getButton(CaptionPanel::kFloater)) {
            floater->setTipsInfo("showFloatingWindow", true);
            floater->setTipsMode(kFloaterTipsMode);
        }
    }
    return s_instance;
}

void MainScene::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    MainScene* scene = s_instance;
    s_instance = nullptr;
    scene->release();
}

MainScene::MainScene()
{
    engine::GLView* mainView = m_director->getOpenGLView();
    listen(mainView, "glview_window_resized", &MainScene::onWindowResized);
    listen(mainView, "glview_window_focused", &MainScene::onFocusedMain);
    listen(mainView, "glview_window_unfocused", &MainScene::onUnFocusedMain);
    listen(mainView, "glview_window_onClose", &MainScene::onWindowClose);
    // The server clock ticks on; what shows changes only at a daylight-saving
    // switch or the morning's phase reset, which mark it.
    getScheduler()->schedulePoll(engine::scheduleSelector(&MainScene::tick), this, kTickInterval, !isRunning());
}

MainScene::~MainScene()
{
    if (WidgetNeighbours::mainTips() == m_tips.get())
        WidgetNeighbours::setMainTips(nullptr);
    for (engine::EventListenerCustom* listener : m_listeners)
        m_eventDispatcher->removeEventListener(listener);
}

bool MainScene::init()
{
    if (!initWithView(nullptr))
        return false;
    m_tips = std::make_unique<ShowTipsNode>();
    m_tips->initTips(this);
    WidgetNeighbours::setMainTips(m_tips.get());

    engine::GLView* mainView = m_director->getOpenGLView();
    m_captionPanel = CaptionPanel::create();
    if (m_captionPanel != nullptr) {
        m_captionPanel->setAnchorPoint(engine::Vec2(0, 0));
        placeCaptionPanel();
        // The window starts restored: the maximise button shows.
        m_captionPanel->showRestoreButton(true);
        m_captionPanel->setGLView(mainView);
        addChild(m_captionPanel, kCaptionZOrder);
    }
    if (auto* window = dynamic_cast<engine::GLViewImpl*>(mainView))
        window->setCaptionRightMargin(int(kCaptionButtonsWidth * Quorvan::UIScale));

    // Sprites draw in full colour at normal brightness.
    if (engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgramName(
            engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)) {
        state->setUniformFloat("u_saturation", 1.0f);
        state->setUniformFloat("u_brightness", 1.0f);
    }
    return true;
}

void MainScene::listen(engine::GLView* view, const char* eventName, void (MainScene::*handler)())
{
    m_listeners.push_back(m_eventDispatcher->addCustomEventListener(
        view, eventName, [this, handler](engine::EventCustom*) { (this->*handler)(); }));
}

void MainScene::listenFocusEvents(engine::GLView* view)
{
    listen(view, "glview_window_focused", &MainScene::onFocusedMini);
    listen(view, "glview_window_unfocused", &MainScene::onUnFocusedMini);
}

void MainScene::placeCaptionPanel()
{
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    m_captionPanel->setPosition(window.width, window.height - kCaptionHeight * Quorvan::UIScale);
}

void MainScene::onWindowResized()
{
    ReSizeNode::notifyAll();
    if (m_captionPanel != nullptr) {
        placeCaptionPanel();
        m_captionPanel->updateMaximizeButton();
    }
    // The notices follow the window: the stack keeps to its corner, the
    // newest toast moves to a quarter of the height.
    if (RemindManagerPanel::exists())
        RemindManagerPanel::getInstance()->placeInWindow();
    MessageBoxExW::getInstance()->onWindowResized();
}

void MainScene::onWindowClose()
{
    if (WorldScene::exists()) {
        WorldScene::getInstance()->confirmExit();
        return;
    }
    // The run loop ends the Director on its next pass and the program then
    // leaves with status 0, its threads stopped in order.
    engine::Director::getInstance()->end();
}

void MainScene::onFocusedMain()
{
    m_mainFocused = true;
    APPLOG(applog::LOG_LEVEL_INFO, "main focused......");
    passFocus();
}

void MainScene::onUnFocusedMain()
{
    m_mainFocused = false;
    APPLOG(applog::LOG_LEVEL_INFO, "main UnFocused......");
    passFocus();
}

void MainScene::onFocusedMini()
{
    m_miniFocused = true;
    APPLOG(applog::LOG_LEVEL_INFO, "mini focused......");
    passFocus();
}

void MainScene::onUnFocusedMini()
{
    m_miniFocused = false;
    APPLOG(applog::LOG_LEVEL_INFO, "mini UnFocused......");
    passFocus();
}

void MainScene::passFocus()
{
    SelectNode::setFrameStyle(m_mainFocused || m_miniFocused);
}

void MainScene::tick(float /*elapsed*/)
{
    const uint64_t now = tickServerTime();
    applyDaylightSaving(now);

    // The markets' morning is on the exchange's clock.
    const LocalTime time = exchangeTimeFields(int64_t(now));
    if (time.weekday == 0 || time.weekday == 6)
        return;
    if (!m_phaseCleared && time.hour == 9 && time.minute == 29) {
        m_phaseCleared = true;
        engine::ChangeMark::mark();
        StockData::getInstance()->clearPhaseState(now);
    } else if (m_phaseCleared && time.hour == 9 && time.minute == 30) {
        m_phaseCleared = false;
    }
}

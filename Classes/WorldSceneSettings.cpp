/*
 * Handles the moments when a user's state is stored or dropped: saving settings, closing the
 * settings dialog, signing out and ending the program. saveSettings is the shared step, run by
 * clearUserState before it wipes anything and by refreshView on the exits that save.
 * signOutAndRefresh builds on signOut, which builds on clearUserState, while each route through
 * refreshView ends in froceShutDown. Panels, bars and chart windows may not exist, so they are
 * tested for null before use.
 */
#include "Classes/WorldScene.h"

#include "Classes/BottomPanel.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserMessageViews.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/OrderScrollView.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"
#include "engine/window/GLView.h"

// The settings go one way per call: to the server when upload is set and the login type is 0,
// otherwise to saveSetting. A caller that wants both, like refreshView, must call saveSetting
// itself. changeFlag counts only for the upload.
void WorldScene::saveSettings(bool upload, bool changeFlag)
{
    // Without the panes there is no layout to store: the stored one stays.
    if (ChartWindows* charts = WorldNeighbours::charts()) {
        charts->saveAllDrawingTools();
        SettingData::getInstance()->saveWindowsLayout();
    }
    if (upload && UserData::getInstance()->getLoginType() == 0)
        UserDataNet::getInstance()->requestSettingChange(changeFlag);
    else
        SettingData::getInstance()->saveSetting();
}

void WorldScene::reloadSettings()
{
    SettingData* settings = SettingData::getInstance();
    // The dialog's values must not store the pane list meanwhile.
    settings->setLayoutFrozen(true);
    toggleSettingPanel(false);
    if (m_settingPanel != nullptr)
        m_settingPanel->hideQuietly();
    // Lifted before the early return below, so that neither way out leaves the layout frozen.
    settings->setLayoutFrozen(false);
    if (engine::Director::getInstance()->isMainViewShown())
        return;
    if (MiniWindow* mini = MiniWindow::ifMade()) {
        // The stored size is unscaled: a width of 300 at a scale of 1.5 gives a window 450 wide.
        const float scale = Quorvan::UIScale;
        mini->resize(engine::Size(float(settings->miniWindowWidth.get()) * scale,
                                  float(settings->miniWindowHeight.get()) * scale));
    }
}

void WorldScene::clearUserState()
{
    // The save comes first, while the chart windows, the user data and the setting items that it
    // works from have not yet gone through the resets below.
    saveSettings(true, true);
    if (m_tradingPanel != nullptr && m_tradingPanel->getPanel()->isShown())
        switchLeftPanel(kTrading, false);
    // In the mini window mode the docked panels are left as they are and only the mini window is
    // hidden.
    if (!isMiniWindowMode()) {
        if (m_dockMaster != nullptr) {
            for (int type : {kNews, kCalendar, kFavorites}) {
                DockedPanel* panel = dockedPanel(type);
                if (panel != nullptr && panel->getPanel()->isShown())
                    switchLeftPanel(type, false);
            }
        }
    } else if (MiniWindow* mini = MiniWindow::ifMade()) {
        mini->hide();
    }
    if (m_topBar != nullptr) {
        m_topBar->resetUserArea();
        m_topBar->setBalance("0.00");
    }

    OrderScrollView::refreshAll();
    // Fetched once and used twice: the filter dates are reset here, the orders themselves are
    // cleared near the end.
    DemoOrderStore* orders = TradeNeighbours::orders();
    if (orders != nullptr)
        orders->resetFilterDates();
    if (DemoOrderEntry* entry = liveDemoOrder())
        entry->getPanel()->hidePanel();
    UserMessageViews* userViews = UserMessages::getInstance()->getViews();
    if (userViews != nullptr)
        userViews->clearInformation();
    if (PopupLayer::exists()) {
        PopupLayer::getInstance()->hideInfoPanels();
        PopupLayer::getInstance()->resetAlertList();
    }
    BusinessManager::getInstance()->clearDataCache();
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->resetAllWindows();
    if (m_topBar != nullptr)
        m_topBar->clearSymbolTabs();
    UserData::getInstance()->resetUser();
    // Anything not saved by the call at the top is out of reach from here on.
    SettingData::getInstance()->initItems();
    StockData* symbols = StockData::getInstance();
    symbols->resetFavoriteRanks();
    symbols->resetFavoriteIndexes();
    symbols->resetHistoryIndexes();
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->clearLists();
    favorites->clearWarnings();
    favorites->setWarningsLoaded(0);
    CHandleTransactionMsg::getInstance()->setOrdersReady(0);
    if (m_favoritePanel != nullptr)
        m_favoritePanel->clearList();
    CalendarData::getInstance()->selectToday();
    SessionMgr* session = SessionMgr::getInstance();
    session->flushEvents();
    session->clearEvents();
    if (orders != nullptr)
        orders->clearAll();
    if (RankingList* ranking = TradeNeighbours::ranking())
        ranking->clear();
    if (userViews != nullptr)
        userViews->clearUserNews();

    m_layoutId = -1;
    m_userSettingsReady = false;
    m_connectCount = 0;
    UserData::getInstance()->clearSession();
    UserData::getInstance()->clearAccount();
    HandleIcbcMetalMsg::getInstance()->setConnected(false);
}

// clearUserState must run before the login data is reset, because its save may still send an
// upload for the user who is leaving.
void WorldScene::signOut()
{
    clearUserState();
    m_gatewayLoggedIn = false;
    CHandleMsg::getInstance()->reSetLoginData();
}

void WorldScene::signOutAndRefresh()
{
    signOut();
    showLoginPanel();
}

// Ends the program in one of three ways: at once without saving when there is no user directory,
// at once after a local save when the login type is not 0, and otherwise after an upload that gets
// a limited time to finish.
void WorldScene::refreshView()
{
    if (isMiniWindowMode()) {
        if (MiniWindow* mini = MiniWindow::ifMade())
            mini->hideAtExit();
    }
    // The window disappears right away, although the program may go on running for as long as
    // kExitUploadWait.
    if (engine::GLView* window = m_director->getOpenGLView())
        window->setWindowShown(false);
    UserData* user = UserData::getInstance();
    if (user->getUserDir().empty()) {
        froceShutDown(1);
        return;
    }
    if (user->getLoginType() != 0) {
        saveSettings(false, false);
        froceShutDown(1);
        return;
    }
    // Set before the upload is requested, so that no answer can arrive ahead of the flag.
    CHandleMsg::getInstance()->setExitPending(true);
    // The layout goes into the settings and up, then the local copy too: an
    // upload that never arrives loses nothing.
    saveSettings(true, false);
    // With login type 0 the call above took the upload branch, which does not call saveSetting.
    SettingData::getInstance()->saveSetting();
    // The upload's answer ends the program sooner (UserDataNet).
    runAction(engine::Sequence::create(engine::DelayTime::create(kExitUploadWait),
                                       engine::CallFunc::create([this] { froceShutDown(0); }), nullptr));
}

// The code goes only into the log line; the steps are the same for each value.
void WorldScene::froceShutDown(int code)
{
    APPLOG(applog::LOG_LEVEL_INFO, "[%d]quorvan exit .....................", code);
    if (UserMessageViews* userViews = UserMessages::getInstance()->getViews())
        userViews->clearUserNews();
    CHandleMsg::getInstance()->shutdown();
    CHandleMsg::destroyInstance();
    // Stopping the actions also drops the delayed call that refreshView may have waiting, so a
    // shutdown that came sooner is not repeated by it.
    unscheduleAllCallbacks();
    stopAllActions();
    // The run loop ends the Director on its next pass; the program's end
    // then stops the logger, which writes out what it holds.
    engine::Director::getInstance()->end();
}

// The value is stored even when there are no chart panes to show it.
void WorldScene::applyChartSetting(bool value)
{
    SettingData::getInstance()->mCross.set(value);
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->setTrackingCross(value);
}

void WorldScene::applyInverseColor(bool inverse)
{
    StockData::getInstance()->setRiseColorMode(inverse ? 1 : 0);
    if (m_tradingPanel != nullptr)
        m_tradingPanel->setColorsInverted(inverse);
}

void WorldScene::refreshNewsCalendarCharts()
{
    if (m_newsPanel != nullptr)
        m_newsPanel->refresh();
    if (m_calendarPanel != nullptr)
        m_calendarPanel->refresh();
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->refreshAllWindows();
}

void WorldScene::updateBottomBar()
{
    if (m_bottomBar != nullptr)
        m_bottomBar->refresh();
}

void WorldScene::forwardToBottomBar(int value)
{
    if (m_bottomBar != nullptr)
        m_bottomBar->setTimeZone(value);
}

// Without chart panes the caller's vector stays as it was passed in.
void WorldScene::getAllChartWindows(std::vector<ChartLayoutSource*>& windows)
{
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->getAllWindows(windows);
}

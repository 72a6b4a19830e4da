/*
 * Carries the scene through a connect, passes pushed data on, works out which symbols need quotes,
 * and asks before a window or a chart closes. The connect sequence waits until stock data, gateway
 * login and user settings are all there, then restores the layout the first time and only
 * refreshes the charts' quotes on later passes. Quotes go into the shared stores first and to
 * events and open panels after that. Subscriptions are built afresh from whatever is open at the
 * time of the call, so they have to be sent again when that changes. The dialogs report their
 * answer as a tag, where 2 means go ahead.
 */
#include "Classes/WorldScene.h"

#include "Classes/BottomPanel.h"
#include "Classes/ChartLayoutTable.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceQuoteMap.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/H5FutureData.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserMessageViews.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/MiniRemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/UIModule/GeneralModule/ChartPane.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"

#include <algorithm>

namespace {

constexpr float kServerMessageSeconds = 10;
// Used for the stage's fade and for the scene's wait before it lays itself out again; the two must
// stay equal, or the relayout would run at a different moment from the stage's removal.
constexpr float kConnectingFadeSeconds = 0.2f;
// A dialog that closed leaves its parent this long after.
constexpr float kDialogRemoveDelay = 0.01f;

}  // namespace

// ---- the connect sequence

bool WorldScene::isConnectedFinisded()
{
    // Three answers arrive independently, so this can be called after each one; it does nothing
    // until the last of them is in. The counter below is not touched by a call that fails here.
    if (!StockData::getInstance()->isLoaded() || !m_gatewayLoggedIn || !m_userSettingsReady)
        return false;
    // The counter is raised on each pass that gets this far. The first pass reads 0 and builds the
    // scene; the second reads 1 and takes the reconnect branch, which leaves the layout alone.
    if (m_connectCount++ == 0) {
        // The downloaded lists are applied before enterLayout() reopens the panels that may show
        // them.
        FavoritesData::getInstance()->applyDownloadedLists();
        UserCenterNet::getInstance()->requestHotSymbols();
        enterLayout();
        // If restoring the layout left no usable layout number, layout 0 is set and its windows
        // are created, so the scene does not start without an arrangement.
        if (!ChartLayoutTable::isValid(m_layoutId))
            setLayout(0, true);
        removeConnectingStage();
        m_connectFinished = true;
    } else {
        QuoteRequests::requestAllKlineQuote();
        APPLOG(applog::LOG_LEVEL_INFO, "on reconnect...");
    }
    // Passing false skips the connecting-stage test, so the request goes out even if the stage
    // still reports that it exists.
    setAdvSubscription(false);
    // The gateway forgets the tick codes on every connect.
    subscribeChartTicks();
    return true;
}

void WorldScene::removeConnectingStage()
{
    ConnectingStage* connecting = ShellNeighbours::connecting();
    // Without a stage there is nothing to fade, and the relayout at the end is skipped as well.
    if (connecting == nullptr || !connecting->exists())
        return;
    // The stage is marked before its layer is looked at, so the mark is set even when there is no
    // layer to fade.
    connecting->markConnected();
    engine::Node* layer = connecting->getConnectingLayer();
    if (layer == nullptr)
        return;
    // A fade changes the opacity of the layer itself; with cascading on, its children fade along
    // with it.
    layer->setCascadeOpacityEnabled(true);
    // The layer removes itself once the fade is done. The relayout that follows runs on the scene,
    // because actions of the layer would end with its removal.
    layer->runAction(engine::Sequence::create(engine::FadeOut::create(kConnectingFadeSeconds),
                                              engine::RemoveSelf::create()));
    // The frame takes the room again once the stage has gone.
    runAction(engine::Sequence::create(engine::DelayTime::create(kConnectingFadeSeconds),
                                       engine::CallFunc::create([this] { relayoutToWindow(); })));
}

void WorldScene::refreshNetState()
{
    if (m_bottomBar == nullptr)
        return;
    // The bar shows two separate connections: the first flag is the quote socket, the second the
    // trading socket. One can be up while the other is down.
    m_bottomBar->setNetState(CHandleMsg::getInstance()->getConnState() == CHandleMsg::kConnected,
                             CHandleTransactionMsg::getInstance()->getSocketState() == CHandleTransactionMsg::kConnected);
}

void WorldScene::SetKlineSocketConnectEvent(int state)
{
    // Only state 1 (connected) and state 4 (closed) are handled; other values pass through without
    // effect.
    if (state == 1) {
        // The notice may have gone up in either window.
        if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
            notices->hideReconnect();
        if (MiniRemindManagerPanel::exists())
            MiniRemindManagerPanel::getInstance()->hideReconnect();
        APPLOG(applog::LOG_LEVEL_INFO, "quote socket on connect!!!!!!!!!!!!!!!!!!!!!");
        // News and chart history are requested again on connect, so that what came in while the
        // socket was down is filled in.
        if (NewsHistory* news = WorldNeighbours::newsHistory())
            news->reloadFirstPage();
        if (ChartWindows* charts = WorldNeighbours::charts())
            charts->requestAllLatestHistory();
    } else if (state == 4) {
        // The notice goes up in one window, the one noticeStack() picks now. The user may change
        // windows before the socket is back, which is why the connect branch clears both.
        if (RemindManagerPanel* notices = noticeStack())
            notices->showReconnect();
        APPLOG(applog::LOG_LEVEL_INFO, "quote socket on close !!!!!!!!!!!!!!!!!!!!!");
    }
}

void WorldScene::showLoginPanel()
{
    LoginPopup* login = WorldNeighbours::login();
    if (login == nullptr)
        return;
    engine::Node* layer = login->getNode();
    if (layer == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "the sign-in layer could not be made; nothing to show");
        return;
    }
    // The layer stays attached between calls, so it is added only when it has no parent; adding a
    // node that already has one is an error.
    if (layer->getParent() == nullptr)
        windowScene()->addChild(layer, kDialogZOrder);
    login->show();
}

void WorldScene::closeLoginPanel()
{
    if (LoginPopup* login = WorldNeighbours::login())
        login->close();
}

PopuPanelBase* WorldScene::getLoginView()
{
    LoginPopup* login = WorldNeighbours::login();
    return login != nullptr ? login->getLoginView() : nullptr;
}

bool WorldScene::hasLoginView() const
{
    const LoginPopup* login = WorldNeighbours::login();
    return login != nullptr && login->hasLoginView();
}

void WorldScene::showKickOff()
{
    // The name set below serves as the marker here: while a dialog of that name hangs on the
    // window's scene, a second kick-off does not stack another one.
    if (windowScene()->getChildByName("kickOffLog") != nullptr)
        return;
    // The landing packet is sent for either button. It carries true for tag 2, the ok button, and
    // false for any other tag.
    MessagePanel* dialog =
        MessagePanel::create(skinColour(7), scaled(300, 200), "kickOffLog", "cancel", "ok", this,
                             [](MessagePanel*, int tag) { CHandleMsg::getInstance()->sendLandingPacket(tag == 2); });
    if (dialog == nullptr)
        return;
    dialog->setName("kickOffLog");
    removeOnClose(dialog, 0);
    showDialog(dialog);
}

void WorldScene::showDisconnectDialog(int code)
{
    // Signing out happens for every code; only code 1 also tells the user with a dialog.
    signOutAndRefresh();
    if (code == 1)
        MessagePanel::showCentered("callDisconnect", scaled(380, 220));
}

void WorldScene::showServerMessage(const std::string& text)
{
    if (!text.empty())
        MessageBoxExW::getInstance()->showMessage(text, engine::Color3B::WHITE, kServerMessageSeconds);
}

// ---- pushes

void WorldScene::recvNews(const std::string& json)
{
    if (!json.empty() && m_newsPanel != nullptr)
        m_newsPanel->recvNews(json);
}

void WorldScene::addUserNews(const UserNewsItem& item)
{
    // The item is stored before the event goes out, so a listener that looks it up by id can find
    // it.
    if (UserMessageViews* news = UserMessages::getInstance()->getViews())
        news->storeUserNews(item);
    // The event carries the address of this local string. A listener has to copy the id if it
    // needs it after the dispatch.
    std::string id = item.id;
    m_eventDispatcher->dispatchCustomEvent(nullptr, kAddUserNewsEvent, &id);
}

void WorldScene::removeUserNews(const std::string& id)
{
    // The stored item goes first, so listeners that read the views on this event no longer meet
    // it.
    if (UserMessageViews* news = UserMessages::getInstance()->getViews())
        news->deleteUserNews(id);
    std::string removed = id;
    m_eventDispatcher->dispatchCustomEvent(nullptr, kRemoveUserNewsEvent, &removed);
}

void WorldScene::dispatchChartData(const TickPanelList& first, const TickPanelList& second, uint32_t value,
                                   const std::string& code)
{
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->updateTickPanels(code, first, second, value);
}

void WorldScene::onUpdateAdvance(const std::string& code, const QuoteRecord& quote, uint32_t time, uint8_t kind,
                                 const uint8_t* extra)
{
    // The shared store is updated before anything else, so code further down that reads prices
    // from it sees this quote.
    StockData::getInstance()->applyQuote(code, quote);
    // The kind says how the bytes in extra are to be read, and each kind has its own store. For
    // any other kind extra is not touched and only the quote itself counts.
    switch (kind) {
    case QuoteMessages::kOrderBook:
        AdvanceQuoteMap::getInstance()->addRecord(code, extra);
        break;
    case QuoteMessages::kBankRecord:
        IcbcData::getInstance()->addRecord(code, extra);
        break;
    case QuoteMessages::kFutureRecord:
        H5FutureData::getInstance()->addRecord(code, extra);
        break;
    default:
        break;
    }
    if (DemoOrderStore* orders = TradeNeighbours::orders()) {
        // The symbol's own profit is brought up to date first, then the total is summed; the other
        // way round the total would lag one quote behind.
        orders->updateSymbolProfit(code, quote);
        orders->sumFloatProfit();
    }
    // This lives on the stack and is passed by address, so it is valid only until the dispatch
    // returns.
    AdvanceUpdate update{kind, code, time};
    m_eventDispatcher->dispatchCustomEvent(nullptr, kAdvanceEvent, &update);
    // A hidden positions list is skipped, so its rows do not follow quotes while it is out of
    // sight.
    TipFrameLabel* positions = m_tips[1];
    if (positions != nullptr && positions->isVisible())
        positions->onQuoteForRows(code, quote);
    // Asking exists() first means a quote does not reach for a popup layer that has not been made.
    if (PopupLayer::exists())
        PopupLayer::getInstance()->forwardToCurrentPanel(code, quote);
}

void WorldScene::onUpdateShortQuote(const std::string& code, const ShortQuote& quote)
{
    StockData::getInstance()->applyShortQuote(code, quote);
    std::string updated = code;
    m_eventDispatcher->dispatchCustomEvent(nullptr, kShortQuoteEvent, &updated);
}

// ---- subscriptions

void WorldScene::collectSubscribedSymbols(std::vector<std::string>& codes)
{
    // The list is emptied once and then handed from source to source, so each of them must add to
    // it and not replace it. Codes held by several sources are not merged here.
    codes.clear();
    if (DemoOrderStore* orders = TradeNeighbours::orders())
        orders->getPositionSymbols(codes);
    BusinessManager::getInstance()->getPositionSymbols(codes);
    // Being shown is what counts: a panel that is closed adds nothing, so the subscription must be
    // sent again after it opens.
    if (m_tradingPanel != nullptr && m_tradingPanel->getPanel()->isShown())
        m_tradingPanel->collectSymbols(codes);
    if (m_quoteWall != nullptr && m_quoteWall->getPanel()->isVisible())
        m_quoteWall->onQuotes(codes);
    if (PopupLayer::exists())
        PopupLayer::getInstance()->getActiveOrders(codes);
    // The live lookup drops an entry whose popup has gone, so no stale pointer is asked for its
    // symbols.
    if (BankOrderEntry* entry = liveBankOrder())
        entry->collectSymbols(codes);
    DemoOrderEntry* demo = liveDemoOrder();
    if (demo != nullptr && demo->getPanel()->isVisible())
        demo->collectSymbols(codes);
}

void WorldScene::collectPanelSymbols(std::vector<std::string>& codes)
{
    if (m_favoritePanel != nullptr && m_favoritePanel->getPanel()->isShown())
        m_favoritePanel->collectSymbols(codes);
    // A session begun in the main window gives the mini window a watch-list
    // of its own, which needs its prices as much.
    if (MiniWindow* mini = MiniWindow::ifMade()) {
        WatchList* other = mini->getFavoritePanel();
        // Both windows may share one watch-list; comparing the pointers keeps its symbols from
        // being collected twice.
        if (other != nullptr && other != m_favoritePanel && other->getPanel()->isShown())
            other->collectSymbols(codes);
    }
    if (m_bottomBar != nullptr)
        m_bottomBar->collectSymbols(codes);
    if (m_quoteWall != nullptr)
        m_quoteWall->collectShownCodes(codes);
    if (PopupLayer::exists())
        PopupLayer::getInstance()->refreshAddStockPanel(codes);
}

void WorldScene::requestPanelQuotes()
{
    std::vector<std::string> codes;
    collectPanelSymbols(codes);
    QuoteRequests::requestShortQuote(codes);
}

void WorldScene::subscribeChartTicks()
{
    std::vector<std::string> codes;
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->collectPaneSymbols(codes);
    // Sorting comes first because unique() only drops equal neighbours. With B, A, B the sort
    // gives A, B, B and the erase leaves A, B.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // The request is sent even when no pane is open, then with an empty list.
    QuoteRequests::requestPriceTick(codes);
}

void WorldScene::setAdvSubscription(bool checkConnecting)
{
    ConnectingStage* connecting = ShellNeighbours::connecting();
    // Ordinary callers pass true and are turned away while the stage exists. Nothing is queued for
    // them; the connect sequence sends the full list itself, with false.
    if (checkConnecting && connecting != nullptr && connecting->exists()) {
        APPLOG(applog::LOG_LEVEL_WARN, "connect not finished...");
        return;
    }
    std::vector<std::string> codes;
    collectSubscribedSymbols(codes);
    QuoteRequests::requestAdvancedQuote(codes);
}

void WorldScene::refreshOrderMarkers()
{
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->refreshOrderMarkers();
}

// ---- exit

void WorldScene::confirmExit()
{
    // Repeated close requests do not stack dialogs, and the question is not asked over an open
    // logout dialog.
    if (m_exitDialog != nullptr || m_logoutDialogOpen)
        return;
    MessagePanel* dialog = MessagePanel::create(skinColour(7), scaled(300, 200), "confirmExit", "cancel", "exit",
                                                this, [this](MessagePanel*, int tag) { onCloseDialogResult(tag); });
    if (dialog == nullptr) {
        // Nobody to ask: the close goes ahead rather than doing nothing.
        refreshView();
        return;
    }
    // The pointer has to be set for an answer to count, since onCloseDialogResult() ignores
    // answers while it is null.
    m_exitDialog = dialog;
    showDialog(dialog);
    // Esc reaches the scene again, to close the dialog.
    m_inputEnabled = true;
}

void WorldScene::onCloseDialogResult(int result)
{
    if (m_exitDialog == nullptr)
        return;
    PopuPanelBase* dialog = m_exitDialog;
    // Cleared before the dialog is hidden, so a call that comes back in during hidePanel() finds
    // no dialog and returns.
    m_exitDialog = nullptr;
    // The close callback must be in place before hidePanel() runs, or the dialog would stay
    // attached to its parent.
    removeOnClose(dialog, 0);
    dialog->hidePanel();
    // Any result other than 2 just closes the dialog; Esc on an open dialog arrives here as 0.
    if (result == 2)
        refreshView();
}

// ---- chart panes

void WorldScene::confirmCloseChartWindow(ChartPane* pane)
{
    if (pane == nullptr)
        return;
    // The pane waits in a member while the question is open, so asking about another pane
    // meanwhile replaces it.
    m_paneToClose = pane;
    MessagePanel* dialog = MessagePanel::create(skinColour(7), scaled(300, 200), "chartWindowClose", "noTrade",
                                                "yesTrade", this, [this](MessagePanel*, int tag) {
                                                    // Read when the answer comes, not captured when the
                                                    // dialog was made. The member is emptied before the
                                                    // removal starts, so the pane is not held on to
                                                    // afterwards.
                                                    ChartPane* closing = m_paneToClose;
                                                    m_paneToClose = nullptr;
                                                    if (tag == 2)
                                                        removeChartSymbol(closing, true);
                                                });
    if (dialog == nullptr) {
        m_paneToClose = nullptr;
        return;
    }
    removeOnClose(dialog, kDialogRemoveDelay);
    showDialog(dialog);
}

void WorldScene::removeChartSymbol(ChartPane* pane, bool save)
{
    ChartWindows* charts = WorldNeighbours::charts();
    // The order of these tests matters: removeStock() does the actual removal, so it must not run
    // while a full-screen switch is under way. If it returns false, subscription and stored layout
    // stay as they were.
    if (m_fullScreenSwitching || charts == nullptr || !charts->removeStock(pane, save))
        return;
    // Sent after the removal, so the list is built from what is left open.
    setAdvSubscription(true);
    if (save)
        SettingData::getInstance()->saveWindowsLayout();
}

/*
 * Makes, places and feeds the popups that float over the main window. Many come from the factories
 * in ShellNeighbours, which may be absent, so callers must expect a null or a call that does
 * nothing. Some popups are made on first use and kept in a member; others are made anew for each
 * call or looked up by kind. One dimmer sprite follows a stack of z orders, and one retained
 * current popup receives quotes and is asked for its codes. Alert replies arrive in
 * updateEarlyWarning and go on as an event.
 */
#include "Classes/PopupLayer.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/PopupNeighbours.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/GeneralModule/ChartPane.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/SelectFavGroup.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <optional>

namespace {

// Set only after init has succeeded and cleared first in destroyInstance, so exists is false while
// the layer is being built or torn down.
PopupLayer* s_instance = nullptr;

// The smallest size the layer takes, whatever the window's.
constexpr float kMinWidth = 680.0f;
constexpr float kMinHeight = 520.0f;
// The caption band, in points at interface scale 1.
constexpr float kCaptionHeight = 25.0f;
constexpr uint8_t kDimmerStartOpacity = 200;
// The panel colour of the current skin.
constexpr int kPanelColourSlot = 7;
constexpr float kTipSeconds = 5.0f;

// Indicator types that are added without a settings popup.
constexpr int kTradingIndicator = 2;
constexpr int kTechnicalAnalysisIndicator = 26;

// Sizes are in points at interface scale 1; addPopup applies the scale.
struct PickerShape {
    PopupKind kind;
    float width;
    float height;
};
// By picker type 1 to 4; the heights include the 30-point title.
const PickerShape kPickers[4] = {
    {PopupKind::ChartTypePicker, 420, 200 + 30},
    {PopupKind::DrawingToolPicker, 380, 300 + 30},
    {PopupKind::IndicatorPicker, 460, 400 + 30},
    {PopupKind::PeriodPicker, 300, 250 + 30},
};

// Read from the skin each time a popup is made, not cached here.
engine::Color3B panelColour()
{
    return SkinDataBase::getInstance()->getCurSkinColor()[kPanelColourSlot];
}

// The tip is dropped when there is no RemindManagerPanel to show it.
void showTip(const char* key)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kTipSeconds);
}

}  // namespace

// Builds the layer on the first call. A failed init gives null and leaves no instance, so the next
// call tries again. Code that runs inside init must not call this, since s_instance is still null
// then and a second layer would be started.
PopupLayer* PopupLayer::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* layer = new PopupLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    // The instance holds its own reference for the rest of the run.
    s_instance = layer;
    WidgetNeighbours::setPopupLayer(layer);
    NetNeighbours::setPopups(layer);
    return layer;
}

bool PopupLayer::exists()
{
    return s_instance != nullptr;
}

void PopupLayer::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    PopupLayer* layer = s_instance;
    // The static pointer and both neighbours are cleared before the layer is let go, so code that
    // runs during the removal no longer reaches it.
    s_instance = nullptr;
    WidgetNeighbours::setPopupLayer(nullptr);
    NetNeighbours::setPopups(nullptr);
    layer->removeFromParent();
    // Gives back the reference held since getInstance made the layer; leaving the parent does not
    // cover that one.
    layer->release();
}

PopupLayer::~PopupLayer()
{
    // The listener's callback captures this, so it must not outlive the layer.
    if (m_groupListener != nullptr)
        m_eventDispatcher->removeEventListener(m_groupListener);
    if (m_currentPopup != nullptr)
        m_currentPopup->release();
}

bool PopupLayer::init()
{
    if (!Layer::init())
        return false;
    const engine::Size window = m_director->getWinSizeForView(nullptr);

    // The result is not checked here or for the chart menu and alert list below: each getter tries
    // again on a later call if nothing was made.
    getAddStockPanel();

    m_dimmer = engine::Sprite::create();
    if (m_dimmer == nullptr)
        return false;
    m_dimmer->setColor(engine::Color3B::BLACK);
    // Holds until the first setDimmer(true), which sets kDimmerOpacity.
    m_dimmer->setOpacity(kDimmerStartOpacity);
    m_dimmer->setAnchorPoint(engine::Vec2(0, 0));
    m_dimmer->setVisible(false);
    addChild(m_dimmer);

    getChartMenu();
    getEarlyWarningPanel();

    m_groupListener = m_eventDispatcher->addCustomEventListener(
        m_director->getOpenGLView(), "onShowSelectGroupPanel",
        [this](engine::EventCustom* event) { onShowSelectGroupPanel(event); });
    // Comes last because it sizes the dimmer without a null check; the first layout thus takes the
    // same path as every later resize.
    onWindowResized(window.width, window.height);
    return true;
}

// Takes the size at interface scale 1: 460 by 430 at scale 1.5 is made as 690 by 645. Gives null
// without a factory or when the factory makes nothing; otherwise the popup is already a child of
// this layer.
PopuPanelBase* PopupLayer::addPopup(PopupKind kind, float width, float height, int zOrder)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    PopuPanelBase* popup = popups->createPopup(kind, panelColour(), engine::Size(width * scale, height * scale));
    if (popup != nullptr)
        addChild(popup, zOrder);
    return popup;
}

// The slot is a reference to the caller's member, so the first success fills it and later calls
// return it, ignoring the size, z order and anchor. A failure leaves it null and the next call
// tries again. A new popup starts hidden.
PopuPanelBase* PopupLayer::keptPopup(PopuPanelBase*& slot, PopupKind kind, float width, float height, int zOrder,
                                     const std::optional<engine::Vec2>& anchor)
{
    if (slot != nullptr)
        return slot;
    slot = addPopup(kind, width, height, zOrder);
    if (slot != nullptr) {
        if (anchor)
            slot->setAnchorPoint(*anchor);
        slot->setVisible(false);
    }
    return slot;
}

AddStockPanel* PopupLayer::getAddStockPanel()
{
    if (m_addStockPanel != nullptr)
        return m_addStockPanel;
    const float scale = Quorvan::UIScale;
    m_addStockPanel = AddStockPanel::create(engine::Size(700 * scale, 600 * scale));
    if (m_addStockPanel == nullptr)
        return nullptr;
    // Anchored at the middle of its top edge; showAddStockPanel allows for this when it places the
    // panel.
    m_addStockPanel->setAnchorPoint(engine::Vec2(0.5f, 1));
    m_addStockPanel->setVisible(false);
    addChild(m_addStockPanel, kPopupZOrder);
    return m_addStockPanel;
}

ChartMenuPopup* PopupLayer::getChartMenu()
{
    ChartPopups* charts = ShellNeighbours::chartPopups();
    // Without a factory this gives the menu made earlier, or null if there is none yet.
    if (m_chartMenu != nullptr || charts == nullptr)
        return m_chartMenu;
    const float scale = Quorvan::UIScale;
    m_chartMenu = charts->createChartMenu(engine::Size(200 * scale, 36 * scale));
    if (m_chartMenu != nullptr) {
        m_chartMenu->getNode()->setVisible(false);
        addChild(m_chartMenu->getNode(), kChartMenuZOrder);
    }
    return m_chartMenu;
}

PopuPanelBase* PopupLayer::getEarlyWarningPanel()
{
    return keptPopup(m_earlyWarningPanel, PopupKind::AlertList, 440, 540, kAlertListZOrder, engine::Vec2(0.5f, 1));
}

// Uses the real window size, not the layer's, which never goes below the minimum: in a window 600
// wide the popup is centred on 600 although the layer is 680 wide.
void PopupLayer::centre(PopuPanelBase* popup)
{
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    popup->centerInWindow(int(window.width), int(window.height));
}

// The layer's middle, lowered by the caption band: a layer of 1000 by 800 at scale 1 gives (500,
// 375).
engine::Vec2 PopupLayer::panelCentre() const
{
    const engine::Size& size = getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2 - kCaptionHeight * Quorvan::UIScale);
}

void PopupLayer::onWindowResized(float width, float height)
{
    // Raised to the minimum, then cut to whole points: 1000.7 by 400 becomes 1000 by 520.
    const engine::Size size(float(int(std::max(width, kMinWidth))), float(int(std::max(height, kMinHeight))));
    setPosition(0, 0);
    setContentSize(size);

    // An open add-symbol panel is closed rather than moved, as its position came from a point in
    // the old layout.
    if (m_addStockPanel != nullptr && m_addStockPanel->isVisible())
        m_addStockPanel->hidePanel();
    PopupPanels* popups = ShellNeighbours::popups();
    // The ranking popup has no member here, so it is looked up by kind each time; null means there
    // is none to resize.
    PopuPanelBase* ranking = popups != nullptr ? popups->findPopup(PopupKind::Ranking) : nullptr;
    for (PopuPanelBase* popup : {ranking, m_userNewsView, m_contractInfoPanel}) {
        if (popup != nullptr)
            popup->setContentSize(size);
    }
    m_dimmer->setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

// ---- the dimmer

void PopupLayer::hostPopup(engine::Node* popup)
{
    addChild(popup, kPopupZOrder);
}

// Each show pushes its z order and each hide removes one equal entry, wherever it lies, so calls
// must come in pairs with the same value. Showing 10, then 20, and hiding 20 puts the dimmer back
// at 10; hiding 10 empties the stack, which hides the dimmer and brings the world scene back.
void PopupLayer::setDimmer(bool show, int zOrder)
{
    if (show) {
        m_dimmer->setVisible(true);
        m_dimmer->setLocalZOrder(zOrder);
        m_dimmerStack.push_back(zOrder);
        m_dimmer->setOpacity(kDimmerOpacity);
        // Ends any running action on the dimmer, so that it cannot go on changing the opacity just
        // set.
        m_dimmer->stopAllActions();
        return;
    }
    auto found = std::find(m_dimmerStack.begin(), m_dimmerStack.end(), zOrder);
    if (found != m_dimmerStack.end())
        m_dimmerStack.erase(found);
    // Also reached when the z order was not on the stack, so a hide without a matching show still
    // clears a dimmer that nobody holds.
    if (m_dimmerStack.empty()) {
        m_dimmer->stopAllActions();
        m_dimmer->setVisible(false);
        if (WorldScene::exists())
            WorldScene::getInstance()->setHidden(false);
        return;
    }
    m_dimmer->setVisible(true);
    m_dimmer->setLocalZOrder(m_dimmerStack.back());
}

void PopupLayer::onPopupClosed()
{
    // Scene input comes back only with the last shown popup; closing one of two leaves it as it
    // is.
    if (WorldScene::exists() && !PopuPanelBase::hasShownPopups())
        WorldScene::getInstance()->setSceneInputEnabled(true);
    setCurrentPopup(nullptr);
}

void PopupLayer::setCurrentPopup(PopuPanelBase* popup)
{
    // Retained before the old one is released, so that passing the popup already held cannot drop
    // its last reference.
    if (popup != nullptr)
        popup->retain();
    if (m_currentPopup != nullptr)
        m_currentPopup->release();
    m_currentPopup = popup;
}

void PopupLayer::hideInfoPanels()
{
    // Forgets every holder of the dimmer at once but leaves the sprite alone; the next
    // setDimmer(false), for whatever z order, finds the stack empty and hides it.
    m_dimmerStack.clear();
    if (m_chartMenu != nullptr)
        m_chartMenu->hideMenu(false);
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    for (PopuPanelBase* popup : {popups->findPopup(PopupKind::Information), popups->findPopup(PopupKind::Ranking),
                                 m_userNewsView, m_contractInfoPanel}) {
        if (popup != nullptr)
            popup->hidePanel();
    }
}

void PopupLayer::postUpdateRanking(int value)
{
    // The event carries the address of the parameter, so a listener must read the value during the
    // dispatch and not keep the pointer.
    m_eventDispatcher->dispatchCustomEvent(nullptr, "onUpdateRanking", &value);
}

// ---- the add-symbol popup and the chart panes

void PopupLayer::showAddStockPanel(ChartPane* targetChart, const engine::Vec2& point)
{
    AddStockPanel* panel = getAddStockPanel();
    // A call while the panel is open changes nothing, not even the target chart.
    if (panel == nullptr || panel->isVisible())
        return;
    m_addStockTarget = targetChart;
    const float width = panel->getContentSize().width;
    // Makes up for the anchor so that the panel's left edge lands on the point: with a width of
    // 700 and an anchor of 0.5, x 100 becomes 450, and 450 - 350 is 100 again.
    panel->setPositionInWindow(engine::Vec2(point.x + panel->getAnchorPoint().x * width, point.y));
    panel->showWithCallback([this](StockInfo* symbol) { openSymbolInChart(symbol->fullKey); });
}

void PopupLayer::openSymbolInChart(const std::string& code)
{
    ChartWindows* charts = WorldNeighbours::charts();
    if (charts == nullptr)
        return;
    // Taken out of the member before use, so one choice of target serves one symbol; a null target
    // is passed on to addStock as it is.
    ChartPane* target = m_addStockTarget;
    m_addStockTarget = nullptr;
    if (target != nullptr) {
        // The drawings must be saved before the reset and before addStock gives the pane another
        // symbol.
        target->saveDrawingTools();
        resetChartDrawingState(target);
    }
    charts->addStock(code, target);
    SettingData::getInstance()->saveWindowsLayout();
}

void PopupLayer::refreshAddStockPanel(std::vector<std::string>& codes)
{
    // Adds the panel's codes only while it is open; otherwise the caller's list stays as it was.
    if (m_addStockPanel != nullptr && m_addStockPanel->isVisible())
        m_addStockPanel->getVisibleCodes(codes);
}

void PopupLayer::resetChartDrawingState(ChartPane* pane)
{
    if (pane != nullptr)
        pane->resetDrawingState();
}

void PopupLayer::showChartPopuMenu(ChartPane* pane, const engine::Vec2& point)
{
    ChartMenuPopup* menu = getChartMenu();
    if (menu == nullptr || pane == nullptr)
        return;
    ChartWindows* charts = WorldNeighbours::charts();
    // The pane is made the current chart before its menu opens, so that the menu and the scene
    // refer to the same chart.
    if (charts != nullptr && WorldScene::exists() && charts->getCurrentChartWindow() != pane)
        WorldScene::getInstance()->showChartWindow(pane, true);
    menu->showForPane(pane, point);
}

void PopupLayer::hideChartPopuMenu()
{
    if (m_chartMenu != nullptr && m_chartMenu->getNode()->isVisible())
        m_chartMenu->hideMenu(false);
}

void PopupLayer::hideChartPopuMenuFor(const std::string& code)
{
    // A menu open for another symbol stays.
    if (m_chartMenu != nullptr && m_chartMenu->getSymbolCode() == code)
        hideChartPopuMenu();
}

void PopupLayer::showSelectPanel(int type, ChartPane* pane, const engine::Vec2& point)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (type < 1 || type > 4 || pane == nullptr || popups == nullptr)
        return;
    // A reference into the array, so the picker made below is kept for the next call; types 1 to 4
    // use slots 0 to 3.
    PopuPanelBase*& picker = m_pickers[type - 1];
    if (picker == nullptr) {
        const PickerShape& shape = kPickers[type - 1];
        // Set before addPopup, and only when a picker has to be made; reopening a kept one skips
        // it.
        PopuPanelBase::setDefaultTouchPriority(kPickerTouchPriority);
        picker = addPopup(shape.kind, shape.width, shape.height, kPickerZOrder);
        if (picker == nullptr)
            return;
        picker->setAnchorPoint(engine::Vec2(0, 0));
    }
    picker->setPositionInWindow(point);
    popups->openForChart(picker, pane);
}

void PopupLayer::showIndicatorSettingPanel(ChartPane* pane, IndicatorBase* indicator, int type)
{
    // Either one is enough to go on, so the branches below must still check the pane before they
    // use it.
    if (pane == nullptr && indicator == nullptr)
        return;
    if (type == kTradingIndicator) {
        if (pane != nullptr)
            pane->addIndicator(type);
        return;
    }
    if (type == kTechnicalAnalysisIndicator) {
        if (pane == nullptr)
            return;
        // A symbol for which TC_Code has no code gets a tip instead of the indicator.
        if (TC_Code::getCode(pane->getSymbolKey()).empty())
            showTip("tcNotSupport");
        else
            pane->addIndicator(type);
        return;
    }
    PopupPanels* popups = ShellNeighbours::popups();
    // Made anew for each call and not kept in a member; a missing factory and a failed creation
    // end alike, in a log line.
    PopuPanelBase* setting = popups != nullptr ? popups->createIndicatorSetting(pane, indicator, type) : nullptr;
    if (setting == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "show indicator setting failed:%d", type);
        return;
    }
    addChild(setting, kPopupZOrder, kIndicatorSettingTag);
    setting->showPanel();
}

// ---- price alerts

PopuPanelBase* PopupLayer::showAddEarlyWarnPanel(const std::string& code)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    PopuPanelBase* panel = popups->createAddAlertPanel(panelColour(), engine::Size(480 * scale, 540 * scale), code);
    if (panel == nullptr)
        return nullptr;
    // Must come before setCurrentPopup is relied on: liveCurrentPopup drops a popup whose parent
    // is not this layer, and the panel would then get no quotes.
    addChild(panel, kAddAlertZOrder);
    centre(panel);
    panel->showPanel();
    setCurrentPopup(panel);
    // Its symbol's quotes follow while it is open, whatever else shows it.
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
    return panel;
}

// Takes the alert replies from WarnMessages: 1 list, 2 set, 3 deleted, 4 clear result. Kind 3 has
// no case of its own and only goes out as the event. Callers without an alert id pass -1.
void PopupLayer::updateEarlyWarning(int kind, int result, const std::string& code, int64_t warnId)
{
    WarnReply reply;
    reply.kind = kind;
    reply.result = uint16_t(result);
    reply.code = code;
    reply.warnId = warnId;
    PopupPanels* popups = ShellNeighbours::popups();
    switch (kind) {
    case 1:
        APPLOG(applog::LOG_LEVEL_DEBUG, "WarnCodeGetList");
        break;
    case 2:
        // Only a real id has a row to refresh; 0 and -1 are passed over.
        if (popups != nullptr && m_earlyWarningPanel != nullptr && warnId > 0)
            popups->updateWarnRow(m_earlyWarningPanel, uint32_t(warnId));
        APPLOG(applog::LOG_LEVEL_DEBUG, "WarnCodeSet");
        break;
    case 4:
        // The store is emptied before the event goes out, so its listeners already find no alerts;
        // another result leaves the store and the list alone and shows a tip.
        if (result == 1) {
            APPLOG(applog::LOG_LEVEL_DEBUG, "WarnCodeDelUser");
            FavoritesData::getInstance()->clearWarnings();
            showTip("allWarningDelete");
            resetAlertList();
        } else {
            showTip("WarningDeleted1");
        }
        break;
    case 50:
        APPLOG(applog::LOG_LEVEL_ERROR, "user not login.......");
        break;
    default:
        break;
    }
    // The reply lives on this stack, so listeners must copy what they need during the dispatch.
    m_eventDispatcher->dispatchCustomEvent(nullptr, "updateEarlyWarning", &reply);
}

void PopupLayer::resetAlertList()
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups != nullptr && m_earlyWarningPanel != nullptr)
        popups->clearList(m_earlyWarningPanel);
}

void PopupLayer::removeWarnRow(uint32_t warnId)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups != nullptr && m_earlyWarningPanel != nullptr)
        popups->removeWarnRow(m_earlyWarningPanel, warnId);
}

PopuPanelBase* PopupLayer::liveCurrentPopup()
{
    // A popup that closed and left the layer takes nothing more.
    if (m_currentPopup != nullptr && m_currentPopup->getParent() != this)
        setCurrentPopup(nullptr);
    return m_currentPopup;
}

void PopupLayer::forwardToCurrentPanel(const std::string& code, const QuoteRecord& quote)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (PopuPanelBase* popup = liveCurrentPopup(); popup != nullptr && popups != nullptr)
        popups->onPriceUpdate(popup, code, quote);
}

void PopupLayer::getActiveOrders(std::vector<std::string>& codes)
{
    PopupPanels* popups = ShellNeighbours::popups();
    // With no live popup the list is left unchanged, not cleared.
    if (PopuPanelBase* popup = liveCurrentPopup(); popup != nullptr && popups != nullptr)
        popups->getActiveOrder(popup, codes);
}

// ---- information popups

void PopupLayer::showContractInfo(const std::string& code, const std::string& exchange)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    if (m_contractInfoPanel == nullptr) {
        m_contractInfoPanel = addPopup(PopupKind::ContractInfo, 640, 560, kPopupZOrder);
        if (m_contractInfoPanel == nullptr)
            return;
        m_contractInfoPanel->setVisible(false);
    }
    // The layer's full size replaces the 640 by 560 it was made with, on each call. This method
    // does not show the panel; it only sends the request through the factory.
    m_contractInfoPanel->setContentSize(getContentSize());
    centre(m_contractInfoPanel);
    popups->requestInformation(m_contractInfoPanel, code, exchange);
}

void PopupLayer::showUserNewsView()
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    if (m_userNewsView == nullptr) {
        m_userNewsView = addPopup(PopupKind::UserNews, 460, 500, kPopupZOrder);
        if (m_userNewsView == nullptr)
            return;
    }
    const engine::Size& size = getContentSize();
    m_userNewsView->setPosition(panelCentre());
    // The view fills the layer below the caption band: 800 high at scale 1 leaves 775.
    m_userNewsView->setContentSize(engine::Size(size.width, size.height - kCaptionHeight * Quorvan::UIScale));
    popups->refreshUserNews(m_userNewsView);
    m_userNewsView->showPanel();
}

void PopupLayer::refreshUserNews()
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    // An open news view makes waiting bulletins needless, so they are discarded; otherwise the
    // next one is shown.
    if (m_userNewsView != nullptr && m_userNewsView->isVisible())
        popups->clearWaitingBulletins();
    else
        popups->showNextBulletin();
}

void PopupLayer::showInformationPanel()
{
    if (UserData::getInstance()->getLoginType() != 0) {
        showTip("noInformation");
        return;
    }
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    // Looked up first, so that a popup already there is shown again instead of a second one being
    // added.
    PopuPanelBase* panel = popups->findPopup(PopupKind::Information);
    if (panel == nullptr)
        panel = addPopup(PopupKind::Information, 0, 0, kPopupZOrder);
    if (panel == nullptr)
        return;
    panel->setPosition(panelCentre());
    panel->showPanel();
}

void PopupLayer::showRankingPanel()
{
    if (UserData::getInstance()->getLoginType() != 0) {
        if (WorldScene::exists())
            WorldScene::getInstance()->showNoInformationTip();
        return;
    }
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    PopuPanelBase* panel = popups->findPopup(PopupKind::Ranking);
    if (panel == nullptr)
        panel = addPopup(PopupKind::Ranking, 600, 760, kPopupZOrder);
    if (panel == nullptr)
        return;
    panel->setPosition(panelCentre());
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    const engine::Size& size = panel->getContentSize();
    // Too large in one direction is enough to take the window's whole size: 600 by 760 in a window
    // of 1000 by 700 becomes 1000 by 700.
    if (size.width > window.width || size.height > window.height)
        panel->setContentSize(window);
    panel->showPanel();
}

void PopupLayer::showJumpToTimePanel(ChartPane* pane)
{
    ChartPopups* charts = ShellNeighbours::chartPopups();
    PopuPanelBase* panel = charts != nullptr && pane != nullptr ? charts->createJumpToTime() : nullptr;
    if (panel == nullptr)
        return;
    addChild(panel, kPopupZOrder);
    centre(panel);
    // The factory needs no second check, since the panel is non-null only when it was there.
    charts->openJumpToTime(panel, pane);
}

void PopupLayer::showLayoutInfoPanel()
{
    showLayoutPanel(PopupKind::LayoutTemplates, 455);
}

void PopupLayer::showStockLayoutInfoPanel()
{
    showLayoutPanel(PopupKind::SaveLayout, 430);
}

void PopupLayer::showLayoutPanel(PopupKind kind, float height)
{
    ChartWindows* charts = WorldNeighbours::charts();
    PopupPanels* popups = ShellNeighbours::popups();
    ChartPane* pane = charts != nullptr ? charts->getCurrentChartWindow() : nullptr;
    // Needs a current chart to work on, and does nothing while a layout template list is open.
    if (pane == nullptr || popups == nullptr || popups->isLayoutTemplateListOpen())
        return;
    PopuPanelBase* panel = addPopup(kind, 360, height, kPopupZOrder);
    if (panel == nullptr)
        return;
    centre(panel);
    popups->openForChart(panel, pane);
    m_layoutPanels.push_back(panel);
}

void PopupLayer::closeLayoutPanels()
{
    for (PopuPanelBase* panel : m_layoutPanels) {
        // The list holds plain pointers without a reference, so isPopupGone must be asked before
        // the panel is touched.
        if (!PopuPanelBase::isPopupGone(panel) && panel->isVisible())
            panel->hidePanel();
    }
    m_layoutPanels.clear();
}

void PopupLayer::onShowSelectGroupPanel(engine::EventCustom* event)
{
    // The event's data must be a StockInfo, as the cast cannot check it; null shows nothing.
    auto* symbol = static_cast<StockInfo*>(event->getUserData());
    SelectFavGroup* picker = symbol != nullptr ? SelectFavGroup::create(symbol) : nullptr;
    if (picker == nullptr)
        return;
    centre(picker);
    addChild(picker, kPopupZOrder);
    picker->showPanel();
}

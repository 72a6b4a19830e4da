#include "Classes/PopupLayer.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/PopupNeighbours.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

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

engine::Color3B panelColour()
{
    return SkinDataBase::getInstance()->getCurSkinColor()[kPanelColourSlot];
}

void showTip(const char* key)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kTipSeconds);
}

}  // namespace

PopupLayer* PopupLayer::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* layer = new PopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The instance holds its own reference for the rest of the run.
    s_instance = layer;
    WidgetNeighbours::setPopupLayer(layer);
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
    s_instance = nullptr;
    WidgetNeighbours::setPopupLayer(nullptr);
    layer->removeFromParent();
    layer->release();
}

PopupLayer::~PopupLayer()
{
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

    m_addStockPanel = addPopup(PopupKind::AddStock, 700, 600, kPopupZOrder);
    if (m_addStockPanel != nullptr) {
        m_addStockPanel->setAnchorPoint(engine::Vec2(0.5f, 1));
        m_addStockPanel->setVisible(false);
    }

    m_dimmer = engine::Sprite::create();
    if (m_dimmer == nullptr)
        return false;
    m_dimmer->setColor(engine::Color3B::BLACK);
    m_dimmer->setOpacity(kDimmerStartOpacity);
    m_dimmer->setAnchorPoint(engine::Vec2(0, 0));
    m_dimmer->setVisible(false);
    addChild(m_dimmer);

    m_chartMenu = addPopup(PopupKind::ChartMenu, 200, 36, kChartMenuZOrder);
    if (m_chartMenu != nullptr)
        m_chartMenu->setVisible(false);

    m_earlyWarningPanel = addPopup(PopupKind::AlertList, 440, 540, kAlertListZOrder);
    if (m_earlyWarningPanel != nullptr) {
        m_earlyWarningPanel->setAnchorPoint(engine::Vec2(0.5f, 1));
        m_earlyWarningPanel->setVisible(false);
    }

    m_groupListener = m_eventDispatcher->addCustomEventListener(
        m_director->getOpenGLView(), "onShowSelectGroupPanel",
        [this](engine::EventCustom* event) { onShowSelectGroupPanel(event); });
    onWindowResized(window.width, window.height);
    return true;
}

engine::Node* PopupLayer::addPopup(PopupKind kind, float width, float height, int zOrder)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    engine::Node* popup = popups->createPopup(kind, panelColour(), engine::Size(width * scale, height * scale));
    if (popup != nullptr)
        addChild(popup, zOrder);
    return popup;
}

void PopupLayer::centre(engine::Node* popup)
{
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    ShellNeighbours::popups()->centerInWindow(popup, int(window.width), int(window.height));
}

engine::Vec2 PopupLayer::panelCentre() const
{
    const engine::Size& size = getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2 - kCaptionHeight * Quorvan::UIScale);
}

void PopupLayer::onWindowResized(float width, float height)
{
    const engine::Size size(float(int(std::max(width, kMinWidth))), float(int(std::max(height, kMinHeight))));
    setPosition(0, 0);
    setContentSize(size);

    PopupPanels* popups = ShellNeighbours::popups();
    if (popups != nullptr && m_addStockPanel != nullptr && m_addStockPanel->isVisible())
        popups->hidePanel(m_addStockPanel);
    engine::Node* ranking = popups != nullptr ? popups->findPopup(PopupKind::Ranking) : nullptr;
    for (engine::Node* popup : {ranking, m_userNewsView, m_contractInfoPanel}) {
        if (popup != nullptr)
            popup->setContentSize(size);
    }
    m_dimmer->setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

// ---- the dimmer

void PopupLayer::setDimmer(bool show, int zOrder)
{
    if (show) {
        m_dimmer->setVisible(true);
        m_dimmer->setLocalZOrder(zOrder);
        m_dimmerStack.push_back(zOrder);
        m_dimmer->setOpacity(kDimmerOpacity);
        m_dimmer->stopAllActions();
        return;
    }
    auto found = std::find(m_dimmerStack.begin(), m_dimmerStack.end(), zOrder);
    if (found != m_dimmerStack.end())
        m_dimmerStack.erase(found);
    if (m_dimmerStack.empty()) {
        m_dimmer->stopAllActions();
        m_dimmer->setVisible(false);
        if (ShellWorldScene* world = ShellNeighbours::world())
            world->setHidden(false);
        return;
    }
    m_dimmer->setVisible(true);
    m_dimmer->setLocalZOrder(m_dimmerStack.back());
}

void PopupLayer::onPopupClosed()
{
    if (ShellWorldScene* world = ShellNeighbours::world())
        world->setSceneInputEnabled(true);
    setCurrentPopup(nullptr);
}

void PopupLayer::setCurrentPopup(engine::Node* popup)
{
    if (popup != nullptr)
        popup->retain();
    if (m_currentPopup != nullptr)
        m_currentPopup->release();
    m_currentPopup = popup;
}

void PopupLayer::hideInfoPanels()
{
    m_dimmerStack.clear();
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    for (engine::Node* popup : {popups->findPopup(PopupKind::Information), popups->findPopup(PopupKind::Ranking),
                                m_userNewsView, m_contractInfoPanel, m_chartMenu}) {
        if (popup != nullptr)
            popups->hidePanel(popup);
    }
}

void PopupLayer::postUpdateRanking(int value)
{
    m_eventDispatcher->dispatchCustomEvent(nullptr, "onUpdateRanking", &value);
}

// ---- the add-symbol popup and the chart windows

void PopupLayer::showAddStockPanel(engine::Node* targetChart, const engine::Vec2& point)
{
    if (m_addStockPanel == nullptr || m_addStockPanel->isVisible())
        return;
    PopupPanels* popups = ShellNeighbours::popups();
    m_addStockPanel->setUserObject(targetChart);
    const float width = m_addStockPanel->getContentSize().width;
    popups->setPositionInWindow(m_addStockPanel,
                                engine::Vec2(point.x + m_addStockPanel->getAnchorPoint().x * width, point.y));
    popups->showWithCallback(m_addStockPanel, [this](const std::string& code) { openSymbolInChart(code); });
}

void PopupLayer::openSymbolInChart(const std::string& code)
{
    ChartWindows* charts = ShellNeighbours::charts();
    if (charts == nullptr)
        return;
    engine::Node* target =
        m_addStockPanel != nullptr ? dynamic_cast<engine::Node*>(m_addStockPanel->getUserObject()) : nullptr;
    if (target != nullptr) {
        // Forgetting the target below must not free it before its use.
        target->retain();
        charts->saveDrawingTools(target);
        resetChartDrawingState(target);
        m_addStockPanel->setUserObject(nullptr);
    }
    charts->addStock(code, target);
    if (target != nullptr)
        target->release();
    SettingData::getInstance()->saveWindowsLayout();
}

void PopupLayer::refreshAddStockPanel(std::vector<std::string>& codes)
{
    if (m_addStockPanel != nullptr && m_addStockPanel->isVisible())
        ShellNeighbours::popups()->getVisibleCodes(m_addStockPanel, codes);
}

void PopupLayer::resetChartDrawingState(engine::Node* chartWindow)
{
    if (ChartWindows* charts = ShellNeighbours::charts())
        charts->resetDrawingState(chartWindow);
}

void PopupLayer::showChartPopuMenu(engine::Node* chartWindow, const engine::Vec2& point)
{
    if (m_chartMenu == nullptr || chartWindow == nullptr)
        return;
    ChartWindows* charts = ShellNeighbours::charts();
    ShellWorldScene* world = ShellNeighbours::world();
    if (charts != nullptr && world != nullptr && charts->getCurrentChartWindow() != chartWindow)
        world->showChartWindow(chartWindow);
    ShellNeighbours::popups()->showChartMenu(m_chartMenu, chartWindow, point);
}

void PopupLayer::hideChartPopuMenuFor(const std::string& code)
{
    if (m_chartMenu == nullptr || !m_chartMenu->isVisible())
        return;
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups->getChartMenuSymbol(m_chartMenu) == code)
        popups->hidePanel(m_chartMenu);
}

void PopupLayer::showSelectPanel(int type, engine::Node* chartWindow, const engine::Vec2& point)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (type < 1 || type > 4 || chartWindow == nullptr || popups == nullptr)
        return;
    engine::Node*& picker = m_pickers[type - 1];
    if (picker == nullptr) {
        const PickerShape& shape = kPickers[type - 1];
        popups->setDefaultTouchPriority(kPickerTouchPriority);
        picker = addPopup(shape.kind, shape.width, shape.height, kPickerZOrder);
        if (picker == nullptr)
            return;
        picker->setAnchorPoint(engine::Vec2(0, 0));
    }
    popups->setPositionInWindow(picker, point);
    popups->openForChart(picker, chartWindow);
}

void PopupLayer::showIndicatorSettingPanel(engine::Node* chartWindow, engine::Node* indicator, int type)
{
    if (chartWindow == nullptr && indicator == nullptr)
        return;
    ChartWindows* charts = ShellNeighbours::charts();
    if (type == kTradingIndicator) {
        if (chartWindow != nullptr && charts != nullptr)
            charts->addIndicator(chartWindow, type);
        return;
    }
    if (type == kTechnicalAnalysisIndicator) {
        if (chartWindow == nullptr || charts == nullptr)
            return;
        if (TC_Code::getCode(charts->getSymbolKey(chartWindow)).empty())
            showTip("tcNotSupport");
        else
            charts->addIndicator(chartWindow, type);
        return;
    }
    PopupPanels* popups = ShellNeighbours::popups();
    engine::Node* setting = popups != nullptr ? popups->createIndicatorSetting(chartWindow, indicator, type) : nullptr;
    if (setting == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "show indicator setting failed:%d", type);
        return;
    }
    addChild(setting, kPopupZOrder, kIndicatorSettingTag);
    popups->showPanel(setting);
}

// ---- price alerts

engine::Node* PopupLayer::showAddEarlyWarnPanel(const std::string& code)
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    engine::Node* panel = popups->createAddAlertPanel(panelColour(), engine::Size(480 * scale, 540 * scale), code);
    if (panel == nullptr)
        return nullptr;
    addChild(panel, kAddAlertZOrder);
    centre(panel);
    popups->showPanel(panel);
    setCurrentPopup(panel);
    return panel;
}

void PopupLayer::updateEarlyWarning(int kind, int result, const std::string& code, int64_t warnId)
{
    WarnReply reply;
    reply.kind = kind;
    reply.result = uint16_t(result);
    reply.code = code;
    PopupPanels* popups = ShellNeighbours::popups();
    switch (kind) {
    case 1:
        APPLOG(applog::LOG_LEVEL_DEBUG, "WarnCodeGetList");
        break;
    case 2:
        if (m_earlyWarningPanel != nullptr && warnId > 0)
            popups->updateWarnRow(m_earlyWarningPanel, uint32_t(warnId));
        APPLOG(applog::LOG_LEVEL_DEBUG, "WarnCodeSet");
        break;
    case 4:
        if (result == 1) {
            APPLOG(applog::LOG_LEVEL_DEBUG, "WarnCodeDelUser");
            FavoritesData::getInstance()->clearWarnings();
            showTip("allWarningDelete");
            if (m_earlyWarningPanel != nullptr)
                popups->clearList(m_earlyWarningPanel);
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
    m_eventDispatcher->dispatchCustomEvent(nullptr, "updateEarlyWarning", &reply);
}

engine::Node* PopupLayer::liveCurrentPopup()
{
    // A popup that closed and left the layer takes nothing more.
    if (m_currentPopup != nullptr && m_currentPopup->getParent() != this)
        setCurrentPopup(nullptr);
    return m_currentPopup;
}

void PopupLayer::forwardToCurrentPanel(const std::string& code, const QuoteRecord& quote)
{
    if (engine::Node* popup = liveCurrentPopup())
        ShellNeighbours::popups()->onPriceUpdate(popup, code, quote);
}

void PopupLayer::getActiveOrders(std::vector<std::string>& codes)
{
    if (engine::Node* popup = liveCurrentPopup())
        ShellNeighbours::popups()->getActiveOrder(popup, codes);
}

// ---- information popups

void PopupLayer::showContractInfo(const std::string& code, const std::string& exchange)
{
    if (m_contractInfoPanel == nullptr) {
        m_contractInfoPanel = addPopup(PopupKind::ContractInfo, 640, 560, kPopupZOrder);
        if (m_contractInfoPanel == nullptr)
            return;
        m_contractInfoPanel->setVisible(false);
    }
    m_contractInfoPanel->setContentSize(getContentSize());
    centre(m_contractInfoPanel);
    ShellNeighbours::popups()->requestInformation(m_contractInfoPanel, code, exchange);
}

void PopupLayer::showUserNewsView()
{
    if (m_userNewsView == nullptr) {
        m_userNewsView = addPopup(PopupKind::UserNews, 460, 500, kPopupZOrder);
        if (m_userNewsView == nullptr)
            return;
    }
    const engine::Size& size = getContentSize();
    m_userNewsView->setPosition(panelCentre());
    m_userNewsView->setContentSize(engine::Size(size.width, size.height - kCaptionHeight * Quorvan::UIScale));
    PopupPanels* popups = ShellNeighbours::popups();
    popups->refreshUserNews(m_userNewsView);
    popups->showPanel(m_userNewsView);
}

void PopupLayer::refreshUserNews()
{
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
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
    engine::Node* panel = popups->findPopup(PopupKind::Information);
    if (panel == nullptr)
        panel = addPopup(PopupKind::Information, 0, 0, kPopupZOrder);
    if (panel == nullptr)
        return;
    panel->setPosition(panelCentre());
    popups->showPanel(panel);
}

void PopupLayer::showRankingPanel()
{
    if (UserData::getInstance()->getLoginType() != 0) {
        if (ShellWorldScene* world = ShellNeighbours::world())
            world->showNoInformationTip();
        return;
    }
    PopupPanels* popups = ShellNeighbours::popups();
    if (popups == nullptr)
        return;
    engine::Node* panel = popups->findPopup(PopupKind::Ranking);
    if (panel == nullptr)
        panel = addPopup(PopupKind::Ranking, 600, 760, kPopupZOrder);
    if (panel == nullptr)
        return;
    panel->setPosition(panelCentre());
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    const engine::Size& size = panel->getContentSize();
    if (size.width > window.width || size.height > window.height)
        panel->setContentSize(window);
    popups->showPanel(panel);
}

void PopupLayer::showJumpToTimePanel(engine::Node* chartWindow)
{
    engine::Node* panel = addPopup(PopupKind::JumpToTime, 0, 0, kPopupZOrder);
    if (panel == nullptr)
        return;
    centre(panel);
    ShellNeighbours::popups()->openForChart(panel, chartWindow);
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
    ChartWindows* charts = ShellNeighbours::charts();
    PopupPanels* popups = ShellNeighbours::popups();
    engine::Node* chartWindow = charts != nullptr ? charts->getCurrentChartWindow() : nullptr;
    if (chartWindow == nullptr || popups == nullptr || popups->isLayoutTemplateListOpen())
        return;
    engine::Node* panel = addPopup(kind, 360, height, kPopupZOrder);
    if (panel == nullptr)
        return;
    centre(panel);
    popups->openForChart(panel, chartWindow);
}

void PopupLayer::onShowSelectGroupPanel(engine::EventCustom* event)
{
    PopupPanels* popups = ShellNeighbours::popups();
    engine::Node* picker = popups != nullptr ? popups->createFavGroupPicker(event->getUserData()) : nullptr;
    if (picker == nullptr)
        return;
    centre(picker);
    addChild(picker, kPopupZOrder);
    popups->showPanel(picker);
}

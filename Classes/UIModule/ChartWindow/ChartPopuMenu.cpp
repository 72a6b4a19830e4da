/*
 * Builds the context menu of the chart panes and carries out its commands. initMenu makes the
 * sub-menus and rows once; each showForWindow then binds a pane in m_pane and sets ticks and
 * enabled states from that pane and the settings. A click reaches one of four handlers by the
 * sub-menu it came from, and these act on the bound pane, the popup layer or the main scene. The
 * main and period handlers unbind the pane before they act, so a further command needs a new
 * showing. The copied template is kept apart from the binding and outlasts it.
 */
#include "Classes/UIModule/ChartWindow/ChartPopuMenu.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"
#include "Classes/UIModule/ChartWindow/PriceAlertLimit.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

// These tags repeat values of the Tag enum (1 is also kAddCustom), which works because the alert
// and superimpose sub-menus have handlers of their own.
constexpr int kAddAlert = 1;
constexpr int kAlertList = 2;
constexpr int kPickSuperimposed = 1;
constexpr int kDeleteAllSuperimposed = 2;
constexpr int kFirstMenuPeriod = 1;
constexpr int kLastMenuPeriod = 9;

// Any login type other than 0 counts as a visitor, who gets no alerts and no long/short gauge.
bool isVisitor()
{
    return UserData::getInstance()->getLoginType() != 0;
}

}  // namespace

ChartPopuMenu* ChartPopuMenu::create(const Size& itemSize)
{
    auto* menu = new ChartPopuMenu();
    return autoreleasedIf(menu, menu->initMenu(itemSize));
}

ChartPopuMenu::~ChartPopuMenu()
{
    // The callback set in initMenu captures this menu, so it must be dropped before the menu is
    // gone.
    ChartWindowManager::dropTradeStateCallback();
}

// Every row of a sub-menu calls the same member function, which tells the rows apart by tag. Rows
// are as high as those of the main menu; only the width is scaled here. Null when the menu cannot
// be made.
PopuMenu* ChartPopuMenu::makeSubMenu(float width, const std::vector<std::pair<std::string, int>>& rows,
                                     void (ChartPopuMenu::*handler)(PopuMenuItem*))
{
    PopuMenu* menu = PopuMenu::create(Size(width * Quorvan::UIScale, getItemSize().height));
    if (menu == nullptr)
        return nullptr;
    for (const auto& [key, tag] : rows)
        menu->addItem("", key, [this, handler](PopuMenuItem* item) { (this->*handler)(item); }, tag);
    return menu;
}

bool ChartPopuMenu::initMenu(const Size& itemSize)
{
    if (!PopuMenu::initMenu(itemSize))
        return false;
    std::vector<std::pair<std::string, int>> periods;
    // The tag is the period id itself, so onPeriodItem can pass it straight to the pane. Only ids
    // 1 to 9 are offered, with the keys timeType1 to timeType9.
    for (int period = kFirstMenuPeriod; period <= kLastMenuPeriod; ++period)
        periods.emplace_back("timeType" + std::to_string(period), period);
    PopuMenu* periodMenu = makeSubMenu(150, periods, &ChartPopuMenu::onPeriodItem);
    PopuMenu* superimposeMenu =
        makeSubMenu(160, {{"superimOfDesiVar", kPickSuperimposed}, {"deleteAllSuperim", kDeleteAllSuperimposed}},
                    &ChartPopuMenu::onSuperimposeItem);
    PopuMenu* alertMenu = makeSubMenu(170, {{"addEarlyWarning", kAddAlert}, {"earlyWarningList", kAlertList}},
                                      &ChartPopuMenu::onAlertItem);
    // The template rows share onMenuItem with the main rows, so their tags come from the Tag enum
    // and must differ from those of the main rows.
    PopuMenu* templateMenu = makeSubMenu(200,
                                         {{"copyLayout", kCopyLayout},
                                          {"enterLayout", kEnterLayout},
                                          {"stockLayoutNew", kStockLayoutNew},
                                          {"aplicationWindowTemplate", kApplyWindowTemplate}},
                                         &ChartPopuMenu::onMenuItem);
    // Checked before the first row is added, so addSubMenu below is never handed a null menu.
    if (periodMenu == nullptr || superimposeMenu == nullptr || alertMenu == nullptr || templateMenu == nullptr)
        return false;

    auto onItem = [this](PopuMenuItem* item) { onMenuItem(item); };
    addItem("", "addCustom", onItem, kAddCustom);
    addItem("", "transaction", onItem, kTransaction);
    addItem("", "contractInformation", onItem, kContractInformation);
    addItem("graphical_29.png", "marketForecast", onItem, kMarketForecast);
    addLine();
    addSubMenu("", "cycle", periodMenu);
    addSubMenu("", "superimposVariety", superimposeMenu);
    addSubMenu("graphical_28.png", "earlyWarning", alertMenu);
    addSubMenu("", "windowTemplate", templateMenu);
    addLine();
    addItem("", "trackingCross", onItem, kTrackingCross);
    addItem("", "autoZoomView", onItem, kAutoZoom);
    addItem("", "showTradeLight", onItem, kShowTradeLight);
    addItem("", "customKlineColor", onItem, kCandleColours);
    addItem("", "gotoDate", onItem, kGotoDate);
    setVisible(false);
    ChartWindowManager::getInstance()->setTradeStateCallback([this]() { onTradeStateChanged(); });
    return true;
}

PopuMenu* ChartPopuMenu::getSubMenu(const std::string& key) const
{
    // Null both for an unknown key and for a row that is not a sub-menu, so callers must test the
    // result.
    return dynamic_cast<PopuMenu*>(getItemByName(key));
}

void ChartPopuMenu::showForWindow(ChartWindow* pane, const Vec2& point)
{
    m_pane = pane;
    // refreshStates reads m_pane without a test, so it may run only with a pane bound. Shown
    // without one, the menu keeps the ticks and enabled states it had before.
    if (pane != nullptr)
        refreshStates();
    setPosition(clampToWindow(point));
    // The dimmer goes one step below the menu's own z-order. A menu that is already open and is
    // only moved to another pane or point does not raise it again.
    if (!isVisible() && PopupLayer::exists())
        PopupLayer::getInstance()->setDimmer(true, getLocalZOrder() - 1);
    showMenu();
}

void ChartPopuMenu::refreshStates()
{
    const SettingData* settings = SettingData::getInstance();
    setItemChecked("addCustom", m_pane->isFavourite());
    setItemEnabled("transaction", m_pane->isTradeable());
    setItemChecked("trackingCross", settings->mCross.get());
    const DrawingKLine* view = m_pane->getKLineView();
    // The tick is the opposite of the view's free vertical mode; a pane without a K-line view
    // shows it unticked.
    setItemChecked("autoZoomView", view != nullptr && !view->isFreeVertical());
    setItemChecked("showTradeLight", settings->showTradeLight.get());
    // The gauge row needs all four: a tradeable pane, trade kind 1, an exchange other than the
    // bank's and a user who is not a visitor.
    setItemEnabled("showTradeLight", m_pane->isTradeable() && m_pane->getTradeKind() == 1 &&
                                         m_pane->getExchange() != ChartWindow::kBankExchange && !isVisitor());
    setItemEnabled("gotoDate", m_pane->getChartPeriod() != ChartPeriods::kTimeSharing);
    if (PopuMenu* templates = getSubMenu("windowTemplate")) {
        templates->setItemEnabled("enterLayout", m_templateCopied);
        templates->setItemEnabled("aplicationWindowTemplate", !settings->getWindowTemplates().empty());
    }
}

void ChartPopuMenu::hideMenu(bool animated)
{
    PopuMenu::hideMenu(animated);
    if (PopupLayer::exists())
        PopupLayer::getInstance()->setDimmer(false, getLocalZOrder() - 1);
}

void ChartPopuMenu::showForPane(ChartPane* pane, const Vec2& point)
{
    // A null pane, or one that is not a ChartWindow, becomes null here, and the menu then opens
    // unbound.
    showForWindow(dynamic_cast<ChartWindow*>(pane), point);
}

std::string ChartPopuMenu::getSymbolCode() const
{
    return m_pane != nullptr ? m_pane->getSymbolCode() : std::string();
}

// ---- the handlers

void ChartPopuMenu::onMenuItem(PopuMenuItem* item)
{
    if (item == nullptr)
        return;
    // The pane is taken into a local and unbound first, so getChartWindow already gives null while
    // the command runs.
    ChartWindow* pane = m_pane;
    m_pane = nullptr;
    // These four commands concern the whole program and work without a pane, so they are handled
    // before the null test; those in the second switch need one.
    switch (item->getTag()) {
    case kTrackingCross:
        if (WorldScene::exists())
            WorldScene::getInstance()->applyChartSetting(!item->isTicked());
        return;
    case kShowTradeLight:
        toggleTradeLight();
        return;
    case kStockLayoutNew:
        if (WorldScene::exists())
            WorldScene::getInstance()->showStockLayoutInfoPanel();
        return;
    case kApplyWindowTemplate:
        if (WorldScene::exists())
            WorldScene::getInstance()->showLayoutInfoPanel();
        return;
    default:
        break;
    }
    if (pane == nullptr)
        return;
    switch (item->getTag()) {
    case kAddCustom:
        pane->addFavorites(!item->isTicked());
        break;
    case kCopyLayout:
        // Starts from an empty template, so nothing of an earlier copy can remain in a field that
        // the pane does not fill.
        m_template = ChartLayoutTemplate();
        pane->fillLayoutTemplate(m_template);
        m_templateCopied = true;
        break;
    case kEnterLayout:
        if (m_templateCopied)
            pane->applyLayoutTemplate(m_template, true, true);
        break;
    case kContractInformation:
        PopupLayer::getInstance()->showContractInfo(pane->getSymbolCode(), pane->getExchange());
        break;
    default:
        // Order entry, the forecast, automatic zoom, candle colours and the jump to a date have no
        // case here; the pane receives their tags and handles them itself.
        pane->onContextCommand(item->getTag());
        break;
    }
}

void ChartPopuMenu::toggleTradeLight()
{
    SettingData* settings = SettingData::getInstance();
    const bool wasOn = settings->showTradeLight.get();
    settings->showTradeLight.set(!wasOn);
    ChartWindowManager* manager = ChartWindowManager::getInstance();
    // Every pane follows the one stored setting, not just the pane the menu was opened on. The
    // trade server is sent the open codes only when the gauge goes on.
    manager->callOnAllWindows([on = !wasOn](ChartWindow& pane) { pane.setGaugeEnabled(on); });
    if (!wasOn)
        manager->sendOpenCodesToTradeServer();
}

void ChartPopuMenu::onPeriodItem(PopuMenuItem* item)
{
    ChartWindow* pane = m_pane;
    m_pane = nullptr;
    // Choosing the period already shown does nothing, which spares a needless switch and leaves
    // the drawing state alone.
    if (item == nullptr || pane == nullptr || item->getTag() == pane->getChartPeriod())
        return;
    // The pane's own period switch: drawings saved, the time-sharing set
    // left, the superimposed symbols along.
    pane->setChartPeriod(item->getTag());
    PopupLayer::getInstance()->resetChartDrawingState(pane);
}

void ChartPopuMenu::onSuperimposeItem(PopuMenuItem* item)
{
    if (item == nullptr || m_pane == nullptr)
        return;
    if (item->getTag() == kDeleteAllSuperimposed) {
        m_pane->clearSuperimposedCharts();
        return;
    }
    if (item->getTag() != kPickSuperimposed)
        return;
    AddStockPanel* panel = PopupLayer::getInstance()->getAddStockPanel();
    if (panel == nullptr)
        return;
    ChartWindow* pane = m_pane;
    panel->showWithCallback([pane](StockInfo* symbol) { pane->addSuperimCharWindow(symbol); });
    const Size window = m_director->getWinSizeForView(nullptr);
    // The height is that of the top edge of a centred panel: a window 800 high and a panel 400
    // high give y = 600.
    panel->setPositionInWindow(Vec2(window.width / 2, window.height / 2 + panel->getContentSize().height / 2));
}

void ChartPopuMenu::onAlertItem(PopuMenuItem* item)
{
    // Tested before the item and the pane, so a visitor gets the notice for either row.
    if (isVisitor()) {
        showChartNotice("noInformation");
        return;
    }
    if (item == nullptr || m_pane == nullptr)
        return;
    if (item->getTag() == kAddAlert) {
        if (PriceAlertLimit::mayAdd())
            PopupLayer::getInstance()->showAddEarlyWarnPanel(m_pane->getCode());
        return;
    }
    PopupPanels* popups = ShellNeighbours::popups();
    PopuPanelBase* list = PopupLayer::getInstance()->getEarlyWarningPanel();
    if (item->getTag() == kAlertList && popups != nullptr && list != nullptr)
        popups->openForChart(list, m_pane);
}

void ChartPopuMenu::onTradeStateChanged()
{
    // Keeps the row current while a pane is bound. Without one nothing is lost, since
    // refreshStates sets the row again at the next binding.
    if (m_pane != nullptr)
        setItemEnabled("transaction", m_pane->isTradeable());
}

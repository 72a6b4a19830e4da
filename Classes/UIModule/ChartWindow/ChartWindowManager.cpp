/*
 * Keeps three things in step as symbols open and close: the pool of idle panes, the list of shown
 * panes and the selected pane. createWindowPool() fills the pool; opening a symbol then takes the
 * pane at its front and appends it to the shown list, and closing puts the pane back and sorts the
 * pool by pane id. install() has to run before the gateways, the user-data replies and the main
 * scene can reach the manager through its base interfaces. The lists hold bare pointers, so a pane
 * that is destroyed must be reported through forgetWindow().
 */
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"

#include "Classes/BottomPaneMaster.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/LayoutCell.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/UIModule/ChartWindow/ChartCapturePane.h"
#include "Classes/UIModule/ChartWindow/ChartWindowPopups.h"
#include "Classes/UIModule/ChartWindow/ChartLayoutBinder.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/WorldScene.h"

#include <algorithm>

using namespace engine;

namespace {

// Where a tab starts when the caller gives no position: this x, and kTabFromTop below the scene's
// upper edge.
constexpr float kTabX = 50;
constexpr float kTabFromTop = 40;

// Null before the first getInstance() and again once the manager is destroyed. The static
// functions test it instead of calling getInstance(), which would create the manager or hand out a
// destroyed one at exit.
ChartWindowManager* s_live = nullptr;

// Takes out every copy of the pointer and keeps the order of the others. A pane that is not in the
// list changes nothing, and the pane itself is not deleted.
void drop(std::vector<ChartWindow*>& panes, const ChartWindow* pane)
{
    panes.erase(std::remove(panes.begin(), panes.end(), pane), panes.end());
}

}  // namespace

ChartWindowManager* ChartWindowManager::getInstance()
{
    static ChartWindowManager manager;
    s_live = &manager;
    return &manager;
}

// The pointer is compared but not followed, so a pane that is half destroyed can still be passed.
// The selection becomes null instead of moving to another pane, so users of the selected pane have
// to expect null.
void ChartWindowManager::forgetWindow(ChartWindow* pane)
{
    if (s_live == nullptr)
        return;
    drop(s_live->m_pool, pane);
    drop(s_live->m_shown, pane);
    if (s_live->m_selected == pane)
        s_live->m_selected = nullptr;
}

// From here on refreshTradeState() finds an empty function and skips it, so nothing the old
// callback captured is used after its owner has gone.
void ChartWindowManager::dropTradeStateCallback()
{
    if (s_live != nullptr)
        s_live->m_tradeStateCallback = nullptr;
}

ChartWindowManager::~ChartWindowManager()
{
    // Cleared first: panes destroyed later at exit then find null and leave the vectors alone.
    s_live = nullptr;
    // Each slot is emptied only while it still points here, so an object registered there since
    // then stays in place.
    if (QuoteNeighbours::charts() == this)
        QuoteNeighbours::setCharts(nullptr);
    if (TradeNeighbours::charts() == this)
        TradeNeighbours::setCharts(nullptr);
    if (WorldNeighbours::charts() == this)
        WorldNeighbours::setCharts(nullptr);
    if (BankNeighbours::markers() == this)
        BankNeighbours::setMarkers(nullptr);
}

void ChartWindowManager::install()
{
    ChartWindowManager* manager = getInstance();
    QuoteNeighbours::setCharts(manager);
    TradeNeighbours::setCharts(manager);
    WorldNeighbours::setCharts(manager);
    BankNeighbours::setMarkers(manager);
    UserDataNet::getInstance()->setDrawings(manager);
    WarnMessages::getInstance()->setViews(manager);
    ChartCapturePane::install();
    ChartWindowPopups::install();
    ChartNeighbours::renewTickSubscriptions = renewChartTicks;
}

// Testing exists() first makes a call without a main scene do nothing.
void ChartWindowManager::renewChartTicks()
{
    if (WorldScene::exists())
        WorldScene::getInstance()->subscribeChartTicks();
}

// With a scene 800 high the result is 760. Before createWindowPool() has set a scene it is 0.
float ChartWindowManager::tabY() const
{
    return m_scene != nullptr ? m_scene->getContentSize().height - kTabFromTop : 0;
}

// Ascending ids, so the front of a sorted pool is the idle pane with the lowest id. The comparison
// reads through the pointers, so the list must hold no null.
void ChartWindowManager::sortByPaneId(std::vector<ChartWindow*>& panes)
{
    std::sort(panes.begin(), panes.end(),
              [](const ChartWindow* a, const ChartWindow* b) { return a->getPaneId() < b->getPaneId(); });
}

// ---- the panes

void ChartWindowManager::createWindowPool(WorldScene* scene)
{
    m_scene = scene;
    for (int i = 0; i < kPoolSize; ++i) {
        // Created without a symbol; addStock() sets it when the pane leaves the pool.
        ChartWindow* pane = ChartWindow::create("", "", Size(400, 200));
        // A pane that cannot be made is skipped, so the pool can hold fewer than kPoolSize.
        if (pane == nullptr)
            continue;
        if (scene != nullptr)
            scene->addChild(pane, kPaneZOrder);
        pane->setAnchorPoint(Vec2::ZERO);
        pane->setInUse(false);
        pane->hideWindow();
        m_pool.push_back(pane);
    }
}

// openStock(), openRestoredWindow(), showLayoutWindows() and the overload by code all end here. A
// target keeps its place in m_shown and gets no new tab, it just changes its symbol; a pooled pane
// gets a tab and joins the end of m_shown.
ChartWindow* ChartWindowManager::addStock(StockInfo* symbol, const Vec2& tabPosition, bool show, ChartWindow* target,
                                          bool request)
{
    // With the pool used up and no target given, the last shown pane takes the symbol: with nine
    // shown and none pooled, the ninth changes. A new pane is therefore created only when both
    // lists are empty.
    if (target == nullptr && m_pool.empty() && !m_shown.empty())
        target = m_shown.back();
    if (m_shown.size() == 1 && target == nullptr)
        m_shown.front()->setWindowButtonsAllowed(true);
    if (symbol == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "failed to add stock, info not found!!!!");
        return nullptr;
    }
    ChartWindow* pane = target;
    if (pane != nullptr) {
        pane->setStock(symbol, request);
    } else if (!m_pool.empty()) {
        // The pane leaves the pool before it joins m_shown, so that it is in one list at a time.
        pane = m_pool.front();
        m_pool.erase(m_pool.begin());
        if (StockButtonPanel* tabs = StockButtonPanel::getInstance())
            tabs->addWindowButton(pane, tabPosition, false);
        pane->setStock(symbol, request);
        m_shown.push_back(pane);
        // The only shown pane has its window buttons off, in line with removeStock(), which
        // refuses to close it. Opening a second pane gives them back to the first.
        if (m_shown.size() == 1)
            pane->setWindowButtonsAllowed(false);
        sendOpenCodesToTradeServer();
    } else if (m_shown.size() >= size_t(kMaxShown)) {
        pane = m_shown.front();
        pane->setStock(symbol, request);
    } else {
        pane = ChartWindow::create(symbol->fullKey, symbol->name, Size(100, 100));
        if (pane == nullptr)
            return nullptr;
        if (m_scene != nullptr)
            m_scene->addChild(pane, kPaneZOrder);
        pane->setAnchorPoint(Vec2::ZERO);
        pane->setStock(symbol, request);
        m_shown.push_back(pane);
        if (m_shown.size() == 1)
            pane->setWindowButtonsAllowed(false);
    }
    // The second argument is true only for a pane that was neither given nor substituted as target
    // and is still hidden.
    if (show && m_scene != nullptr)
        m_scene->showChartWindow(pane, target == nullptr && !pane->isVisible());
    pane->setInUse(true);
    // An existing selection is not replaced here, and a pane opened with show off does not become
    // the selected one.
    if (show && m_selected == nullptr) {
        m_selected = pane;
        pane->setSelected(true);
    }
    // Reached by every successful opening, so symbols restored from a layout or opened to fill one
    // enter the history too.
    FavoritesData::getInstance()->addHistory(symbol);
    return pane;
}

// With a null pane nothing is closed, but the steps after the first block still run and the result
// is true.
bool ChartWindowManager::removeStock(ChartWindow* pane, bool maximiseLast)
{
    if (m_shown.size() == 1)
        return false;
    if (pane != nullptr) {
        pane->clearSuperimposedCharts();
        QuoteRequests::changeRequestKline(pane->getPaneId(), pane->getCode(), uint16_t(pane->getDataPeriod()), "",
                                          0);
        // Saved while the pane still has its symbol; once pooled, it can be given another.
        pane->saveDrawingTools();
        if (StockButtonPanel* tabs = StockButtonPanel::getInstance())
            if (pane->getStockButton() != nullptr)
                tabs->removeWindowButton(pane->getStockButton());
        // Cleared even without a tab panel, so the pooled pane keeps no pointer to its old button.
        // The removal above needs that pointer, so it comes first.
        pane->setStockButton(nullptr);
        pane->setInUse(false);
        pane->setInLayout(false);
        drop(m_shown, pane);
        m_pool.push_back(pane);
        // Closing pane 3 while 5 and 6 are pooled gives 3, 5, 6, and the next opening takes 3.
        sortByPaneId(m_pool);
    }
    if (m_shown.size() == 1) {
        ChartWindow* last = m_shown.front();
        last->setWindowButtonsAllowed(false);
        if (!last->isMaximized() && maximiseLast)
            ChartLayoutBinder::getInstance()->setFullScreenWindow(last);
    }
    // m_selected is not set to the first pane here; the message below is logged if showing that
    // pane has not led to a selection.
    if (pane != nullptr && pane == m_selected) {
        m_selected = nullptr;
        if (!m_shown.empty() && m_scene != nullptr)
            m_scene->showChartWindow(m_shown.front(), true);
    }
    // Sent after the pane has left m_shown, from which the codes are gathered, so the closed pane
    // no longer counts.
    sendOpenCodesToTradeServer();
    if (m_selected == nullptr)
        APPLOG(applog::LOG_LEVEL_INFO, "error no selected windows:::::::::");
    return true;
}

// Works in three passes: panes already in the layout, then panes in use outside it, then newly
// opened symbols. For a count of 4 with two panes in the layout and one other in use, the first
// pass shows two, the second one, and the third opens one if fill is set.
void ChartWindowManager::showLayoutWindows(int count, bool fill)
{
    int shown = 0;
    for (ChartWindow* pane : m_shown) {
        if (pane->isInLayout() && shown < count) {
            pane->showWindow();
            ++shown;
        } else {
            pane->hideWindow();
        }
    }
    for (ChartWindow* pane : m_shown) {
        if (shown >= count)
            break;
        if (pane->isInUse() && !pane->isInLayout()) {
            pane->showWindow();
            pane->setInLayout(true);
            ++shown;
        }
    }
    if (shown >= count || !fill)
        return;
    // Copied as text before anything opens, because addStock() calls into FavoritesData while the
    // loop below runs.
    std::vector<std::string> candidates;
    for (const StockInfo* symbol : FavoritesData::getInstance()->getFavoriteList())
        if (symbol != nullptr)
            candidates.push_back(symbol->fullKey);
    candidates.insert(candidates.end(), Quorvan::DefaultSymbolList.begin(), Quorvan::DefaultSymbolList.end());
    for (const std::string& code : candidates) {
        if (shown >= count)
            break;
        // Keeps a symbol from opening twice, also when a favourite comes up again among the
        // defaults.
        if (findWindowByCode(code) != nullptr)
            continue;
        // A code for which no pane comes back is not counted, so the next candidate takes its
        // place.
        if (addStock(StockData::getInstance()->getStockInfo(code), Vec2(kTabX, tabY()), false, nullptr, true) !=
            nullptr)
            ++shown;
    }
}

// Unlike removeStock(), it saves no drawings and leaves the tab panel alone; the panes merely
// forget their buttons.
void ChartWindowManager::resetAllWindows()
{
    for (ChartWindow* pane : m_shown) {
        pane->setStockButton(nullptr);
        pane->setInUse(false);
        m_pool.push_back(pane);
    }
    m_shown.clear();
    m_selected = nullptr;
    sortByPaneId(m_pool);
    // Runs after the lists are merged, so panes that were already idle are emptied as well.
    for (ChartWindow* pane : m_pool) {
        pane->clearNodes();
        pane->clearSuperimposedCharts();
    }
}

// The swap leaves m_pool empty. Until the caller passes a pane to returnToPool() or
// openRestoredWindow(), it is in neither list and the loops here do not reach it.
std::vector<ChartWindow*> ChartWindowManager::takePooledWindows()
{
    std::vector<ChartWindow*> panes;
    panes.swap(m_pool);
    return panes;
}

// A pane already pooled is not added again. Others go to the end, so sortPool() is needed to
// restore the id order.
void ChartWindowManager::returnToPool(ChartWindow* pane)
{
    if (std::find(m_pool.begin(), m_pool.end(), pane) == m_pool.end())
        m_pool.push_back(pane);
}

// The pane must already be out of the pool, or it would be in both lists. Passing it as target
// makes addStock() change its symbol without taking a pooled pane or adding a second tab.
void ChartWindowManager::openRestoredWindow(ChartWindow* pane, StockInfo* symbol)
{
    m_shown.push_back(pane);
    if (StockButtonPanel* tabs = StockButtonPanel::getInstance())
        tabs->addWindowButton(pane, Vec2(kTabX, tabY()), false);
    addStock(symbol, Vec2(kTabX, tabY()), false, pane, false);
}

void ChartWindowManager::detachPooledWindows()
{
    for (ChartWindow* pane : m_pool) {
        pane->setLayoutCell(nullptr, false);
        pane->setInLayout(false);
        pane->hideWindow();
    }
}

// The layout flags stay as they are, unlike in detachPooledWindows(), so showLayoutWindows() can
// still tell which panes belong to the layout.
void ChartWindowManager::detachLayoutWindows()
{
    for (ChartWindow* pane : m_shown) {
        pane->setLayoutCell(nullptr, false);
        pane->setMaximized(false);
    }
}

// With four shown and one of them passed, the result is 3. Null hides all four, and pooled panes
// are not counted.
int ChartWindowManager::hideAllExcept(ChartWindow* pane)
{
    int hidden = 0;
    for (ChartWindow* other : m_shown) {
        if (other == pane)
            continue;
        other->hideWindow();
        other->setLocalZOrder(1);
        ++hidden;
    }
    for (ChartWindow* pooled : m_pool)
        pooled->hideWindow();
    return hidden;
}

void ChartWindowManager::hideWindowPanels()
{
    for (ChartWindow* pane : m_shown)
        if (pane->isInUse())
            pane->setPanelsVisible(false);
}

// Panes that are hidden stay so, whereas hideWindowPanels() takes each shown pane in use, visible
// or not.
void ChartWindowManager::showWindowPanels()
{
    for (ChartWindow* pane : m_shown) {
        if (pane->isInUse() && pane->isVisible()) {
            pane->showWindow();
            pane->setPanelsVisible(true);
        }
    }
}

// Clears the mark on the panes but not m_selected, so getSelectedWindow() still returns the same
// pane.
void ChartWindowManager::deselectAll()
{
    for (ChartWindow* pane : m_shown)
        pane->setSelected(false);
}

void ChartWindowManager::setMaximizedAll(bool maximized)
{
    for (ChartWindow* pane : m_shown)
        pane->setMaximized(maximized);
}

// At scale 1 with width 1200, height 800, top 50 and no side or bottom panel, the pane is 1200 by
// 720 at (60, 30). A bottom pane 200 high makes bottom 232 and the height 518. The x offset moves
// the pane without changing its width.
void ChartWindowManager::layoutFullScreenWindow(float width, float height, float top)
{
    if (m_selected == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    float x = 60 * scale;
    float bottom = 30 * scale;
    if (m_scene != nullptr) {
        LeftPanelMaster* dock = m_scene->getLeftPanelMaster();
        if (dock != nullptr && dock->isPanelShown())
            x += LeftPanelMaster::getDockWidth();
        BottomPaneMaster* panes = m_scene->getBottomPaneMaster();
        if (panes != nullptr && panes->isShown())
            bottom = 2 * scale + panes->getContentSize().height + 30 * scale;
    }
    const float margin = SettingData::getInstance()->miniWindowOpen.get() ? 60 * scale : 0;
    m_selected->layoutChildren(int(width - margin), int(height - top - bottom));
    m_selected->setPosition(x, bottom);
}

// ---- queries

int ChartWindowManager::getAllWindows(std::vector<ChartWindow*>& panes) const
{
    // Replaces what the caller's vector held, while collectWindowsByCode() appends.
    panes = m_shown;
    panes.insert(panes.end(), m_pool.begin(), m_pool.end());
    return int(panes.size());
}

int ChartWindowManager::countHiddenWindows() const
{
    return int(std::count_if(m_shown.begin(), m_shown.end(), [](const ChartWindow* pane) { return !pane->isVisible(); }));
}

// The period compared is the chart period; the quote handlers match on the data period instead.
ChartWindow* ChartWindowManager::findWindowByCode(const std::string& code, int period) const
{
    for (ChartWindow* pane : m_shown)
        if (pane->isInUse() && pane->getCode() == code && (period == -1 || pane->getChartPeriod() == period))
            return pane;
    return nullptr;
}

// Without a match the selection becomes null. The panes' own selected marks are not touched.
ChartWindow* ChartWindowManager::selectWindowByCode(const std::string& code, int period)
{
    m_selected = findWindowByCode(code, period);
    return m_selected;
}

void ChartWindowManager::collectWindowsByCode(std::vector<ChartWindow*>& panes, const std::string& code,
                                              int period) const
{
    for (ChartWindow* pane : m_shown)
        if (pane->isInUse() && pane->getCode() == code && (period == -1 || pane->getChartPeriod() == period))
            panes.push_back(pane);
}

// Two panes with the same symbol give its code twice.
void ChartWindowManager::collectGaugeCodes(std::vector<std::string>& codes) const
{
    for (const ChartWindow* pane : m_shown)
        if (pane->isInUse() && pane->canShowGauge())
            codes.push_back(pane->getCode());
}

// ---- what the main scene and the popup layer ask

ChartPane* ChartWindowManager::getCurrentChartWindow()
{
    return m_selected;
}

// Null, or a pane that is not a ChartWindow, clears the selection.
void ChartWindowManager::selectWindow(ChartPane* pane)
{
    m_selected = dynamic_cast<ChartWindow*>(pane);
}

// A null pane means the selected one. If that is null too, or the cast fails, addStock() picks the
// pane itself, and only then can the tab position matter.
void ChartWindowManager::addStock(const std::string& code, ChartPane* pane)
{
    ChartWindow* target = pane != nullptr ? dynamic_cast<ChartWindow*>(pane) : m_selected;
    addStock(StockData::getInstance()->getStockInfo(code), Vec2(kTabX, tabY()), true, target, true);
}

// Passes no target, so the selected pane keeps its symbol while the pool has a pane to give.
bool ChartWindowManager::openStock(const std::string& code, const Vec2& tabPosition)
{
    return addStock(StockData::getInstance()->getStockInfo(code), tabPosition, true, nullptr, true) != nullptr;
}

// The flag arrives as maximiseLast; the drawings are saved whatever its value.
bool ChartWindowManager::removeStock(ChartPane* pane, bool save)
{
    return removeStock(dynamic_cast<ChartWindow*>(pane), save);
}

// A vector of ChartWindow pointers cannot stand in for one of base pointers, so the list is
// gathered first and each pointer is converted in assign().
void ChartWindowManager::getAllWindows(std::vector<ChartLayoutSource*>& windows)
{
    std::vector<ChartWindow*> panes;
    getAllWindows(panes);
    windows.assign(panes.begin(), panes.end());
}

/*
 * Ties chart panes to the cells of the current layout and moves them between the grid and full
 * screen. The cells, layout id and busy flags live in the main scene and the lists of shown and
 * pooled panes in the window manager, so calls do nothing or return early without a scene.
 * setLayout and reorderChartWindows lead to layoutChartWindows, which places the cells and binds
 * panes to them; showChartWindow then selects a pane and finds it a cell or hands it to
 * setFullScreenWindow. Changes of layout and of full screen each raise a flag that a delayed
 * action lowers once the animation is over, and requests arriving in between are dropped.
 */
#include "Classes/UIModule/ChartWindow/ChartLayoutBinder.h"

#include "Classes/ChartLayoutTable.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/LayoutCell.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/WorldScene.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"

#include <algorithm>

using namespace engine;

ChartLayoutBinder* ChartLayoutBinder::getInstance()
{
    static ChartLayoutBinder binder;
    return &binder;
}

void ChartLayoutBinder::install()
{
    WorldNeighbours::setLayouts(getInstance());
}

ChartLayoutBinder::ChartLayoutBinder() : m_manager(ChartWindowManager::getInstance()) {}

ChartLayoutBinder::~ChartLayoutBinder()
{
    // Another object may have registered since, and its registration must stay.
    if (WorldNeighbours::layouts() == this)
        WorldNeighbours::setLayouts(nullptr);
}

WorldScene* ChartLayoutBinder::scene() const
{
    return WorldScene::exists() ? WorldScene::getInstance() : nullptr;
}

LayoutCell* ChartLayoutBinder::getCell(size_t index) const
{
    WorldScene* world = scene();
    if (world == nullptr || index >= world->getLayoutCells().size())
        return nullptr;
    return world->getLayoutCells()[index].get();
}

// The delay runs as an action of the scene, so without a scene the call is dropped.
void ChartLayoutBinder::runAfter(float seconds, const std::function<void()>& call)
{
    if (WorldScene* world = scene())
        world->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(call), nullptr));
}

// Links pane and cell in both directions. Earlier partners are not released here: a caller that
// moves a pane must first clear the old cell's link, or two cells would name the same pane.
void ChartLayoutBinder::bind(ChartWindow* pane, LayoutCell* cell, bool animated)
{
    cell->pane = pane;
    pane->setLayoutCell(cell, animated);
    pane->setInLayout(true);
}

void ChartLayoutBinder::unbind(ChartWindow* pane)
{
    pane->hideWindow();
    pane->setInLayout(false);
    // The cell is cleared only while it still names this pane. If another pane has been bound to
    // it meanwhile, clearing it would cut that pane off from its cell.
    if (LayoutCell* cell = pane->getLayoutCell(); cell != nullptr && cell->pane == pane)
        cell->pane = nullptr;
    pane->setLayoutCell(nullptr, false);
}

// ---- layouts

void ChartLayoutBinder::setLayout(int id, bool createWindows)
{
    WorldScene* world = scene();
    if (world == nullptr || !ChartLayoutTable::isValid(id) || world->isLayoutBusy())
        return;
    // Lowered again by the delayed action that layoutChartWindows starts below, which it does even
    // when it returns early for want of the left panel.
    world->setLayoutBusy(true);
    world->setFullScreen(false);
    world->setLayoutId(id);
    if (createWindows)
        m_manager->showLayoutWindows(ChartLayoutTable::paneCount(id), true);
    layoutChartWindows(true, kLayoutSeconds, createWindows);

    ChartWindow* first = nullptr;
    ChartWindow* selected = m_manager->getSelectedWindow();
    for (ChartWindow* pane : m_manager->getShownWindows()) {
        if (!pane->isInUse() || !pane->isVisible())
            continue;
        // With nothing selected, the first usable pane is brought into view. Otherwise the loop
        // looks for the selected pane among the visible ones and leaves it alone if found; if it
        // is not there, the first usable pane takes over after the loop.
        if (selected == nullptr) {
            showChartWindow(pane, true);
            return;
        }
        if (pane == selected)
            return;
        if (first == nullptr)
            first = pane;
    }
    if (first != nullptr)
        showChartWindow(first, true);
}

void ChartLayoutBinder::layoutChartWindows(bool rebuild, float busyDelay, bool save)
{
    WorldScene* world = scene();
    if (world == nullptr)
        return;
    if (world->getLeftPanelMaster() == nullptr) {
        // Nothing to lay out before the frame is whole, but a layout chosen
        // meanwhile must not stay busy for good.
        clearBusyAfter(busyDelay);
        return;
    }
    const int id = world->getLayoutId();
    std::vector<std::unique_ptr<LayoutCell>>& cells = world->getLayoutCells();
    const Rect area = world->getChartArea();
    const float gap = kGap * Quorvan::UIScale;
    m_manager->detachPooledWindows();
    // Both lists are copies, so showing, hiding and binding panes in the loops below cannot
    // disturb the iteration.
    const std::vector<ChartWindow*> shown = m_manager->getShownWindows();
    const std::vector<ChartWindow*> pooled = m_manager->getPooledWindows();

    if (rebuild) {
        // Panes hold plain pointers to their cells, and clear() frees those cells, so the panes
        // must be detached first.
        m_manager->detachLayoutWindows();
        cells.clear();
        for (const LayoutCell& cell : ChartLayoutTable::cells(id))
            cells.push_back(std::make_unique<LayoutCell>(cell));
        // Shown panes come before pooled ones. With four cells, three shown and two pooled panes,
        // the first pooled pane fills the fourth cell and the second is unbound.
        std::vector<ChartWindow*> panes = shown;
        panes.insert(panes.end(), pooled.begin(), pooled.end());
        size_t bound = 0;
        for (ChartWindow* pane : panes) {
            if (bound < cells.size()) {
                LayoutCell* cell = cells[bound++].get();
                ChartLayoutTable::place(*cell, id, area, gap);
                bind(pane, cell, true);
                pane->showWindow();
            } else {
                unbind(pane);
            }
        }
    } else {
        // Without a rebuild existing pairs stay together and just get their new place. Cells left
        // over go to shown panes that have none, and then to pooled panes.
        std::vector<LayoutCell*> freeCells;
        for (const std::unique_ptr<LayoutCell>& cell : cells) {
            ChartLayoutTable::place(*cell, id, area, gap);
            if (ChartWindow* pane = static_cast<ChartWindow*>(cell->pane)) {
                bind(pane, cell.get(), true);
                pane->showWindow();
            } else {
                freeCells.push_back(cell.get());
            }
        }
        auto freeCell = freeCells.begin();
        for (ChartWindow* pane : shown) {
            if (pane->getLayoutCell() != nullptr)
                continue;
            if (freeCell == freeCells.end()) {
                // No unbind is needed here, because the pane has no cell to give up.
                pane->hideWindow();
                pane->setInLayout(false);
                continue;
            }
            bind(pane, *freeCell++, true);
            pane->showWindow();
        }
        for (ChartWindow* pane : pooled) {
            if (freeCell == freeCells.end())
                break;
            if (pane->getLayoutCell() != nullptr)
                continue;
            bind(pane, *freeCell++, true);
            pane->setVisible(true);
        }
    }
    if (save && id >= 0)
        SettingData::getInstance()->saveWindowsLayout();
    clearBusyAfter(busyDelay);
}

void ChartLayoutBinder::clearBusyAfter(float busyDelay)
{
    // After a layout change this is 0.15 + 0.1 = 0.25 seconds. The callback looks for the scene
    // again, as it may be gone by then.
    runAfter(busyDelay + kBusyMargin, [] {
        if (WorldScene::exists())
            WorldScene::getInstance()->setLayoutBusy(false);
    });
}

void ChartLayoutBinder::layoutFullScreenWindow(float width, float height, float top)
{
    m_manager->layoutFullScreenWindow(width, height, top);
}

void ChartLayoutBinder::fitFullScreenWindow(float seconds)
{
    WorldScene* world = scene();
    ChartWindow* pane = m_manager->getSelectedWindow();
    // Only a full-screen pane fills the whole chart area; in the grid the cells decide the size.
    if (world == nullptr || pane == nullptr || !world->isFullScreen())
        return;
    const Rect area = world->getChartArea();
    pane->animateTo(seconds, area.origin, area.size);
}

bool ChartLayoutBinder::hasShownWindows() const
{
    return !m_manager->getShownWindows().empty();
}

// ---- bringing a pane into view

bool ChartLayoutBinder::showChartWindow(ChartPane* chartPane, bool placeIfHidden)
{
    WorldScene* world = scene();
    ChartWindow* pane = dynamic_cast<ChartWindow*>(chartPane);
    if (world == nullptr || world->isFullScreenSwitching() || pane == nullptr)
        return false;
    if (StockButtonPanel* tabs = StockButtonPanel::getInstance())
        tabs->selectButton(pane->getStockButton());
    ChartWindow* selected = m_manager->getSelectedWindow();
    // The manager still names the outgoing pane until setSelectedWindow below. showSelected
    // depends on that: placeHidden and setFullScreenWindow ask the manager which pane to replace,
    // so the order must not change.
    if (selected != nullptr && selected != pane)
        selected->setSelected(false);
    pane->setSelected(true);
    showSelected(pane, placeIfHidden);
    world->hideTips();
    m_manager->setSelectedWindow(pane);
    // showSelected may only have bound the pane to a cell, which does not show it.
    if (!pane->isVisible())
        pane->showWindow();
    return true;
}

void ChartLayoutBinder::showSelected(ChartWindow* pane, bool placeIfHidden)
{
    WorldScene* world = scene();
    // Layout 0 is handled like full screen: the pane gets the whole chart area instead of a cell.
    const bool single = world->isFullScreen() || world->getLayoutId() == 0;
    if (single) {
        // setFullScreenWindow is a toggle that leaves full screen for a maximized pane. Clearing
        // the mark first makes it enter.
        pane->setMaximized(false);
        setFullScreenWindow(pane);
        return;
    }
    if (pane->isVisible()) {
        if (LayoutCell* cell = pane->getLayoutCell()) {
            pane->setPosition(cell->x, cell->y);
            pane->layoutChildren(int(cell->width), int(cell->height));
            pane->setInLayout(true);
        }
        return;
    }
    // A hidden pane that still has a cell keeps it when the caller does not ask for a new place.
    // showChartWindow makes it visible afterwards.
    if (!placeIfHidden && pane->getLayoutCell() != nullptr) {
        bind(pane, pane->getLayoutCell(), true);
        return;
    }
    placeHidden(pane, world->getLayoutCells());
}

// Finds a hidden pane a cell, disturbing as little as it can: first a cell whose pane is not in
// use, then that of a visible shown pane not in use, then the selected pane's, and last the first
// cell. Returns null when there is no cell at all.
ChartWindow* ChartLayoutBinder::placeHidden(ChartWindow* pane, std::vector<std::unique_ptr<LayoutCell>>& cells)
{
    LayoutCell* target = nullptr;
    for (const std::unique_ptr<LayoutCell>& cell : cells) {
        const ChartWindow* bound = static_cast<ChartWindow*>(cell->pane);
        if (bound != nullptr && !bound->isInUse()) {
            target = cell.get();
            break;
        }
    }
    if (target == nullptr) {
        for (ChartWindow* shown : m_manager->getShownWindows()) {
            if (shown->isVisible() && !shown->isInUse() && shown->getLayoutCell() != nullptr) {
                target = shown->getLayoutCell();
                break;
            }
        }
    }
    ChartWindow* selected = m_manager->getSelectedWindow();
    if (target == nullptr && selected != nullptr && selected != pane && selected->getLayoutCell() != nullptr) {
        // The cell is remembered before unbind, which clears it from the outgoing pane.
        target = selected->getLayoutCell();
        unbind(selected);
    }
    if (target == nullptr && !cells.empty())
        target = cells.front().get();
    if (target == nullptr)
        return nullptr;
    // A pane still in the chosen cell is hidden and released, so that the cell ends up with one
    // pane.
    if (ChartWindow* previous = static_cast<ChartWindow*>(target->pane); previous != nullptr && previous != pane)
        unbind(previous);
    // The pane leaves its former cell before the new binding, so no two cells name it. If that
    // cell is also the target, bind restores the link.
    if (pane->getLayoutCell() != nullptr && pane->getLayoutCell()->pane == pane)
        pane->getLayoutCell()->pane = nullptr;
    bind(pane, target, false);
    return pane;
}

// ---- full screen

void ChartLayoutBinder::setFullScreenWindow(ChartPane* chartPane)
{
    WorldScene* world = scene();
    ChartWindow* pane = dynamic_cast<ChartWindow*>(chartPane);
    if (world == nullptr || world->isFullScreenSwitching() || pane == nullptr)
        return;
    // While this is set, showChartWindow and this method return at once, which keeps a second
    // click from toggling back in mid-animation. The delayed action below clears it after 0.2
    // seconds, past the 0.15 seconds of the animation.
    world->setFullScreenSwitching(true);
    pane->setLocalZOrder(kSwitchingZOrder);
    if (pane->isMaximized()) {
        world->setFullScreen(false);
        m_manager->setMaximizedAll(false);
        // Leaving full screen lays out without a rebuild, so panes return to the cells they are
        // still bound to.
        m_manager->showLayoutWindows(ChartLayoutTable::paneCount(world->getLayoutId()), false);
        layoutChartWindows(false, kLayoutSeconds, true);
    } else {
        world->setFullScreen(true);
        ChartWindow* selected = m_manager->getSelectedWindow();
        if (selected != nullptr && selected != pane) {
            // A pane without a cell inherits that of the full-screen pane it replaces, so that it
            // has a place in the grid when full screen ends.
            if (pane->getLayoutCell() == nullptr && selected->isMaximized() && selected->getLayoutCell() != nullptr) {
                LayoutCell* cell = selected->getLayoutCell();
                selected->setLayoutCell(nullptr, false);
                bind(pane, cell, false);
            }
            selected->setSelected(false);
            selected->setLocalZOrder(kLeavingZOrder);
            selected->setInLayout(false);
            selected->hideWindow();
        }
        m_manager->setSelectedWindow(pane);
        pane->setInLayout(true);
        pane->setSelected(true);
        // All marks are cleared before this pane gets its own, which leaves a single maximized
        // pane.
        m_manager->setMaximizedAll(false);
        pane->setMaximized(true);
        pane->showWindow();
        const Rect area = world->getChartArea();
        pane->animateTo(kFullScreenSeconds, area.origin, area.size);
    }
    runAfter(kFullScreenSwitchSeconds, [this, pane] {
        WorldScene* world = scene();
        if (world == nullptr)
            return;
        pane->setLocalZOrder(ChartWindowManager::kPaneZOrder);
        // The other panes are hidden only now, so they stay behind the growing pane until it
        // covers them.
        if (world->isFullScreen()) {
            m_manager->hideAllExcept(pane);
            world->hideTips();
        } else {
            m_manager->showLayoutWindows(ChartLayoutTable::paneCount(world->getLayoutId()), false);
        }
        world->setFullScreenSwitching(false);
    });
    SettingData* settings = SettingData::getInstance();
    // An empty code means no full screen. restoreLayout reads this pair to find the pane to
    // maximize.
    settings->fsStock.set(world->isFullScreen() ? pane->getCode() : std::string());
    settings->fsStockTime.set(pane->getChartPeriod());
}

// ---- tab order

void ChartLayoutBinder::reorderChartWindows(const std::vector<StockButton*>& tabs, ChartPane* chartPane)
{
    WorldScene* world = scene();
    ChartWindow* current = dynamic_cast<ChartWindow*>(chartPane);
    if (world == nullptr || current == nullptr)
        return;
    std::vector<ChartWindow*> panes;
    for (StockButton* tab : tabs)
        if (ChartWindow* pane = tab != nullptr ? dynamic_cast<ChartWindow*>(tab->getChartWindow()) : nullptr)
            panes.push_back(pane);
    // The new order must reach the manager before the rebuild below, which hands out cells in the
    // order of its shown panes.
    m_manager->setShownWindows(panes);
    std::vector<std::unique_ptr<LayoutCell>>& cells = world->getLayoutCells();
    for (size_t i = 0; i < panes.size(); ++i) {
        if (i < cells.size()) {
            bind(panes[i], cells[i].get(), !world->isFullScreen());
            panes[i]->showWindow();
        } else {
            unbind(panes[i]);
        }
    }
    layoutChartWindows(true, kLayoutSeconds, true);
    if (world->isFullScreen()) {
        // In full screen showChartWindow already enters through showSelected. The
        // setFullScreenWindow after it then finds the switching flag set and returns, rather than
        // toggling back.
        current->setMaximized(false);
        showChartWindow(current, false);
        setFullScreenWindow(current);
    } else {
        showChartWindow(current, true);
    }
}

// ---- restoring

int ChartLayoutBinder::restoreSavedWindows()
{
    SettingData* settings = SettingData::getInstance();
    const int id = settings->layutType.get();
    // Checked before the pool is emptied, so an unknown layout id leaves the panes where they are.
    if (!ChartLayoutTable::isValid(id))
        return 0;
    std::vector<ChartWindow*> panes = m_manager->takePooledWindows();
    auto next = panes.begin();
    auto putBack = [this](ChartWindow* pane) {
        pane->setInUse(false);
        pane->setInLayout(false);
        pane->setVisible(false);
        pane->hideWindow();
        m_manager->returnToPool(pane);
    };
    // Records are matched with pooled panes in order, and records beyond the number of panes are
    // ignored. With five records and four panes, the fifth is not restored.
    for (const ChartLayoutTemplate& record : settings->getChartWindows()) {
        if (next == panes.end())
            break;
        ChartWindow* pane = *next++;
        pane->applyLayoutTemplate(record, true, false);
        StockInfo* symbol = StockData::getInstance()->getStockInfo(record.code);
        // A record that was not in use, or whose symbol is no longer known, does not open a
        // window; its pane goes back to the pool.
        if (record.inUse && symbol != nullptr)
            m_manager->openRestoredWindow(pane, symbol);
        else
            putBack(pane);
    }
    QuoteRequests::requestAllKlineQuote();
    // The whole pool was taken above, so panes without a record must be returned or they would be
    // lost to later windows.
    for (; next != panes.end(); ++next)
        putBack(*next);
    return id;
}

void ChartLayoutBinder::restoreLayout()
{
    WorldScene* world = scene();
    if (world == nullptr)
        return;
    SettingData* settings = SettingData::getInstance();
    // The floater's list is written once, for all the panes restored.
    StockButtonPanel* tabs = StockButtonPanel::getInstance();
    if (tabs != nullptr)
        tabs->holdChartWindowJson();
    int id = restoreSavedWindows();
    // Records exist but none opened a pane, so they are tried again as if all were in use. This
    // works because the failed pass has put its panes back in the pool. The default layout is the
    // last resort.
    if (m_manager->getShownWindows().empty() && !settings->getChartWindows().empty()) {
        settings->markAllWindowsInUse();
        id = restoreSavedWindows();
        if (m_manager->getShownWindows().empty()) {
            // The default records are not marked in use: they would never
            // come back.
            settings->resetToDefaultLayout();
            settings->markAllWindowsInUse();
            id = restoreSavedWindows();
            if (m_manager->getShownWindows().empty())
                APPLOG(applog::LOG_LEVEL_ERROR, "load layout error!!!");
        }
    }
    if (tabs != nullptr)
        tabs->releaseChartWindowJson();
    m_manager->sortPool();
    // Read before setLayout, which ends full screen.
    const bool wasFullScreen = world->isFullScreen();
    setLayout(id, false);
    m_manager->deselectAll();

    if (ChartWindow* selected = m_manager->getSelectedWindow()) {
        // With a selected pane the stored code is replaced by its own or, outside full screen, by
        // an empty one that skips the step below. Without a selected pane the code saved earlier
        // decides.
        settings->fsStock.set(wasFullScreen ? selected->getCode() : std::string());
        settings->fsStockTime.set(selected->getChartPeriod());
    }
    const std::string code = settings->fsStock.get();
    if (!code.empty()) {
        const int period = settings->fsStockTime.get();
        if (ChartWindow* pane = m_manager->selectWindowByCode(code, period)) {
            // Cleared so that the toggle in setFullScreenWindow enters full screen instead of
            // leaving it.
            pane->setMaximized(false);
            showChartWindow(pane, false);
            setFullScreenWindow(pane);
        } else {
            // The code matches no pane, so it is dropped and the next start does not try it again.
            settings->fsStock.set(std::string());
            APPLOG(applog::LOG_LEVEL_WARN, "get windows:%s time:%d error, failed to set full screen!", code.c_str(),
                   period);
        }
    }
    const std::vector<ChartWindow*>& shown = m_manager->getShownWindows();
    // A lone pane is not allowed its window buttons. Once there are several, the front pane gets
    // them back.
    if (shown.size() == 1)
        shown.front()->setWindowButtonsAllowed(false);
    else if (shown.size() > 1)
        shown.front()->setWindowButtonsAllowed(true);
}

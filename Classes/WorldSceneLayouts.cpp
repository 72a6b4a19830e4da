/*
 * Works out the room the charts may use, remembers the window's size, and restores the saved
 * arrangement of panels and charts when the user enters. The layout calls are passed to the
 * layouts object and do nothing while there is none. Entering first clears the dock, then reopens
 * panels from the stored settings in the main or the mini window, and only then restores the
 * charts, turns input on and lays everything out to the window. That order matters, because
 * reopening a docked panel is a toggle.
 */
#include "Classes/WorldScene.h"

#include "Classes/BottomPaneMaster.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/MiniWindow.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/window/GLViewImpl.h"

namespace {

// The palette index of new drawings once a layout is restored.
constexpr int kLayoutDrawingColour = 10;

}  // namespace

// ---- the chart area

engine::Rect WorldScene::getChartArea() const
{
    const float scale = Quorvan::UIScale;
    const engine::Size& window = getContentSize();
    // The origin is at the bottom left. With a scale of 1, a column of 50, a status bar of 20, a
    // top bar of 60 and a window of 1000 by 800, the area starts at 51, 20 and measures 949 by
    // 721: it ends at the right edge and reaches one unit into the top bar.
    engine::Rect area(kLeftColumnWidth * scale + 1, kStatusBarHeight * scale,
                      window.width - kLeftColumnWidth * scale - 1,
                      window.height - m_topBarHeight - kStatusBarHeight * scale + 1);
    if (m_dockMaster != nullptr && m_dockMaster->isPanelShown()) {
        // The dock's width is cut to a whole number, so a width of 240.6 takes 240 from the area
        // and moves its left edge by the same 240.
        const float dock = float(int(LeftPanelMaster::getDockWidth()));
        area.size.width -= dock;
        area.origin.x += dock;
    }
    if (m_bottomPaneMaster != nullptr && m_bottomPaneMaster->isShown()) {
        // A gap of 2 scaled units stays between panes and charts. Height and origin change by the
        // same amount, so the top edge does not move.
        const float panes = 2 * scale + m_bottomPaneMaster->getContentSize().height;
        area.size.height -= panes;
        area.origin.y += panes;
    }
    return area;
}

void WorldScene::relayoutToWindow()
{
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    onWindowResized(window.width, window.height);
}

void WorldScene::storeWindowSize(float width, float height)
{
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    if (defaults == nullptr)
        return;
    // The last written value is kept beside the setting. An empty optional differs from any value,
    // so the first call writes; after that a resize that changes nothing costs no write.
    auto storeBool = [defaults](const char* key, std::optional<bool>& stored, bool value) {
        if (stored != value)
            defaults->setBoolForKey(key, value);
        stored = value;
    };
    auto storeInt = [defaults](const char* key, std::optional<int>& stored, int value) {
        if (stored != value)
            defaults->setIntegerForKey(key, value);
        stored = value;
    };
    engine::GLView* view = m_director->getOpenGLView();
    // A window off the screen (at exit, in mini-window mode) reports no size
    // the user chose: what the user left stays stored.
    if (view != nullptr && !view->isWindowShown())
        return;
    auto* window = dynamic_cast<engine::GLViewImpl*>(view);
    // On the full monitor only the flag is stored. Width and height keep the values from before,
    // so that size is not lost.
    if (window != nullptr && window->isFullMonitor()) {
        storeBool("maxSize", m_storedMaxSize, true);
        return;
    }
    storeBool("maxSize", m_storedMaxSize, window != nullptr && window->isMaximized());
    // Fractions are dropped: a width of 1280.7 is stored as 1280.
    storeInt("winWidth", m_storedWidth, int(width));
    storeInt("winHeight", m_storedHeight, int(height));
}

// ---- the panes in their layouts

void WorldScene::setLayout(int id, bool createWindows)
{
    if (ChartLayouts* layouts = WorldNeighbours::layouts())
        layouts->setLayout(id, createWindows);
}

void WorldScene::layoutChartWindows(bool rebuild, float busyDelay, bool save)
{
    if (ChartLayouts* layouts = WorldNeighbours::layouts())
        layouts->layoutChartWindows(rebuild, busyDelay, save);
}

bool WorldScene::showChartWindow(ChartPane* pane, bool placeIfHidden)
{
    ChartLayouts* layouts = WorldNeighbours::layouts();
    // Without a layouts object the pane counts as not shown.
    return layouts != nullptr && layouts->showChartWindow(pane, placeIfHidden);
}

void WorldScene::setFullScreenWindow(ChartPane* pane)
{
    if (ChartLayouts* layouts = WorldNeighbours::layouts())
        layouts->setFullScreenWindow(pane);
}

void WorldScene::reorderChartWindows(const std::vector<StockButton*>& tabs, ChartPane* current)
{
    if (ChartLayouts* layouts = WorldNeighbours::layouts())
        layouts->reorderChartWindows(tabs, current);
}

void WorldScene::enterLayout()
{
    // Every restored layout starts new drawings in the same colour.
    if (WorldNeighbours::drawingColourIndex)
        WorldNeighbours::drawingColourIndex(kLayoutDrawingColour);
    if (m_bottomPaneMaster != nullptr)
        m_bottomPaneMaster->setVisible(false);
    if (m_dockMaster != nullptr && m_dockMaster->isShown())
        m_dockMaster->hidePanel();
    for (int type : {kFavorites, kNews, kCalendar, kQuoteWallPanel}) {
        if (m_leftColumn != nullptr)
            m_leftColumn->setButtonSelected(type, false);
    }
    // The panels must be closed before reopen() runs, because switchLeftPanel() toggles: one still
    // showing from before would be closed instead of opened.
    if (m_dockMaster != nullptr)
        m_dockMaster->hideAllPanels();

    const SettingData* settings = SettingData::getInstance();
    // Passing false keeps the settings unchanged during the restore. With true, opening the
    // calendar would store the state of the other docked panels too, and news would be written as
    // off before it is tested here.
    auto reopen = [this, settings] {
        if (settings->showCalendar.get())
            switchLeftPanel(kCalendar, false);
        if (settings->news.get())
            switchLeftPanel(kNews, false);
        if (settings->favorite.get())
            switchLeftPanel(kFavorites, false);
        if (settings->business.get())
            switchLeftPanel(kTrading, false);
    };
    MiniWindow* mini = MiniWindow::ifMade();
    if (engine::Director::getInstance()->isMainViewShown()) {
        reopen();
    } else {
        if (mini != nullptr)
            mini->setMiniMode(settings->miniWindowOpen.get(), false);
        updateBottomBar();
        // With the mini window switched off in the settings, the panels go back to the dock even
        // though the main view is not showing.
        if (!settings->miniWindowOpen.get()) {
            reopen();
            if (mini != nullptr)
                mini->hide();
        } else if (mini != nullptr) {
            // The calendar comes before news when both settings are on; only one of the two is
            // shown.
            if (settings->showCalendar.get())
                mini->showPanel(kCalendar);
            else if (settings->news.get())
                mini->showPanel(kNews);
            if (settings->business.get())
                mini->showPanel(kTrading);
            else
                mini->hide();
        }
    }
    applyInverseColor(settings->inverColor.get());
    if (ChartLayouts* layouts = WorldNeighbours::layouts())
        layouts->restoreLayout();
    if (WorldNeighbours::visitorTips)
        WorldNeighbours::visitorTips();
    // The connect sequence calls this before it takes the connecting stage down, so the stage test
    // is left out; with true the request could be dropped.
    setAdvSubscription(false);
    // Input opens only now, after the layouts have been asked to restore the charts, so keys do
    // not reach a half-built scene.
    m_inputEnabled = true;
    m_keysEnabled = true;
    relayoutToWindow();
    scheduleOnce(engine::scheduleSelector(&WorldScene::openStartupTargetsLater), kStartupTargetsDelay);
    // The status bar's indices and the other panels' symbols get their quotes.
    requestPanelQuotes();
}

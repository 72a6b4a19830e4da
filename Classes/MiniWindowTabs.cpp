/*
 * Handles presses on the mini window's tabs and keeps the tabs, the docked panels, the quote wall
 * and the main scene's left-column buttons in agreement. A click, or showPanel standing in for
 * one, reaches onTabClicked, which toggles a docked panel or swaps the dock host for the quote
 * wall. After a docked change syncTabs rebuilds the selection from what the panels report as
 * shown, and may press favourites through onTabClicked again. Opening the quote wall sets the
 * selection by hand instead.
 */
#include "Classes/MiniWindow.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Scene.h"

namespace {

// The main scene's left column; null without one.
LeftPanel* leftColumn()
{
    return WorldScene::exists() ? WorldScene::getInstance()->getLeftPanel() : nullptr;
}

// Does nothing without a main scene or a left column, so callers need no test of their own.
void selectColumnButton(int type, bool selected)
{
    if (LeftPanel* column = leftColumn())
        column->setButtonSelected(type, selected);
}

// The docked tabs, whose panels the dock host holds.
constexpr int kDockedTabs[] = {MiniWindow::kFavoritesTab, MiniWindow::kNewsTab, MiniWindow::kCalendarTab,
                               MiniWindow::kTradingTab};

}  // namespace

LangLabelButton* MiniWindow::tabByTag(int tag) const
{
    for (LangLabelButton* tab : m_tabs)
        if (tab->getTag() == tag)
            return tab;
    return nullptr;
}

DockedPanel* MiniWindow::panelOfTab(int tag) const
{
    switch (tag) {
    case kFavoritesTab:
        return m_favorites;
    case kNewsTab:
        return m_news;
    case kCalendarTab:
        return m_calendar;
    case kTradingTab:
        return m_trading;
    default:
        return nullptr;
    }
}

void MiniWindow::hideQuoteWall()
{
    // An already hidden wall is not hidden twice, but the column button goes off either way.
    if (m_quoteWall != nullptr && m_quoteWall->getPanel()->isVisible())
        m_quoteWall->getPanel()->hidePanel();
    selectColumnButton(WorldScene::kQuoteWallPanel, false);
}

void MiniWindow::showDockHost()
{
    if (m_dockHost != nullptr && !m_dockHost->isShown())
        m_dockHost->showPanel();
}

void MiniWindow::showPanel(int type)
{
    // Until the row holds all five tabs a request is dropped, not kept for later.
    if (m_tabs.size() != kTabCount)
        return;
    if (LangLabelButton* tab = tabByTag(type); tab != nullptr && type >= kFavoritesTab && type <= kTradingTab)
        onTabClicked(tab);
}

void MiniWindow::onTabClicked(LangLabelButton* tab)
{
    if (tab == nullptr)
        return;
    activate();
    const bool wasSelected = tab->isChecked();
    bool sync = true;
    SettingData* settings = SettingData::getInstance();
    const int tag = tab->getTag();
    switch (tag) {
    case kFavoritesTab:
    case kNewsTab:
    case kCalendarTab:
    case kTradingTab: {
        // Any login type but 0 leaves here, before a setting, panel or tab has changed.
        if (tag == kTradingTab && UserData::getInstance()->getLoginType() != 0) {
            WorldScene::showNoInformationTip();
            return;
        }
        // Opening one of these closes the flag of the panel the main window
        // would otherwise bring back beside it.
        SettingItem<bool>& cleared = tag == kFavoritesTab  ? settings->favorite
                                     : tag == kCalendarTab ? settings->news
                                                           : settings->showCalendar;
        cleared.set(false);
        showDockHost();
        DockedPanel* panel = panelOfTab(tag);
        if (m_dockHost != nullptr && panel != nullptr)
            m_dockHost->togglePanel(panel->getPanel());
        hideQuoteWall();
        break;
    }
    case kQuoteWallTab:
        // A second press closes the wall and uncovers the dock; syncTabs then selects the tabs of
        // the panels still shown there, or presses favourites when there are none.
        if (wasSelected) {
            if (m_quoteWall != nullptr)
                m_quoteWall->getPanel()->hidePanel();
            showDockHost();
            selectColumnButton(WorldScene::kQuoteWallPanel, false);
        } else {
            settings->news.set(false);
            settings->showCalendar.set(false);
            if (m_quoteWall != nullptr) {
                m_quoteWall->getPanel()->setPosition(0, 0);
                m_quoteWall->getPanel()->showPanel();
            }
            relayout();
            for (int type : kDockedTabs)
                selectColumnButton(type, false);
            selectColumnButton(WorldScene::kQuoteWallPanel, true);
            // This clears the pressed tab too; the last line of the method selects it again, since
            // wasSelected is false on this path.
            for (LangLabelButton* other : m_tabs)
                other->setSelectedState(false);
            if (m_dockHost != nullptr && m_dockHost->isShown())
                m_dockHost->hidePanel();
            // syncTabs knows docked panels only: it would leave the quote-wall tab off and,
            // finding no panel shown, press favourites, which hides the wall just opened.
            sync = false;
        }
        break;
    default:
        // An unknown tag ends here, so neither the scene nor the selection is touched.
        return;
    }
    m_scene->setVisible(true);
    if (WorldScene::exists() && tag != kFavoritesTab && tag != kTradingTab)
        WorldScene::getInstance()->setAdvSubscription(true);
    // The sync sets every tab from what shows, the pressed one included (it
    // may have pressed the favourites tab again in between).
    if (sync)
        syncTabs();
    else
        tab->setSelectedState(!wasSelected);
}

void MiniWindow::syncTabs()
{
    // The loop below uses tabByTag's result without a null test, so it relies on a full row with a
    // tab for each docked type.
    if (m_tabs.size() != kTabCount)
        return;
    for (LangLabelButton* tab : m_tabs)
        tab->setSelectedState(false);
    for (int type : kDockedTabs)
        selectColumnButton(type, false);
    // Stays false only when no docked panel is shown. The favourites press then runs this method
    // again, nested, and that ends once the favourites panel reports itself shown.
    bool any = false;
    for (int type : kDockedTabs) {
        DockedPanel* panel = panelOfTab(type);
        // Several panels may be shown together: with news and calendar open, tabs 1 and 2 are
        // selected, 0 and 4 stay off, and favourites is not pressed.
        if (panel == nullptr || !panel->getPanel()->isShown())
            continue;
        tabByTag(type)->setSelectedState(true);
        selectColumnButton(type, true);
        any = true;
    }
    // One panel is always open; without a favourites panel there is none to
    // open.
    if (!any && m_favorites != nullptr && m_dockHost != nullptr)
        onTabClicked(tabByTag(kFavoritesTab));
}

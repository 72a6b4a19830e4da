#include "Classes/MiniWindow.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/platform/DesktopHelpers.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/window/GLView.h"

namespace {

// The node under the new parent: kept alive across the move and taken from
// the old one without clean-up, so that its actions and state stay. Its
// listeners leave the old window's dispatcher as it leaves and join the new
// window's as it enters.
void moveNode(engine::Node* node, engine::Node* parent, int zOrder)
{
    node->retain();
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, zOrder);
    node->release();
}

WorldScene* worldScene()
{
    return WorldScene::exists() ? WorldScene::getInstance() : nullptr;
}

}  // namespace

void MiniWindow::releaseSwitchGuard(float /*elapsed*/)
{
    m_switchGuard = false;
}

void MiniWindow::setMiniMode(bool on, bool withPanel)
{
    if (m_switchGuard)
        return;
    m_switchGuard = true;
    engine::Director::getInstance()->getScheduler()->schedule(
        engine::scheduleSelector(&MiniWindow::releaseSwitchGuard), this, 0, 0, kSwitchGuardSeconds, false);

    SettingData::getInstance()->miniWindowOpen.set(on);
    engine::Director::getInstance()->setMainViewShown(!on);
    if (m_dockHost != nullptr)
        m_dockHost->setMiniMode(on);
    WorldScene* world = worldScene();
    if (world != nullptr)
        world->closeTransientPanels();
    if (on)
        enterMiniMode(withPanel);
    else
        leaveMiniMode(withPanel);
    if (world != nullptr)
        world->setAdvSubscription(true);
    followMainWindow();
}

bool MiniWindow::standsInForMainWindow() const
{
    return WorldScene::isMiniWindowMode() && (isSceneVisible() || isMinimized());
}

void MiniWindow::followMainWindow()
{
    engine::GLView* main = engine::Director::getInstance()->getOpenGLView();
    const bool standingIn = standsInForMainWindow();
    if (engine::GLView* view = getGLView())
        showInTaskbar(view->getNativeWindow(), standingIn);
    if (main == nullptr)
        return;
    // Read from the view, not only remembered here: another start of the
    // program brings the main window back behind the mini window's back.
    if (main->isWindowShown() == standingIn)
        main->setWindowShown(!standingIn);
    m_mainHidden = standingIn;
}

void MiniWindow::prepareMovedPanels(bool inMainWindow)
{
    const float width = float(int(kDockedPanelWidth * Quorvan::UIScale));
    for (DockedPanel* docked : {static_cast<DockedPanel*>(m_favorites), static_cast<DockedPanel*>(m_news),
                                static_cast<DockedPanel*>(m_calendar), static_cast<DockedPanel*>(m_trading)}) {
        if (docked == nullptr)
            continue;
        LeftPanelBase* panel = docked->getPanel();
        if (docked == m_favorites || !panel->isShown())
            panel->onHide();
        else
            panel->onShow();
        panel->setInMainWindow(inMainWindow);
        panel->setPanelSize(width, panel->getContentSize().height);
    }
}

void MiniWindow::enterMiniMode(bool withPanel)
{
    if (m_dockHost != nullptr && m_dockHost->getParent() != m_root) {
        m_dockHost->setInMainWindow(false);
        moveNode(m_dockHost, m_root, kDockZOrder);
        m_dockHost->setPosition(0, 0);
    }
    prepareMovedPanels(false);
    if (m_quoteWall != nullptr) {
        m_quoteWall->attachToWindow(false);
        moveNode(m_quoteWall->getPanel(), m_root, kQuoteWallZOrder);
        hideQuoteWall();
        m_quoteWall->getPanel()->setPosition(0, 0);
    }
    if (m_trading != nullptr)
        m_trading->notifyPanels(false);
    relayout();

    if (withPanel)
        showPanel(kFavoritesTab);
    if (WorldScene* world = worldScene()) {
        world->removeChildByTag(kReminderPopupTag);
        world->relayoutToWindow();
        if (ChartWindows* charts = WorldNeighbours::charts())
            charts->showWindowPanels();
    }
}

void MiniWindow::leaveMiniMode(bool withPanel)
{
    m_scene->removeChildByTag(kReminderPopupTag);
    WorldScene* world = worldScene();
    const float scale = Quorvan::UIScale;
    const engine::Vec2 corner(WorldScene::kLeftColumnWidth * scale, WorldScene::kStatusBarHeight * scale);
    // The dock goes back only to a main scene that took it from this window:
    // one that built its own keeps that one, and a second dock there would
    // cover it.
    if (world != nullptr && m_dockHost != nullptr && m_dockHost->getParent() == m_root &&
        world->getLeftPanelMaster() == m_dockHost) {
        moveNode(m_dockHost, world, kMainDockZOrder);
        m_dockHost->setPosition(corner);
        prepareMovedPanels(true);
        // As wide as its panels in the main window, not as the mini window.
        m_dockHost->setInMainWindow(true);
        m_dockHost->layoutPanels(true);
        for (int type : {kNewsTab, kCalendarTab, kTradingTab}) {
            DockedPanel* panel = panelOfTab(type);
            if (panel != nullptr && panel->getPanel()->isShown() && world->getLeftPanel() != nullptr)
                world->getLeftPanel()->setButtonSelected(type, true);
        }
        if (m_trading != nullptr)
            m_trading->notifyPanels(true);
    }
    // The process's one quote wall always returns to the main window.
    if (world != nullptr && m_quoteWall != nullptr && m_quoteWall->getPanel()->getParent() == m_root) {
        m_quoteWall->attachToWindow(true);
        moveNode(m_quoteWall->getPanel(), world, kMainQuoteWallZOrder);
        m_quoteWall->getPanel()->setVisible(false);
        m_quoteWall->relayout(0, 0);
        m_quoteWall->getPanel()->setPosition(corner);
    }
    hideQuoteWall();

    if (withPanel) {
        hide();
        if (world != nullptr)
            world->switchLeftPanel(WorldScene::kFavorites, false);
    }
    // The panes and the dock take the main window's room again, as after
    // any resize of it.
    if (world != nullptr)
        world->relayoutToWindow();
}

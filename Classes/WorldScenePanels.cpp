/*
 * Opens, places and closes the panels and popups of the scene, in the main window or in the mini
 * window, whichever is in use. A docked panel is toggled by its type; afterwards the column's
 * buttons and, on request, the settings are read back from the panels, and the charts are refitted
 * if the dock opened or closed. Popups go through placePopup(), which picks the window, attaches
 * and centres them. Order entries are kept between calls but may vanish with their popup, so they
 * must be fetched through the live lookups before each use. Screens made by optional hooks are
 * left out or answered with a notice when the hook is not set.
 */
#include "Classes/WorldScene.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/MiniWindow.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/MiniRemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "Classes/UIModule/GeneralModule/InputDrawingTextPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"

namespace {

constexpr float kNoticeSeconds = 5;

// The setting that remembers whether a docked panel of the type shows.
SettingItem<bool>* panelSetting(int type)
{
    SettingData* settings = SettingData::getInstance();
    switch (type) {
    case WorldScene::kFavorites:
        return &settings->favorite;
    case WorldScene::kNews:
        return &settings->news;
    case WorldScene::kCalendar:
        return &settings->showCalendar;
    case WorldScene::kTrading:
        return &settings->business;
    default:
        // Null means the type has no stored setting; switchLeftPanel() ignores such a type.
        return nullptr;
    }
}

// The held order entry while its popup lives; an entry goes with its popup,
// so the popup is looked up before the entry is touched, and a popup made
// since at the same address is not the entry.
template <class Entry>
Entry* liveEntry(Entry*& entry, PopuPanelBase*& popup)
{
    // The popup's life is tested first, since a cast on a destroyed object is not allowed; the
    // short circuit keeps the cast away from it. The cast then tells whether the living popup is
    // really this entry. Both references are cleared together, so the caller's members are reset
    // too.
    if (entry != nullptr && (PopuPanelBase::isPopupGone(popup) || dynamic_cast<Entry*>(popup) != entry)) {
        entry = nullptr;
        popup = nullptr;
    }
    return entry;
}

}  // namespace

// ---- docked panels

DockedPanel* WorldScene::dockedPanel(int type) const
{
    switch (type) {
    case kFavorites:
        return m_favoritePanel;
    case kNews:
        return m_newsPanel;
    case kCalendar:
        return m_calendarPanel;
    case kTrading:
        return m_tradingPanel;
    default:
        return nullptr;
    }
}

void WorldScene::switchLeftPanel(int type, bool save)
{
    // The quote wall has neither a dock place nor a setting, so it is handled before the lookup
    // below, which would turn it away.
    if (type == kQuoteWallPanel) {
        if (!isMiniWindowMode())
            toggleQuoteWall();
        else if (MiniWindow* mini = MiniWindow::ifMade())
            mini->showPanel(type);
        return;
    }
    SettingItem<bool>* setting = panelSetting(type);
    if (setting == nullptr)
        return;
    // In mini mode the panel is shown, not toggled, so the stored setting can only become true
    // here.
    if (isMiniWindowMode()) {
        if (MiniWindow* mini = MiniWindow::ifMade())
            mini->showPanel(type);
        if (save)
            setting->set(true);
        return;
    }
    DockedPanel* panel = dockedPanel(type);
    if (m_dockMaster == nullptr)
        return;
    // A known type may have no panel. The notice appears only for a saving call; the restore in
    // enterLayout() passes false and stays silent.
    if (panel == nullptr) {
        if (save)
            showLaterScreenNotice();
        return;
    }
    // Taken before the toggle, to tell later whether the dock as a whole opened or closed.
    // Changing from one panel to another while the dock stays open gives true both times, and the
    // charts are left alone.
    const bool dockWasShown = m_dockMaster->isPanelShown();
    m_dockMaster->togglePanel(panel->getPanel());
    // Opening one panel can close another, so all the buttons are read back from the panels and
    // not just the one that was pressed.
    syncDockButtons(save);
    if (m_dockMaster->isPanelShown() != dockWasShown)
        followDock();
}

void WorldScene::syncDockButtons(bool save)
{
    for (int type : {kFavorites, kNews, kCalendar, kTrading}) {
        DockedPanel* panel = dockedPanel(type);
        // A type without a panel keeps its stored setting, so the choice is not lost.
        if (panel == nullptr)
            continue;
        const bool shown = panel->getPanel()->isShown();
        if (m_leftColumn != nullptr)
            m_leftColumn->setButtonSelected(type, shown);
        // Not tested for null: each type in the list above has a case in panelSetting(). A type
        // added to the list needs one there as well.
        if (save)
            panelSetting(type)->set(shown);
    }
}

void WorldScene::followDock()
{
    ChartWindows* charts = WorldNeighbours::charts();
    ChartLayouts* layouts = WorldNeighbours::layouts();
    // With no current chart there is nothing to fit, as while the panels are reopened before the
    // charts exist.
    if (charts == nullptr || layouts == nullptr || charts->getCurrentChartWindow() == nullptr)
        return;
    // A chart in full screen is fitted alone; otherwise the whole layout follows, without a
    // rebuild, and is saved.
    if (m_fullScreen)
        layouts->fitFullScreenWindow(kDockFollowSeconds);
    else
        layouts->layoutChartWindows(false, kDockFollowSeconds, true);
}

void WorldScene::toggleQuoteWall()
{
    if (m_quoteWall == nullptr) {
        showLaterScreenNotice();
        return;
    }
    PopuPanelBase* wall = m_quoteWall->getPanel();
    // Decided once, before the wall changes, so that the button and the charts' own panels below
    // follow the same decision whatever isVisible() says by then.
    const bool show = !wall->isVisible();
    if (show)
        wall->showPanel();
    else
        wall->hidePanel();
    if (m_leftColumn != nullptr)
        m_leftColumn->setButtonSelected(kQuoteWallPanel, show);
    if (ChartWindows* charts = WorldNeighbours::charts()) {
        if (show)
            charts->hideWindowPanels();
        else
            charts->showWindowPanels();
    }
}

void WorldScene::onHideAllLeftPanel()
{
    if (m_leftColumn != nullptr) {
        for (int type : {kFavorites, kNews, kCalendar, kTrading})
            m_leftColumn->setButtonSelected(type, false);
    }
    SettingData* settings = SettingData::getInstance();
    // The order record setting is switched off here too, although it belongs to none of the types
    // that panelSetting() knows.
    for (SettingItem<bool>* setting :
         {&settings->favorite, &settings->showOrderRecord, &settings->news, &settings->showCalendar, &settings->business})
        setting->set(false);
    if (m_dockMaster != nullptr)
        m_dockMaster->hideAllPanels();
}

// ---- popups

void WorldScene::placePopup(PopuPanelBase* popup, engine::Node* parent, int zOrder, bool mainWindow)
{
    MiniWindow* mini = MiniWindow::ifMade();
    engine::Scene* miniScene = mini != nullptr ? mini->getScene() : nullptr;
    // The mini window is used only if it has a scene; without one the popup falls through to the
    // main window, even when the caller asked for the other.
    if (!mainWindow && miniScene != nullptr) {
        popup->setInMainWindow(false);
        // A popup that already has a parent is not moved, so one made for the other window has to
        // be closed and made again by the caller. It is still centred each time, to suit the
        // present size.
        if (popup->getParent() == nullptr)
            miniScene->addChild(popup, zOrder);
        const engine::Size size = mini->getSize();
        popup->centerInWindow(int(size.width), int(size.height));
        return;
    }
    popup->setInMainWindow(true);
    if (popup->getParent() == nullptr)
        parent->addChild(popup, zOrder);
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    popup->centerInWindow(int(window.width), int(window.height));
}

void WorldScene::removeOnClose(PopuPanelBase* dialog, float delay)
{
    // The removal runs as an action of the dialog, not inside the callback, so the dialog is not
    // taken away while its own closing code is still running. With delay 0 it still goes through
    // the action.
    dialog->setCloseCallback([dialog, delay] {
        dialog->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::RemoveSelf::create(), nullptr));
    });
}

void WorldScene::showDialog(PopuPanelBase* dialog)
{
    placePopup(dialog, windowScene(), kDialogZOrder, true);
    dialog->showPanel();
}

RemindManagerPanel* WorldScene::noticeStack()
{
    // While the main window is away the user looks at the mini window.
    if (isMiniWindowMode()) {
        // If the mini window has no stack of its own, the notice goes to the main window's.
        if (RemindManagerPanel* mini = MiniRemindManagerPanel::getInstance())
            return mini;
    }
    return RemindManagerPanel::getInstance();
}

void WorldScene::showNoInformationTip()
{
    if (RemindManagerPanel* notices = noticeStack())
        notices->showTip("noInformation", kNoticeSeconds);
}

void WorldScene::showLaterScreenNotice()
{
    if (RemindManagerPanel* notices = noticeStack())
        notices->showTip("laterScreen", kNoticeSeconds);
}

void WorldScene::showBindAccountPanel()
{
    // The tag marks the open panel: a second request does nothing while a child with this tag is
    // there. The two functions below find the panel by the same tag.
    if (getChildByTag(kBindAccountTag) != nullptr || !WorldNeighbours::bindAccount)
        return;
    BindAccountPopup* popup = WorldNeighbours::bindAccount(skinColour(7), scaled(540, 520));
    if (popup == nullptr)
        return;
    PopuPanelBase* panel = popup->getPanel();
    addChild(panel, kPanelZOrder, kBindAccountTag);
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    panel->centerInWindow(int(window.width), int(window.height));
    panel->showPanel();
}

void WorldScene::refreshBindAccountPanel()
{
    // The child is known only as a node, so it is cast across to the popup's own interface. The
    // cast also gives null when no child was found, which means the panel was closed before the
    // answer came; the hook is then told false.
    if (auto* popup = dynamic_cast<BindAccountPopup*>(getChildByTag(kBindAccountTag)))
        popup->refresh();
    else if (WorldNeighbours::bindAnsweredAfterClose)
        WorldNeighbours::bindAnsweredAfterClose(false);
}

void WorldScene::onBindSuccess()
{
    // As in the refresh, but a late answer is reported to the hook as true, for a successful bind.
    if (auto* popup = dynamic_cast<BindAccountPopup*>(getChildByTag(kBindAccountTag)))
        popup->bindSuccess();
    else if (WorldNeighbours::bindAnsweredAfterClose)
        WorldNeighbours::bindAnsweredAfterClose(true);
}

void WorldScene::showDrawingTextInput(WidgetTextDrawing* drawing)
{
    // Made on first use and kept, so later calls only centre it again, give it the new drawing and
    // show it.
    if (m_drawingTextInput == nullptr) {
        m_drawingTextInput = InputDrawingTextPanel::create(scaled(365, 360));
        if (m_drawingTextInput == nullptr)
            return;
        m_drawingTextInput->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(m_drawingTextInput, kTopZOrder);
    }
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    m_drawingTextInput->centerInWindow(int(window.width), int(window.height));
    m_drawingTextInput->setDrawingText(drawing);
    m_drawingTextInput->showPanel();
}

bool WorldScene::closeDrawingTextInput()
{
    // The result tells the caller whether there was anything to close.
    if (m_drawingTextInput == nullptr || !m_drawingTextInput->isVisible())
        return false;
    m_drawingTextInput->hidePanel();
    return true;
}

void WorldScene::showKLineColorPanel(ChartPane* pane)
{
    CandleColourPopup* popup = WorldNeighbours::candleColours ? WorldNeighbours::candleColours() : nullptr;
    if (popup == nullptr)
        return;
    // The popup is placed before it opens, so it already belongs to a window when it is given the
    // pane.
    placePopup(popup->getPanel(), this, kPanelZOrder, !isMiniWindowMode());
    popup->openFor(pane);
}

void WorldScene::toggleSettingPanel(bool show)
{
    if (m_settingPanel == nullptr) {
        m_settingPanel = WorldNeighbours::settings ? WorldNeighbours::settings(skinColour(7), scaled(570, 560)) : nullptr;
        if (m_settingPanel == nullptr) {
            // A call with show set to false only wants the values refreshed, so a missing panel is
            // no news for the user then.
            if (show)
                showLaterScreenNotice();
            return;
        }
        PopuPanelBase* panel = m_settingPanel->getPanel();
        // The anchor is the top right corner. In a window of 1200 by 800 with a top bar of 60, the
        // position set below is 1200, 740, which hangs the panel under the bar at the right edge.
        panel->setAnchorPoint(engine::Vec2(1, 1));
        // Hidden from the start, because the visibility test below would otherwise take the new
        // panel for an open one and close it on the first press.
        panel->setVisible(false);
        addChild(panel, kPanelZOrder);
    }
    PopuPanelBase* panel = m_settingPanel->getPanel();
    // False does not close the panel; it brings the values up to date, whether the panel is
    // showing or not.
    if (!show) {
        m_settingPanel->refreshValues();
        return;
    }
    if (panel->isVisible()) {
        panel->hidePanel();
        return;
    }
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    panel->setPosition(window.width, window.height - m_topBarHeight);
    panel->showPanel();
}

void WorldScene::showNewsImage(const std::string& link, const std::string& imageUrl)
{
    if (!WorldNeighbours::newsImage)
        return;
    MiniWindow* mini = MiniWindow::ifMade();
    // The window is chosen before the popup is made, because the popup is built to that window's
    // size. The same choice is passed to placePopup(), so size and place agree.
    const bool inMini =
        SettingData::getInstance()->miniWindowOpen.get() && mini != nullptr && mini->getScene() != nullptr;
    const engine::Size window = inMini ? mini->getSize() : m_director->getWinSizeForView(nullptr);
    NewsImagePopup* popup = WorldNeighbours::newsImage(window);
    if (popup == nullptr)
        return;
    popup->setLinkUrl(link);
    placePopup(popup->getPanel(), windowScene(), kTopZOrder, !inMini);
    popup->addImage(imageUrl);
}

void WorldScene::showNoteDialog(const std::string& title, const std::string& imageUrl, const std::string& text,
                                const std::string& link)
{
    const float scale = Quorvan::UIScale;
    // The title is made before the dialog because its height is needed for the dialog's size. The
    // width is fixed and the height left at 0, so a long title wraps and grows downwards.
    engine::Label* titleLabel =
        engine::Label::createWithTTF(title, Quorvan::MainFontFile, 14 * scale, engine::Size(320 * scale, 0));
    if (titleLabel == nullptr)
        return;
    const float width = 380 * scale;
    // At scale 1 a title 40 high gives 140 + 40 = 180, and 260 if there is a text as well.
    float height = 140 * scale + titleLabel->getContentSize().height;
    if (!text.empty())
        height += 80 * scale;
    MessagePanel* dialog =
        MessagePanel::createWithNote(skinColour(7), engine::Size(width, height), "", imageUrl, text, link, nullptr);
    if (dialog == nullptr)
        return;
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
    // The anchor is the middle of the title's top edge, so the title starts 70 scaled units below
    // the dialog's top however many lines it has.
    titleLabel->setPosition(width / 2, height - 70 * scale);
    titleLabel->setColor(skinColour(5));
    dialog->addChild(titleLabel);
    // A note is made for one reading.
    removeOnClose(dialog, 0);
    showDialog(dialog);
}

// ---- order entry

DemoOrderEntry* WorldScene::liveDemoOrder()
{
    return liveEntry(m_demoOrderPanel, m_demoOrderPopup);
}

BankOrderEntry* WorldScene::liveBankOrder()
{
    return liveEntry(m_bankOrderPanel, m_bankOrderPopup);
}

void WorldScene::showBankOrderEntry(const std::vector<std::string>& symbols, bool onMainWindow,
                                    const std::string& code)
{
    BankOrderEntry* entry = liveBankOrder();
    // A hidden panel is on its way out.
    if (entry != nullptr && !entry->getPanel()->isVisible())
        entry = nullptr;
    // An open entry stays in the window it was made for. If the other window is wanted, it is
    // closed and a new one is made.
    if (entry != nullptr && entry->isOnMainWindow() != onMainWindow) {
        entry->getPanel()->hidePanel();
        entry = nullptr;
    }
    if (entry == nullptr) {
        entry = WorldNeighbours::bankOrderEntry ? WorldNeighbours::bankOrderEntry(onMainWindow) : nullptr;
        if (entry == nullptr)
            return;
        // Entry and popup are stored as a pair; the live lookup checks one against the other and
        // drops both if they do not match.
        m_bankOrderPanel = entry;
        m_bankOrderPopup = entry->getPanel();
    }
    // Set on a reused entry too, so it takes over the new contract before it is shown.
    entry->setContract(symbols, code);
    // The main window is used when it was asked for or when mini mode is off. An entry made with
    // onMainWindow false therefore still lands in the main window if the mini window is not in
    // use.
    placePopup(entry->getPanel(), PopupLayer::getInstance(), kPanelZOrder, onMainWindow || !isMiniWindowMode());
    entry->getPanel()->showPanel();
}

DemoOrderEntry* WorldScene::openDemoOrderEntry(bool onMainWindow, int mode, const std::string& key, float height)
{
    DemoOrderEntry* entry = liveDemoOrder();
    // A panel of another window or of another mode never takes the order:
    // a ticket's stop change would land on a new order and back.
    const bool stopMode = mode == DemoOrderEntry::kStopMode;
    // A hidden panel is on its way out.
    if (entry != nullptr && !entry->getPanel()->isVisible())
        entry = nullptr;
    // Modes are compared only as stop or not stop, so an open entry may be reused between two
    // modes that are both not stop.
    if (entry != nullptr && (entry->isOnMainWindow() != onMainWindow ||
                             (entry->getMode() == DemoOrderEntry::kStopMode) != stopMode)) {
        entry->getPanel()->hidePanel();
        entry = nullptr;
    }
    if (entry == nullptr) {
        // Height, mode and key count only when an entry is made; a reused one keeps the size it
        // has.
        entry = WorldNeighbours::demoOrderEntry
                    ? WorldNeighbours::demoOrderEntry(skinColour(7), scaled(460, height), onMainWindow, mode, key)
                    : nullptr;
        if (entry == nullptr)
            return nullptr;
        m_demoOrderPanel = entry;
        m_demoOrderPopup = entry->getPanel();
    }
    // The entry is returned neither placed nor shown. The caller fills it first, then places it
    // and shows it.
    return entry;
}

void WorldScene::showDemoOrderEntry(const std::string& code, const std::string& hands, bool onMainWindow)
{
    DemoOrderEntry* entry = openDemoOrderEntry(onMainWindow, DemoOrderEntry::kMarketMode, code, 380);
    if (entry == nullptr)
        return;
    entry->setSymbol(code, hands);
    // The entry may still be open from an earlier order, so its inputs are reset before it is
    // shown for this one.
    entry->resetInputs();
    placePopup(entry->getPanel(), PopupLayer::getInstance(), kPanelZOrder, onMainWindow || !isMiniWindowMode());
    entry->getPanel()->showPanel();
}

void WorldScene::showDemoOrderEntryFor(const DemoTicket& ticket, const std::function<void()>& onHide)
{
    // Stop mode makes sure that an entry open for a new order is closed and not filled with this
    // ticket.
    DemoOrderEntry* entry = openDemoOrderEntry(false, DemoOrderEntry::kStopMode, ticket.key, 540);
    if (entry == nullptr)
        return;
    entry->fillTicket(ticket, onHide);
    placePopup(entry->getPanel(), PopupLayer::getInstance(), kPanelZOrder, !isMiniWindowMode());
    entry->getPanel()->showPanel();
}

void WorldScene::showOrderConfirmation(const OrderRequest& request)
{
    // The demo entry closes before the confirmation appears, so the order cannot be changed there
    // while it is being confirmed.
    if (DemoOrderEntry* entry = liveDemoOrder())
        entry->getPanel()->hidePanel();
    // The confirmation decides which window it belongs to and calls back to be placed; this side
    // supplies the layer and the order in depth.
    TransactionConfirmation::show(request, scaled(300, 200), [this](TransactionConfirmation* confirmation,
                                                                     bool inMainWindow) {
        placePopup(confirmation, PopupLayer::getInstance(), kDialogZOrder, inMainWindow);
    });
}

void WorldScene::closeOrderConfirmation() { TransactionConfirmation::closeCurrent(); }

void WorldScene::showLayoutInfoPanel()
{
    if (PopupLayer* layer = PopupLayer::getInstance())
        layer->showLayoutInfoPanel();
}

void WorldScene::showStockLayoutInfoPanel()
{
    if (PopupLayer* layer = PopupLayer::getInstance())
        layer->showStockLayoutInfoPanel();
}

void WorldScene::closeTransientPanels()
{
    if (DemoOrderEntry* entry = liveDemoOrder())
        entry->getPanel()->hidePanel();
    if (BankOrderEntry* entry = liveBankOrder())
        entry->getPanel()->hidePanel();
    // Tested first, so that closing panels does not reach for a popup layer that was never made.
    if (PopupLayer::exists()) {
        PopupLayer::getInstance()->hideChartPopuMenu();
        // Hiding takes each off the list of open popups.
        const std::vector<PopuPanelBase*> open = PopuPanelBase::getOpenPopups();
        for (PopuPanelBase* popup : open) {
            // Hiding one popup can take others with it, so each is checked for life before its
            // parent is read. Popups that hang elsewhere, such as dialogs on the window's scene,
            // stay open.
            if (!PopuPanelBase::isPopupGone(popup) && popup->getParent() == PopupLayer::getInstance())
                popup->hidePanel();
        }
    }
    closeOrderConfirmation();
}

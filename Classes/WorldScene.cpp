/*
 * Runs the main window's root layer: it builds the frame, docks the side panels or borrows them
 * from the mini window, lays everything out and shows the shared tooltips. getInstance makes the
 * one scene and init assembles it in order: frame, chart panes, tips, timers, listeners, then a
 * first pass through onWindowResized. Later size changes take that same path, which stores the
 * size as the content size before relayoutChartArea reads it. Parts come from makers and
 * registries that may be empty, so their pointers are tested before use.
 */
#include "Classes/WorldScene.h"

#include "Classes/BackgroundLayer.h"
#include "Classes/BottomPaneMaster.h"
#include "Classes/BottomPanel.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Scheduler.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/platform/DesktopHelpers.h"
#include "engine/scene/Scene.h"
#include "engine/window/CopyDataRecord.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <limits>

namespace {

WorldScene* s_instance = nullptr;
// The main window's cursor and the node under the pointer, for the whole
// run.
int s_cursor = WorldScene::kArrowCursor;
engine::Node* s_hoveredNode = nullptr;

// The smallest size the scene lays itself out for.
constexpr float kMinWidth = 680;
constexpr float kMinHeight = 520;
// The tooltip labels, in points at any interface scale.
const engine::Size kTipSize(100, 20);
constexpr int kTipRightSide = 3;
constexpr int kTipLeftSide = 1;
// Room to the right edge that tooltip 3 needs on its right side, and how
// far it moves left when it lacks it, in points of interface scale 1.
constexpr float kTip3Room = 280;
constexpr float kTip3Shift = 20;
constexpr uint8_t kDialogOpacity = 200;

}  // namespace

// Returns a reference into the current skin's colours, not a copy. The slot is used as an index
// without a check, so callers must pass a valid one.
const engine::Color3B& WorldScene::skinColour(int slot)
{
    return SkinDataBase::getInstance()->getCurSkinColor()[slot];
}

engine::Size WorldScene::scaled(float width, float height)
{
    return engine::Size(width * Quorvan::UIScale, height * Quorvan::UIScale);
}

WorldScene* WorldScene::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* scene = new WorldScene();
    // Set before init so that code called while the scene is being built gets this scene from
    // getInstance instead of starting a second one. When init fails the pointer is cleared before
    // the delete, so the destructor skips its unregistering block: nothing was registered yet.
    s_instance = scene;
    if (!scene->init()) {
        s_instance = nullptr;
        delete scene;
        return nullptr;
    }
    // The instance holds its own reference for the rest of the run.
    NetNeighbours::setScene(scene);
    WidgetNeighbours::setWorld(scene);
    SettingData::getInstance()->setScene(scene);
    return scene;
}

bool WorldScene::exists()
{
    return s_instance != nullptr;
}

// Drops the parent's reference and then the scene's own. s_instance is cleared by the destructor,
// not here, so exists stays true for as long as something else still holds the scene.
void WorldScene::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    WorldScene* scene = s_instance;
    scene->removeFromParent();
    scene->release();
}

WorldScene::WorldScene() : m_topBarHeight(kTopBarHeight * Quorvan::UIScale) {}

WorldScene::~WorldScene()
{
    // Only the registered instance takes back the registrations that getInstance made. A scene
    // whose init failed no longer matches s_instance and leaves them alone.
    if (s_instance == this) {
        s_instance = nullptr;
        NetNeighbours::setScene(nullptr);
        WidgetNeighbours::setWorld(nullptr);
        SettingData::getInstance()->setScene(nullptr);
    }
    removeEventListeners();
    if (m_touchListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
    // Balances the retain in buildTips. The labels hang under the node from windowScene, which
    // need not be this scene, so the array holds references of its own.
    for (TipFrameLabel* tip : m_tips) {
        if (tip != nullptr)
            tip->release();
    }
}

bool WorldScene::init()
{
    if (!Layer::init())
        return false;
    const engine::Size window = m_director->getWinSizeForView(nullptr);
    // The frame comes first: it sets m_quoteWall, which is hidden next, and the pane pool is then
    // made into a scene that already has its bars. A wall borrowed from the mini window is hidden
    // here as well.
    buildFrame(window);
    if (m_quoteWall != nullptr)
        m_quoteWall->getPanel()->setVisible(false);
    if (ChartWindows* charts = WorldNeighbours::charts())
        charts->createWindowPool(this);
    buildTips();

    // Both look for work that is mostly not there; a reminder that comes due
    // marks its notice itself.
    getScheduler()->schedulePoll(engine::scheduleSelector(&WorldScene::onSettingsUploadTimer), this,
                                 kSettingsUploadInterval, !isRunning());
    scheduleOnce(engine::scheduleSelector(&WorldScene::requestStartupCalendar), kStartupCalendarDelay);
    getScheduler()->schedulePoll(engine::scheduleSelector(&WorldScene::onCalendarReminderTimer), this, kReminderInterval,
                                 !isRunning());
    addEventListeners();

    engine::GLView* view = m_director->getOpenGLView();
    m_touchListener = engine::EventListenerTouchOneByOne::create(view);
    m_touchListener->retain();
    // The listener only watches: it swallows nothing and onTouchBegan returns false, so a press
    // that closes a tooltip still reaches whatever lies under it.
    m_touchListener->setSwallowTouches(false);
    m_touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_eventDispatcher->addEventListenerWithFixedPriority(view, m_touchListener, kTouchPriority);

    setKeyboardEnabled(true);
    // It acts only while a key is held.
    getScheduler()->scheduleQuietPerFrame([this](float dt) { update(dt); }, this, 0, !isRunning(), [this] {
        // The answer is the time until the next update: zero while input is enabled and a key is
        // held, infinity otherwise, which leaves the update idle.
        return m_inputEnabled && m_heldKey != kNoKey ? 0.0f : std::numeric_limits<float>::infinity();
    });
    // The first layout uses the same path as a later resize. It must stay last, because it sizes
    // the parts built above and hides the tips.
    onWindowResized(window.width, window.height);
    return true;
}

void WorldScene::onExit()
{
    Layer::onExit();
    if (m_touchListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        // Cleared so that the destructor, which tests the same pointer, does not release the
        // listener a second time.
        m_touchListener = nullptr;
    }
}

// ---- the frame

bool WorldScene::isMiniWindowMode()
{
    // Both conditions are needed: the setting alone can be on while the main view is still shown,
    // and that does not count as the mode.
    return SettingData::getInstance()->miniWindowOpen.get() && !engine::Director::getInstance()->isMainViewShown();
}

// The x at which the chart area starts. The dock adds its width only while one of its panels is
// shown, so the result changes whenever a page opens or closes, and whatever is placed by it has
// to be laid out again then. Before the dock exists it is the column alone.
float WorldScene::leftColumnWidth() const
{
    float width = kLeftColumnWidth * Quorvan::UIScale;
    if (m_dockMaster != nullptr && m_dockMaster->isPanelShown())
        width += LeftPanelMaster::getDockWidth();
    return width;
}

namespace {

// A frame panel from its maker, placed and added at the z-order; null
// without a maker or when it cannot be made.
template <class Panel>
Panel* addFramePanel(engine::Node* scene, const WorldNeighbours::Maker<Panel>& maker, const engine::Color3B& colour,
                     const engine::Size& size, const engine::Vec2& anchor, const engine::Vec2& position, int zOrder)
{
    // An empty maker is a normal state and gives null, just as a maker that fails does; callers
    // keep the null and test it later.
    Panel* panel = maker ? maker(colour, size) : nullptr;
    if (panel == nullptr)
        return nullptr;
    engine::Node* node = panel->getNode();
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    scene->addChild(node, zOrder);
    return panel;
}

}  // namespace

// Places the parts from the bottom up: the status bar at the foot, the column in the height left
// between the two bars, the order pane to the right of the column. The dock and the quote wall
// come last, either made here or taken over from the mini window.
void WorldScene::buildFrame(const engine::Size& window)
{
    const float scale = Quorvan::UIScale;
    const float statusHeight = kStatusBarHeight * scale;
    const float columnHeight = window.height - m_topBarHeight - statusHeight;
    const engine::Vec2 corner(0, 0);
    // Anchored at its top left corner, so the bar hangs from the window's upper edge and a change
    // of height needs only a new y.
    m_topBar = addFramePanel(this, WorldNeighbours::topBar, skinColour(8), engine::Size(window.width, m_topBarHeight),
                             engine::Vec2(0, 1), engine::Vec2(0, window.height), kFrameZOrder);
    // The column's width is cut to whole points, here and again in onWindowResized, while
    // leftColumnWidth keeps the fraction.
    m_leftColumn = LeftPanel::create(skinColour(7), float(int(kLeftColumnWidth * scale)), columnHeight);
    if (m_leftColumn != nullptr) {
        m_leftColumn->setAnchorPoint(corner);
        m_leftColumn->setPosition(0, statusHeight);
        addChild(m_leftColumn, kLeftColumnZOrder);
    }
    m_bottomBar = BottomPanel::create(skinColour(8), window.width, statusHeight);
    if (m_bottomBar != nullptr) {
        m_bottomBar->setAnchorPoint(corner);
        m_bottomBar->setPosition(corner);
        addChild(m_bottomBar, kFrameZOrder);
    }
    // The setting holds the height for interface scale 1: a stored 200 gives a pane 300 high at
    // scale 1.5. The panel widths read in buildDock work the same way.
    const float paneHeight = float(SettingData::getInstance()->orderPanelHeight.get()) * scale;
    m_bottomPaneMaster = BottomPaneMaster::create(skinColour(7), window.width - leftColumnWidth(), paneHeight);
    if (m_bottomPaneMaster != nullptr) {
        m_bottomPaneMaster->setAnchorPoint(corner);
        m_bottomPaneMaster->setPosition(leftColumnWidth(), statusHeight);
        m_bottomPaneMaster->setVisible(false);
        addChild(m_bottomPaneMaster, kFrameZOrder);
    }

    // In mini-window mode the dock, its panels and the quote wall belong to
    // the mini window, which made them; they come here when the mode ends.
    if (!engine::Director::getInstance()->isMainViewShown()) {
        if (MiniWindow* mini = MiniWindow::getInstance()) {
            // These pointers are only borrowed: nothing is added to this scene, so the nodes keep
            // the parent they have. onWindowResized relies on that when it checks the dock's
            // parent before sizing it.
            m_dockMaster = mini->getLeftPanelMaster();
            m_newsPanel = mini->getNewsPanel();
            m_calendarPanel = mini->getCalendarView();
            m_favoritePanel = mini->getFavoritePanel();
            m_tradingPanel = mini->getTransactionMaster();
            m_quoteWall = mini->getQuoteWallLayer();
        }
        return;
    }
    buildDock(skinColour(7), columnHeight);
    m_quoteWall = WorldNeighbours::quoteWall();
    // The wall is made once for the process and may already hang in another node, so it is added
    // only while it has no parent.
    if (m_quoteWall != nullptr && m_quoteWall->getPanel()->getParent() == nullptr) {
        PopuPanelBase* wall = m_quoteWall->getPanel();
        wall->setAnchorPoint(corner);
        wall->setPosition(kLeftColumnWidth * scale, statusHeight);
        addChild(wall, kQuoteWallZOrder);
    }
}

void WorldScene::buildDock(const engine::Color3B& colour, float height)
{
    const float scale = Quorvan::UIScale;
    m_dockMaster = LeftPanelMaster::create(colour, 10, height);
    if (m_dockMaster == nullptr)
        return;
    m_dockMaster->setAnchorPoint(engine::Vec2(0, 0));
    m_dockMaster->setPosition(leftColumnWidth() + 2 * scale, kStatusBarHeight * scale);
    m_dockMaster->setVisible(false);
    const SettingData* settings = SettingData::getInstance();
    // Generic over the maker, so each call returns its own panel type for the matching member,
    // while the dock receives the common base from getPanel. Without a maker the dock simply lacks
    // that page and the member stays null.
    auto dock = [this, height](auto& maker, const engine::Color3B& panelColour, float width) {
        auto* panel = maker ? maker(panelColour, engine::Size(width, height)) : nullptr;
        if (panel != nullptr)
            m_dockMaster->addPanel(panel->getPanel());
        return panel;
    };
    m_newsPanel = dock(WorldNeighbours::newsPanel, skinColour(8), float(settings->newsPanelWidth.get()) * scale);
    m_calendarPanel =
        dock(WorldNeighbours::calendarPanel, colour, float(settings->calendarPanelWidth.get()) * scale);
    m_favoritePanel = dock(WorldNeighbours::favoritePanel, colour, 380 * scale);
    m_tradingPanel = dock(WorldNeighbours::tradingArea, colour, 400 * scale);
    // Added once it holds its panels: each addition would lay the scene out.
    addChild(m_dockMaster, kDockZOrder);
}

engine::Node* WorldScene::windowScene()
{
    // A world scene made before the window runs its scene keeps what goes
    // over the window itself.
    engine::Node* running = m_director->getRunningScene();
    return running != nullptr ? running : this;
}

void WorldScene::buildTips()
{
    // The labels sit over everything of the window.
    engine::Node* parent = windowScene();
    // Taken by reference so that the loop fills the array itself. A label that cannot be made
    // leaves its entry null, which is why each use of m_tips tests for null.
    for (TipFrameLabel*& tip : m_tips) {
        tip = TipFrameLabel::createSimple("tipsArrow.png", "whiteFrame.png", kTipSize);
        if (tip == nullptr)
            continue;
        tip->retain();
        tip->setVisible(false);
        parent->addChild(tip, kTipZOrder);
    }
    if (m_tips[2] != nullptr)
        m_tips[2]->setArrowSide(kTipRightSide);
}

void WorldScene::onWindowResized(float width, float height)
{
    // Below the minimum the scene is laid out larger than its window: 600 by 700 is treated as 680
    // by 700. The raised values are used from here on, so the parts never get a width or height
    // computed from less.
    width = std::max(width, kMinWidth);
    height = std::max(height, kMinHeight);
    storeWindowSize(width, height);
    PopuPanelBase::centerAllInWindow(m_director->getOpenGLView(), int(width), int(height));
    // Must come before relayoutChartArea, which takes the window's size from the content size and
    // not from arguments.
    setContentSize(engine::Size(width, height));
    if (m_settingPanel != nullptr)
        m_settingPanel->initLayout(width, height);

    const float scale = Quorvan::UIScale;
    const float statusHeight = kStatusBarHeight * scale;
    const float columnHeight = height - m_topBarHeight - statusHeight;
    const bool mini = SettingData::getInstance()->miniWindowOpen.get();
    if (m_topBar != nullptr) {
        m_topBar->getNode()->setPosition(0, height);
        m_topBar->setPanelSize(width, m_topBarHeight);
    }
    if (m_leftColumn != nullptr)
        m_leftColumn->setPanelSize(float(int(kLeftColumnWidth * scale)), columnHeight);
    if (m_bottomBar != nullptr)
        m_bottomBar->setPanelSize(width, statusHeight);
    // A dock that the mini window holds is sized by that window; the main
    // scene's own dock keeps its room in the mode too, since the main window
    // shows it whenever the mini window goes.
    if (m_dockMaster != nullptr && m_dockMaster->getParent() == this)
        m_dockMaster->setHostSize(m_dockMaster->getContentSize().width, columnHeight);
    // Pages that no longer fit beside the charts closed.
    if (!mini)
        syncDockButtons(false);
    // Follows the dock's resize and the closing of pages that no longer fit, since both can change
    // leftColumnWidth, from which the chart area is measured. Run earlier, it would leave room for
    // a page that has just closed.
    relayoutChartArea();
    hideTips();
    if (PopupLayer::exists())
        PopupLayer::getInstance()->closeLayoutPanels();
}

// Fits what lies right of the column and dock: the order pane takes the remaining width and keeps
// its height, then the charts and the quote wall follow. It uses the stored content size, so it
// can also run when only the dock has changed.
void WorldScene::relayoutChartArea()
{
    const engine::Size& window = getContentSize();
    if (m_bottomPaneMaster != nullptr) {
        m_bottomPaneMaster->setHostSize(window.width - leftColumnWidth(), m_bottomPaneMaster->getContentSize().height);
        m_bottomPaneMaster->setPosition(leftColumnWidth(), kStatusBarHeight * Quorvan::UIScale);
    }
    if (ChartLayouts* layouts = WorldNeighbours::layouts(); layouts != nullptr && layouts->hasShownWindows()) {
        if (m_fullScreen)
            layouts->layoutFullScreenWindow(window.width, window.height, m_topBarHeight);
        else
            layouts->layoutChartWindows(false, 0, false);
    }
    // Laid over the chart area: it goes where the dock leaves the charts.
    if (m_quoteWall != nullptr && !SettingData::getInstance()->miniWindowOpen.get()) {
        const engine::Size& window = getContentSize();
        m_quoteWall->relayout(window.width, window.height);
    }
}

// ---- input, cursor, serial

void WorldScene::setCursor(int shape, engine::Node* node)
{
    // Recorded before the early return: the pointer can pass from one node to another that wants
    // the same shape, and getHoveredNode must still name the new one.
    s_hoveredNode = node;
    if (shape == s_cursor)
        return;
    s_cursor = shape;
    if (engine::GLView* view = m_director->getOpenGLView())
        view->setCursorShape(shape);
}

engine::Node* WorldScene::getHoveredNode() const
{
    return s_hoveredNode;
}

void WorldScene::setHidden(bool hidden)
{
    m_hidden = hidden;
    setVisible(!hidden);
}

int WorldScene::nextSerial()
{
    // Counts up before returning, so a call never gets the value that the previous call got.
    return ++m_serial;
}

bool WorldScene::copyToClipboard(const std::string& text)
{
    // The focused field copies the way its Ctrl+C does; without one the text
    // goes straight onto the desktop clipboard.
    if (CCCursorTextField::getFocusedField() != nullptr && CCCursorTextField::setClipboardText(text))
        return true;
    std::u16string units;
    return engine::StringUtils::UTF8ToUTF16(text, units) && setClipboardText(units);
}

// Recolours two dialogs, the exit dialog and the child with the skinned tag, and passes over
// either once it counts as gone. The opacity is set again with each tint, 200 of 255 or about 78
// percent. The window's clear colour follows from slot 6.
void WorldScene::applySkin()
{
    const engine::Color3B& panel = skinColour(7);
    auto reskin = [&panel](PopuPanelBase* dialog) {
        dialog->tintBackground(panel);
        dialog->setOpacity(kDialogOpacity);
    };
    if (m_exitDialog != nullptr && !PopuPanelBase::isPopupGone(m_exitDialog))
        reskin(m_exitDialog);
    auto* child = dynamic_cast<PopuPanelBase*>(getChildByTag(kSkinnedChildTag));
    if (child != nullptr && !PopuPanelBase::isPopupGone(child))
        reskin(child);
    const engine::Color3B& clear = skinColour(6);
    // Skin colours are bytes and the clear colour takes fractions: 51 becomes 0.2. Alpha stays 1,
    // so the background is opaque.
    engine::Director::getInstance()->setClearColor(
        engine::Color4F(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f));
}

// ---- timers and listeners

void WorldScene::onSettingsUploadTimer(float /*elapsed*/)
{
    // The timer runs from the start, but its ticks do nothing until the user's settings are marked
    // ready.
    if (m_userSettingsReady)
        UserDataNet::getInstance()->requestSettingChange(false);
}

void WorldScene::requestStartupCalendar(float /*elapsed*/)
{
    CalendarRequests* requests = WorldNeighbours::calendar();
    if (requests == nullptr)
        return;
    // The rows of the replies take their flags from the table.
    CountryFlagTable::getInstance();
    CalendarData* calendar = CalendarData::getInstance();
    const CalendarDate& date = calendar->selectedDate;
    requests->requestData(date.year, date.month, date.day, true, true);
    requests->requestEvent(date.year, date.month, date.day);
    requests->requestHoliday(date.year, date.month, date.day);
    calendar->notifyDataUpdate();
    calendar->filter.growToWindow();
}

void WorldScene::onCalendarReminderTimer(float /*elapsed*/)
{
    FavoritesData::getInstance()->checkCalenderWarrings();
}

void WorldScene::addEventListeners()
{
    // This one listener stands for the whole set: while it is registered a second call adds
    // nothing, which keeps events from being handled twice. removeEventListeners nulls it, and the
    // set can then be added again.
    if (m_hideAllListener != nullptr)
        return;
    engine::GLView* view = m_director->getOpenGLView();
    m_backgroundListener = m_eventDispatcher->addCustomEventListener(
        view, "backgroundReturn", [this](engine::EventCustom*) { onBackgroundReturn(); });
    m_hideAllListener = m_eventDispatcher->addCustomEventListener(
        view, "onHideAllLeftPanel", [this](engine::EventCustom*) { onHideAllLeftPanel(); });
    m_copyDataListener = m_eventDispatcher->addCustomEventListener(
        view, "glview_window_onCopyData", [this](engine::EventCustom* event) {
            // The event carries its record as an untyped pointer; an event without one is ignored.
            if (const auto* record = static_cast<const engine::CopyDataRecord*>(event->getUserData()))
                onCopyData(*record);
        });
    // Every parse of the symbol list repeats the floating-window check; the
    // first one also ends the connect sequence.
    m_symbolListListener = m_eventDispatcher->addCustomEventListener(
        view, BackgroundLayer::kParsedEvent, [this](engine::EventCustom*) { onSymbolListParsed(); });
    // With the list already loaded, its first parse is over and waiting for the event could mean
    // waiting for good. Both handlers therefore run at once, and the one-time listener is not
    // registered. The lasting listener above stays in place for later parses.
    if (StockData::getInstance()->isLoaded()) {
        onSymbolListParsed();
        onSymbolListParsedOnce();
        return;
    }
    m_afterSymbolListListener = m_eventDispatcher->addCustomEventListener(
        view, BackgroundLayer::kParsedEvent, [this](engine::EventCustom*) { onSymbolListParsedOnce(); });
}

void WorldScene::removeEventListeners()
{
    // Walks the addresses of the members, not their values, so each can be nulled after removal.
    // That makes a second call harmless.
    for (engine::EventListenerCustom** listener :
         {&m_backgroundListener, &m_hideAllListener, &m_symbolListListener, &m_afterSymbolListListener,
          &m_copyDataListener}) {
        if (*listener != nullptr)
            m_eventDispatcher->removeEventListener(*listener);
        *listener = nullptr;
    }
}

void WorldScene::onBackgroundReturn()
{
    // The clock stood still while the program was away: it goes on from
    // the local time until the server's next reply sets it.
    resetServerTime();
}

void WorldScene::onSymbolListParsedOnce()
{
    // Null when addEventListeners called this directly. Otherwise the listener removes itself
    // first, so a later parse cannot end the connect sequence again.
    if (m_afterSymbolListListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_afterSymbolListListener);
        m_afterSymbolListListener = nullptr;
    }
    if (DemoOrderStore* orders = TradeNeighbours::orders())
        orders->refreshRecords();
    isConnectedFinisded();
}

// Gives each tooltip the chance to close when the press falls outside it. It then returns false,
// so this listener claims no touch and follows no move or release.
bool WorldScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    const engine::Vec2 point = touch->getLocation();
    for (TipFrameLabel* tip : m_tips) {
        if (tip != nullptr)
            tip->hideIfOutside(point, false);
    }
    if (ShowTipsNode* tips = WidgetNeighbours::mainTips())
        tips->hideTips();
    return false;
}

// ---- tooltips

TipFrameLabel* WorldScene::getTip(int index) const
{
    // Counts from 1 to match the names showTip1 to showTip3: index 1 is m_tips[0], while 0 and 4
    // give null.
    return index >= 1 && index <= 3 ? m_tips[index - 1] : nullptr;
}

void WorldScene::hideTips()
{
    for (TipFrameLabel* tip : m_tips) {
        if (tip != nullptr)
            tip->hideTips(false);
    }
}

void WorldScene::showTip1(const engine::Vec2& point, const std::vector<DataNewsItem>& releases, int style)
{
    TipFrameLabel* tip = m_tips[0];
    if (tip == nullptr)
        return;
    // The point is in world space, but the label is placed in the space of its parent, which may
    // be the running scene.
    tip->setPosition(tip->getParent()->convertToNodeSpace(point));
    tip->showNewsList(releases, m_director->getWinSizeForView(nullptr), style);
}

void WorldScene::showTip2(const engine::Vec2& point, const TradingRecordPair* hovered,
                          const std::vector<TradingRecordPair>& records)
{
    // Passes the point on unconverted, together with the window's size, so the placing is left to
    // the label, unlike in the other two.
    if (TipFrameLabel* tip = m_tips[1])
        tip->showPositionList(point, hovered, m_director->getWinSizeForView(nullptr), records);
}

void WorldScene::showTip3(const engine::Vec2& point, const std::string& text)
{
    TipFrameLabel* tip = m_tips[2];
    if (tip == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const float width = m_director->getWinSizeForView(nullptr).width;
    engine::Vec2 at = point;
    int side = kTipRightSide;
    // At scale 1 in a window 1000 wide, a point at x 750 leaves 250, less than 280, so the tip
    // moves to x 730 and takes the left side. At x 720 exactly 280 remain and it stays on the
    // right. At scale 1.5 the limit is 420 and the shift 30.
    if (width - point.x < kTip3Room * scale) {
        at.x -= kTip3Shift * scale;
        side = kTipLeftSide;
    }
    tip->setPosition(tip->getParent()->convertToNodeSpace(at));
    tip->showText(text, side);
}

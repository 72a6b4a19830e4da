/*
 * Builds and runs a second top-level window beside the main one: a column of docked panels, a
 * quote wall, a row of tabs and caption buttons, in a scene of its own. Construction picks the
 * size from the saved settings, init then makes the scene, content, tabs and listeners in that
 * order, and relayout places everything. Each resize event of the window's view runs relayout
 * again, which also saves the new size for the next start. Closing only hides the window, so the
 * one instance and its panels outlive many shows. Hiding and showing also decide whether the main
 * window is on the screen.
 */
#include "Classes/MiniWindow.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/MainScene.h"
#include "Classes/UIModule/GeneralModule/CaptionPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Hide.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLViewImpl.h"
#include "engine/window/layer/WindowLayer.h"

#include <algorithm>

using namespace engine;

namespace {

MiniWindow* s_instance = nullptr;

const char* const kResizedEvent = "glview_sub_window_resized";

const Color3B& skin(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

// A plain sprite of the colour over the rectangle, anchored at its lower
// left corner.
Sprite* plainSprite(const Color3B& colour, const Rect& rect)
{
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(rect);
    sprite->setColor(colour);
    sprite->setAnchorPoint(Vec2::ZERO);
    return sprite;
}

}  // namespace

MiniWindow* MiniWindow::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* window = new MiniWindow();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    // Published only after init succeeds. Until then exists() is false and ifMade() returns null,
    // and a window whose init failed finds in its destructor that it is not the instance and
    // leaves the shared pointers alone.
    s_instance = window;
    WidgetNeighbours::setMiniWindow(window);
    return window;
}

bool MiniWindow::exists()
{
    return s_instance != nullptr;
}

// Does not make the window, unlike getInstance, so callers that only want to reach an existing
// window must test for null.
MiniWindow* MiniWindow::ifMade()
{
    return s_instance;
}

// The pointer is not cleared here: the destructor does that, together with the one
// WidgetNeighbours holds.
void MiniWindow::destroyInstance()
{
    if (s_instance != nullptr)
        s_instance->close();
}

MiniWindow::MiniWindow()
{
    const SettingData* settings = SettingData::getInstance();
    const float scale = Quorvan::UIScale;
    // A saved width of 0 means no size was saved. Saved sizes are in points of interface scale 1
    // and are multiplied back up, so 600 points at scale 1.5 open 900 wide; the default is used as
    // it stands.
    if (settings->miniWindowWidth.get() == 0)
        m_creationSize = Size(kDefaultWidth, kDefaultHeight);
    else
        m_creationSize = Size(float(settings->miniWindowWidth.get()) * scale,
                              float(settings->miniWindowHeight.get()) * scale);
    m_title = LanguageDataBase::getText("quorvan");
}

MiniWindow::~MiniWindow()
{
    if (s_instance == this) {
        s_instance = nullptr;
        WidgetNeighbours::setMiniWindow(nullptr);
    }
    Director* director = Director::getInstance();
    // A main window that is still hidden on this window's account is put back, or the program
    // would run on with neither on the screen. The view can be null when the Director has already
    // let go of it.
    if (m_mainHidden && director->getOpenGLView() != nullptr)
        director->getOpenGLView()->setWindowShown(true);
    director->getScheduler()->unscheduleAllForTarget(this);
    EventDispatcher* events = director->getEventDispatcher();
    if (m_resizeListener != nullptr)
        events->removeEventListener(m_resizeListener);
    // The listener was retained in listenToWindow, so it is released here as well as removed. The
    // resize listener was not retained and is only removed.
    if (m_touchListener != nullptr) {
        events->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
    if (m_scene != nullptr)
        m_scene->release();
}

bool MiniWindow::init()
{
    if (!SubWindow::init(m_title, m_creationSize, true, Size(kMaxWidth, kMaxHeight),
                         Size(kDefaultWidth, kDefaultHeight)))
        return false;
    Director* director = Director::getInstance();
    GLView* view = getGLView();
    // Nodes made from here on belong to this window's view, so it has to be current while the
    // content is built and laid out. restorePreviousView below must pair with it on every path;
    // the early return above comes before the switch.
    director->makeViewCurrent(view);
    m_scene = Scene::create(view);
    m_scene->retain();
    replaceScene(m_scene);
    initTips(m_scene);
    m_root = Layer::create();
    m_scene->addChild(m_root);

    buildContent();
    buildTabs();
    listenToWindow();
    // Has to follow buildContent and buildTabs, because relayout uses the background, dimmer, top
    // band and tab line without testing them for null.
    relayout();
    director->restorePreviousView();
    // The window shows once it is first activated.
    m_scene->setVisible(false);
    if (MainScene* main = MainScene::getInstance())
        main->listenFocusEvents(view);
    return true;
}

void MiniWindow::buildContent()
{
    const float scale = Quorvan::UIScale;
    const Size size = getWinSize();
    const Color3B& colour = skin(7);
    m_background = plainSprite(skin(6), Rect(0, 0, size.width, size.height));
    m_root->addChild(m_background);

    m_dockHost = LeftPanelMaster::create(colour, size.width, size.height - (kCaptionHeight + kDockHeightMargin) * scale);
    if (m_dockHost != nullptr) {
        m_dockHost->setInMainWindow(false);
        m_dockHost->setAnchorPoint(Vec2::ZERO);
        m_dockHost->setPosition(0, 0);
        m_root->addChild(m_dockHost, kDockZOrder);
    }
    const float panelHeight = size.height - kPanelHeightMargin * scale;
    // Makes one panel through a maker that may be unset and hands it to the dock. Null comes back
    // when there is no maker or it made nothing. The panel is marked as outside the main window
    // before the dock gets it.
    auto dock = [this, &colour](auto& maker, float width, float height) {
        auto* panel = maker ? maker(colour, Size(width, height)) : nullptr;
        if (panel != nullptr) {
            panel->getPanel()->setInMainWindow(false);
            if (m_dockHost != nullptr)
                m_dockHost->addPanel(panel->getPanel());
        }
        return panel;
    };
    // The dock stands its panels side by side in the order added, so the order of these calls,
    // ending with the trading area below, is the order on screen.
    m_favorites = dock(WorldNeighbours::favoritePanel, kDockedPanelWidth * scale, panelHeight);
    m_news = dock(WorldNeighbours::newsPanel, size.width, panelHeight);
    m_calendar = dock(WorldNeighbours::calendarPanel, size.width, panelHeight);
    // The main scene holds the process's quote wall until mini-window mode
    // takes it.
    m_quoteWall = WorldNeighbours::quoteWall();
    // Only a wall without a parent is taken in, since a node can have one parent at a time. It
    // starts hidden.
    if (m_quoteWall != nullptr && m_quoteWall->getPanel()->getParent() == nullptr) {
        m_quoteWall->getPanel()->setVisible(false);
        m_root->addChild(m_quoteWall->getPanel(), kQuoteWallZOrder);
    }
    m_trading = dock(WorldNeighbours::tradingArea, size.width, panelHeight);

    m_tabLine = plainSprite(colour, Rect(0, 0, size.width, scale));
    m_root->addChild(m_tabLine, kTabLineZOrder, kTabLineTag);
    // Fully transparent until setDimmed fades it in.
    m_dimmer = plainSprite(Color3B::BLACK, Rect(0, 0, size.width, size.height));
    m_dimmer->setOpacity(0);
    m_root->addChild(m_dimmer);
    m_topBand = plainSprite(skin(8), Rect(0, 0, size.width, (kCaptionHeight + kTabHeight) * scale));
    // Anchored at its upper left corner, so relayout can hang it from the window's top edge by
    // setting y to the full height.
    m_topBand->setAnchorPoint(Vec2(0, 1));
    m_root->addChild(m_topBand);
    m_captionPanel = CaptionPanel::create();
    if (m_captionPanel != nullptr) {
        m_captionPanel->setAnchorPoint(Vec2::ZERO);
        m_captionPanel->setPosition(size.width, size.height - kCaptionHeight * scale);
        m_root->addChild(m_captionPanel, kCaptionZOrder);
    }
}

void MiniWindow::buildTabs()
{
    // The table's order is the order from left to right, because relayout walks m_tabs as filled
    // here. A tab that could not be made is skipped, so m_tabs can be shorter than the table.
    static const struct {
        const char* key;
        int tag;
    } kTabs[kTabCount] = {{"favorites", kFavoritesTab},
                          {"news", kNewsTab},
                          {"rili", kCalendarTab},
                          {"orderRecordTitle", kTradingTab},
                          {"quoteWall", kQuoteWallTab}};
    const float scale = Quorvan::UIScale;
    for (const auto& entry : kTabs) {
        LangLabelButton* tab =
            LangLabelButton::createWithImages(entry.key, "fontColor", "fontColor", "popSelColor", true, 14 * scale);
        if (tab == nullptr)
            continue;
        tab->setTextColor(skin(5), skin(5));
        tab->setCaptionColor(skin(8));
        tab->setAnchorPoint(Vec2::ZERO);
        tab->setTag(entry.tag);
        tab->setTipsNode(this);
        tab->clickCallback = [this](LangLabelButton* pressed) { onTabClicked(pressed); };
        m_root->addChild(tab, kTabZOrder);
        m_tabs.push_back(tab);
    }
}

void MiniWindow::listenToWindow()
{
    GLView* view = getGLView();
    if (auto* window = dynamic_cast<GLViewImpl*>(view))
        window->setCaptionRightMargin(int(kCaptionButtonsWidth * Quorvan::UIScale));
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    m_resizeListener = events->addCustomEventListener(view, kResizedEvent, [this](EventCustom*) { relayout(); });
    m_touchListener = EventListenerTouchOneByOne::create(view);
    m_touchListener->retain();
    // Together with the false returned by onTouchBegan, this lets the touch go on to the tabs and
    // panels beneath.
    m_touchListener->setSwallowTouches(false);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    events->addEventListenerWithFixedPriority(view, m_touchListener, kTouchPriority);
}

// ---- the window

void MiniWindow::hide()
{
    hideWindow(true);
}

void MiniWindow::hideAtExit()
{
    // The exit takes the main window off the screen itself: bringing it back
    // here would flash it for a frame.
    hideWindow(false);
}

void MiniWindow::hideWindow(bool mainBack)
{
    SubWindow::hide();
    // Either way the main window's state is settled before the early return below. At exit the
    // flag is cleared so that the destructor does not show the main window again either.
    if (mainBack)
        followMainWindow();
    else
        m_mainHidden = false;
    // A hide that arrives while minimising stops here, so the calendar and news settings and the
    // quote wall stay as they were for the window's return.
    if (m_minimizing)
        return;
    SettingData* settings = SettingData::getInstance();
    if (settings->miniWindowOpen.get()) {
        settings->showCalendar.set(false);
        settings->news.set(false);
        if (m_quoteWall != nullptr)
            m_quoteWall->getPanel()->hidePanel();
    }
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setAdvSubscription(true);
}

// Leaves the settings, the quote wall and the world's subscription untouched, unlike hide().
void MiniWindow::hideWindowOnly()
{
    SubWindow::hide();
    followMainWindow();
}

void MiniWindow::show()
{
    SubWindow::show();
    // Only the first show moves the window to the screen's origin; later ones leave it where the
    // user put it.
    if (!m_shownBefore) {
        m_shownBefore = true;
        if (auto* view = dynamic_cast<GLViewImpl*>(getGLView()); view != nullptr && view->getWindow() != nullptr)
            wndSetWindowPos(view->getWindow(), 0, 0);
    }
    // Colours are taken again at each show, which picks up a skin changed while the window was
    // hidden.
    applySkin();
    followMainWindow();
}

void MiniWindow::requestClose()
{
    hide();
}

void MiniWindow::minimize()
{
    // Standing in for the main window, it is iconified instead, and the minimising flag is not
    // needed.
    if (standsInForMainWindow()) {
        iconify();
        return;
    }
    m_minimizing = true;
    SubWindow::minimize();
    m_minimizing = false;
}

// Runs for its side effect: a press may close open popups. Returning false means no move or end of
// this touch is delivered here.
bool MiniWindow::onTouchBegan(Touch* touch, Event* /*event*/)
{
    PopuPanelBase::closeOpenPopups(touch, false);
    return false;
}

void MiniWindow::resize(const Size& size)
{
    auto* view = dynamic_cast<GLViewImpl*>(getGLView());
    if (view == nullptr || view->getWindow() == nullptr)
        return;
    // Without a window manager nothing else holds the window to its limits.
    const Size clamped = clampedSize(size);
    int x = 0;
    int y = 0;
    // The current position is read back because setWindowRect takes a whole rectangle; only the
    // size is to change.
    wndGetWindowPos(view->getWindow(), &x, &y);
    view->setWindowRect(Rect(float(x), float(y), clamped.width, clamped.height), false);
}

// The default size is also the smallest. Width and height are limited separately, so a request too
// wide but of fair height loses only width.
Size MiniWindow::clampedSize(const Size& size)
{
    return Size(std::clamp(size.width, kDefaultWidth, kMaxWidth), std::clamp(size.height, kDefaultHeight, kMaxHeight));
}

void MiniWindow::applySkin()
{
    ShowTipsNode::applySkin();
    if (m_background != nullptr)
        m_background->setColor(skin(6));
    if (m_captionPanel != nullptr)
        m_captionPanel->applySkin();
    for (LangLabelButton* tab : m_tabs) {
        tab->setTextColor(skin(5), skin(4));
        tab->setCaptionColor(skin(8));
        if (tab->isChecked())
            tab->setCaptionColorBoth(skin(4));
    }
    if (m_topBand != nullptr) {
        m_topBand->setVisible(SkinDataBase::getInstance()->getCurSkin() == 1);
        m_topBand->setColor(skin(8));
    }
    if (m_tabLine != nullptr)
        m_tabLine->setColor(skin(7));
}

// ---- the content

void MiniWindow::relayout()
{
    const float scale = Quorvan::UIScale;
    const Size size = getWinSize();
    const float width = size.width;
    const float height = size.height;
    // Lower edge of the tab row, and so the height left for the dock, quote wall and dimmer below
    // it.
    const float tabRow = height - (kTabHeight + kCaptionHeight) * scale;
    const float tabWidth = (width - kTabMargin * scale) / kTabCount;
    float x = 0;
    for (LangLabelButton* tab : m_tabs) {
        tab->setButtonSize(Size(tabWidth, kTabHeight * scale));
        tab->setPosition(x, tabRow + kTabGap * scale);
        // Cut to a whole number so that each tab starts on a full pixel: a next position of 130.7
        // becomes 130, and the following tab is counted from there.
        x = float(int(x + tabWidth + kTabGap * scale));
    }
    m_dimmer->setTextureRect(Rect(0, 0, width, tabRow));
    m_dimmer->setPosition(0, 0);
    if (m_quoteWall != nullptr)
        m_quoteWall->relayout(float(int(width)), float(int(tabRow)));
    // A dock that has been moved to another parent is sized by its holder, not by this window.
    if (m_dockHost != nullptr && m_dockHost->getParent() == m_root) {
        m_dockHost->setPosition(0, 0);
        m_dockHost->setHostSize(float(int(width)), float(int(tabRow)));
    }
    if (m_captionPanel != nullptr) {
        m_captionPanel->setPosition(width, height - kCaptionHeight * scale);
        m_captionPanel->updateMaximizeButton();
    }
    m_background->setTextureRect(Rect(0, 0, width, height));
    PopuPanelBase::centerAllInWindow(getGLView(), int(width), int(height));

    SettingData* settings = SettingData::getInstance();
    // Stored at interface scale 1 for the constructor to scale up again, fractions dropped: 900 at
    // scale 1.5 is saved as 600.
    settings->miniWindowWidth.set(int(width / scale));
    settings->miniWindowHeight.set(int(height / scale));

    m_topBand->setTextureRect(Rect(0, 0, width, (kCaptionHeight + kTabHeight) * scale));
    m_topBand->setPosition(0, height);
    m_tabLine->setTextureRect(Rect(0, 0, width, scale));
    m_tabLine->setPosition(0, tabRow);
}

void MiniWindow::setDimmed(bool on)
{
    // Stops a fade still running. Otherwise the Hide at the end of an earlier fade-out could take
    // away a dimmer just switched on.
    m_dimmer->stopAllActions();
    if (on) {
        m_dimmer->setVisible(true);
        m_dimmer->setOpacity(0);
        m_dimmer->runAction(FadeTo::create(kDimSeconds, kDimmedOpacity));
        m_dimmer->setLocalZOrder(kDimmedZOrder);
    } else {
        m_dimmer->runAction(Sequence::create(FadeTo::create(kDimSeconds, 0), Hide::create(), nullptr));
        // The order drops at once, before the fade has ended, so content with a higher order is
        // drawn above the dimmer again straight away.
        m_dimmer->setLocalZOrder(0);
    }
}

#include "DockFixture.h"

#include "Classes/AppDelegate.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/MiniWindow.h"
#include "Classes/UIModule/GeneralModule/CaptionPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/PopuPanel/MiniRemindManagerPanel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLViewImpl.h"
#include "engine/window/GLViewLayer.h"
#include "engine/window/layer/WindowLayer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;


// The mini window over the main window of the dock tests, with the docked
// panels and the quote wall of the fakes' makers.
class MiniWindowTest : public WorldDockTest {
protected:
    void SetUp() override
    {
        WorldDockTest::SetUp();
        ASSERT_TRUE(allowFurtherWindows());
        ASSERT_TRUE(loadTexts({{"quorvan", "Quorvan"},
                               {"favorites", "Favourites"},
                               {"news", "News"},
                               {"rili", "Calendar"},
                               {"orderRecordTitle", "Trading"},
                               {"quoteWall", "Quote wall"},
                               {"noInformation", "No information"}}));
    }

    // The window, made, with its scene entered by one frame of its own.
    MiniWindow* open()
    {
        MiniWindow* window = MiniWindow::getInstance();
        EXPECT_NE(window, nullptr);
        if (window != nullptr)
            frame(window);
        return window;
    }

    // One frame of the window; then the test's main window draws again, as
    // the program's run loop has it.
    void frame(MiniWindow* window)
    {
        window->tick();
        director->restorePreviousView();
        wndMakeContextCurrent(engine::GLViewLayer::firstWindow());
    }

    // The main window's view, with no show or hide noted yet.
    static FakeGLView* mainWindow()
    {
        FakeGLView* main = fakeView(0);
        main->windowShown.clear();
        return main;
    }

    // The window shown in mini-window mode, the main window taken off the
    // screen by it and nothing noted since.
    MiniWindow* openInMiniMode(FakeGLView*& main)
    {
        MiniWindow* window = open();
        main = mainWindow();
        if (window == nullptr)
            return nullptr;
        settings->miniWindowOpen.set(false);
        window->setMiniMode(true, true);
        EXPECT_EQ(main->windowShown, std::vector<bool>{false});
        main->windowShown.clear();
        return window;
    }

    static engine::GLViewImpl* viewOf(MiniWindow* window)
    {
        return dynamic_cast<engine::GLViewImpl*>(window->getGLView());
    }

    // Runs the window's events until `done` holds; false after 20 s.
    template <class Done>
    bool pumpUntil(MiniWindow* window, Done done)
    {
        return framesUntil([&] {
            viewOf(window)->pollEvents();
            return done();
        });
    }

    static std::array<int, 2> positionOf(MiniWindow* window)
    {
        std::array<int, 2> position{};
        wndGetWindowPos(viewOf(window)->getWindow(), &position[0], &position[1]);
        return position;
    }

    LangLabelButton* tab(MiniWindow* window, int tag)
    {
        for (LangLabelButton* button : window->getTabs())
            if (button->getTag() == tag)
                return button;
        ADD_FAILURE() << "no tab " << tag;
        return nullptr;
    }

    // The tags of the selected tabs, in tab order.
    std::vector<int> selectedTabs(MiniWindow* window)
    {
        std::vector<int> tags;
        for (LangLabelButton* button : window->getTabs())
            if (button->isChecked())
                tags.push_back(button->getTag());
        return tags;
    }

    // Whether the window asks the desktop to leave it out of the taskbar.
    static bool skipsTaskbar(os::NativeWindow window)
    {
        Display* display = wndGetNativeDisplay();
        const Atom skip = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data);
        bool found = false;
        for (unsigned long i = 0; data != nullptr && i < count; ++i)
            found = found || reinterpret_cast<Atom*>(data)[i] == skip;
        if (data != nullptr)
            XFree(data);
        return found;
    }

    SettingData* settings = SettingData::getInstance();
};

// ---- the window

TEST_F(MiniWindowTest, ItOpensAtTheStoredSizeTimesTheScaleOr510By600AtTheFirstStart)
{
    const struct {
        float scale;
        int storedWidth;
        int storedHeight;
        Size pixels;
    } cases[] = {
        {1, 0, 0, Size(510, 600)},
        {1, 700, 800, Size(700, 800)},
        {1.5f, 700, 640, Size(1050, 960)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedWidth);
        Quorvan::UIScale = c.scale;
        settings->miniWindowWidth.set(c.storedWidth);
        settings->miniWindowHeight.set(c.storedHeight);
        MiniWindow* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getCreationSize(), c.pixels);
        EXPECT_EQ(viewOf(window)->getWindowSize(), c.pixels);
        // What it stores is its size in points of interface scale 1.
        EXPECT_EQ(settings->miniWindowWidth.get(), int(c.pixels.width / c.scale));
        EXPECT_EQ(settings->miniWindowHeight.get(), int(c.pixels.height / c.scale));
        MiniWindow::destroyInstance();
        EXPECT_FALSE(MiniWindow::exists());
        EXPECT_EQ(WidgetNeighbours::miniWindow(), nullptr);
    }
}

TEST_F(MiniWindowTest, AResizeIsStoredDividedByTheScaleAndKeptWithinTheLimits)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    window->show();
    const struct {
        Size asked;
        Size given;
    } cases[] = {
        {Size(700, 800), Size(700, 800)},
        {Size(300, 300), Size(510, 600)},
        {Size(300, 900), Size(510, 900)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.width);
        window->resize(c.asked);
        ASSERT_TRUE(pumpUntil(window, [&] {
            return settings->miniWindowWidth.get() == int(c.given.width) &&
                   settings->miniWindowHeight.get() == int(c.given.height);
        }));
        EXPECT_EQ(window->getWinSize(), c.given);
        // The content follows: tabs across the width, the content area
        // under the caption band and the tab row.
        const float tabWidth = (c.given.width - 50) / 5;
        EXPECT_EQ(window->getTabs().front()->getContentSize().width, tabWidth);
        EXPECT_EQ(window->getTabs()[1]->getPositionX(), float(int(tabWidth + 2)));
        EXPECT_EQ(window->getTabs().front()->getPositionY(), c.given.height - 55 + 2);
        EXPECT_EQ(window->getLeftPanelMaster()->getContentSize(), Size(c.given.width, c.given.height - 55));
        EXPECT_EQ(window->getCaptionPanel()->getPosition(), Vec2(c.given.width, c.given.height - 25));
    }
}

TEST(MiniWindowSizeTest, ASizeIsKeptBetween510By600And1920By1040Pixels)
{
    const struct {
        Size asked;
        Size given;
    } cases[] = {
        {Size(700, 800), Size(700, 800)},     {Size(300, 300), Size(510, 600)},
        {Size(2500, 2000), Size(1920, 1040)}, {Size(400, 1200), Size(510, 1040)},
        {Size(1920, 600), Size(1920, 600)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniWindow::clampedSize(c.asked), c.given) << c.asked.width << " x " << c.asked.height;
}

TEST_F(MiniWindowTest, TheFirstShowPutsItAtTheTopLeftCornerAndLaterShowsKeepItsPlace)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(pumpUntil(window, [&] { return positionOf(window) == (std::array<int, 2>{0, 0}); }));
    wndSetWindowPos(viewOf(window)->getWindow(), 120, 90);
    ASSERT_TRUE(pumpUntil(window, [&] { return positionOf(window) == (std::array<int, 2>{120, 90}); }));
    window->hide();
    window->show();
    // A show that moved it would be seen within these events.
    for (int i = 0; i < 20; ++i)
        viewOf(window)->pollEvents();
    EXPECT_EQ(positionOf(window), (std::array<int, 2>{120, 90}));
}

TEST_F(MiniWindowTest, ClosingOnlyHidesAndInMiniWindowModeClosesTheNewsTheCalendarAndTheWall)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    window->showPanel(MiniWindow::kQuoteWallTab);
    ASSERT_TRUE(later.quoteWall->isVisible());
    for (bool mini : {false, true}) {
        SCOPED_TRACE(mini);
        settings->miniWindowOpen.set(mini);
        settings->news.set(true);
        settings->showCalendar.set(true);
        later.quoteWall->showPanel();
        window->show();
        window->requestClose();
        frame(window);
        EXPECT_TRUE(MiniWindow::exists());
        EXPECT_FALSE(window->isSceneVisible());
        EXPECT_EQ(settings->news.get(), !mini);
        EXPECT_EQ(settings->showCalendar.get(), !mini);
        EXPECT_EQ(later.quoteWall->isVisible(), !mini);
        EXPECT_EQ(settings->miniWindowOpen.get(), mini) << "closing leaves the mode as it is";
    }

    // Minimised, it keeps its panels for its return.
    settings->news.set(true);
    later.quoteWall->showPanel();
    window->show();
    window->minimize();
    EXPECT_FALSE(window->isSceneVisible());
    EXPECT_TRUE(settings->news.get());
    EXPECT_TRUE(later.quoteWall->isVisible());
}

// The program brought back from the background brings the mini window back
// while it stands in for the main window, and only then.
TEST_F(MiniWindowTest, TheProgramsReturnBringsItBackInMiniWindowMode)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    engine::Director* director = engine::Director::getInstance();
    AppDelegate program;
    for (bool mini : {false, true}) {
        SCOPED_TRACE(mini);
        settings->miniWindowOpen.set(mini);
        director->setMainViewShown(!mini);
        window->minimize();
        program.applicationWillEnterForeground();
        EXPECT_EQ(window->isSceneVisible(), mini);
    }
    director->setMainViewShown(true);
}

// While mini-window mode is on and the mini window is on the screen, the
// main window is off it; whenever the mini window goes, the main window comes
// back, so the program always has a window to reach.
TEST_F(MiniWindowTest, TheMainWindowLeavesTheScreenWhileTheMiniWindowStandsInForIt)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    FakeGLView* main = mainWindow();

    // Outside the mode the two windows come and go on their own.
    settings->miniWindowOpen.set(false);
    window->show();
    window->hide();
    EXPECT_TRUE(main->windowShown.empty());

    window->setMiniMode(true, true);
    EXPECT_FALSE(director->isMainViewShown());
    EXPECT_TRUE(window->isSceneVisible());
    EXPECT_EQ(main->windowShown, std::vector<bool>{false});

    // Closed or hidden by the program, the mini window gives the screen
    // back; the mode stays, and the mini window's return takes the main
    // window off again.
    const std::pair<const char*, std::function<void()>> goings[] = {
        {"close", [&] { window->requestClose(); }},
        {"hide only", [&] { window->hideWindowOnly(); }},
    };
    for (const auto& [name, going] : goings) {
        SCOPED_TRACE(name);
        main->windowShown.clear();
        going();
        EXPECT_FALSE(window->isSceneVisible());
        EXPECT_EQ(main->windowShown, std::vector<bool>{true});
        EXPECT_TRUE(settings->miniWindowOpen.get());
        EXPECT_FALSE(director->isMainViewShown());
        window->showPanel(MiniWindow::kFavoritesTab);
        EXPECT_TRUE(window->isSceneVisible());
        EXPECT_EQ(main->windowShown, (std::vector<bool>{true, false}));
    }

    // Leaving the mode brings the main window back, once.
    advance(0.55f);
    main->windowShown.clear();
    window->setMiniMode(false, true);
    EXPECT_TRUE(director->isMainViewShown());
    EXPECT_FALSE(window->isSceneVisible());
    EXPECT_EQ(main->windowShown, std::vector<bool>{true});
}

// Entered before the mini window drew its first frame (the status bar's
// button at the first use), the mode still takes the main window away.
TEST_F(MiniWindowTest, EnteredBeforeItsFirstFrameTheModeStillTakesTheMainWindowAway)
{
    MiniWindow* window = MiniWindow::getInstance();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->getRunningScene(), nullptr);
    FakeGLView* main = mainWindow();
    settings->miniWindowOpen.set(false);
    window->setMiniMode(true, true);
    EXPECT_TRUE(window->isSceneVisible());
    EXPECT_EQ(main->windowShown, std::vector<bool>{false});
    frame(window);
    EXPECT_TRUE(window->isSceneVisible());
    EXPECT_EQ(main->windowShown, std::vector<bool>{false});
}

// Standing in for the main window, the mini window minimises as the main
// window would: into the taskbar, the main window staying away; restored, it
// comes back alone and at its size.
TEST_F(MiniWindowTest, MinimisedWhileStandingInItKeepsATaskbarEntryAndComesBackAlone)
{
    FakeGLView* main = nullptr;
    MiniWindow* window = openInMiniMode(main);
    ASSERT_NE(window, nullptr);
    engine::GLViewImpl* view = viewOf(window);
    ASSERT_NE(view, nullptr);
    const auto inTaskbar = [&] { return !skipsTaskbar(view->getNativeWindow()); };
    EXPECT_TRUE(pumpUntil(window, inTaskbar));
    window->resize(Size(640, 700));
    ASSERT_TRUE(pumpUntil(window, [&] { return window->getWinSize() == Size(640, 700); }));

    window->minimize();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(main->windowShown.empty());
    EXPECT_TRUE(settings->miniWindowOpen.get());
    EXPECT_TRUE(inTaskbar());

    // The window manager's restore.
    window->restoreFromMinimize();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isSceneVisible());
    EXPECT_TRUE(main->windowShown.empty());
    EXPECT_EQ(window->getWinSize(), Size(640, 700));

    // Outside the mode it has no taskbar entry and minimises by hiding.
    advance(0.55f);
    window->setMiniMode(false, false);
    window->show();
    EXPECT_TRUE(pumpUntil(window, [&] { return !inTaskbar(); }));
    window->minimize();
    EXPECT_FALSE(window->isSceneVisible());
}

// Another start of the program brings the main window forward while the mini
// window stands in for it; the mini window's next show takes it off again.
TEST_F(MiniWindowTest, AMainWindowBroughtBackFromOutsideLeavesAgainOnTheNextShow)
{
    FakeGLView* main = nullptr;
    MiniWindow* window = openInMiniMode(main);
    ASSERT_NE(window, nullptr);
    main->onScreen = true;
    // The program's return shows the mini window again.
    window->show();
    EXPECT_TRUE(window->isSceneVisible());
    EXPECT_EQ(main->windowShown, std::vector<bool>{false});
    // Already off the screen: another show leaves it be.
    window->show();
    EXPECT_EQ(main->windowShown, std::vector<bool>{false});
}

// The program ending in mini-window mode does not bring the main window
// back for the frames before it goes.
TEST_F(MiniWindowTest, HiddenAtExitTheMiniWindowLeavesTheMainWindowOffTheScreen)
{
    FakeGLView* main = nullptr;
    MiniWindow* window = openInMiniMode(main);
    ASSERT_NE(window, nullptr);
    window->hideAtExit();
    EXPECT_FALSE(window->isSceneVisible());
    EXPECT_TRUE(main->windowShown.empty());
    MiniWindow::destroyInstance();
    EXPECT_TRUE(main->windowShown.empty());
}

// The saved layout enters the mode without a panel: the main window stays
// until the mini window shows.
TEST_F(MiniWindowTest, EnteringTheModeWithoutAPanelLeavesTheMainWindowUntilTheMiniWindowShows)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    FakeGLView* main = mainWindow();
    settings->miniWindowOpen.set(false);
    window->setMiniMode(true, false);
    EXPECT_FALSE(director->isMainViewShown());
    EXPECT_TRUE(main->windowShown.empty());
    window->showPanel(MiniWindow::kNewsTab);
    EXPECT_EQ(main->windowShown, std::vector<bool>{false});

    // A mini window closed for good gives the main window back too.
    main->windowShown.clear();
    MiniWindow::destroyInstance();
    EXPECT_EQ(main->windowShown, std::vector<bool>{true});
}

// ---- tabs

TEST_F(MiniWindowTest, TheFavouritesTabOfTheOnlyOpenPanelClosesItAndTheSyncOpensItAgain)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    window->showPanel(MiniWindow::kFavoritesTab);
    EXPECT_TRUE(window->isSceneVisible()) << "a press brings the window up";
    ASSERT_TRUE(later.favoritePanel->isShown());
    EXPECT_EQ(selectedTabs(window), std::vector<int>{MiniWindow::kFavoritesTab});

    settings->favorite.set(true);
    window->onTabClicked(tab(window, MiniWindow::kFavoritesTab));
    EXPECT_TRUE(later.favoritePanel->isShown());
    EXPECT_EQ(selectedTabs(window), std::vector<int>{MiniWindow::kFavoritesTab});
    EXPECT_FALSE(settings->favorite.get());

    // With the news open beside it the press closes the favourites for good.
    window->onTabClicked(tab(window, MiniWindow::kNewsTab));
    window->onTabClicked(tab(window, MiniWindow::kFavoritesTab));
    EXPECT_FALSE(later.favoritePanel->isShown());
    EXPECT_TRUE(later.newsPanel->isShown());
    EXPECT_EQ(selectedTabs(window), std::vector<int>{MiniWindow::kNewsTab});
}

TEST_F(MiniWindowTest, EachDockedTabTogglesItsPanelAndClearsTheFlagOfTheOneItWouldHide)
{
    const struct {
        int tag;
        SettingItem<bool>* cleared;
    } cases[] = {
        {MiniWindow::kNewsTab, &settings->showCalendar},
        {MiniWindow::kCalendarTab, &settings->news},
        {MiniWindow::kTradingTab, &settings->showCalendar},
    };
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    const std::map<int, LeftPanelBase*> panels = {{MiniWindow::kNewsTab, later.newsPanel},
                                                  {MiniWindow::kCalendarTab, later.calendarPanel},
                                                  {MiniWindow::kTradingTab, later.tradingArea}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        c.cleared->set(true);
        window->onTabClicked(tab(window, c.tag));
        EXPECT_FALSE(c.cleared->get());
        EXPECT_TRUE(panels.at(c.tag)->isShown());
        EXPECT_TRUE(tab(window, c.tag)->isChecked());
        EXPECT_FALSE(panels.at(c.tag)->isInMainWindow());
        window->onTabClicked(tab(window, c.tag));
        EXPECT_FALSE(panels.at(c.tag)->isShown());
    }
}

TEST_F(MiniWindowTest, AVisitorGetsANoticeFromTheTradingTabAndNothingChanges)
{
    UserData::getInstance()->setLoginType(1);
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    settings->showCalendar.set(true);
    window->showPanel(MiniWindow::kTradingTab);
    EXPECT_FALSE(later.tradingArea->isShown());
    EXPECT_TRUE(settings->showCalendar.get());
    EXPECT_TRUE(selectedTabs(window).empty());
    EXPECT_EQ(takeTips(), std::vector<std::string>{"noInformation 5"});
}

// While the main window is away its notices show in the mini window: the
// lost link (taken down from either stack) and "noInformation".
TEST_F(MiniWindowTest, InMiniWindowModeTheNoticesShowInTheMiniWindow)
{
    FakeGLView* main = nullptr;
    MiniWindow* window = openInMiniMode(main);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WorldScene::isMiniWindowMode());
    WorldScene* world = WorldScene::getInstance();
    world->SetKlineSocketConnectEvent(4);
    RemindManagerPanel* mini = MiniRemindManagerPanel::getInstance();
    ASSERT_NE(mini, nullptr);
    EXPECT_NE(mini->getReconnectPanel(), nullptr);
    EXPECT_FALSE(RemindManagerPanel::exists() && RemindManagerPanel::getInstance()->getReconnectPanel() != nullptr);
    WorldScene::showNoInformationTip();
    std::vector<std::string> keys;
    for (size_t i = 0; i < mini->getReminds().size(); ++i)
        keys.push_back(mini->getReminds()[i]->getKey());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "noInformation"), keys.end());
    world->SetKlineSocketConnectEvent(1);
    EXPECT_EQ(mini->getReconnectPanel(), nullptr);
    EXPECT_TRUE(takeTips().empty()) << "nothing on the hidden main window";
    window->setMiniMode(false, true);
}

TEST_F(MiniWindowTest, TheQuoteWallTabFillsTheContentAreaAndPressedAgainGivesBackTheDock)
{
    WorldScene* world = start();
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    // The wall is the main scene's until mini-window mode takes it.
    settings->miniWindowOpen.set(false);
    window->setMiniMode(true, false);
    ASSERT_EQ(later.quoteWall->getParent(), window->getRootLayer());

    settings->news.set(true);
    window->onTabClicked(tab(window, MiniWindow::kQuoteWallTab));
    EXPECT_TRUE(later.quoteWall->isVisible());
    EXPECT_EQ(later.quoteWall->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(logged(later.log, "wall relayout 510x545"));
    EXPECT_FALSE(window->getLeftPanelMaster()->isShown());
    EXPECT_EQ(selectedTabs(window), std::vector<int>{MiniWindow::kQuoteWallTab});
    EXPECT_FALSE(settings->news.get());
    EXPECT_TRUE(columnButtonOn(world, WorldScene::kQuoteWallPanel));

    window->onTabClicked(tab(window, MiniWindow::kQuoteWallTab));
    EXPECT_FALSE(later.quoteWall->isVisible());
    EXPECT_TRUE(window->getLeftPanelMaster()->isShown());
    EXPECT_TRUE(later.favoritePanel->isShown()) << "nothing else was open";
    EXPECT_EQ(selectedTabs(window), std::vector<int>{MiniWindow::kFavoritesTab});
}

TEST_F(MiniWindowTest, ShowPanelPressesTheTabOfAPanelTypeAndNothingForAnother)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    for (int type : {-1, 5, 77})
        window->showPanel(type);
    EXPECT_FALSE(window->isSceneVisible());
    window->showPanel(WorldScene::kCalendar);
    EXPECT_TRUE(later.calendarPanel->isShown());
    // A press toggles: the shown calendar closes, and the sync opens the
    // favourites in its place.
    window->showPanel(WorldScene::kCalendar);
    EXPECT_FALSE(later.calendarPanel->isShown());
    EXPECT_TRUE(later.favoritePanel->isShown());
}

// ---- dimming and modes

TEST_F(MiniWindowTest, AMaskedPopupDimsTheContentUnderTheCaptionButtons)
{
    start();
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    PopuPanelBase* popup = PopuPanelBase::create(engine::Color3B::WHITE, Size(200, 100), false);
    ASSERT_NE(popup, nullptr);
    popup->setInMainWindow(false);
    window->getScene()->addChild(popup, WorldScene::kPanelZOrder);
    popup->showPanel();
    engine::Sprite* dimmer = window->getDimmer();
    EXPECT_TRUE(dimmer->isVisible());
    EXPECT_EQ(dimmer->getLocalZOrder(), MiniWindow::kDimmedZOrder);
    EXPECT_LT(dimmer->getLocalZOrder(), window->getCaptionPanel()->getLocalZOrder());
    EXPECT_EQ(dimmer->getContentSize(), Size(510, 545));
    advance(0.15f);
    EXPECT_GT(dimmer->getOpacity(), 0);
    EXPECT_LT(dimmer->getOpacity(), MiniWindow::kDimmedOpacity);
    advance(0.2f);
    EXPECT_EQ(dimmer->getOpacity(), MiniWindow::kDimmedOpacity);

    popup->hidePanel();
    EXPECT_EQ(dimmer->getLocalZOrder(), 0);
    advance(0.35f);
    EXPECT_EQ(dimmer->getOpacity(), 0);
    EXPECT_FALSE(dimmer->isVisible());
}

TEST_F(MiniWindowTest, TwoModeSwitchesWithinHalfASecondMakeOnlyTheFirst)
{
    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    settings->miniWindowOpen.set(false);
    window->setMiniMode(true, false);
    window->setMiniMode(false, false);
    EXPECT_TRUE(settings->miniWindowOpen.get());
    EXPECT_TRUE(window->getLeftPanelMaster()->isMiniMode());
    advance(0.3f);
    window->setMiniMode(false, false);
    EXPECT_TRUE(settings->miniWindowOpen.get());
    advance(0.25f);
    window->setMiniMode(false, false);
    EXPECT_FALSE(settings->miniWindowOpen.get());
    EXPECT_FALSE(window->getLeftPanelMaster()->isMiniMode());
}

TEST_F(MiniWindowTest, ASceneStartedInMiniWindowModeTakesTheDockAndGetsItBackWhenTheModeEnds)
{
    settings->miniWindowOpen.set(true);
    director->setMainViewShown(false);
    WorldScene* world = start();
    ASSERT_TRUE(MiniWindow::exists());
    MiniWindow* window = MiniWindow::getInstance();
    frame(window);
    EXPECT_EQ(world->getLeftPanelMaster(), window->getLeftPanelMaster());
    EXPECT_EQ(world->getLeftPanelMaster()->getParent(), window->getRootLayer());
    EXPECT_EQ(world->getNewsPanel(), later.newsPanel);
    EXPECT_EQ(world->getQuoteWallLayer(), later.quoteWall);
    EXPECT_EQ(later.quoteWall->getParent(), window->getRootLayer());
    EXPECT_EQ(later.quoteWall->getLocalZOrder(), MiniWindow::kQuoteWallZOrder);
    EXPECT_EQ(window->getLeftPanelMaster()->getLocalZOrder(), MiniWindow::kDockZOrder);
    for (LeftPanelBase* panel : {static_cast<LeftPanelBase*>(later.newsPanel),
                                 static_cast<LeftPanelBase*>(later.favoritePanel)})
        EXPECT_FALSE(panel->isInMainWindow());

    // The scene's left-panel requests go to the tabs.
    world->switchLeftPanel(WorldScene::kNews, true);
    EXPECT_TRUE(later.newsPanel->isShown());
    EXPECT_TRUE(settings->news.get());
    EXPECT_TRUE(columnButtonOn(world, WorldScene::kNews));

    // The stored size comes back with the settings.
    settings->miniWindowWidth.set(640);
    settings->miniWindowHeight.set(700);
    world->reloadSettings();
    ASSERT_TRUE(pumpUntil(window, [&] { return window->getWinSize() == Size(640, 700); }));

    window->setMiniMode(false, true);
    frame(window);
    EXPECT_FALSE(settings->miniWindowOpen.get());
    LeftPanelMaster* dock = world->getLeftPanelMaster();
    EXPECT_EQ(dock->getParent(), world);
    EXPECT_EQ(dock->getLocalZOrder(), MiniWindow::kMainDockZOrder);
    EXPECT_EQ(dock->getGLView(), world->getGLView());
    EXPECT_EQ(later.quoteWall->getParent(), world);
    EXPECT_EQ(later.quoteWall->getLocalZOrder(), MiniWindow::kMainQuoteWallZOrder);
    EXPECT_EQ(later.quoteWall->getPosition(), Vec2(60, 30));
    EXPECT_FALSE(later.quoteWall->isVisible());
    EXPECT_TRUE(logged(later.log, "wall in main 1"));
    EXPECT_TRUE(logged(later.log, "trading in main 1"));
    EXPECT_TRUE(later.newsPanel->isInMainWindow());
    EXPECT_FALSE(window->isSceneVisible()) << "the window hides";
    EXPECT_TRUE(later.favoritePanel->isShown()) << "the main scene opens the favourites";
}

}  // namespace

// Left and entered again, the mode shows the dock in the mini window's
// content area: the dock's slide-out at the leave must not carry it away
// after the entry shows it.
TEST_F(MiniWindowTest, EnteredAgainTheModeShowsTheDockInTheContentArea)
{
    FakeGLView* main = nullptr;
    MiniWindow* window = openInMiniMode(main);
    ASSERT_NE(window, nullptr);
    LeftPanelMaster* dock = window->getLeftPanelMaster();
    ASSERT_NE(dock, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        advance(1.0f);
        frame(window);
        EXPECT_TRUE(dock->isVisible());
        EXPECT_EQ(dock->getPosition(), Vec2(0, 0));
        EXPECT_EQ(selectedTabs(window), std::vector<int>{MiniWindow::kFavoritesTab});
        advance(0.55f);
        window->setMiniMode(false, true);
        advance(1.0f);
        frame(window);
        window->setMiniMode(true, true);
    }
}

// The main scene's own dock shows in the main window whenever that window is
// on the screen, in the mode or out of it: the panes are laid out beside it,
// never under it, through the mini window's going, minimising, coming back
// and the mode's end, twice over.
TEST_F(MiniWindowTest, ThePanesStayBesideTheMainScenesDockThroughTheModeAndItsEnd)
{
    WorldScene* world = start();
    ASSERT_NE(world, nullptr);
    std::vector<engine::Rect> laidOut;
    fakes.layouts.shownWindows = true;
    fakes.layouts.onLayout = [&] { laidOut.push_back(world->getChartArea()); };
    world->onWindowResized(1000, 700);
    world->switchLeftPanel(WorldScene::kNews, false);
    LeftPanelMaster* dock = world->getLeftPanelMaster();
    ASSERT_NE(dock, nullptr);
    const auto besideTheDock = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(dock->isPanelShown());
        ASSERT_FALSE(laidOut.empty());
        const float room = float(int(dock->getContentSize().width));
        EXPECT_GT(room, 300);
        EXPECT_EQ(laidOut.back().origin.x, 61 + room);
        EXPECT_EQ(laidOut.back().size.width, 939 - room);
        EXPECT_EQ(dock->getContentSize().height, 700 - 85 - 30);
    };
    besideTheDock("before");

    MiniWindow* window = open();
    ASSERT_NE(window, nullptr);
    besideTheDock("the mini window made");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        advance(0.55f);
        window->setMiniMode(true, true);
        frame(window);
        besideTheDock("entered");
        window->minimize();
        window->restoreFromMinimize();
        frame(window);
        window->requestClose();
        besideTheDock("the mini window closed, the main window back");

        advance(0.55f);
        laidOut.clear();
        window->setMiniMode(false, true);
        advance(1.0f);
        frame(window);
        // The mode's end toggles the favourites beside the news.
        besideTheDock("left");
    }
}

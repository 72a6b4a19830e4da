/*
 * Drives the world scene inside a running main scene, with the panels, charts, orders and pop-ups
 * around it replaced by fakes, and checks what the scene builds, shows, forwards and stores. A
 * case calls start(), acts through methods, dispatched events or scheduler frames, then reads node
 * states and the fakes' call logs. The fixtures stack: the base puts the scene up, the key fixture
 * opens the input gates and adds two panes, the peer fixture adds a market peer and a network
 * pool, and the gateway fixture signs in through it. Settings, user data and the symbol store are
 * singletons shared by the cases, so the order of set-up and tear-down matters.
 */
#include "Common/AppLogCapture.h"
#include "QuoteSignIn.h"
#include "ShellFixture.h"
#include "WorldFakes.h"

#include "Classes/AboutPanel.h"
#include "Classes/AdvancedMenu.h"
#include "Classes/AdvancedQuotePanel.h"
#include "Classes/BottomPaneMaster.h"
#include "Classes/BottomPanel.h"
#include "Classes/DataBase/AdvanceQuoteMap.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/H5FutureData.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/ShortQuote.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "netcore/MsgPacket.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/DataBase/ConfigOverride.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/NetModule/UserServices.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "engine/core/UserDefault.h"
#include "support/FakeGLView.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/UIModule/GeneralModule/InputDrawingTextPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/PopuMenu.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/PopuPanel/OrderRequest.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "NetModule/TradeFakes.h"
#include "UIModule/BusinessDeal/BankTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/renderer/Renderer.h"
#include "engine/window/CopyDataRecord.h"
#include "engine/scene/Scale9Sprite.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/QuoteSessionService.h"
#include "peers/market/UserDataService.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"
#include "support/TempHome.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using engine::Size;
using engine::Vec2;

// The world scene in the running main scene with the popup layer over it,
// as the connecting stage puts them; the classes that come later are fakes.
class WorldSceneTest : public ShellTest {
protected:
    // Brings the shared singletons to a known state and registers the fakes. It does not build the
    // scene: a case may first change the scale, a setting or a registration, and then calls
    // start().
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion inside a helper returns from that helper only. The wrapper makes it
        // end SetUp as well, so no case runs without its images or font.
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        // Settings and user are process-wide singletons. Without this a case would begin with what
        // the one before it stored.
        SettingData::getInstance()->initItems();
        UserData::getInstance()->resetUser();
        // A loaded symbol list makes a new scene act on it at once (the
        // status bar's ticker takes clicks, the floating window starts):
        // every case starts without one.
        dropSymbols();
        // The neighbours keep plain pointers to members of this fixture, so TearDown has to clear
        // them before the fixture object is destroyed.
        TradeNeighbours::setOrders(&orders);
        TradeNeighbours::setRanking(&ranking);
    }

    // Undoes SetUp: the registered fakes go first, then the base fixture tears its part down, and
    // the symbol store follows at the very end.
    void TearDown() override
    {
        // With null registered, whatever still runs during the tear-down no longer calls into
        // fakes that are about to go.
        TradeNeighbours::setOrders(nullptr);
        TradeNeighbours::setRanking(nullptr);
        // The director is shared by the cases, so the main view is marked as shown again whatever
        // this case did with it.
        engine::Director::getInstance()->setMainViewShown(true);
        ShellTest::TearDown();
        // Last: the rows that go with the scenes unbind from its symbols.
        dropSymbols();
    }

    // The symbol store, and the favourites lists that point into it.
    static void dropSymbols()
    {
        // The lists are emptied before the store is destroyed; the other order would leave them
        // holding pointers to symbols that are gone.
        FavoritesData::getInstance()->clearLists();
        StockData::destroyInstance();
    }

    // Pushes the main scene and draws one frame, then adds the world scene and the popup layer to
    // it as children. A zero-second update runs what the construction scheduled, and only after
    // that are the logs cleared. Call it once per case, after anything the construction has to
    // see.
    WorldScene* start()
    {
        MainScene* scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        WorldScene* world = WorldScene::getInstance();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and
        // this one returns the scene.
        EXPECT_NE(world, nullptr);
        scene->addChild(world);
        scene->addChild(PopupLayer::getInstance());
        scheduler()->update(0);
        // What building the scene asked is not the test's.
        later.log.clear();
        // The charts' log is left as it is, so "createWindowPool" from the construction stays its
        // first entry. Cases that compare the whole log expect it there, and the key fixture
        // starts reading behind it.
        orders.calls.clear();
        return world;
    }

    // Frames that start what the last ones scheduled, then `seconds` of
    // frame time at once.
    void advance(float seconds)
    {
        // Two empty frames and not one: what the first frame starts may itself schedule something,
        // and that has to be running before the time passes.
        scheduler()->update(0);
        scheduler()->update(0);
        // The time passes in a single step, so advance(300) reaches a five-minute timer in one
        // update instead of thousands of small frames.
        scheduler()->update(seconds);
    }

    // A touch that begins at the point (window coordinates): the view's
    // point found from how the view maps two points.
    void touchAt(const Vec2& point)
    {
        // The touch lives on this stack frame and the event only borrows its address. That is
        // enough because both dispatches finish before the function returns.
        engine::Touch finger(mainView);
        ASSERT_NO_FATAL_FAILURE(placeTouch(finger, point));
        engine::EventTouch event;
        event.setEventCode(engine::EventTouch::EventCode::BEGAN);
        event.setTouches({&finger});
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
        // The same event goes out again as the touch's end, so a listener that claimed the
        // beginning is not left with a finger still down.
        event.setEventCode(engine::EventTouch::EventCode::ENDED);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    // The symbol list, parsed and installed unless the store has it.
    static void loadSymbols()
    {
        // Builds a generated list, compresses it and takes it through the store's own parser. A
        // second call in the same case does nothing, which lets a fixture and a case both ask for
        // it.
        StockData* store = StockData::getInstance();
        // One well-known code stands for the whole list: if it is found, the list counts as
        // installed.
        if (store->getStockInfo("XAUUSD.GOODS") != nullptr)
            return;
        const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
        // Parsing and installing are separate steps. The && skips the install when the parse
        // fails, and the assertion then reports either failure.
        ASSERT_TRUE(store->parseSymbleList(bytes.data(), bytes.size(), false) && store->installParsedList());
    }

    // The test framework makes a new fixture object for each case, so these fakes start every case
    // with empty logs and no popups.
    WorldFakes later;
    FakeOrders orders;
    FakeRanking ranking;
};

// ---- the frame

struct FrameCase {
    // The expected sizes are written out for each scale instead of being computed. At scale 1 the
    // top bar is 85 high and the left column 60 wide, so scale 1.5 expects 127.5 and 90.
    float scale;
    float topBar;
    float column;
};
// The test framework finds this overload by the parameter's type and prints the scale in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* out) { *out << "scale " << c.scale; }

// Runs the frame check once per scale on a scene built at that scale.
class WorldFrameTest : public WorldSceneTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(WorldFrameTest, EveryPlaceOfTheFrameFollowsTheInterfaceScale)
{
    const FrameCase& c = GetParam();
    // The scale and the stored height of the bottom panes have to be set before start(), because
    // the frame is laid out while the scene is built.
    Quorvan::UIScale = c.scale;
    SettingData::getInstance()->orderPanelHeight.set(200);
    WorldScene* world = start();
    EXPECT_FLOAT_EQ(world->getTopBarHeight(), c.topBar);
    EXPECT_FLOAT_EQ(world->leftColumnWidth(), c.column);
    // The status bar is 30 high at scale 1. The heights of the column and the dock below are what
    // it and the top bar leave of the 600-high window.
    const float status = 30 * c.scale;
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();

    // One row per child of the scene, so that all of them go through the same seven checks and a
    // failure names the row.
    struct Place {
        const char* name;
        engine::Node* node;
        Size size;
        Vec2 anchor;
        Vec2 position;
        int zOrder;
        bool visible;
    };
    // At scale 1.5 the status bar is 45 high, so the left column gets 600 - 127.5 - 45 = 427.5.
    // The bottom panes are 800 - 90 = 710 wide and 300 high, and the dock starts at x = 90 + 3 =
    // 93. The dock's width is 0 because no panel is shown in it yet.
    const Place places[] = {
        {"top bar", later.topBar, Size(800, c.topBar), Vec2(0, 1), Vec2(0, 600), 3, true},
        {"left column", world->getLeftPanel(), Size(c.column, 600 - c.topBar - status), Vec2(0, 0), Vec2(0, status),
         5, true},
        {"status bar", world->getBottomPanel(), Size(800, status), Vec2(0, 0), Vec2(0, 0), 3, true},
        {"bottom panes", world->getBottomPaneMaster(), Size(800 - c.column, 200 * c.scale), Vec2(0, 0),
         Vec2(c.column, status), 3, false},
        {"dock", world->getLeftPanelMaster(), Size(0, 600 - c.topBar - status), Vec2(0, 0),
         Vec2(c.column + 2 * c.scale, status), 8879, false},
        {"quote wall", later.quoteWall, later.quoteWall->getContentSize(), Vec2(0, 0), Vec2(c.column, status), WorldScene::kQuoteWallZOrder,
         false},
    };
    for (const Place& place : places) {
        // Fatal, since the checks after it go through the pointer.
        ASSERT_NE(place.node, nullptr) << place.name;
        EXPECT_EQ(place.node->getParent(), world) << place.name;
        EXPECT_EQ(place.node->getContentSize(), place.size) << place.name;
        EXPECT_EQ(place.node->getAnchorPoint(), place.anchor) << place.name;
        EXPECT_EQ(place.node->getPosition(), place.position) << place.name;
        EXPECT_EQ(place.node->getLocalZOrder(), place.zOrder) << place.name;
        EXPECT_EQ(place.node->isVisible(), place.visible) << place.name;
    }
    EXPECT_EQ(later.topBar->colour, skin[8]);
    EXPECT_EQ(world->getLeftPanel()->getColor(), skin[7]);
    EXPECT_EQ(world->getBottomPanel()->getColor(), skin[8]);

    // The docked panels, in the dock; the news hidden.
    const float height = 600 - c.topBar - status;
    // The four are news, calendar, favourites and trading. The quote wall is not docked; it was
    // checked above as a direct child of the scene.
    ASSERT_EQ(world->getLeftPanelMaster()->getPanels().size(), 4u);
    // The widths of news and calendar come from their settings and are multiplied by the scale.
    // Favourites and trading have fixed widths of 380 and 400.
    EXPECT_EQ(later.newsPanel->getContentSize(),
              Size(float(SettingData::getInstance()->newsPanelWidth.get()) * c.scale, height));
    EXPECT_EQ(later.newsPanel->colour, skin[8]);
    EXPECT_EQ(later.calendarPanel->getContentSize(),
              Size(float(SettingData::getInstance()->calendarPanelWidth.get()) * c.scale, height));
    EXPECT_EQ(later.favoritePanel->getContentSize(), Size(380 * c.scale, height));
    EXPECT_EQ(later.tradingArea->getContentSize(), Size(400 * c.scale, height));
    EXPECT_FALSE(later.newsPanel->isVisible());
    EXPECT_EQ(world->getNewsPanel(), later.newsPanel);
    EXPECT_EQ(world->getCalendarPanel(), later.calendarPanel);
    EXPECT_EQ(world->getFavoritePanel(), later.favoritePanel);
    EXPECT_EQ(world->getTradingArea(), later.tradingArea);
    // The complete log: building the scene asks the charts for their window pool and for nothing
    // else.
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{"createWindowPool"});

    // Three tooltip labels over the whole window, hidden; the third points
    // from the right.
    for (int index = 1; index <= 3; ++index) {
        TipFrameLabel* tip = world->getTip(index);
        ASSERT_NE(tip, nullptr);
        // The tooltips belong to the main scene and not to the world scene, so their order of 9990
        // is compared with that of the main scene's other children.
        EXPECT_EQ(tip->getParent(), MainScene::getInstance());
        EXPECT_EQ(tip->getLocalZOrder(), 9990);
        EXPECT_FALSE(tip->isVisible());
    }
    EXPECT_EQ(world->getTip(3)->getArrowSide(), 3);

    // A shown dock widens the left part by the panel and its gap.
    world->switchLeftPanel(WorldScene::kFavorites, false);
    // 382 is the favourites panel's 380 plus a gap of 2. At scale 2 the left part grows from 120
    // to 120 + 764 = 884.
    EXPECT_FLOAT_EQ(world->leftColumnWidth(), c.column + 382 * c.scale);
}

// Scale 1.5 is the case that gives a height with a fraction, 127.5, which a layout rounding to
// whole points would miss.
INSTANTIATE_TEST_SUITE_P(Scales, WorldFrameTest,
                         testing::Values(FrameCase{1.0f, 85, 60}, FrameCase{1.5f, 127.5f, 90},
                                         FrameCase{2.0f, 170, 120}));

TEST_F(WorldSceneTest, AResizeMovesTheFrameAndNeverGoesBelowTheSmallestWindow)
{
    WorldScene* world = start();
    // 500 is below the smallest width and is raised to 680, while the height of 1000 passes
    // unchanged. The children are placed by the raised size: the bottom panes get 680 - 60 = 620.
    world->onWindowResized(500, 1000);
    EXPECT_EQ(world->getContentSize(), Size(680, 1000));
    EXPECT_EQ(later.topBar->getPosition(), Vec2(0, 1000));
    EXPECT_EQ(later.topBar->getContentSize(), Size(680, 85));
    EXPECT_EQ(world->getLeftPanel()->getContentSize(), Size(60, 1000 - 85 - 30));
    EXPECT_EQ(world->getBottomPanel()->getContentSize(), Size(680, 30));
    EXPECT_EQ(world->getBottomPaneMaster()->getContentSize().width, 680 - 60);
    // The quote wall is told the raised size too, not the 500 that the window reported.
    EXPECT_TRUE(logged(later.log, "wall relayout 680x1000"));
}

// The program takes its window off the screen at exit and in mini-window
// mode; the sizes it then reports are none the user chose.
TEST_F(WorldSceneTest, AWindowOffTheScreenKeepsTheStoredSize)
{
    WorldScene* world = start();
    world->onWindowResized(1200, 800);
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    ASSERT_NE(defaults, nullptr);
    // Fatal, because if the first size was not stored, the checks after the window is hidden would
    // prove nothing.
    ASSERT_EQ(defaults->getIntegerForKey("winWidth", 0), 1200);
    FakeGLView* main = fakeView(0);
    main->setWindowShown(false);
    // Reported while the window is hidden, so 1200 x 800 has to stay in the store.
    world->onWindowResized(500, 400);
    main->setWindowShown(true);
    EXPECT_EQ(defaults->getIntegerForKey("winWidth", 0), 1200);
    EXPECT_EQ(defaults->getIntegerForKey("winHeight", 0), 800);
    // Back on the screen, a resize is the user's again.
    world->onWindowResized(1300, 900);
    EXPECT_EQ(defaults->getIntegerForKey("winWidth", 0), 1300);
}

// ---- cursor, serials, input

TEST_F(WorldSceneTest, TheCursorChangesOnlyForANewShapeButTheNodeUnderThePointerIsAlwaysKept)
{
    WorldScene* world = start();
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    // The requested shape is the one in use, so the window gets no call. The node is still
    // recorded, because it may change while the shape stays the same.
    world->setCursor(WorldScene::kArrowCursor, first);
    EXPECT_TRUE(fakeView(0)->cursors.empty()) << "the arrow is the window's cursor already";
    EXPECT_EQ(world->getHoveredNode(), first);
    world->setCursor(0x36004, first);
    // Same shape over another node: the window's list keeps its single entry, but the hovered node
    // moves on to the second.
    world->setCursor(0x36004, second);
    EXPECT_EQ(fakeView(0)->cursors, std::vector<int>{0x36004});
    EXPECT_EQ(world->getHoveredNode(), second);
    world->setCursor(WorldScene::kArrowCursor, nullptr);
    EXPECT_EQ(fakeView(0)->cursors, (std::vector<int>{0x36004, WorldScene::kArrowCursor}));
    EXPECT_EQ(world->getHoveredNode(), nullptr);
}

TEST_F(WorldSceneTest, SerialNumbersCountUpFrom10001)
{
    // Building the scene must not take a serial itself, or the first value read here would already
    // be past 10001.
    WorldScene* world = start();
    EXPECT_EQ(world->nextSerial(), 10001);
    EXPECT_EQ(world->nextSerial(), 10002);
    EXPECT_EQ(NetNeighbours::scene()->nextSerial(), 10003) << "the gateway messages count on the same";
}

TEST_F(WorldSceneTest, NoKeyReachesTheChartsUntilEveryPopupClosedAndNoFieldEdits)
{
    WorldScene* world = start();
    EXPECT_FALSE(world->acceptsKeys()) << "closed until the layout is in";
    // Two separate gates. acceptsKeys() needs both of them open, while isInputEnabled() reports
    // only the one that popups close.
    world->setSceneInputEnabled(true);
    world->setKeysEnabled(true);
    ASSERT_TRUE(world->acceptsKeys());

    PopuPanelBase* first = PopuPanelBase::create(engine::Color3B::WHITE, Size(100, 100), false);
    PopuPanelBase* second = PopuPanelBase::create(engine::Color3B::WHITE, Size(100, 100), false);
    PopupLayer::getInstance()->addChild(first, 8880);
    PopupLayer::getInstance()->addChild(second, 8881);
    first->showPanel();
    second->showPanel();
    EXPECT_FALSE(world->acceptsKeys());
    // Closing one of two popups has to leave the gate shut. A plain on/off switch would open it
    // here while the second popup still shows.
    first->hidePanel();
    EXPECT_FALSE(world->acceptsKeys()) << "the other popup still shows";
    EXPECT_FALSE(world->isInputEnabled());
    second->hidePanel();
    EXPECT_TRUE(world->acceptsKeys());

    // A field that edits takes the keys, whatever the popups do.
    world->setKeysEnabled(false);
    EXPECT_FALSE(world->acceptsKeys());
    // The field closed only the key gate. The scene's own input stays open, which is why the two
    // states are kept apart.
    EXPECT_TRUE(world->isInputEnabled());
}

TEST_F(WorldSceneTest, ATouchHidesTheTooltipsItFallsOutsideAndIsNeverClaimed)
{
    WorldScene* world = start();
    TipFrameLabel* first = world->getTip(1);
    TipFrameLabel* third = world->getTip(3);
    // The two labels are placed far apart, so one touch can lie inside the first and outside the
    // third.
    first->setPosition(100, 100);
    first->showText("one", 3);
    third->setPosition(500, 400);
    third->showText("three", 3);
    ShowTipsNode* hover = MainScene::getInstance()->getTips();
    engine::Node* owner = engine::Node::create();
    MainScene::getInstance()->addChild(owner);
    // The hover tip is a third kind of tooltip, kept by the main scene and tied to an owner node.
    // The scene's touch handling has to hide it as well.
    hover->showTips(owner, "hover", 2);
    ASSERT_TRUE(hover->getTips()->isVisible());

    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create(mainView);
    // Counts the touches that get past the scene. It returns false so that it claims none itself
    // and each new touch is offered afresh.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, listener, 1);

    // Inside the first's frame: it stays, the others go.
    const engine::Rect frame = first->getFrame()->getBoundingBox();
    // The frame's box is in the label's own coordinates, so its centre is converted to window
    // coordinates before the touch is sent there.
    touchAt(first->convertToWorldSpace(Vec2(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2)));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(third->isVisible());
    EXPECT_FALSE(hover->getTips()->isVisible());
    EXPECT_EQ(below, 1) << "the scene claims no touch";

    // A point near the lower right corner, outside every tooltip, so the first one goes too.
    touchAt(Vec2(790, 10));
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(below, 2);
    // The lambda holds a reference to the local counter, so the listener has to be removed before
    // the test returns.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(WorldSceneTest, TheThirdTooltipPointsFromTheLeftNearTheRightEdge)
{
    Quorvan::UIScale = 2.0f;
    WorldScene* world = start();
    TipFrameLabel* tip = world->getTip(3);
    // At scale 2 the label needs 280 x 2 = 560 points on its right. From x = 200 there are 800 -
    // 200 = 600, so it keeps its usual side and its exact position.
    world->showTip3(Vec2(200, 300), "wide room");
    EXPECT_EQ(tip->getArrowSide(), 3);
    EXPECT_EQ(tip->getPosition(), Vec2(200, 300));
    // 800 - 250 = 550 points to the edge: fewer than 280 x 2.
    world->showTip3(Vec2(250, 300), "little room");
    EXPECT_EQ(tip->getArrowSide(), 1);
    // Along with the other arrow side the label is moved 40 points to the left of the given point
    // at this scale; the height stays as given.
    EXPECT_EQ(tip->getPosition(), Vec2(250 - 40, 300));
    EXPECT_TRUE(tip->isVisible());
}

// ---- docked panels

TEST_F(WorldSceneTest, TheLeftPanelsToggleInTheDockAndTheirSettingsFollowWhenAsked)
{
    WorldScene* world = start();
    SettingData* settings = SettingData::getInstance();
    struct Case {
        int type;
        engine::Node* panel;
        SettingItem<bool>* setting;
    };
    // Each row ties a panel type to the panel it shows and to the setting that remembers it. The
    // column's button is looked up by the same type.
    const Case cases[] = {
        {WorldScene::kFavorites, later.favoritePanel, &settings->favorite},
        {WorldScene::kNews, later.newsPanel, &settings->news},
        {WorldScene::kCalendar, later.calendarPanel, &settings->showCalendar},
        {WorldScene::kTrading, later.tradingArea, &settings->business},
    };
    for (const Case& c : cases) {
        const std::string type = std::to_string(c.type);
        later.log.clear();
        // Cleared first, so a true value afterwards can only come from the switch that asked for
        // saving.
        c.setting->set(false);
        world->switchLeftPanel(c.type, true);
        EXPECT_TRUE(c.panel->isVisible()) << type;
        EXPECT_TRUE(c.setting->get()) << type;
        EXPECT_TRUE(columnButtonOn(world, c.type)) << type;
        // The second switch closes the panel but does not ask for saving. The button follows the
        // panel, while the setting keeps its last saved value, true.
        world->switchLeftPanel(c.type, false);
        EXPECT_FALSE(c.panel->isVisible()) << type;
        EXPECT_TRUE(c.setting->get()) << type << ": not stored without save";
        EXPECT_FALSE(columnButtonOn(world, c.type)) << type;
    }

    // The quote wall covers the charts, whose side panels go meanwhile.
    world->switchLeftPanel(WorldScene::kQuoteWallPanel, true);
    EXPECT_TRUE(later.quoteWall->isVisible());
    EXPECT_TRUE(columnButtonOn(world, WorldScene::kQuoteWallPanel));
    world->switchLeftPanel(WorldScene::kQuoteWallPanel, true);
    EXPECT_FALSE(later.quoteWall->isVisible());
    // The log from the construction on: opening the wall hides the charts' side panels and closing
    // it brings them back, once each.
    EXPECT_EQ(fakes.charts.calls,
              (std::vector<std::string>{"createWindowPool", "hideWindowPanels", "showWindowPanels"}));
    // No check follows, because getting through the call is all that is asked of it.
    world->switchLeftPanel(7, true);
}

// Until a screen is registered, its control says so instead of doing
// nothing; a panel restored at start-up says nothing.
TEST_F(WorldSceneTest, AControlWhoseScreenIsNotRegisteredShowsANotice)
{
    // The registrations are taken away before start(), since the scene picks up its docked panels
    // while it is built.
    WorldNeighbours::newsPanel = nullptr;
    WorldNeighbours::tradingArea = nullptr;
    WorldNeighbours::setQuoteWall(nullptr);
    WorldNeighbours::settings = nullptr;
    WorldScene* world = start();
    // Throws away the tips the construction may have left, so the first row sees only its own.
    takeTips();
    // The rows run one after another on the same scene. The flag decides about the notice: with
    // true, a control whose screen is missing shows one tip, and with false it stays silent. The
    // last row shows that a registered panel gives no tip even with true.
    const struct {
        const char* name;
        std::function<void()> use;
        std::vector<std::string> tips;
    } cases[] = {
        {"news", [&] { world->switchLeftPanel(WorldScene::kNews, true); }, {"laterScreen 5"}},
        {"trading", [&] { world->switchLeftPanel(WorldScene::kTrading, true); }, {"laterScreen 5"}},
        {"trading restored", [&] { world->switchLeftPanel(WorldScene::kTrading, false); }, {}},
        {"quote wall", [&] { world->switchLeftPanel(WorldScene::kQuoteWallPanel, true); }, {"laterScreen 5"}},
        {"settings", [&] { world->toggleSettingPanel(true); }, {"laterScreen 5"}},
        {"settings refreshed", [&] { world->toggleSettingPanel(false); }, {}},
        {"calendar, registered", [&] { world->switchLeftPanel(WorldScene::kCalendar, true); }, {}},
    };
    for (const auto& c : cases) {
        c.use();
        // takeTips() also empties the list, so each row is compared only with the tips of its own
        // step.
        EXPECT_EQ(takeTips(), c.tips) << c.name;
    }
}

TEST_F(WorldSceneTest, HidingAllLeftPanelsClearsTheirButtonsAndSettings)
{
    WorldScene* world = start();
    SettingData* settings = SettingData::getInstance();
    world->switchLeftPanel(WorldScene::kNews, true);
    // This setting is turned on by hand, as no panel of this test opens it. It shows that hiding
    // the panels clears the order record's setting along with the panels' own.
    settings->showOrderRecord.set(true);
    later.log.clear();
    // The event is dispatched instead of calling a method, so the scene's registration for it is
    // tested as well.
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "onHideAllLeftPanel");
    for (int type : {WorldScene::kFavorites, WorldScene::kNews, WorldScene::kCalendar, WorldScene::kTrading})
        EXPECT_FALSE(columnButtonOn(world, type)) << type;
    EXPECT_FALSE(world->getLeftPanelMaster()->isPanelShown());
    // Five settings for four panel types: the order record has a setting but no type in the list
    // above.
    for (SettingItem<bool>* setting :
         {&settings->favorite, &settings->showOrderRecord, &settings->news, &settings->showCalendar, &settings->business})
        EXPECT_FALSE(setting->get()) << setting->getKey();
    EXPECT_FALSE(later.newsPanel->isVisible());
}

TEST_F(WorldSceneTest, BackFromTheBackgroundTheServerClockGoesOnFromTheLocalTime)
{
    start();
    // A server time far in the past, so a clock that was not moved on is told apart from the local
    // time at once.
    setServerTime(1000);
    // Taken before the event, it is the lower bound. The upper bound is read afterwards, with one
    // second to spare in case the second changes in between.
    const auto now = uint64_t(std::time(nullptr));
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "backgroundReturn");
    EXPECT_GE(getServerTime(), now);
    EXPECT_LE(getServerTime(), uint64_t(std::time(nullptr)) + 1);

    // The listener leaves with the scene.
    WorldScene::destroyInstance();
    setServerTime(1000);
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "backgroundReturn");
    // A value next to the 1000 just set, and not today's time, shows that no listener was left to
    // move the clock.
    EXPECT_EQ(getServerTime(), 1001u);
}

// ---- popups the scene opens

TEST_F(WorldSceneTest, TheBindAccountPopupOpensOnceAndTakesItsRepliesWhileOpen)
{
    Quorvan::UIScale = 1.5f;
    WorldScene* world = start();
    // Nothing is open yet, so this must do nothing. The log at the end holds a single "bind
    // refresh", the one sent while the popup was open.
    world->refreshBindAccountPanel();
    world->showBindAccountPanel();
    ASSERT_NE(later.bindAccount, nullptr);
    FakeBindAccount* popup = later.bindAccount;
    EXPECT_EQ(popup->getParent(), world);
    EXPECT_EQ(popup->getTag(), WorldScene::kBindAccountTag);
    EXPECT_EQ(popup->getLocalZOrder(), 8880);
    // 540 x 520 at scale 1, so 810 x 780 at scale 1.5.
    EXPECT_EQ(popup->getContentSize(), Size(810, 780));
    EXPECT_TRUE(popup->isVisible());
    world->showBindAccountPanel();
    EXPECT_EQ(later.bindAccount, popup) << "one open at a time";
    world->refreshBindAccountPanel();
    world->onBindSuccess();
    EXPECT_EQ(later.log, (WorldLog{"bind refresh", "bind success"}));
}

TEST_F(WorldSceneTest, TheDrawingTextInputIsMadeOnceAndReportsWhetherItWasShown)
{
    WorldScene* world = start();
    // With no panel made yet the call answers false. The answer tells the caller whether something
    // was closed, so it is true once and false again after that.
    EXPECT_FALSE(world->closeDrawingTextInput());
    world->showDrawingTextInput(nullptr);
    InputDrawingTextPanel* input = nullptr;
    // The panel is looked for among the scene's children by its type, which works only if it is
    // added directly to the scene.
    for (engine::Node* child : world->getChildren()) {
        if (auto* panel = dynamic_cast<InputDrawingTextPanel*>(child))
            input = panel;
    }
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getLocalZOrder(), 10001);
    EXPECT_EQ(input->getContentSize(), Size(365, 360));
    EXPECT_TRUE(input->isVisible());
    // While text is typed the scene's input is off, so the letters do not act as chart keys.
    EXPECT_FALSE(world->isInputEnabled());
    EXPECT_TRUE(world->closeDrawingTextInput());
    EXPECT_FALSE(world->closeDrawingTextInput());
    world->showDrawingTextInput(nullptr);
    // Counts the panels after a second opening. More than one would mean that the closed panel was
    // left in place and another one made beside it.
    size_t inputs = 0;
    for (engine::Node* child : world->getChildren())
        inputs += dynamic_cast<InputDrawingTextPanel*>(child) != nullptr;
    EXPECT_EQ(inputs, 1u);
}

TEST_F(WorldSceneTest, TheSettingsDialogIsMadeOnceAndTogglesUnderTheTopBarAtTheRight)
{
    WorldScene* world = start();
    // With false the dialog is made and its values are refreshed, but it stays hidden. This is how
    // stored settings can reach it before anyone opens it.
    world->toggleSettingPanel(false);
    ASSERT_NE(later.settings, nullptr);
    FakeSettingsPopup* dialog = later.settings;
    EXPECT_EQ(dialog->getContentSize(), Size(570, 560));
    EXPECT_EQ(dialog->getAnchorPoint(), Vec2(1, 1));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(later.log, WorldLog{"settings refreshValues"});
    world->toggleSettingPanel(true);
    EXPECT_TRUE(dialog->isVisible());
    // The anchor is the dialog's top right corner, so (800, 515) puts it against the right edge,
    // directly under the 85-high top bar.
    EXPECT_EQ(dialog->getPosition(), Vec2(800, 600 - 85));
    world->toggleSettingPanel(true);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(later.settings, dialog);
}

TEST_F(WorldSceneTest, ReloadingTheSettingsKeepsTheLayoutFromBeingStoredMeanwhile)
{
    WorldScene* world = start();
    bool frozenWhileRead = false;
    // Replaces the factory that makes the dialog, so the freeze is sampled in the middle of the
    // reload, at the moment the dialog is made. From outside only the state after the reload could
    // be seen.
    WorldNeighbours::settings = [&](const engine::Color3B& colour, const Size& size) {
        auto* dialog = FakeSettingsPopup::make<FakeSettingsPopup>(later.log, colour, size);
        frozenWhileRead = SettingData::getInstance()->isLayoutFrozen();
        return dialog;
    };
    world->reloadSettings();
    EXPECT_TRUE(frozenWhileRead);
    // The freeze has to be lifted again at the end, or later layout changes would no longer be
    // stored.
    EXPECT_FALSE(SettingData::getInstance()->isLayoutFrozen());
    EXPECT_EQ(later.log, (WorldLog{"settings refreshValues", "settings hideQuietly"}))
        << "the main window shows: the mini window keeps its size";
}

TEST_F(WorldSceneTest, ANoteDialogGrowsWithItsTitleAndSecondTextAndGoesOnceRead)
{
    WorldScene* world = start();
    // The two dialogs differ only in the third text, so the difference in their heights is what
    // that text adds: 80.
    world->showNoteDialog("A title", "", "", "");
    world->showNoteDialog("A title", "", "more", "");
    const std::vector<MessagePanel*> notes = shownDialogs();
    ASSERT_EQ(notes.size(), 2u);
    // Both heights are read before a button is pressed, because the first dialog leaves after
    // that.
    const float shortOne = notes[0]->getContentSize().height;
    const float longOne = notes[1]->getContentSize().height;
    EXPECT_EQ(notes[0]->getContentSize().width, 380);
    EXPECT_GT(shortOne, 140);
    EXPECT_FLOAT_EQ(longOne - shortOne, 80);
    EXPECT_EQ(notes[1]->getLocalZOrder(), 9999);
    EXPECT_TRUE(notes[1]->isVisible());
    press(notes[0], 1);
    // A pressed dialog leaves in a later frame, so frames have to run before the list is read
    // again.
    advance(0.1f);
    EXPECT_EQ(shownDialogs(), std::vector<MessagePanel*>{notes[1]});
}

TEST_F(WorldSceneTest, TheNewsPictureGoesIntoTheWindowThatShowsTheNews)
{
    WorldScene* world = start();
    world->showNewsImage("https://news/1", "https://img/1");
    ASSERT_NE(later.newsImage, nullptr);
    EXPECT_EQ(later.newsImage->getParent(), MainScene::getInstance());
    EXPECT_EQ(later.newsImage->getLocalZOrder(), 10001);
    EXPECT_TRUE(later.newsImage->isInMainWindow());
    EXPECT_EQ(later.newsImage->getContentSize(), Size(800, 600));

    // Before the mini window is made, the picture stays in the main window.
    SettingData::getInstance()->miniWindowOpen.set(true);
    world->showNewsImage("https://news/2", "https://img/2");
    EXPECT_EQ(later.newsImage->getParent(), MainScene::getInstance());
    EXPECT_TRUE(later.newsImage->isInMainWindow());

    // The fixture starts with one window, so a further one has to be allowed before the mini
    // window can be made.
    ASSERT_TRUE(allowFurtherWindows());
    MiniWindow* mini = MiniWindow::getInstance();
    ASSERT_NE(mini, nullptr);
    world->showNewsImage("https://news/3", "https://img/3");
    // By now the picture is a child of the mini window's scene, so everything is read before that
    // window is destroyed. Afterwards the saved pointers are only compared, not followed.
    const engine::Node* parent = later.newsImage->getParent();
    const bool inMain = later.newsImage->isInMainWindow();
    const Size size = later.newsImage->getContentSize();
    const engine::Scene* miniScene = mini->getScene();
    const Size miniSize = mini->getSize();
    MiniWindow::destroyInstance();
    EXPECT_EQ(parent, miniScene);
    EXPECT_FALSE(inMain);
    EXPECT_EQ(size, miniSize);
    EXPECT_TRUE(logged(later.log, "image https://img/3"));
}

TEST_F(WorldSceneTest, ATicketsStopChangeAndANewOrderNeverShareAPanel)
{
    WorldScene* world = start();
    DemoTicket ticket;
    ticket.id = "T12";
    ticket.key = "EURUSD.FXCM";
    // Opening for a ticket chooses the stop mode, which has a taller panel: 460 x 540, against 460
    // x 380 for a plain order.
    world->showDemoOrderEntryFor(ticket, nullptr);
    FakeDemoEntry* stops = later.demoEntry;
    ASSERT_NE(stops, nullptr);
    EXPECT_EQ(stops->mode, DemoOrderEntry::kStopMode);
    EXPECT_EQ(stops->getContentSize(), Size(460, 540));
    EXPECT_TRUE(stops->isVisible());

    // A new order on the main window's panel of the ticket's mode: replaced.
    stops->onMainWindow = true;
    // The open panel is marked as the main window's and this order is for the main window too, so
    // the mode is the only reason left to make a new panel.
    world->showDemoOrderEntry("XAUUSD.GOODS", "1", true);
    FakeDemoEntry* order = later.demoEntry;
    EXPECT_NE(order, stops);
    EXPECT_FALSE(stops->isVisible());
    EXPECT_EQ(order->mode, DemoOrderEntry::kMarketMode);

    // And the other way: the ticket never lands in the new order's panel.
    order->onMainWindow = false;
    // The reverse direction: an order panel is open and a ticket arrives. The order panel has to
    // be hidden and a second stop panel made.
    world->showDemoOrderEntryFor(ticket, nullptr);
    EXPECT_NE(later.demoEntry, order);
    EXPECT_FALSE(order->isVisible());
    EXPECT_EQ(later.demoEntry->mode, DemoOrderEntry::kStopMode);
    EXPECT_TRUE(logged(later.log, "demo ticket T12"));
}

TEST_F(WorldSceneTest, AnOrderEntryIsKeptForItsWindowAndMadeAnewForTheOther)
{
    WorldScene* world = start();
    world->showDemoOrderEntry("XAUUSD.GOODS", "1", true);
    FakeDemoEntry* first = later.demoEntry;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), PopupLayer::getInstance());
    EXPECT_EQ(first->getLocalZOrder(), 8880);
    EXPECT_EQ(first->getContentSize(), Size(460, 380));
    EXPECT_TRUE(first->isVisible());
    world->showDemoOrderEntry("EURUSD.FXCM", "2", true);
    // Same window and same mode, so the panel is reused. It still gets the new symbol and then a
    // reset, so that the order for the second symbol does not start from the first one's input.
    EXPECT_EQ(later.demoEntry, first);
    EXPECT_EQ(later.log, (WorldLog{"demo symbol XAUUSD.GOODS 1", "demo reset", "demo symbol EURUSD.FXCM 2", "demo reset"}));

    // The last argument now asks for the other window. A panel belongs to the window it was made
    // for, so the old one is hidden and another is made.
    world->showDemoOrderEntry("EURUSD.FXCM", "2", false);
    EXPECT_NE(later.demoEntry, first);
    EXPECT_FALSE(first->isVisible());

    world->showBankOrderEntry({"Au(T+D).ICBCM"}, true, "Au(T+D)");
    FakeBankEntry* bank = later.bankEntry;
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->isVisible());
    // The bank's entry follows the same rule: a second opening for the same window reuses the
    // panel, whatever the contract.
    world->showBankOrderEntry({"Ag(T+D).ICBCM"}, true, "Ag(T+D)");
    EXPECT_EQ(later.bankEntry, bank);

    // An order to confirm closes the demo entry first; the confirmation
    // goes over everything in the popup layer.
    OrderRequest request;
    request.fullKey = "EURUSD.FXCM";
    request.onMainWindow = true;
    // A confirmation and the entry it came from are not open together: the demo entry is hidden
    // first.
    world->showOrderConfirmation(request);
    EXPECT_FALSE(later.demoEntry->isVisible());
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getParent(), PopupLayer::getInstance());
    EXPECT_EQ(confirmation->getLocalZOrder(), 9999);
    EXPECT_EQ(confirmation->getContentSize(), Size(300, 200));
    EXPECT_TRUE(confirmation->isVisible());

    // Closing the transient panels: the entries, the popup layer's open
    // popups and the confirmation.
    PopuPanelBase* open = PopuPanelBase::create(engine::Color3B::WHITE, Size(10, 10), false);
    // A popup the scene knows nothing about. It shows that closing goes through the popup layer's
    // children and not through a list of the scene's own panels.
    PopupLayer::getInstance()->addChild(open);
    open->showPanel();
    world->closeTransientPanels();
    EXPECT_FALSE(bank->isVisible());
    EXPECT_FALSE(open->isVisible());
    EXPECT_FALSE(confirmation->isVisible());
    // The current confirmation is forgotten as well as hidden, so the next order does not meet a
    // closed one.
    EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr);
}

TEST_F(WorldSceneTest, TheCandleColourPopupOpensForItsPane)
{
    WorldScene* world = start();
    // The pane is a local of the test, as the popup only has to open for it here; nothing is
    // chosen in it.
    FakePane pane;
    world->showKLineColorPanel(&pane);
    ASSERT_NE(later.candleColours, nullptr);
    EXPECT_EQ(later.candleColours->getParent(), world);
    EXPECT_EQ(later.candleColours->getLocalZOrder(), 8880);
    EXPECT_TRUE(later.candleColours->isVisible());
    EXPECT_EQ(later.candleColours->getPosition(), Vec2(400, 287));
}

// ---- skin and clipboard

TEST_F(WorldSceneTest, ASkinChangeColoursTheExitDialogAndTheWindowsBackground)
{
    WorldScene* world = start();
    // The dialog is opened before the skin changes, so the test covers recolouring an open dialog
    // and not only building one in the new colours.
    world->confirmExit();
    ASSERT_EQ(shownDialogs().size(), 1u);
    MessagePanel* dialog = shownDialogs()[0];
    SkinDataBase::getInstance()->setCurSkin(1);
    // Choosing the skin changes the colour table only; this call carries the colours to the dialog
    // and the renderer.
    world->applySkin();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_EQ(dialog->getOpacity(), 200);
    EXPECT_EQ(dialog->getBackground()->getColor(), skin[7]);
    const engine::Color4F clear = director->getRendererForView(mainView)->getClearColor();
    // The table holds bytes and the renderer takes floats from 0 to 1, so every channel is divided
    // by 255: 51, for example, becomes 0.2.
    EXPECT_EQ(clear, engine::Color4F(skin[6].r / 255.0f, skin[6].g / 255.0f, skin[6].b / 255.0f, 1.0f));
    // The skin table is shared with the later cases, which start from skin 0.
    SkinDataBase::getInstance()->setCurSkin(0);
}

TEST_F(WorldSceneTest, TextGoesOntoTheDesktopClipboard)
{
    start();
    // Chinese characters next to digits: if writing and reading disagreed about the encoding, the
    // digits would survive and the characters would not.
    ASSERT_TRUE(WorldScene::copyToClipboard(u8"账户 6222 0001"));
    EXPECT_EQ(CCCursorTextField::getClipboardText(), u8"账户 6222 0001");
}

// ---- the gateways


TEST_F(WorldSceneTest, AnAdvancedQuoteIsStoredByItsKindAndAnnounced)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = start();
    std::vector<WorldScene::AdvanceUpdate> updates;
    EventProbe probe(WorldScene::kAdvanceEvent);
    // The event carries a plain pointer, so the update is copied while the event is being
    // dispatched instead of keeping the pointer.
    probe.onEvent = [&](engine::EventCustom* event) {
        updates.push_back(*static_cast<WorldScene::AdvanceUpdate*>(event->getUserData()));
    };
    std::vector<uint8_t> block(400, 0);
    block[0] = 7;
    QuoteRecord quote;
    // The fourth argument, the kind, picks the store: 1 goes to AdvanceQuoteMap, 2 to IcbcData and
    // 3 to H5FutureData. The three symbols differ so that each record can be looked for in its own
    // store.
    world->onUpdateAdvance("XAUUSD.GOODS", quote, 1700000000, 1, block.data());
    world->onUpdateAdvance("Au(T+D).ICBCM", quote, 1700000001, 2, block.data());
    world->onUpdateAdvance("CU2501.SHFE", quote, 1700000002, 3, block.data());
    // Without a block there is nothing to store, so no record appears for this symbol. It is still
    // announced and the profit is still summed, which is why both counts below are 4 and not 3.
    world->onUpdateAdvance("EURUSD.FXCM", quote, 1700000003, 1, nullptr);
    EXPECT_NE(AdvanceQuoteMap::getInstance()->getRecord("XAUUSD.GOODS"), nullptr);
    EXPECT_NE(IcbcData::getInstance()->getRecord("Au(T+D).ICBCM"), nullptr);
    EXPECT_NE(H5FutureData::getInstance()->getRecord("CU2501.SHFE"), nullptr);
    EXPECT_EQ(AdvanceQuoteMap::getInstance()->getRecord("EURUSD.FXCM"), nullptr);
    ASSERT_EQ(updates.size(), 4u);
    EXPECT_EQ(updates[1].kind, 2);
    EXPECT_EQ(updates[1].code, "Au(T+D).ICBCM");
    EXPECT_EQ(updates[1].time, 1700000001u);
    EXPECT_EQ(std::count(orders.calls.begin(), orders.calls.end(), "sumFloatProfit"), 4);
    // The symbol's own profit is updated before the total is summed, as the total would otherwise
    // be built from the old price.
    EXPECT_EQ(orders.calls[0], "updateSymbolProfit XAUUSD.GOODS");

    // The add-alert popup of the popup layer takes the quotes too.
    PopupLayer::getInstance()->showAddEarlyWarnPanel("XAUUSD.GOODS");
    world->onUpdateAdvance("XAUUSD.GOODS", quote, 1700000004, 1, block.data());
    EXPECT_EQ(fakes.popups.calls.back(), "onPriceUpdate XAUUSD.GOODS");

    std::string shortCode;
    EventProbe shortProbe(WorldScene::kShortQuoteEvent);
    // This event carries only the symbol's code as a string. A listener has to fetch the quote
    // itself.
    shortProbe.onEvent = [&](engine::EventCustom* event) { shortCode = *static_cast<std::string*>(event->getUserData()); };
    world->onUpdateShortQuote("BTCUSD.RCT", ShortQuote());
    EXPECT_EQ(shortCode, "BTCUSD.RCT");
}

TEST_F(WorldSceneTest, AUserMessageGoesToTheNewsManagerAndItsComingAndGoingIsAnnounced)
{
    WorldScene* world = start();
    FakeUserMessageViews news;
    // From here on the messages reach the fake. It is a local, so it has to be taken out again
    // before the test ends.
    UserMessages::getInstance()->setViews(&news);
    std::vector<std::string> announced;
    EventProbe added(WorldScene::kAddUserNewsEvent);
    added.onEvent = [&](engine::EventCustom* event) {
        announced.push_back("added " + *static_cast<std::string*>(event->getUserData()));
    };
    EventProbe removed(WorldScene::kRemoveUserNewsEvent);
    removed.onEvent = [&](engine::EventCustom* event) {
        announced.push_back("removed " + *static_cast<std::string*>(event->getUserData()));
    };
    UserNewsItem item;
    item.id = "m7";
    world->addUserNews(item);
    world->removeUserNews("m7");
    UserMessages::getInstance()->setViews(nullptr);
    // Added a second time with no manager registered. The manager's list stays at one store and
    // one delete, while the announcements grow to three.
    world->addUserNews(item);
    EXPECT_EQ(news.calls, (std::vector<std::string>{"store m7", "delete m7"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"added m7", "removed m7", "added m7"}))
        << "announced with or without the manager";
}

// The chart panes' price ticks: each symbol once, in code order; the same
// set again sends nothing new.
TEST_F(WorldSceneTest, TheChartTicksAreTheSortedSymbolsOfThePanes)
{
    WorldScene* world = start();
    CHandleMsg* gateway = CHandleMsg::getInstance();
    // The gateway is a singleton, and codes left by an earlier case would be compared as if the
    // panes had asked for them.
    gateway->tickCodes().clear();
    // Out of order and with a repeated symbol on purpose: the result has to be two codes, sorted.
    fakes.charts.paneSymbols = {"XAUUSD.GOODS", "EURUSD.FXCM", "XAUUSD.GOODS"};
    world->subscribeChartTicks();
    EXPECT_EQ(gateway->tickCodes(), (std::vector<std::string>{"EURUSD.FXCM", "XAUUSD.GOODS"}));
    fakes.charts.paneSymbols = {"USOIL.GOODS"};
    world->subscribeChartTicks();
    // The new set replaces the old one. Symbols that no pane shows any more drop out instead of
    // piling up.
    EXPECT_EQ(gateway->tickCodes(), std::vector<std::string>{"USOIL.GOODS"});
    gateway->tickCodes().clear();
}

TEST_F(WorldSceneTest, TheSubscribedSymbolsComeFromEveryPartThatTrades)
{
    WorldScene* world = start();
    orders.positionSymbols = {"XAUUSD.GOODS"};
    BusinessManager* bank = BusinessManager::getInstance();
    // The bank sends the bare contract, "Au(T+D)". In the collected list it appears with its
    // exchange ending, "Au(T+D).ICBCM".
    bank->addPositionData(
        parseJson(R"J({"actual_row":1,"position_detail":[{"contract_id":"Au(T+D)","long_position":2}]})J"));
    // The bank's positions count while the bank asks for their quotes.
    bank->setPositionSymbols(true);
    // An entry that must be gone afterwards: the call empties the list it is given before it fills
    // it.
    std::vector<std::string> codes = {"STALE.X"};
    world->collectSubscribedSymbols(codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"XAUUSD.GOODS", "Au(T+D).ICBCM"}));

    world->switchLeftPanel(WorldScene::kTrading, false);
    world->switchLeftPanel(WorldScene::kQuoteWallPanel, false);
    PopupLayer::getInstance()->showAddEarlyWarnPanel("XAUUSD.GOODS");
    world->showBankOrderEntry({}, true, "Ag(T+D)");
    world->showDemoOrderEntry("EURUSD.FXCM", "1", true);
    world->collectSubscribedSymbols(codes);
    // The order is fixed: the orders' positions, the bank's positions, the trading area, the quote
    // wall, the alert popup, the bank entry and the demo entry. The list still held two codes from
    // the first call, and they are not doubled.
    EXPECT_EQ(codes, (std::vector<std::string>{"XAUUSD.GOODS", "Au(T+D).ICBCM", "TRADE.X", "WALL.X", "ALERT.CODE",
                                               "Ag(T+D)", "EURUSD.FXCM"}));
    // The bank's manager outlives the case, so both the wish for quotes and the position are taken
    // back.
    bank->setPositionSymbols(false);
    bank->clearPositionData();
}

TEST_F(WorldSceneTest, TheQuoteLinkShowsAndHidesTheReconnectNotice)
{
    WorldScene* world = start();
    // State 4 puts the notice up and reloads nothing. State 1 takes it down.
    world->SetKlineSocketConnectEvent(4);
    ASSERT_TRUE(RemindManagerPanel::exists());
    EXPECT_NE(RemindManagerPanel::getInstance()->getReconnectPanel(), nullptr);
    EXPECT_EQ(later.newsHistory.reloads, 0);
    world->SetKlineSocketConnectEvent(1);
    EXPECT_EQ(RemindManagerPanel::getInstance()->getReconnectPanel(), nullptr);
    world->SetKlineSocketConnectEvent(2);
    EXPECT_EQ(RemindManagerPanel::getInstance()->getReconnectPanel(), nullptr);
    // One reload after states 1 and 2 together, so the news is not fetched twice for one
    // reconnect. The charts ask for the latest history, as bars may have been missed while the
    // link was down.
    EXPECT_EQ(later.newsHistory.reloads, 1);
    EXPECT_EQ(fakes.charts.calls.back(), "requestAllLatestHistory");
    world->refreshNetState();
    EXPECT_EQ(world->getBottomPanel()->getNetImage(), "trmNetNo.png");
}

TEST_F(WorldSceneTest, ATakeOverShowsOneDialogAtATime)
{
    WorldScene* world = start();
    world->showKickOff();
    // A second push while the dialog is open must not stack another one over it.
    world->showKickOff();
    ASSERT_EQ(shownDialogs().size(), 1u);
    MessagePanel* dialog = shownDialogs()[0];
    EXPECT_EQ(messageOf(dialog), "Signed in elsewhere");
    EXPECT_EQ(dialog->getName(), "kickOffLog");
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(dialog->getContentSize(), Size(300, 200));
    // Answering has to lift the guard as well as close the dialog, or the next take-over would go
    // unnoticed.
    press(dialog, 2);
    advance(0.1f);
    EXPECT_TRUE(shownDialogs().empty());
    world->showKickOff();
    EXPECT_EQ(shownDialogs().size(), 1u) << "answered, the next push shows again";
}

// A sign-in layer that could not be made is not shown, and nothing breaks.
TEST_F(WorldSceneTest, ASignInLayerThatCannotBeMadeIsNotShown)
{
    // Stands for a sign-in layer whose node could not be made. It records a call to show(), which
    // must not come when getNode() gives null.
    struct NoLayer : LoginPopup {
        engine::Node* getNode() override { return nullptr; }
        void show() override { shown = true; }
        void close() override {}
        PopuPanelBase* getLoginView() override { return nullptr; }
        bool hasLoginView() const override { return false; }
        bool shown = false;
    } noLayer;
    WorldScene* world = start();
    WorldNeighbours::setLogin(&noLayer);
    world->showLoginPanel();
    // The usual fake is put back at once, because noLayer is a local and a pointer to it would
    // outlive the test.
    WorldNeighbours::setLogin(later.login);
    EXPECT_FALSE(noLayer.shown);
}

TEST_F(WorldSceneTest, ALostSessionSignsOutAndExplainsCodeOne)
{
    WorldScene* world = start();
    world->setGatewayLoggedIn(true);
    // Code 2 signs out and shows the sign-in layer without a word. Code 1 does the same and adds a
    // dialog that explains it.
    world->showDisconnectDialog(2);
    EXPECT_FALSE(world->isGatewayLoggedIn());
    EXPECT_TRUE(logged(later.log, "login show"));
    EXPECT_EQ(later.login->getParent(), MainScene::getInstance());
    EXPECT_TRUE(shownDialogs().empty());
    world->showDisconnectDialog(1);
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(messageOf(shownDialogs()[0]), "Disconnected");
    EXPECT_EQ(shownDialogs()[0]->getContentSize(), Size(380, 220));

    // An empty text is dropped, so no empty toast appears.
    world->showServerMessage("");
    EXPECT_EQ(MessageBoxExW::getInstance()->getCurrentToast(), nullptr);
    world->showServerMessage("maintenance at 3");
    FrameLabel* toast = MessageBoxExW::getInstance()->getCurrentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLabel()->getString(), "maintenance at 3");
    // The toast hangs on a singleton and would still be current when the next case looks.
    MessageBoxExW::getInstance()->closeMessage();
}

TEST_F(WorldSceneTest, TheExitIsConfirmedOnceAndNotWhileTheSignOutIsAsked)
{
    WorldScene* world = start();
    // While the question about signing out is open, a request to exit is dropped and not kept for
    // later.
    world->setLogoutDialogOpen(true);
    world->confirmExit();
    EXPECT_TRUE(shownDialogs().empty());
    world->setLogoutDialogOpen(false);
    world->confirmExit();
    // The repeated request finds the dialog open and adds nothing. After a cancel the same request
    // has to work again, which the last check covers.
    world->confirmExit();
    ASSERT_EQ(shownDialogs().size(), 1u);
    MessagePanel* dialog = shownDialogs()[0];
    EXPECT_EQ(messageOf(dialog), "Leave Quorvan?");
    EXPECT_TRUE(world->isInputEnabled()) << "Esc reaches the scene again";
    press(dialog, 1);
    advance(0.1f);
    EXPECT_TRUE(shownDialogs().empty()) << "cancelled, it goes";
    world->confirmExit();
    EXPECT_EQ(shownDialogs().size(), 1u);
}

TEST_F(WorldSceneTest, ClosingAPaneIsConfirmedAndRenewsTheSubscription)
{
    WorldScene* world = start();
    FakePane pane("p");
    // The pane is remembered until the question is answered, as the button's callback has to know
    // which one to remove.
    world->confirmCloseChartWindow(&pane);
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(messageOf(shownDialogs()[0]), "Close the chart?");
    EXPECT_EQ(world->getPaneToClose(), &pane);
    // Button 1 cancels: the pane is forgotten and the charts' log still holds only the
    // construction's entry.
    press(shownDialogs()[0], 1);
    EXPECT_EQ(world->getPaneToClose(), nullptr);
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{"createWindowPool"});
    advance(0.1f);
    EXPECT_TRUE(shownDialogs().empty());

    world->confirmCloseChartWindow(&pane);
    // Button 2 confirms. The removal through the dialog is marked "saved", while a direct call
    // with false leaves that mark out.
    press(shownDialogs()[0], 2);
    EXPECT_EQ(fakes.charts.calls.back(), "removeStock p saved");
    // The fake now refuses to remove the pane. The request is still passed on and the scene has to
    // cope with the refusal.
    fakes.charts.refuseRemoval = true;
    world->removeChartSymbol(&pane, false);
    EXPECT_EQ(fakes.charts.calls.back(), "removeStock p");
}

// ---- keys

// Presses and releases keys on the scene, both gates open.
class WorldKeysTest : public WorldSceneTest {
protected:
    // After start() both gates are still shut, so they are opened here. The first pane is the
    // selected one, and there are two of them because switching into full screen needs more than
    // one.
    WorldScene* startWithKeys()
    {
        WorldScene* world = start();
        world->setSceneInputEnabled(true);
        world->setKeysEnabled(true);
        fakes.charts.current = &m_first;
        fakes.charts.panes = {&m_first, &m_second};
        return world;
    }
    // Calls the scene's handler directly with no event, past the dispatcher, so popups with key
    // listeners of their own do not see it. In this class the name also hides the helper that
    // presses a dialog's button.
    void press(int key) { WorldScene::getInstance()->onKeyPressed(engine::EventKeyboard::KeyCode(key), nullptr); }
    void release(int key)
    {
        WorldScene::getInstance()->onKeyReleased(engine::EventKeyboard::KeyCode(key), nullptr);
    }
    // What the panes were asked since the last call.
    std::vector<std::string> asked()
    {
        // Copies the log from the last read position to its end and moves the position there. The
        // position must not lie beyond the log, so a case that uses asked() must not clear the
        // charts' log.
        std::vector<std::string> calls(fakes.charts.calls.begin() + long(m_seen), fakes.charts.calls.end());
        m_seen = fakes.charts.calls.size();
        return calls;
    }
    // Runs frames of ordinary length one by one, for what has to happen once per frame; advance()
    // would make a single long one.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            scheduler()->update(0.016f);
    }

    // The names come back in the fakes' logs, for instance as "fullScreen first".
    FakePane m_first{"first"};
    FakePane m_second{"second"};
    size_t m_seen = 1; // the pool's creation
};

// One letter with what it does together with Ctrl. "selected" tells whether a pane is selected,
// and "topBar" is null unless the letter opens the add-symbol panel; only its being null is looked
// at.
struct CtrlCase {
    const char* name;
    int letter;
    bool selected;
    std::vector<std::string> withCtrl;
    const char* topBar;
};
void PrintTo(const CtrlCase& c, std::ostream* out) { *out << c.name; }

// Runs the Ctrl check once per letter on the key fixture.
class WorldCtrlTest : public WorldKeysTest, public testing::WithParamInterface<CtrlCase> {};

// Ctrl then the letter acts once; the letter again without Ctrl is a plain
// key for the pane, since every other key ends the Ctrl state.
TEST_P(WorldCtrlTest, CtrlThenALetterActsOnceAndTheLetterAloneIsAPlainKey)
{
    const CtrlCase& c = GetParam();
    WorldScene* world = startWithKeys();
    if (!c.selected)
        fakes.charts.current = nullptr;
    press(WorldScene::kLeftCtrlKey);
    EXPECT_TRUE(world->isCtrlHeld());
    // Ctrl itself is passed to the pane like any other key. Reading it here also removes it from
    // what the letter is compared with.
    EXPECT_EQ(asked(), std::vector<std::string>{"key 14"});
    press(c.letter);
    EXPECT_EQ(asked(), c.withCtrl);
    // The letter ended the Ctrl state although Ctrl was not released, so a Ctrl whose key-up gets
    // lost cannot turn later letters into commands.
    EXPECT_FALSE(world->isCtrlHeld());
    EXPECT_EQ(logged(later.log, "topBar showAddSymbolPanel"), c.topBar != nullptr);
    release(c.letter);
    later.log.clear();
    press(c.letter);
    EXPECT_FALSE(logged(later.log, "topBar showAddSymbolPanel"));
    // Without Ctrl every letter takes the same path to the pane, whatever its command was: C, for
    // example, gives "key 126" and no copy.
    EXPECT_EQ(asked(), std::vector<std::string>{"key " + std::to_string(c.letter)});
}

// Copy and csv act and still hand the letter on to the pane, while add symbol and screenshot keep
// it. Without a selected pane, csv exports nothing but the letter still goes through.
INSTANTIATE_TEST_SUITE_P(
    Letters, WorldCtrlTest,
    testing::Values(CtrlCase{"copy", WorldScene::kKeyC, true, {"copyChartInfo", "key 126"}, nullptr},
                    CtrlCase{"add symbol", WorldScene::kKeyA, true, {}, "topBar"},
                    CtrlCase{"screenshot", WorldScene::kKeyP, true, {"captureSelectedWindow"}, nullptr},
                    CtrlCase{"csv", WorldScene::kKeyS, true, {"exportSelectedCsv", "key 142"}, nullptr},
                    CtrlCase{"csv without a pane", WorldScene::kKeyS, false, {"key 142"}, nullptr}));

TEST_F(WorldKeysTest, ShiftHandsTheNextKeyToTheDrawingToolsAndTellsThemItsState)
{
    WorldScene* world = startWithKeys();
    press(WorldScene::kLeftShiftKey);
    EXPECT_TRUE(world->isShiftHeld());
    EXPECT_EQ(later.log.back(), "shift down");
    // Drops whatever the Shift press itself sent, so the next read holds the letter alone.
    asked();
    press(WorldScene::kKeyA);
    // While Shift is down the letter goes out as "toolKey" and not as "key". The pane's ordinary
    // key handling does not get it.
    EXPECT_EQ(asked(), std::vector<std::string>{"toolKey 124"});
    // Not while the drawing's text is being typed.
    world->showDrawingTextInput(nullptr);
    // Shift is still held, but the text panel is open, so the letter is neither a tool key nor a
    // plain key.
    press(WorldScene::kKeyC);
    EXPECT_TRUE(asked().empty());
    world->closeDrawingTextInput();
    release(WorldScene::kLeftShiftKey);
    EXPECT_FALSE(world->isShiftHeld());
    EXPECT_EQ(later.log.back(), "shift up");
    press(WorldScene::kKeyC);
    EXPECT_EQ(asked(), std::vector<std::string>{"key 126"});

    // Closed gates: nothing at all.
    world->setKeysEnabled(false);
    // With the key gate shut even the Shift state does not change. Otherwise it would still be
    // held once the gate opens again.
    press(WorldScene::kLeftShiftKey);
    press(WorldScene::kKeyA);
    EXPECT_TRUE(asked().empty());
    EXPECT_FALSE(world->isShiftHeld());
}

TEST_F(WorldKeysTest, AHeldArrowMovesTheChartEveryFrameUntilItIsReleased)
{
    startWithKeys();
    const struct {
        int key;
        const char* action;
    } arrows[] = {{WorldScene::kLeftArrowKey, "viewAction 1"},
                  {WorldScene::kRightArrowKey, "viewAction 2"},
                  {WorldScene::kUpArrowKey, "viewAction 3"},
                  {WorldScene::kDownArrowKey, "viewAction 0"}};
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.action);
        press(arrow.key);
        // Takes out what the press itself sent, so only the work of the frames is counted.
        asked();
        frames(3);
        // Three frames give exactly three equal actions: the movement comes from the frame update
        // and not from repeated key events.
        EXPECT_EQ(asked(), std::vector<std::string>(3, arrow.action));
        release(arrow.key);
        // After the release the frames send nothing more. A held key that was not cleared would
        // keep the chart moving.
        frames(2);
        EXPECT_TRUE(asked().empty());
    }
}

TEST_F(WorldKeysTest, DigitsSwitchAPaneIntoFullScreenOncePerPress)
{
    WorldScene* world = startWithKeys();
    press(WorldScene::kDigit0Key);
    // Three frames with the key down and still one switch. The first frame that handles the digit
    // also clears the held key; an arrow stays held until its release.
    frames(3);
    EXPECT_EQ(fakes.layouts.calls, std::vector<std::string>{"fullScreen first"}) << "the selected pane";
    EXPECT_EQ(world->getHeldKey(), WorldScene::kNoKey);
    release(WorldScene::kDigit0Key);
    fakes.layouts.calls.clear();
    // Digit 2: the second tab's pane; digit 9: no such tab.
    for (int digit : {2, 9}) {
        // The digits' key codes follow one another, so adding 2 to the code of 0 gives the code of
        // 2.
        press(WorldScene::kDigit0Key + digit);
        frames(2);
        release(WorldScene::kDigit0Key + digit);
    }
    EXPECT_EQ(fakes.layouts.calls, std::vector<std::string>{"fullScreen second"});
    // A single pane has nowhere to switch from.
    fakes.charts.panes = {&m_first};
    fakes.layouts.calls.clear();
    // With one pane left the same key does nothing, although that pane is still the selected one.
    press(WorldScene::kDigit0Key);
    frames(2);
    EXPECT_TRUE(fakes.layouts.calls.empty());
}

TEST_F(WorldKeysTest, EscapeOpensTheExitDialogWhichASecondEscapeCloses)
{
    WorldScene* world = startWithKeys();
    press(WorldScene::kEscapeKey);
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(messageOf(shownDialogs()[0]), "Leave Quorvan?");
    release(WorldScene::kEscapeKey);
    // The first Esc opened the dialog and this one closes it. It must not open a second one on the
    // way.
    press(WorldScene::kEscapeKey);
    advance(0.1f);
    EXPECT_TRUE(shownDialogs().empty());
    EXPECT_FALSE(world->isExitDialogOpen());

    // While the sign-out is being asked, neither Esc nor the close button
    // asks about the exit.
    world->setLogoutDialogOpen(true);
    press(WorldScene::kEscapeKey);
    // The window's close button takes another way to the same question, so it has to respect the
    // open sign-out question too.
    windowEvent("glview_window_onClose");
    EXPECT_TRUE(shownDialogs().empty());
}

TEST_F(WorldKeysTest, EscapeClosesAMenuThenThePopupsBeforeItAsksToLeave)
{
    WorldScene* world = startWithKeys();
    PopuMenu* menu = PopuMenu::create(Size(120, 24));
    ASSERT_NE(menu, nullptr);
    menu->addItem("", "ok", [](PopuMenuItem*) {}, 1);
    PopupLayer::getInstance()->addChild(menu, 9990);
    // One popup leaves Esc to the scene, the other closes itself when the
    // key goes up.
    PopuPanelBase* plain = PopuPanelBase::create(engine::Color3B::WHITE, Size(100, 100), false);
    PopuPanelBase* ownEsc = PopuPanelBase::create(engine::Color3B::WHITE, Size(100, 100), false);
    // With its own Esc off, this popup has to be closed by the scene. The other one keeps its own
    // handling and the scene must leave it alone.
    plain->setEscEnabled(false);
    PopupLayer::getInstance()->addChild(ownEsc, 8880);
    PopupLayer::getInstance()->addChild(plain, 8881);
    ownEsc->showPanel();
    plain->showPanel();
    menu->showMenu();

    // The menu lies on top at 9990, so it takes this press and both popups stay.
    press(WorldScene::kEscapeKey);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(plain->isVisible()) << "one thing per press";
    EXPECT_TRUE(asked().empty()) << "a taken Esc goes no further";
    release(WorldScene::kEscapeKey);

    // With the menu gone the plain popup is the top one, at 8881 over 8880.
    press(WorldScene::kEscapeKey);
    advance(0.5f);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(ownEsc->isVisible()) << "closed by its own key-up, not twice";
    release(WorldScene::kEscapeKey);

    // The remaining popup handles Esc itself, so the scene neither closes it nor asks to leave.
    // press() goes past the popup's own listener, which is why the test hides it by hand
    // afterwards.
    press(WorldScene::kEscapeKey);
    EXPECT_TRUE(ownEsc->isVisible());
    EXPECT_TRUE(shownDialogs().empty());
    ownEsc->hidePanel();
    advance(0.5f);
    release(WorldScene::kEscapeKey);

    press(WorldScene::kEscapeKey);
    EXPECT_EQ(shownDialogs().size(), 1u) << "nothing over the scene: asks to leave";
    EXPECT_TRUE(world->isExitDialogOpen());
}

// What lies over the scene when Esc is pressed, bottom first, and which of
// it the key closes: only the top one, with no press anywhere first and no
// exit dialog over it. The key goes through the window's dispatcher, so the
// popups' own listeners take it as in the program.
struct EscapeCase {
    // Also becomes part of the test's name through the generator below, so it may hold only
    // letters, digits and underscores.
    const char* name;
    // Kinds: 'M' a menu, 'A' an auto-close popup (the add-symbol panel, the
    // settings, the user centre, the alert popups), 'E' an auto-close popup
    // with its own Esc off, 'O' the about panel (a press outside closes it).
    const char* shown;
};
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

// Adds a way to stack popups from a string of kinds, and an Esc that travels through the
// dispatcher. It keeps a reference to every node it shows, so a closed one can still be asked for
// its state.
class WorldEscapeTest : public WorldKeysTest, public testing::WithParamInterface<EscapeCase> {
protected:
    // Sends the key's down and its up, as some popups act on the one and some on the other. The
    // frames afterwards let closed popups leave before the next press.
    void escape()
    {
        engine::EventKeyboard down(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
        director->getEventDispatcher()->dispatchEvent(&down, mainView);
        engine::EventKeyboard up(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
        director->getEventDispatcher()->dispatchEvent(&up, mainView);
        advance(0.1f);
    }
    // Shows one of the kind over what shows; the node whose visibility tells
    // whether it is open, kept alive by the test.
    engine::Node* show(char kind, int z)
    {
        PopupLayer* layer = PopupLayer::getInstance();
        engine::Node* node = nullptr;
        if (kind == 'M') {
            PopuMenu* menu = PopuMenu::create(Size(120, 24));
            menu->addItem("", "ok", [](PopuMenuItem*) {}, 1);
            layer->addChild(menu, z);
            menu->showMenu();
            node = menu;
        } else if (kind == 'O') {
            AboutPanel* about = AboutPanel::create(engine::Color3B::WHITE, Size(420, 640));
            layer->addChild(about, z, AboutPanel::kTag);
            about->showPanel();
            node = about;
        } else {
            PopuPanelBase* popup = PopuPanelBase::create(engine::Color3B::WHITE, Size(100, 100), false);
            // Only kind 'E' turns its own Esc off, which leaves the closing to the scene. The
            // scene must still treat it as the top one.
            popup->setEscEnabled(kind != 'E');
            layer->addChild(popup, z);
            popup->showPanel();
            node = popup;
        }
        // The layer may drop its reference when a popup closes. This one keeps the node valid for
        // the checks, and TearDown gives it back.
        node->retain();
        m_kept.push_back(node);
        return node;
    }
    void TearDown() override
    {
        // The references go before the base fixture tears the scenes down, so no popup is kept
        // alive past them.
        for (engine::Node* node : m_kept)
            node->release();
        WorldKeysTest::TearDown();
    }

    std::vector<engine::Node*> m_kept;
};

TEST_P(WorldEscapeTest, EachEscClosesTheTopOneThenTheExitDialogOpensAndCloses)
{
    WorldScene* world = startWithKeys();
    std::vector<engine::Node*> shown;
    int z = 8880;
    // The order rises by one per letter, so the string reads from bottom to top: "AM" puts the
    // popup at 8880 and the menu at 8881 over it.
    for (const char* kind = GetParam().shown; *kind != 0; ++kind)
        shown.push_back(show(*kind, z++));
    advance(0.5f);
    // One press per popup, from the top down. After each press the closed one leaves the list, so
    // the next round looks at the one below it.
    while (!shown.empty()) {
        escape();
        const size_t left = shown.size() - 1;
        // A popup counts as closed if it is hidden or has left its parent, since the kinds go in
        // different ways.
        EXPECT_FALSE(shown.back()->isVisible() && shown.back()->getParent() != nullptr)
            << "the top one stayed, " << left << " under it";
        for (size_t below = 0; below < left; ++below)
            EXPECT_TRUE(shown[below]->isVisible()) << "one under the top closed too: " << below;
        EXPECT_FALSE(world->isExitDialogOpen()) << "asked to leave over a popup";
        shown.pop_back();
    }
    // Only when the list is empty may Esc reach the exit question, and the following press has to
    // close that as well.
    escape();
    EXPECT_TRUE(world->isExitDialogOpen()) << "nothing over the scene: asks to leave";
    escape();
    EXPECT_FALSE(world->isExitDialogOpen());
}

// The pairs cover each kind over and under another one, since what lies below must survive the
// press that closes the top.
INSTANTIATE_TEST_SUITE_P(Esc, WorldEscapeTest,
                         testing::Values(EscapeCase{"AMenuOverAPopup", "AM"}, EscapeCase{"TwoPopups", "AA"},
                                         EscapeCase{"APopupWithoutItsOwnEsc", "AE"},
                                         EscapeCase{"TheAboutPanel", "O"},
                                         EscapeCase{"TheAboutPanelOverAPopup", "AO"},
                                         EscapeCase{"APopupOverTheAboutPanel", "OA"},
                                         EscapeCase{"AMenuOverTheAboutPanel", "OM"}),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

// A question only its buttons close (the order confirmation, the sign-out
// question) stays for its buttons: Esc neither answers it nor asks to leave
// over it.
TEST_F(WorldEscapeTest, AQuestionStaysForItsButtonsAndNoExitDialogComesOverIt)
{
    WorldScene* world = startWithKeys();
    std::vector<int> answers;
    // The callback collects the tags of pressed buttons. An empty list afterwards shows that Esc
    // did not answer in place of a button.
    MessagePanel* question =
        MessagePanel::create(engine::Color3B::WHITE, Size(300, 200), "confirmExit", "cancel", "exit",
                             PopupLayer::getInstance(), [&](MessagePanel*, int tag) { answers.push_back(tag); });
    PopupLayer::getInstance()->addChild(question, 8880);
    // Kept in the same list as the popups from show(), so TearDown releases it too and its state
    // can be read after the key.
    question->retain();
    m_kept.push_back(question);
    question->showPanel();
    advance(0.5f);
    escape();
    EXPECT_TRUE(question->isVisible() && question->getParent() != nullptr);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(world->isExitDialogOpen());
}

// ---- requests of the floating window and the command line

TEST_F(WorldSceneTest, TheFloatingWindowOpensKnownSymbolsAndTheNewsAndReportsItsClosing)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = start();
    // Packs a word and some bytes the way another process's message arrives. The record points
    // into the caller's string, which is enough because the dispatch is finished before the lambda
    // returns.
    auto copyData = [this](uint32_t word, const std::string& bytes) {
        engine::CopyDataRecord record{word, uint32_t(bytes.size()), bytes.data()};
        director->getEventDispatcher()->dispatchCustomEvent(mainView, "glview_window_onCopyData", &record);
    };
    fakes.charts.calls.clear();
    // The code is looked up in the symbol store first, so text from outside the program cannot
    // open a chart for a symbol that does not exist.
    copyData(66, "NOPE.NOWHERE");
    EXPECT_TRUE(fakes.charts.calls.empty()) << "an unknown code is ignored";
    // Word 66 opens a symbol, 67 the news list, and 68 reports that the floating window was
    // closed.
    copyData(66, "XAUUSD.GOODS");
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{"addStock XAUUSD.GOODS"});

    copyData(67, "any-news-id");
    EXPECT_TRUE(later.newsPanel->isShown());
    EXPECT_EQ(later.log.back(), "news scrollToTop");
    // The panel is already open. Treating the request as a toggle would close it, so it may only
    // scroll.
    copyData(67, "other");
    EXPECT_TRUE(later.newsPanel->isShown()) << "an open list only scrolls";

    // Turned on first, so that the report of the closing has something to turn off.
    SettingData::getInstance()->showFloatingWindow.set(true);
    copyData(68, "");
    EXPECT_FALSE(SettingData::getInstance()->showFloatingWindow.get());
    // A known symbol under an unknown word: the word decides, so the charts' log stays at one
    // entry.
    copyData(99, "XAUUSD.GOODS");
    EXPECT_EQ(fakes.charts.calls.size(), 1u);
    (void)world;
}

// The floating-window check runs again on every parse of the symbol list,
// not only the first: a wanted floater that cannot start is noted as off
// each time.
TEST_F(WorldSceneTest, EveryParseOfTheSymbolListRepeatsTheFloatingWindowCheck)
{
    start();
    SettingData* settings = SettingData::getInstance();
    for (int parse = 0; parse < 3; ++parse) {
        // Wanted again on every round, because the failed start of the round before turned it off.
        settings->showFloatingWindow.set(true);
        // A new capture per round, so the message has to be logged each time and cannot be left
        // over from the first.
        AppLogCapture log;
        uint8_t source = 0;
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, "on_parse_symble_list", &source);
        EXPECT_FALSE(settings->showFloatingWindow.get()) << parse;
        EXPECT_NE(log.text().find("floater not started:"), std::string::npos) << parse;
    }
}

TEST_F(WorldSceneTest, StartRequestsWaitForAKnownSymbolAndTheNewsFollowsIt)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = start();
    UserData* user = UserData::getInstance();
    // The symbol is unknown and the news request is valid. The news has to wait all the same,
    // because it is opened only after the symbol.
    user->setStartFavorite("NOPE.NOWHERE");
    user->setStartNews("n-1");
    fakes.charts.calls.clear();
    world->openStartupTargets();
    EXPECT_TRUE(fakes.charts.calls.empty());
    EXPECT_EQ(user->getStartFavorite(), "NOPE.NOWHERE") << "kept";
    EXPECT_EQ(user->getStartNews(), "n-1") << "not looked at";
    EXPECT_FALSE(later.newsPanel->isShown());

    // Now the symbol is known: the chart opens, then the news, and both requests are emptied so
    // that they do not run again on the next connect.
    user->setStartFavorite("XAUUSD.GOODS");
    world->openStartupTargets();
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{"addStock XAUUSD.GOODS"});
    EXPECT_EQ(user->getStartFavorite(), "");
    EXPECT_EQ(user->getStartNews(), "");
    EXPECT_TRUE(later.newsPanel->isShown());
}

// ---- the user's settings against the market peer

class WorldScenePeerTest : public WorldSceneTest {
protected:
    // Points every service address at the peer and replaces the network pool before any scene
    // exists, so that the first request already goes to the peer.
    void SetUp() override
    {
        WorldSceneTest::SetUp();
        // Fatal, because without a running peer each wait in the cases would only run into its
        // time limit.
        ASSERT_TRUE(m_peer.isRunning());
        ConfigDataBase::setUserDataUrl(m_peer.webAddress(peers::UserDataService::kPath));
        // The hot symbols of the first connect sequence come from the peer.
        ASSERT_TRUE(overrideConfig(UserCenterNet::kMarketKey, m_peer.webAddress("")));
        // A pool an earlier case left would trust that case's peer only.
        NetClient::release();
        NetClient::init(3);
        // A request of an earlier case stays in flight for good once its
        // pool is gone, and holds back every later one of its kind.
        UserDataNet::getInstance()->dropRequests();
        registerUserServices();
        UserData* user = UserData::getInstance();
        // Type 0 is a member, whose settings go to the service, and type 1 a visitor. The id of 77
        // is the one under which the peer files the lists.
        user->setLoginType(0);
        user->setUserId(77);
        // Removed, so a file found later was written by this case.
        std::filesystem::remove(SettingData::getSettingFilePath());
        fakes.charts.panes = {&m_pane};
    }

    // Takes down whatever can still send or answer a request, first the scene, then the task pool
    // and the network pool. The peer is a member and goes only after this, so nothing is left
    // talking to it.
    void TearDown() override
    {
        WorldScene::destroyInstance();
        engine::AsyncTaskPool::destroyInstance();
        NetClient::release();
        WorldSceneTest::TearDown();
    }

    // The number of settings uploads the peer has received in this case.
    size_t changes() { return m_peer.script().requests("userdata/setting-change").size(); }

    peers::MarketPeer m_peer;
    // Members are built in the order of their declaration, so this one has to stay below m_peer,
    // whose certificate file it names. The variable is thus set before SetUp creates the network
    // pool.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    FakePane m_pane{"saved"};
};

TEST_F(WorldScenePeerTest, AMembersSettingsGoToTheServiceAndAVisitorsIntoTheFile)
{
    WorldScene* world = start();
    m_pane.symbol = "XAUUSD.GOODS";
    world->saveSettings(true, false);
    ASSERT_TRUE(framesUntil([&] { return changes() >= 1; }));
    // Lets whatever is still on its way arrive before the count is checked. Without it a second
    // upload would come too late to be noticed.
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(changes(), 1u);
    EXPECT_NE(m_peer.script().requests("userdata/setting-change")[0].body.find("XAUUSD.GOODS"), std::string::npos)
        << "the panes' layout travels with them";
    EXPECT_EQ(fakes.charts.calls.back(), "saveAllDrawingTools");

    UserData::getInstance()->setLoginType(1);
    // The member's part may have left a file behind. It is removed so that its presence at the end
    // is the visitor's doing.
    std::filesystem::remove(SettingData::getSettingFilePath());
    world->saveSettings(true, false);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(changes(), 1u) << "a visitor sends nothing";
    EXPECT_TRUE(std::filesystem::exists(SettingData::getSettingFilePath()));
}

TEST_F(WorldScenePeerTest, TheFiveMinuteUploadWaitsForTheSettingsAndStopsAtTheSignOut)
{
    WorldScene* world = start();
    SettingData* settings = SettingData::getInstance();
    // Flipped and not set to a fixed value, so there is a change to upload whatever the value was.
    settings->news.set(!settings->news.get());
    // The 300 seconds are one full period of the timer. It runs out, yet nothing is sent until the
    // user's settings have arrived; uploading sooner would send values that are not the user's.
    advance(300);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(changes(), 0u) << "the settings are not ready";

    world->setUserSettingsReady(true);
    advance(300);
    ASSERT_TRUE(framesUntil([&] { return changes() >= 1; }));
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(changes(), 1u);

    // The sign-out sends its own last change set, then nothing more.
    world->clearUserState();
    ASSERT_TRUE(framesUntil([&] { return changes() >= 2; }));
    // There is a change to send again and two full periods pass, but the count stays at 2: the
    // timer has stopped.
    settings->news.set(!settings->news.get());
    advance(300);
    advance(300);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(changes(), 2u);
}

TEST_F(WorldScenePeerTest, TheConnectSequenceCompletesWithItsLastStepAndCountsReconnects)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = start();
    // More than a question: when sign-in and settings are both in, this call completes the
    // sequence and counts a connect. The two calls that answer false add nothing, so the first
    // success gives 1.
    EXPECT_FALSE(world->isConnectedFinisded());
    world->setGatewayLoggedIn(true);
    EXPECT_FALSE(world->isConnectedFinisded()) << "the settings are not in yet";
    world->setUserSettingsReady(true);
    EXPECT_TRUE(world->isConnectedFinisded());
    EXPECT_EQ(world->getConnectCount(), 1);
    EXPECT_TRUE(world->isConnectFinished());
    // Called again it stands for a reconnect and raises the count to 2.
    EXPECT_TRUE(world->isConnectedFinisded());
    EXPECT_EQ(world->getConnectCount(), 2);
}

TEST_F(WorldScenePeerTest, ASignOutReturnsTheSceneToBeforeItsFirstConnect)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = start();
    UserData* user = UserData::getInstance();
    // A visitor, so signing out does not have to wait for an upload to the service.
    user->setLoginType(1);
    user->setUserId(42);
    world->setGatewayLoggedIn(true);
    world->setUserSettingsReady(true);
    // Gives the bank a signed-in client, so the 0 checked later can only come from the sign-out.
    BusinessManager::getInstance()->setClientId(7);
    ASSERT_TRUE(world->isConnectedFinisded());
    // Two docked panels and an order entry are left open on purpose, as the sign-out has to close
    // what belonged to the user.
    world->switchLeftPanel(WorldScene::kTrading, true);
    world->switchLeftPanel(WorldScene::kNews, true);
    world->showDemoOrderEntry("XAUUSD.GOODS", "1", true);
    later.log.clear();

    world->signOut();
    EXPECT_EQ(world->getLayoutId(), -1);
    EXPECT_FALSE(world->isUserSettingsReady());
    EXPECT_EQ(world->getConnectCount(), 0);
    EXPECT_FALSE(world->isGatewayLoggedIn());
    EXPECT_FALSE(later.tradingArea->isVisible());
    EXPECT_FALSE(later.newsPanel->isVisible());
    EXPECT_FALSE(later.demoEntry->isVisible());
    for (const char* entry : {"topBar resetUserArea", "topBar balance 0.00", "topBar clearSymbolTabs",
                              "watchList clearList"})
        EXPECT_TRUE(logged(later.log, entry)) << entry;
    // The complete log since start(): the connect and the open panels asked nothing of the orders,
    // and the sign-out asks exactly these two things in this order.
    EXPECT_EQ(orders.calls, (std::vector<std::string>{"resetFilterDates", "clearAll"}));
    EXPECT_EQ(BusinessManager::getInstance()->getClientId(), 0) << "the bank account signed out too";
    EXPECT_EQ(ranking.clears, 1);
    // Searched for and not compared as a whole, because the connect and the panels have put other
    // calls into the charts' log.
    EXPECT_NE(std::find(fakes.charts.calls.begin(), fakes.charts.calls.end(), "resetAllWindows"),
              fakes.charts.calls.end());
    EXPECT_EQ(user->getUserId(), 0u);
    EXPECT_EQ(user->getLoginType(), 0);
    // The next sign-in runs a first sequence again.
    world->setGatewayLoggedIn(true);
    world->setUserSettingsReady(true);
    ASSERT_TRUE(world->isConnectedFinisded());
    // 1 and not 2: the count began again, so the work of a first connect is done once more for the
    // next user.
    EXPECT_EQ(world->getConnectCount(), 1);
}

// The connecting stage as the world scene sees it: a node in the main scene.
class FakeConnectingStage : public ConnectingStage {
public:
    // The member initialisers have run by now, so the layer exists. The reference keeps it alive
    // after the fade takes it out of the scene, and exists() can still ask for its parent.
    FakeConnectingStage() { layer->retain(); }
    ~FakeConnectingStage() override { layer->release(); }
    engine::Node* getConnectingLayer() override { return layer; }
    // The stage counts as present for as long as its layer hangs in a scene.
    bool exists() const override { return layer->getParent() != nullptr; }
    void markConnected() override { ++marked; }

    engine::Node* layer = engine::Node::create();
    int marked = 0;
};

// The first completed sequence asks for the hot symbols, tells the stage and
// fades it out; a reconnect does neither again.
TEST_F(WorldScenePeerTest, TheFirstConnectAsksForTheHotSymbolsAndFadesTheStageOut)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = start();
    FakeConnectingStage stage;
    MainScene::getInstance()->addChild(stage.layer, 9991);
    ShellNeighbours::setConnecting(&stage);
    world->setGatewayLoggedIn(true);
    world->setUserSettingsReady(true);
    ASSERT_TRUE(world->isConnectedFinisded());
    EXPECT_EQ(stage.marked, 1);
    // Opacity has to pass down to the children, or only the layer itself would fade and its
    // content would stay until the removal.
    EXPECT_TRUE(stage.layer->isCascadeOpacityEnabled());
    // After 0.1 seconds the stage is still there and after 0.3 it is gone, so the two checks
    // bracket the fade.
    advance(0.1f);
    EXPECT_TRUE(stage.exists()) << "still fading";
    advance(0.2f);
    EXPECT_FALSE(stage.exists());
    ASSERT_TRUE(framesUntil([&] { return !m_peer.script().requests("market/gethots").empty(); }));

    // The second completed sequence is a reconnect. The peer must still have seen one request, and
    // the stage must have been told once.
    ASSERT_TRUE(world->isConnectedFinisded());
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(m_peer.script().requests("market/gethots").size(), 1u);
    EXPECT_EQ(stage.marked, 1);
    // The stage is a local of the test, so the pointer to it is taken back before it goes.
    ShellNeighbours::setConnecting(nullptr);
}

// With no layout among the saved settings the first sequence takes the first
// one; a second later it looks at the start requests.
TEST_F(WorldScenePeerTest, TheFirstConnectChoosesTheFirstLayoutWithoutASavedOneAndOpensTheStartSymbolLater)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = start();
    UserData::getInstance()->setStartFavorite("XAUUSD.GOODS");
    world->setGatewayLoggedIn(true);
    world->setUserSettingsReady(true);
    // Cleared before the sequence, so the counts below cover only what the connect and the
    // following second bring.
    fakes.charts.calls.clear();
    ASSERT_TRUE(world->isConnectedFinisded());
    EXPECT_EQ(fakes.layouts.calls, std::vector<std::string>{"setLayout 0 create"});
    // Not opened together with the layout. The start symbol comes a second later, exactly once,
    // and is then used up.
    EXPECT_EQ(std::count(fakes.charts.calls.begin(), fakes.charts.calls.end(), "addStock XAUUSD.GOODS"), 0);
    advance(1.0f);
    EXPECT_EQ(std::count(fakes.charts.calls.begin(), fakes.charts.calls.end(), "addStock XAUUSD.GOODS"), 1);
    EXPECT_EQ(UserData::getInstance()->getStartFavorite(), "");
}

// A member's exit keeps a local copy of the settings and ends as soon as
// the service has the upload.
TEST_F(WorldScenePeerTest, AMembersExitWritesTheSettingsFileAndEndsWhenTheUploadIsAnswered)
{
    AppLogCapture log;
    WorldScene* world = start();
    UserData::getInstance()->setUserDir("u77");
    SettingData* settings = SettingData::getInstance();
    // A changed setting, so the exit has something to upload.
    settings->news.set(!settings->news.get());
    // This call is the way out of the program: it writes the file, sends the upload and leaves the
    // exit pending until the answer arrives.
    world->refreshView();
    EXPECT_TRUE(std::filesystem::exists(SettingData::getSettingFilePath()));
    EXPECT_TRUE(CHandleMsg::getInstance()->isExitPending());
    // No frame has run since the call, so the answer cannot have been handled and the exit must
    // not be logged yet.
    EXPECT_EQ(log.count("quorvan exit"), 0u);
    ASSERT_TRUE(framesUntil([&] { return log.count("[1]quorvan exit") == 1; }));
    EXPECT_EQ(changes(), 1u);
}

TEST_F(WorldScenePeerTest, AVisitorsExitEndsAtOnceWithTheSettingsInTheFile)
{
    AppLogCapture log;
    WorldScene* world = start();
    UserData::getInstance()->setUserDir("v1");
    UserData::getInstance()->setLoginType(1);
    world->refreshView();
    EXPECT_TRUE(std::filesystem::exists(SettingData::getSettingFilePath()));
    // Checked without a single frame in between: a visitor has no upload to wait for, so the exit
    // is logged inside the call.
    EXPECT_EQ(log.count("[1]quorvan exit"), 1u);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(changes(), 0u);
}

TEST_F(WorldScenePeerTest, TheQuoteListsReorderReachesTheUserDataServiceWhenTheListHides)
{
    WorldScene* world = start();
    const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
    ASSERT_TRUE(StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
                StockData::getInstance()->installParsedList());
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->clearLists();
    ASSERT_TRUE(favorites->addFavorites(StockData::getInstance()->getStockInfo("XAUUSD.GOODS"), false));
    AdvancedQuotePanel* list = AdvancedQuotePanel::create(engine::Color3B(10, 20, 30), 800, 500);
    ASSERT_NE(list, nullptr);
    world->addChild(list);
    list->setPanelSize(800, 500);
    list->showSymbols({"XAUUSD.GOODS", "XAGUSD.GOODS", "USOIL.GOODS"});
    // The menu comes one frame after the list.
    scheduler()->update(0);
    scheduler()->update(0);
    ASSERT_NE(list->getMenu(), nullptr);
    list->showPanel();

    // The first row moved to the top: nothing moves, and still the order
    // counts as changed.
    engine::Touch finger(mainView);
    placeTouch(finger, Vec2(100, 100));
    // Opens the menu on the first row, which is then the row its items act on.
    list->showMenu(&finger, list->getTable()->getItems()[0]);
    // The item is found by its tag, so the test does not depend on its place in the menu.
    for (PopuMenuItem* item : list->getMenu()->getItems())
        if (item->getTag() == AdvancedMenu::kMoveToTop)
            list->onMenuItem(item);
    // Adding the favourite may have caused uploads of its own. They are let through first, so the
    // count taken next is a firm starting point.
    drainRequests(m_peer.webAddress("/nothing"));
    const size_t before = m_peer.script().requests("userdata/favorite-upload").size();
    list->hidePanel();
    // Hiding sends two uploads, one with the favourites and one with the user's own sort order.
    // The wait is for both, because either may arrive first.
    ASSERT_TRUE(framesUntil(
        [&] { return m_peer.script().requests("userdata/favorite-upload").size() >= before + 2; }));
    EXPECT_EQ(m_peer.userData().list(77, FavoritesData::KindFavorites).count("XAUUSD.GOODS"), 1u);
    EXPECT_EQ(m_peer.userData().list(77, FavoritesData::KindUserSort).count("usersort"), 1u);
    favorites->clearLists();
}

// Signed in through the peer: what it pushes on the quote link reaches the
// scene, and a dropped link shows the notice until the link is back.
class WorldSceneGatewayTest : public QuoteSignIn<WorldScenePeerTest> {};

TEST_F(WorldSceneGatewayTest, ServerTipsAndTheSaveNoticeArriveAndATakeOverAsksOnce)
{
    signIn();
    ASSERT_TRUE(m_peer.pushServerTips(kAccount, "maintenance at 3"));
    ASSERT_TRUE(framesUntil([] { return MessageBoxExW::getInstance()->getCurrentToast() != nullptr; }));
    EXPECT_EQ(MessageBoxExW::getInstance()->getCurrentToast()->getLabel()->getString(), "maintenance at 3");
    MessageBoxExW::getInstance()->closeMessage();

    // Signing in may already have uploaded settings, so the check is for an increase and not for a
    // fixed number.
    const size_t before = changes();
    ASSERT_TRUE(m_peer.pushSaveNotice(kAccount));
    ASSERT_TRUE(framesUntil([&] { return changes() > before; }));

    MsgPacket takeOver;
    takeOver.resetCmd16(peers::QuoteSessionService::kLanding);
    ASSERT_TRUE(m_peer.sendToAccount(kAccount, takeOver));
    // Sent twice, so the second arrives while the dialog of the first may be open.
    ASSERT_TRUE(m_peer.sendToAccount(kAccount, takeOver));
    ASSERT_TRUE(framesUntil([] { return !shownDialogs().empty(); }));
    // The wait above ends with the first dialog. This gives the second packet time to arrive
    // before the dialogs are counted.
    drainRequests(m_peer.webAddress("/nothing"));
    scheduler()->update(0);
    EXPECT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(messageOf(shownDialogs()[0]), "Signed in elsewhere");
}

// Entering the layout at the first connect asks for the quotes of the
// panels' symbols: the status bar's indices among them.
TEST_F(WorldSceneGatewayTest, TheFirstConnectAsksForTheQuotesOfTheStatusBarsIndices)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = signIn();
    std::vector<std::string> indices;
    world->getBottomPanel()->collectSymbols(indices);
    // Fatal, since with no indices the loop at the end would check nothing and the test would
    // pass.
    ASSERT_FALSE(indices.empty());
    // The sign-in may have asked for quotes already, so only a request beyond this count belongs
    // to the connect.
    const size_t before = m_peer.script().requests("quote/10020").size();
    world->setGatewayLoggedIn(true);
    world->setUserSettingsReady(true);
    ASSERT_TRUE(world->isConnectedFinisded());
    ASSERT_TRUE(framesUntil([&] { return m_peer.script().requests("quote/10020").size() > before; }));
    const std::string body = m_peer.script().requests("quote/10020").back().body;
    for (const std::string& code : indices)
        EXPECT_NE(body.find(code), std::string::npos) << code;
}

// The first connect restores the layout, which starts new drawings in
// palette colour 10.
TEST_F(WorldSceneGatewayTest, TheRestoredLayoutStartsNewDrawingsInColourTen)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    WorldScene* world = signIn();
    std::vector<int> colours;
    // The hook writes into a local vector, so it is taken out again right after the connect.
    WorldNeighbours::drawingColourIndex = [&](int index) { colours.push_back(index); };
    world->setGatewayLoggedIn(true);
    world->setUserSettingsReady(true);
    ASSERT_TRUE(world->isConnectedFinisded());
    WorldNeighbours::drawingColourIndex = nullptr;
    // Exactly one entry, so the colour is set once and not again for each restored pane.
    EXPECT_EQ(colours, std::vector<int>{10});
}

TEST_F(WorldSceneGatewayTest, ADroppedLinkShowsTheNoticeUntilTheGatewayTakesTheLoginAgain)
{
    signIn();
    ASSERT_TRUE(m_peer.dropQuoteLink(kAccount));
    // First the notice has to appear. Without this wait, the last one could succeed before the
    // link was noticed to be down.
    ASSERT_TRUE(framesUntil([] { return RemindManagerPanel::getInstance()->getReconnectPanel() != nullptr; }));
    // The sign-in accounts for the first of these requests, so the second shows that the program
    // signed in again by itself. The larger frame step lets more frame time pass on every turn of
    // the wait.
    ASSERT_TRUE(framesUntil([&] { return m_peer.script().requests("quote/21100").size() >= 2; }, 0.05f));
    ASSERT_TRUE(framesUntil([] { return RemindManagerPanel::getInstance()->getReconnectPanel() == nullptr; }));
}

TEST_F(WorldSceneGatewayTest, TheServerEndingTheSessionSignsOutAndExplainsItsCode)
{
    WorldScene* world = signIn();
    // The sign-in itself may have logged entries for the login layer. Only what the push causes is
    // looked at.
    later.log.clear();
    ASSERT_TRUE(m_peer.pushDisconnect(kAccount, 1));
    ASSERT_TRUE(framesUntil([] { return !shownDialogs().empty(); }));
    EXPECT_EQ(messageOf(shownDialogs()[0]), "Disconnected");
    // The same outcome as a direct showDisconnectDialog(1), here reached through the link.
    EXPECT_FALSE(world->isGatewayLoggedIn());
    EXPECT_TRUE(logged(later.log, "login show"));
}

}  // namespace

// Once the scene stands, the calendar asks for the shown day's releases
// (forced, told to the page), events and holidays, and its filter takes the
// window's size.
TEST_F(WorldSceneTest, TheCalendarAsksForTheShownDayOnceTheSceneStands)
{
    CalendarData* calendar = CalendarData::getInstance();
    // The calendar's data is shared, so the filter is emptied first. A size above zero can then
    // only come from this scene.
    calendar->filter = CalendarFilter();
    start();
    // The requests are not sent during start(), so time has to pass before the log is read.
    advance(0.5f);
    const CalendarDate& day = calendar->selectedDate;
    // Built from the day the calendar has selected and not from today's date, so a change of day
    // during the test does no harm.
    const std::string date = FakeCalendarRequests::date(day.year, day.month, day.day);
    EXPECT_EQ(later.calendar.log,
              (WorldLog{"data " + date + " force notify", "event " + date, "holiday " + date}));
    EXPECT_GT(calendar->filter.width, 0);
    EXPECT_GT(calendar->filter.height, 0);
    // Left empty again for the cases that follow.
    calendar->filter = CalendarFilter();
}

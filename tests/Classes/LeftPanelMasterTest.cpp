#include "DockFixture.h"

#include "Classes/LeftPanelMaster.h"
#include "Classes/WorldScene.h"
#include "support/QuietWidgetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace {

using engine::Size;
using engine::Vec2;

// Notes the cursors the dock asks for.
class CursorWorld : public QuietWidgetWorld {
public:
    void setCursor(int shape, engine::Node*) override { cursors.push_back(shape); }

    std::vector<int> cursors;
};

// A dock of its own in the main scene, 500 points high, at the place the
// world scene gives it.
class LeftPanelMasterTest : public DockTest {
protected:
    void SetUp() override
    {
        DockTest::SetUp();
        WidgetNeighbours::setWorld(&world);
        host = LeftPanelMaster::create(engine::Color3B(1, 2, 3), 10, 500);
        ASSERT_NE(host, nullptr);
        host->setAnchorPoint(Vec2::ZERO);
        host->setPosition(62, 30);
        host->setVisible(false);
        scene->addChild(host, WorldScene::kDockZOrder);
    }

    void TearDown() override
    {
        WidgetNeighbours::setWorld(nullptr);
        DockTest::TearDown();
    }

    TestDockPanel* dock(float width)
    {
        TestDockPanel* panel = TestDockPanel::create(width, 500);
        host->addPanel(panel);
        return panel;
    }

    // A press, a move and a release through the dock's own handlers; the
    // press's answer.
    bool drag(const Vec2& from, const Vec2& to)
    {
        engine::Touch finger(mainView);
        engine::EventTouch event;
        placeTouch(finger, from);
        const bool taken = host->onTouchBegan(&finger, &event);
        if (!taken)
            return false;
        placeTouch(finger, to);
        host->onTouchMoved(&finger, &event);
        guideX = host->getGuideLine()->getPositionX();
        host->onTouchEnded(&finger, &event);
        return true;
    }

    CursorWorld world;
    LeftPanelMaster* host = nullptr;
    float guideX = 0;
};

TEST_F(LeftPanelMasterTest, TheDockShowsWhileAPanelShowsAndIsAsWideAsItsPanelsWithTheirGaps)
{
    TestDockPanel* news = dock(300);
    TestDockPanel* calendar = dock(200);
    host->addPanel(nullptr);
    host->addPanel(news);
    ASSERT_EQ(host->getPanels().size(), 2u);
    EXPECT_EQ(news->getLocalZOrder(), 29);
    EXPECT_EQ(calendar->getLocalZOrder(), 28);
    EXPECT_FALSE(news->isVisible());
    EXPECT_EQ(news->getAnchorPoint(), Vec2(0, 1));

    EXPECT_TRUE(host->togglePanel(news));
    EXPECT_TRUE(host->isShown());
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(news->isShown());
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 302);
    EXPECT_TRUE(host->togglePanel(calendar));
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 504);
    EXPECT_EQ(host->getContentSize().width, 504);
    EXPECT_EQ(news->getNextPanel(), calendar);
    EXPECT_EQ(calendar->getPreviousPanel(), news);
    EXPECT_EQ(calendar->getNextPanel(), nullptr);

    // The slide in ends beside the left column.
    EXPECT_TRUE(host->isAnimating());
    advance(0.2f);
    EXPECT_FALSE(host->isAnimating());
    EXPECT_EQ(host->getPosition(), Vec2(62, 30));

    // Held by the mini window, the dock takes no room in the main window,
    // whatever it is laid out to there; back, it takes its width again.
    host->setInMainWindow(false);
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 0);
    host->setHostSize(510, 500);
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 0);
    host->setInMainWindow(true);
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 510);
    host->layoutPanels(true);
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 504);

    EXPECT_FALSE(host->togglePanel(news));
    EXPECT_EQ(calendar->getPreviousPanel(), nullptr);
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 202);

    // A panel that is not in the dock changes nothing.
    TestDockPanel* stranger = TestDockPanel::create(100, 500);
    EXPECT_FALSE(host->togglePanel(stranger));
    EXPECT_TRUE(host->isShown());

    // The last one closes: the dock slides out and takes no room.
    EXPECT_FALSE(host->togglePanel(calendar));
    EXPECT_FALSE(host->isShown());
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 0);
    EXPECT_TRUE(host->isVisible());
    advance(0.3f);
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(host->getPosition(), Vec2(-202, 30));
}

// The window grew while the trading area was hidden: shown again, it is as
// high as the dock, not as the window was when it was last sized.
TEST_F(LeftPanelMasterTest, APanelShownAfterTheWindowChangedSizeTakesTheDocksHeight)
{
    TestDockPanel* news = dock(300);
    TestDockPanel* calendar = dock(200);
    host->togglePanel(news);
    host->setHostSize(302, 720);
    EXPECT_EQ(news->sizes.back(), Size(300, 720));
    EXPECT_TRUE(calendar->sizes.empty()) << "a hidden panel is not sized";

    host->togglePanel(calendar);
    ASSERT_FALSE(calendar->sizes.empty());
    EXPECT_EQ(calendar->sizes.back(), Size(200, 720));
    EXPECT_EQ(calendar->getPositionX(), 302);
}

// The window was last sized with two panels shown; one of them closes and
// another, narrower one takes its place: nothing the dock draws may stand
// over the chart panes, which now begin at its narrower edge.
TEST_F(LeftPanelMasterTest, NothingOfTheDockReachesPastItsWidthWhenItNarrows)
{
    TestDockPanel* news = dock(400);
    TestDockPanel* favourites = dock(380);
    host->togglePanel(news);
    host->togglePanel(favourites);
    host->setHostSize(host->getContentSize().width, 720);
    const auto widestChild = [this] {
        float right = 0;
        for (engine::Node* child : host->getChildren()) {
            if (child->isVisible())
                right = std::max(right, child->getBoundingBox().getMaxX());
        }
        return right;
    };
    EXPECT_FLOAT_EQ(widestChild(), 784);

    const std::pair<TestDockPanel*, float> steps[] = {{favourites, 402}, {news, 0}, {favourites, 382}};
    for (const auto& [panel, width] : steps) {
        host->togglePanel(panel);
        EXPECT_FLOAT_EQ(host->getContentSize().width, width);
        EXPECT_LE(widestChild(), width) << "after toggling the panel " << panel->getContentSize().width << " wide";
    }
}

TEST_F(LeftPanelMasterTest, HidingAllPanelsLeavesTheDockWithoutRoom)
{
    TestDockPanel* news = dock(300);
    TestDockPanel* calendar = dock(200);
    host->togglePanel(news);
    host->togglePanel(calendar);
    host->hideAllPanels();
    EXPECT_FALSE(news->isShown());
    EXPECT_FALSE(calendar->isShown());
    EXPECT_FALSE(host->isPanelShown());
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 0);
}

// Two pages of 400 points each, the older one opened first, in a window of
// a width at an interface scale; the dock's width that follows.
struct FitCase {
    float scale;
    float windowWidth;
    bool olderStays;
    float dockWidth;
};

TEST_F(LeftPanelMasterTest, InTheMainWindowTheOldestPageClosesWhenTheDockWouldPassTheChartAreasMargin)
{
    const FitCase cases[] = {
        {1, 1000, true, 804},
        {1.5f, 1600, true, 1206},
        // 2 x (800 + 4) beside 124 leaves less than 200 of the 1600.
        {2, 1600, false, 804},
        {2, 2400, true, 1608},
        // The least window: the newest page alone stays, as wide as it
        // keeps itself.
        {2, 680, false, 804},
    };
    for (const FitCase& c : cases) {
        Quorvan::UIScale = c.scale;
        director->setWinSizeForView(mainView, c.windowWidth, 700);
        LeftPanelMaster* dockHost = LeftPanelMaster::create(engine::Color3B(1, 2, 3), 10, 500);
        ASSERT_NE(dockHost, nullptr);
        scene->addChild(dockHost);
        TestDockPanel* calendar = TestDockPanel::create(400 * c.scale, 500);
        TestDockPanel* news = TestDockPanel::create(400 * c.scale, 500);
        dockHost->addPanel(calendar);
        dockHost->addPanel(news);
        dockHost->togglePanel(news);
        dockHost->togglePanel(calendar);
        const std::string label = std::to_string(c.scale) + " " + std::to_string(int(c.windowWidth));
        EXPECT_TRUE(calendar->isShown()) << label;
        EXPECT_EQ(news->isShown(), c.olderStays) << label;
        EXPECT_EQ(calendar->getPositionX(), 0) << label;
        EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), c.dockWidth) << label;
        EXPECT_FLOAT_EQ(dockHost->getContentSize().width, c.dockWidth) << label;
        dockHost->removeFromParent();
    }
}

TEST_F(LeftPanelMasterTest, ThePagesAfterAClosedOneMoveUpAndANarrowerWindowClosesTheOldest)
{
    TestDockPanel* news = dock(300);
    TestDockPanel* calendar = dock(200);
    TestDockPanel* favourites = dock(250);
    host->togglePanel(favourites);
    host->togglePanel(news);
    host->togglePanel(calendar);
    EXPECT_EQ(calendar->getPositionX(), 302);
    EXPECT_EQ(favourites->getPositionX(), 504);

    host->togglePanel(news);
    EXPECT_EQ(calendar->getPositionX(), 0);
    EXPECT_EQ(favourites->getPositionX(), 202);

    // 202 + 252 no longer fit in 600 - 62 - 100: the favourites, opened
    // first, close.
    director->setWinSizeForView(mainView, 600, 700);
    host->setHostSize(host->getContentSize().width, 500);
    EXPECT_FALSE(favourites->isShown());
    EXPECT_TRUE(calendar->isShown());
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 202);
    EXPECT_TRUE(host->isShown());
}

struct MiniCase {
    float scale;
    float hostWidth;
    std::pair<float, float> widths;
};

TEST_F(LeftPanelMasterTest, InTheMiniWindowThePanelsShareTheWidthDownToTheirMinimum)
{
    const MiniCase cases[] = {
        // max(350, 380) and, for the last panel, max(350, 400).
        {1, 700, {380, 400}},
        {1, 1000, {500, 500}},
        {1.5f, 1000, {570, 600}},
    };
    for (const MiniCase& c : cases) {
        Quorvan::UIScale = c.scale;
        LeftPanelMaster* mini = LeftPanelMaster::create(engine::Color3B(1, 2, 3), 10, 500);
        ASSERT_NE(mini, nullptr);
        scene->addChild(mini);
        mini->setMiniMode(true);
        TestDockPanel* first = TestDockPanel::create(300, 500);
        TestDockPanel* last = TestDockPanel::create(300, 500);
        mini->addPanel(first);
        mini->addPanel(last);
        mini->togglePanel(first);
        mini->togglePanel(last);
        mini->setHostSize(c.hostWidth, 500);
        EXPECT_EQ(first->getContentSize(), Size(c.widths.first, 500)) << c.hostWidth;
        EXPECT_EQ(last->getContentSize(), Size(c.widths.second, 500)) << c.hostWidth;
        EXPECT_EQ(first->getPosition(), Vec2(0, 500));
        EXPECT_EQ(last->getPosition(), Vec2(c.widths.first + 2 * c.scale, 500)) << c.hostWidth;
        // In the mini window the dock stands at its left edge at once.
        EXPECT_EQ(mini->getPositionX(), 0);
        mini->removeFromParent();
    }
}

TEST_F(LeftPanelMasterTest, ABorderDraggedLeftOfTheDefaultWidthStopsThere)
{
    TestDockPanel* news = dock(400);
    TestDockPanel* calendar = dock(400);
    host->togglePanel(news);
    host->togglePanel(calendar);
    advance(0.2f);
    host->setHostSize(host->getContentSize().width, 500);
    ASSERT_EQ(host->getPosition(), Vec2(62, 30));

    // Not on a border: the press goes on to the panel.
    EXPECT_FALSE(drag(Vec2(62 + 200, 200), Vec2(62 + 100, 200)));
    EXPECT_EQ(host->getResizingPanel(), nullptr);

    // The first border dragged far left stops at 380 + 2.
    EXPECT_TRUE(drag(Vec2(62 + 400, 200), Vec2(62 + 100, 200)));
    EXPECT_FLOAT_EQ(guideX, 382);
    EXPECT_EQ(news->getContentSize().width, 382);
    EXPECT_EQ(news->getPendingWidth(), 0);
    EXPECT_EQ(news->dockResized, 1);
    EXPECT_EQ(calendar->dockResized, 1);
    EXPECT_FALSE(host->getGuideLine()->isVisible());
    EXPECT_EQ(host->getResizingPanel(), nullptr);
    EXPECT_FLOAT_EQ(LeftPanelMaster::getDockWidth(), 382 + 2 + 400 + 2);
    EXPECT_EQ(world.cursors.back(), WorldScene::kArrowCursor);

    // The second border widens its panel from where the first one ends.
    host->setHostSize(host->getContentSize().width, 500);
    ASSERT_EQ(calendar->getPositionX(), 384);
    EXPECT_TRUE(drag(Vec2(62 + 384 + 400, 200), Vec2(62 + 384 + 450, 200)));
    // From the first panel's right edge, without the gap.
    EXPECT_EQ(calendar->getContentSize().width, 62 + 384 + 450 - 62 - 382);

    // Moves near the window's right edge are not followed.
    host->setHostSize(host->getContentSize().width, 500);
    const float before = calendar->getContentSize().width;
    EXPECT_TRUE(drag(Vec2(62 + 384 + before, 200), Vec2(1000 - 50, 200)));
    EXPECT_EQ(calendar->getContentSize().width, before);
}

TEST_F(LeftPanelMasterTest, ThePointerOverABorderGetsTheResizeCursorBelowTheTopBand)
{
    TestDockPanel* news = dock(400);
    host->togglePanel(news);
    advance(0.2f);
    world.cursors.clear();
    EXPECT_TRUE(host->onMouseMoveAt(62 + 390, 200));
    EXPECT_EQ(world.cursors, std::vector<int>{LeftPanelMaster::kResizeCursor});
    // Beyond the border's reach, in the band at the top, and off the dock.
    EXPECT_FALSE(host->onMouseMoveAt(62 + 380, 200));
    EXPECT_FALSE(host->onMouseMoveAt(62 + 398, 30 + 500 - 10));
    EXPECT_FALSE(host->onMouseMoveAt(62 + 410, 200));
    EXPECT_EQ(world.cursors.size(), 1u);
}

// The chart area as (x, y, width, height).
using Area = std::tuple<float, float, float, float>;
Area area(WorldScene* world)
{
    const engine::Rect rect = world->getChartArea();
    return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

TEST_F(WorldDockTest, ClosingTheLastShownPanelHidesTheDockAndWidensTheChartArea)
{
    WorldScene* world = start();
    world->onWindowResized(1000, 700);
    EXPECT_EQ(area(world), Area(61, 30, 939, 586));

    world->switchLeftPanel(WorldScene::kNews, false);
    const float news = later.newsPanel->getContentSize().width + 2;
    EXPECT_EQ(area(world), Area(61 + float(int(news)), 30, 939 - float(int(news)), 586));
    world->switchLeftPanel(WorldScene::kFavorites, false);
    EXPECT_EQ(world->getChartArea().origin.x, 61 + float(int(news + 382)));

    world->switchLeftPanel(WorldScene::kNews, false);
    world->switchLeftPanel(WorldScene::kFavorites, false);
    EXPECT_FALSE(world->getLeftPanelMaster()->isShown());
    EXPECT_EQ(area(world), Area(61, 30, 939, 586));
}

// At scale 2 in a window of 1600 the news and the calendar do not fit
// side by side: the calendar, opened last, stays, and the news button and
// setting follow the closed news. The quote wall follows the dock.
TEST_F(WorldDockTest, APageThatDoesNotFitBesideTheChartsClosesTheOlderOneAndTheQuoteWallFollows)
{
    Quorvan::UIScale = 2;
    director->setWinSizeForView(mainView, 1600, 1000);
    WorldScene* world = start();
    world->onWindowResized(1600, 1000);
    world->switchLeftPanel(WorldScene::kNews, true);
    ASSERT_TRUE(later.newsPanel->isShown());
    world->switchLeftPanel(WorldScene::kCalendar, true);
    EXPECT_TRUE(later.calendarPanel->isShown());
    EXPECT_FALSE(later.newsPanel->isShown());
    EXPECT_FALSE(columnButtonOn(world, WorldScene::kNews));
    EXPECT_TRUE(columnButtonOn(world, WorldScene::kCalendar));
    EXPECT_FALSE(SettingData::getInstance()->news.get());
    EXPECT_TRUE(SettingData::getInstance()->showCalendar.get());
    const engine::Rect chart = world->getChartArea();
    EXPECT_GE(chart.size.width, 100 * 2 - 1);
    EXPECT_LE(chart.origin.x + chart.size.width, 1600);

    later.log.clear();
    world->switchLeftPanel(WorldScene::kCalendar, true);
    EXPECT_TRUE(logged(later.log, "wall relayout 1600x1000"));
}

}  // namespace

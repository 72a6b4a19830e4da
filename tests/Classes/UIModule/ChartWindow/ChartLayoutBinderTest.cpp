/*
 * Drives the world scene's layouts with real panes and compares where they end up as whole-number
 * boxes. A layout id, chosen directly or read from saved settings, makes the binder place cells in
 * the chart area and tie a pooled pane to each, while the manager lists the panes shown. Cells are
 * in place at once, but panes travel to them over scheduler time, during which the world ignores
 * further layouts, so the tests advance time between steps. The fixtures differ in who holds the
 * dock at the left. World, manager, binder and settings are shared singletons, so each fixture
 * undoes what it changed.
 */
#include "ChartFixture.h"
#include "FloaterWindow.h"
#include "Classes/WorldFakes.h"

#include "Classes/ChartLayoutTable.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseTestSupport.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/LayoutCell.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/WorldScene.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using Box = std::tuple<int, int, int, int>;


// The world scene of a 1000 x 700 window with its pool of nine panes, the
// layouts registered; no favourites, so layouts fill from the default
// symbols.
class ChartLayoutBinderTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // Opening the world scene uses assertions of its own, and a fatal one returns only from
        // that helper; the wrapper also stops this SetUp.
        ASSERT_NO_FATAL_FAILURE(enterWorldScene(m_writable.path(), 1000, 700));
    }

    // The manager lets go of its panes while they still exist; the base TearDown then removes
    // every registered pane from the scene.
    void TearDown() override
    {
        manager->resetAllWindows();
        ChartTest::TearDown();
    }

    static Box boxOf(const LayoutCell* cell)
    {
        // A missing cell gives the box of four zeros, so a comparison fails with readable numbers
        // instead of a crash. The casts cut fractions off, so positions less than one unit apart
        // can compare equal.
        return cell != nullptr ? Box(int(cell->x), int(cell->y), int(cell->width), int(cell->height)) : Box();
    }

    static Box boxOf(const engine::Rect& rect)
    {
        return Box(int(rect.origin.x), int(rect.origin.y), int(rect.size.width), int(rect.size.height));
    }

    // A pane's position is its lower-left corner, as is the origin of a cell, so the two kinds of
    // box can be compared directly.
    static Box boxOf(const ChartWindow* pane)
    {
        return Box(int(pane->getPositionX()), int(pane->getPositionY()), int(pane->getContentSize().width),
                   int(pane->getContentSize().height));
    }

    std::vector<Box> cells() const
    {
        std::vector<Box> boxes;
        // The binder is asked for cells until it returns null, so the number of boxes is also a
        // check on the number of cells.
        for (size_t i = 0; binder->getCell(i) != nullptr; ++i)
            boxes.push_back(boxOf(binder->getCell(i)));
        return boxes;
    }

    // The shown panes where they stand once their moves ended.
    std::vector<Box> panes()
    {
        // Calling this moves the clock: 0.3 seconds pass, which also ends the time in which the
        // world refuses another layout. Hidden panes are left out, so a pane that wrongly stays
        // hidden shows up as a missing box.
        advance(0.3f);
        std::vector<Box> boxes;
        for (const ChartWindow* pane : manager->getShownWindows())
            if (pane->isVisible())
                boxes.push_back(boxOf(pane));
        return boxes;
    }

    // Unlike panes(), this lets no time pass and includes hidden panes.
    std::vector<std::string> shownCodes() const
    {
        std::vector<std::string> codes;
        for (const ChartWindow* pane : manager->getShownWindows())
            codes.push_back(pane->getCode());
        return codes;
    }

    ChartWindowManager* manager = ChartWindowManager::getInstance();
    ChartLayoutBinder* binder = ChartLayoutBinder::getInstance();
    // Set as the writable path in SetUp. As a member it is destroyed only after TearDown, so the
    // folder is there for whatever is written until then.
    TempFolder m_writable;
};

TEST_F(ChartLayoutBinderTest, TheChartAreaLiesBetweenTheFrameParts)
{
    // The frame takes 61 at the left and 114 of the height, 30 of it below the area: 1000 - 61 =
    // 939 and 700 - 114 = 586. Both amounts stay the same at 1200 x 900.
    EXPECT_EQ(boxOf(world->getChartArea()), Box(61, 30, 939, 586));
    world->onWindowResized(1200, 900);
    EXPECT_EQ(boxOf(world->getChartArea()), Box(61, 30, 1139, 786));
}

TEST_F(ChartLayoutBinderTest, ALayoutShowsAsManyPanesAsItHasCellsAndBindsThemInOrder)
{
    world->setLayout(1, true);
    EXPECT_EQ(world->getLayoutId(), 1);
    // Two cells share the width with a gap of 3: (939 - 3) / 2 = 468, and the second starts at 61
    // + 468 + 3 = 532. No time has passed yet, since cells do not wait for the panes to move.
    EXPECT_EQ(cells(), (std::vector<Box>{{61, 30, 468, 586}, {532, 30, 468, 586}}));
    ASSERT_EQ(manager->getShownWindows().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ChartWindow* pane = manager->getShownWindows()[i];
        EXPECT_EQ(pane->getLayoutCell(), binder->getCell(i));
        // The tie is kept on both sides, pane to cell and cell to pane, and both must agree.
        EXPECT_EQ(binder->getCell(i)->pane, pane);
        EXPECT_TRUE(pane->isInLayout());
        EXPECT_TRUE(pane->isInUse());
    }
    EXPECT_EQ(panes(), (std::vector<Box>{{61, 30, 468, 586}, {532, 30, 468, 586}}));
    // The first pane in use becomes the selected one.
    EXPECT_EQ(manager->getSelectedWindow(), manager->getShownWindows().front());
    EXPECT_TRUE(manager->getSelectedWindow()->isSelected());
}

TEST_F(ChartLayoutBinderTest, ThreePanesStandSideBySideAndNineFillTheGridTopRowFirst)
{
    world->setLayout(7, true);
    // Three columns have two gaps: (939 - 6) / 3 = 311, and each column starts 314 after the one
    // before.
    EXPECT_EQ(panes(), (std::vector<Box>{{61, 30, 311, 586}, {375, 30, 311, 586}, {689, 30, 311, 586}}));
    advance(0.3f);
    world->setLayout(22, true);
    ASSERT_EQ(manager->getShownWindows().size(), 9u);
    // Where the table places the nine cells, top row first.
    std::vector<Box> grid;
    // The loop variable is a copy, so placing it leaves the table's own cell as it was.
    for (LayoutCell cell : ChartLayoutTable::cells(22)) {
        ChartLayoutTable::place(cell, 22, engine::Rect(61, 30, 939, 586), 3);
        grid.push_back(boxOf(&cell));
    }
    // The expected grid comes from the table itself, so one fixed number pins its direction. With
    // y growing upwards, the top row starts at 30 plus two rows of about 193 and two gaps of 3,
    // which is 422; a grid starting at the bottom would give 30.
    EXPECT_EQ(std::get<1>(grid.front()), 422);
    EXPECT_EQ(panes(), grid);
}

TEST_F(ChartLayoutBinderTest, ALayoutPressedWhileThePreviousIsBeingAppliedDoesNothing)
{
    world->setLayout(1, true);
    world->setLayout(7, true);
    EXPECT_EQ(world->getLayoutId(), 1);
    EXPECT_EQ(manager->getShownWindows().size(), 2u);
    advance(0.1f);
    // After 0.1 seconds the first layout still holds the world busy, so this call is dropped, not
    // queued. A further 0.2 seconds clears the flag, and only a new call applies layout 7.
    world->setLayout(7, true);
    EXPECT_EQ(world->getLayoutId(), 1);
    advance(0.2f);
    EXPECT_FALSE(world->isLayoutBusy());
    world->setLayout(7, true);
    EXPECT_EQ(world->getLayoutId(), 7);
    EXPECT_EQ(manager->getShownWindows().size(), 3u);
    // Ids without a layout never apply.
    advance(0.3f);
    // The world is no longer busy here, so these ids are refused for being outside the table and
    // not because of the timing.
    for (int id : {-1, 23})
        world->setLayout(id, true);
    EXPECT_EQ(world->getLayoutId(), 7);
}

TEST_F(ChartLayoutBinderTest, AWindowDraggedSmallerIsLaidOutAndStoredAtTheSmallestSize)
{
    world->setLayout(1, true);
    advance(0.3f);
    world->onWindowResized(500, 400);
    // The requested 500 x 400 is raised to 680 x 520 before anything is laid out or stored. The
    // area follows from the raised size: 680 - 61 = 619 and 520 - 114 = 406.
    EXPECT_EQ(world->getContentSize(), Size(680, 520));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->getIntegerForKey("winWidth", 0), 680);
    EXPECT_EQ(defaults->getIntegerForKey("winHeight", 0), 520);
    // Area 619 x 406: cw = 308.
    EXPECT_EQ(panes(), (std::vector<Box>{{61, 30, 308, 406}, {372, 30, 308, 406}}));
    // The panes stay bound to their cells.
    EXPECT_EQ(manager->getShownWindows()[1]->getLayoutCell(), binder->getCell(1));
}

TEST_F(ChartLayoutBinderTest, AHiddenPaneShownInTheSingleLayoutGoesFullScreenAndBack)
{
    world->setLayout(0, true);
    advance(0.3f);
    ASSERT_EQ(manager->getShownWindows().size(), 1u);
    ChartWindow* first = manager->getShownWindows().front();
    // The one pane of the single layout fills the area.
    EXPECT_TRUE(first->isMaximized());
    // A new symbol opens in a hidden pooled pane, which the manager shows.
    ChartWindow* gold = manager->addStock(symbol(kGold), Vec2(), true, nullptr, false);
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(world->isFullScreen());
    // Full screen counts as entered at once, while the switch itself runs on for a moment. Until
    // it ends the pane keeps a z-order of its own, and after 0.25 seconds it is back at the normal
    // one.
    EXPECT_TRUE(world->isFullScreenSwitching());
    EXPECT_TRUE(gold->isMaximized());
    EXPECT_TRUE(gold->isVisible());
    EXPECT_EQ(gold->getLocalZOrder(), ChartLayoutBinder::kSwitchingZOrder);
    EXPECT_EQ(manager->getSelectedWindow(), gold);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(first->isInLayout());
    // The single pane filled the area already: the gold pane takes its cell.
    EXPECT_EQ(binder->getCell(0)->pane, gold);
    EXPECT_EQ(first->getLayoutCell(), nullptr);
    SettingData* settings = SettingData::getInstance();
    // The symbol and period of the full-screen pane are kept in the settings; leaving full screen
    // empties the symbol again.
    EXPECT_EQ(settings->fsStock.get(), kGold);
    EXPECT_EQ(settings->fsStockTime.get(), gold->getChartPeriod());
    // No other pane comes forward while the switch runs.
    EXPECT_FALSE(world->showChartWindow(first, true));

    advance(0.25f);
    EXPECT_FALSE(world->isFullScreenSwitching());
    EXPECT_EQ(gold->getLocalZOrder(), ChartWindowManager::kPaneZOrder);
    EXPECT_EQ(boxOf(gold), Box(61, 30, 939, 586));

    // The same toggle leaves full screen.
    world->setFullScreenWindow(gold);
    EXPECT_FALSE(world->isFullScreen());
    EXPECT_FALSE(gold->isMaximized());
    EXPECT_EQ(settings->fsStock.get(), "");
    advance(0.25f);
    EXPECT_FALSE(world->isFullScreenSwitching());
}

TEST_F(ChartLayoutBinderTest, AHiddenPaneInSeveralCellsTakesTheCellOfTheSelectedPane)
{
    world->setLayout(1, true);
    advance(0.3f);
    ChartWindow* selected = manager->getSelectedWindow();
    ASSERT_NE(selected, nullptr);
    // Remembered before the symbol is added, because the replaced pane loses its cell and could no
    // longer tell which one it had.
    LayoutCell* cell = selected->getLayoutCell();
    ChartWindow* gold = manager->addStock(symbol(kGold), Vec2(), true, nullptr, false);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getLayoutCell(), cell);
    EXPECT_EQ(cell->pane, gold);
    EXPECT_TRUE(gold->isVisible());
    EXPECT_TRUE(gold->isInLayout());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_FALSE(selected->isInLayout());
    EXPECT_EQ(selected->getLayoutCell(), nullptr);
    EXPECT_EQ(manager->getSelectedWindow(), gold);
    EXPECT_FALSE(world->isFullScreen());
}

TEST_F(ChartLayoutBinderTest, ThePanesFollowTheOrderOfTheirTabs)
{
    world->setLayout(1, true);
    advance(0.3f);
    // A copy of the list, so the old order is still at hand after the manager's own list has been
    // rearranged.
    const std::vector<ChartWindow*> before = manager->getShownWindows();
    ASSERT_EQ(before.size(), 2u);
    std::vector<StockButton*> tabs;
    for (ChartWindow* pane : {before[1], before[0]}) {
        StockButton* tab = StockButton::create();
        tab->setChartWindow(pane);
        tabs.push_back(tab);
    }
    // The tabs name the panes in reverse, so the panes must swap cells. The second argument is the
    // current pane, which ends up selected.
    world->reorderChartWindows(tabs, before[1]);
    EXPECT_EQ(manager->getShownWindows(), (std::vector<ChartWindow*>{before[1], before[0]}));
    EXPECT_EQ(before[1]->getLayoutCell(), binder->getCell(0));
    EXPECT_EQ(before[0]->getLayoutCell(), binder->getCell(1));
    EXPECT_EQ(manager->getSelectedWindow(), before[1]);
    EXPECT_EQ(panes(), (std::vector<Box>{{61, 30, 468, 586}, {532, 30, 468, 586}}));
    // Without a current pane nothing moves.
    world->reorderChartWindows(tabs, nullptr);
}

// ---- restoring

TEST_F(ChartLayoutBinderTest, ASavedLayoutOutsideTheTableRestoresNoPane)
{
    // The record is a usable one, so the zero below is due to the layout id 30 alone.
    saveLayout({savedRecord(kGold, true)}, 30);
    EXPECT_EQ(binder->restoreSavedWindows(), 0);
    EXPECT_TRUE(manager->getShownWindows().empty());
    EXPECT_EQ(manager->getPooledWindows().size(), 9u);
}

TEST_F(ChartLayoutBinderTest, ARecordOfAnUnknownSymbolOrOutOfUseLeavesItsPaneInThePool)
{
    // Only the first of the three records passes both conditions, a known symbol and being in use,
    // so one of the nine panes leaves the pool and eight remain.
    saveLayout({savedRecord(kGold, true), savedRecord("NOPE.X", true), savedRecord(kEuro, false)}, 1);
    EXPECT_EQ(binder->restoreSavedWindows(), 1);
    EXPECT_EQ(shownCodes(), std::vector<std::string>{kGold});
    EXPECT_EQ(parts->tabPanes(), manager->getShownWindows());
    EXPECT_EQ(manager->getPooledWindows().size(), 8u);
    for (const ChartWindow* pane : manager->getPooledWindows()) {
        EXPECT_FALSE(pane->isInUse());
        EXPECT_FALSE(pane->isVisible());
    }
}

TEST_F(ChartLayoutBinderTest, WhenNoSavedPaneIsInUseAllAreRestoredAndTheLayoutApplied)
{
    // With no record in use the flag no longer filters: both symbols come back, whereas a single
    // record in use would keep the unused ones out.
    saveLayout({savedRecord(kGold, false), savedRecord(kEuro, false)}, 1);
    // Cleared first, so that finding it set afterwards is the work of the restore.
    SettingData::getInstance()->setWindowsChanged(false);
    binder->restoreLayout();
    EXPECT_EQ(shownCodes(), (std::vector<std::string>{kGold, kEuro}));
    EXPECT_TRUE(SettingData::getInstance()->isWindowsChanged());
    EXPECT_EQ(world->getLayoutId(), 1);
    EXPECT_EQ(panes(), (std::vector<Box>{{61, 30, 468, 586}, {532, 30, 468, 586}}));
    // Two panes: the first one offers the window buttons.
    EXPECT_TRUE(manager->getShownWindows().front()->areWindowButtonsAllowed());
}

TEST_F(ChartLayoutBinderTest, UnknownSavedSymbolsGiveWayToTheDefaultsAndWithoutThemToAnEmptyLayout)
{
    saveLayout({savedRecord("NOPE.X", true)}, 1);
    binder->restoreLayout();
    EXPECT_FALSE(manager->getShownWindows().empty());
    EXPECT_EQ(world->getLayoutId(), SettingData::getInstance()->layutType.get());
    // Empties the layout and lets the busy time run out, so the second half does not see panes
    // from the first.
    manager->resetAllWindows();
    advance(0.3f);

    // Defaults that name no known symbol either: the layout without panes.
    const std::string defaults = ConfigDataBase::getString("defaultCode", "");
    // The default symbols are replaced for the whole configuration. The checks from here to the
    // end are non-fatal, so a failing one cannot skip the step that puts the old value back.
    ASSERT_TRUE(ConfigDataBase::applyExconfig(*streamOf(databaseOf(XcKind::Config, "defaultCode = NOPE.Y\n"))));
    saveLayout({savedRecord("NOPE.X", true)}, 1);
    binder->restoreLayout();
    EXPECT_TRUE(manager->getShownWindows().empty());
    EXPECT_EQ(world->getLayoutId(), SettingData::getInstance()->layutType.get());
    EXPECT_EQ(manager->getPooledWindows().size(), 9u);
    ASSERT_TRUE(
        ConfigDataBase::applyExconfig(*streamOf(databaseOf(XcKind::Config, "defaultCode = " + defaults + "\n"))));
}

TEST_F(ChartLayoutBinderTest, RestoringNinePanesWritesTheFloatersListOnceWithAllOfThem)
{
    FloaterWindow floater;
    ASSERT_TRUE(floater.opened);
    // One symbol for each of the nine cells of layout 22; the comparison after the restore also
    // checks their order.
    const std::vector<std::string> codes = {kGold,        "XAGUSD.GOODS", "USOIL.GOODS", "UKOIL.GOODS", kEuro,
                                            "USDJPY.FXCM", "USDCNH.FXCM",  "DXY.NYF",     "BTCUSD.RCT"};
    std::vector<ChartLayoutTemplate> records;
    for (const std::string& code : codes)
        records.push_back(savedRecord(code, true));
    saveLayout(records, 22);
    binder->restoreLayout();
    ASSERT_EQ(shownCodes(), codes);

    floater.receive(1);
    floater.receive(0);
    // Only this message is counted, so others may arrive around it. One arrival for nine panes
    // shows that the list was not written again for each pane.
    EXPECT_EQ(std::count(floater.received.begin(), floater.received.end(), 1033u), 1);
    std::ifstream file(m_writable.path() + StockButtonPanel::kFileName, std::ios::binary);
    // Braces are needed: with parentheses this line would declare a function instead of reading
    // the file.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, StockButtonPanel::chartWindowJson(parts->tabs->getButtons()));
    EXPECT_EQ(parts->tabPanes(), manager->getShownWindows());

    // Afterwards a pane's new symbol writes the list again at once.
    floater.received.clear();
    manager->getShownWindows().front()->setStock(symbol("HSI.INDEX"), false);
    floater.receive(1);
    EXPECT_EQ(floater.received, std::vector<uint32_t>{1033});
}

// The same scene with a watch-list dock (380 wide, 382 with its gap)
// beside the left column.
class ChartDockTest : public ChartLayoutBinderTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which creates the world scene that asks for its dock through
        // this hook.
        WorldNeighbours::favoritePanel = [this](const engine::Color3B& colour, const Size& size) -> WatchList* {
            return FakeWatchList::make<FakeWatchList>(dockLog, colour, size);
        };
        ChartLayoutBinderTest::SetUp();
        ASSERT_NE(world->getFavoritePanel(), nullptr);
    }

    void TearDown() override
    {
        ChartLayoutBinderTest::TearDown();
        // The hook captures this fixture, so it must not outlast the test.
        WorldNeighbours::favoritePanel = nullptr;
    }

    WorldLog dockLog;
};

// A dock is not a resize: the panes move and the layout is stored, while
// an open period picker and a popup the user moved aside stay as they are.
TEST_F(ChartDockTest, ADockThatAppearsOrGoesMovesThePanesAndStoresTheLayoutButLeavesThePopups)
{
    world->setLayout(1, true);
    advance(0.3f);
    SelectTimePanel* picker = SelectTimePanel::create(SkinDataBase::getCurColor(7), Size(300, 280));
    ASSERT_NE(picker, nullptr);
    scene->addChild(picker, 8881);
    picker->showFor(manager->getSelectedWindow());
    PopuPanelBase* aside = PopuPanelBase::create(engine::Color3B::WHITE, Size(200, 100), false);
    ASSERT_NE(aside, nullptr);
    scene->addChild(aside, 8881);
    aside->showPanel();
    aside->setPosition(10, 20);
    SettingData* settings = SettingData::getInstance();

    const struct {
        const char* name;
        Box area;
        std::vector<Box> panes;
    } steps[] = {
        // cw = (557 - 3) / 2.
        {"shown", {443, 30, 557, 586}, {{443, 30, 277, 586}, {723, 30, 277, 586}}},
        {"hidden", {61, 30, 939, 586}, {{61, 30, 468, 586}, {532, 30, 468, 586}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        settings->setWindowsChanged(false);
        // A value the world does not have: its layout is 1, so reading 1 afterwards proves the
        // layout was stored again.
        settings->layutType.set(5);
        // The same call shows the dock in the first step and hides it in the second, so the order
        // of the steps matters.
        world->switchLeftPanel(WorldScene::kFavorites, false);
        EXPECT_EQ(boxOf(world->getChartArea()), step.area);
        EXPECT_EQ(panes(), step.panes);
        EXPECT_TRUE(settings->isWindowsChanged());
        EXPECT_EQ(settings->layutType.get(), 1);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->getTarget(), manager->getSelectedWindow());
        EXPECT_EQ(aside->getPosition(), Vec2(10, 20));
    }
    aside->hidePanel();
    picker->hidePanel();
}

TEST_F(ChartDockTest, TheFullScreenPaneFillsTheRoomADockLeaves)
{
    world->setLayout(1, true);
    advance(0.3f);
    ChartWindow* pane = manager->getSelectedWindow();
    world->setFullScreenWindow(pane);
    // Lets the switch to full screen finish, so the boxes below are resting places and not points
    // on the way.
    advance(0.3f);
    ASSERT_TRUE(world->isFullScreen());
    EXPECT_EQ(boxOf(pane), Box(61, 30, 939, 586));
    world->switchLeftPanel(WorldScene::kFavorites, false);
    advance(0.3f);
    EXPECT_EQ(boxOf(pane), Box(443, 30, 557, 586));
    EXPECT_TRUE(world->isFullScreen());
    world->switchLeftPanel(WorldScene::kFavorites, false);
    advance(0.3f);
    EXPECT_EQ(boxOf(pane), Box(61, 30, 939, 586));
}

}  // namespace

namespace {

// The world scene of a main window that is not shown: the mini window keeps
// the dock, and the scene has none of its own.
class DocklessLayoutTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        ASSERT_TRUE(allowFurtherWindows());
        // Hidden before the world scene is requested, so the scene is set up with the main view
        // already out of sight. No window size or pane pool is prepared here, which is why the
        // test looks only at layout ids and the busy flag.
        director->setMainViewShown(false);
        world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
    }

    void TearDown() override
    {
        director->setMainViewShown(true);
        ChartTest::TearDown();
    }
};

TEST_F(DocklessLayoutTest, ALayoutChosenWithoutTheDockDoesNotStayBusy)
{
    // These three checks establish the situation under test: the world uses the mini window's
    // dock, which hangs under another parent.
    ASSERT_TRUE(MiniWindow::exists());
    ASSERT_EQ(world->getLeftPanelMaster(), MiniWindow::getInstance()->getLeftPanelMaster());
    ASSERT_NE(world->getLeftPanelMaster()->getParent(), world);
    world->setLayout(1, false);
    EXPECT_EQ(world->getLayoutId(), 1);
    EXPECT_TRUE(world->isLayoutBusy());
    advance(0.3f);
    EXPECT_FALSE(world->isLayoutBusy());
    // Accepted only because the busy flag was cleared; had it stayed set, the id would still be 1.
    world->setLayout(2, false);
    EXPECT_EQ(world->getLayoutId(), 2);
}

}  // namespace

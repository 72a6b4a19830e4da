/*
 * Checks the manager that lends chart panes from a pool of nine to symbols and routes pushes,
 * replies, drawing results, orders and alerts to the panes concerned. The fixture hooks the
 * manager into the world scene, and its open() helper brings a symbol on show. Tests then call the
 * manager as the network side would and read the result from the shown list, the pool, the stores
 * or the calls that fake drawing tools recorded. Manager, favourites and settings are singletons
 * that outlive a test, so the teardown returns the panes and tests put back the switches they set.
 */
#include "ChartFixture.h"

#include "Classes/Common/GlobalTables.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/WorldScene.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <utility>

namespace {

using engine::Vec2;

// The manager with its pool made by the world scene.
class ChartWindowManagerTest : public ChartTest {
protected:
    // The hooks are set before the world scene joins the running scene, so panes made from then on
    // already find them. The old renewal hook is saved ahead of the assertion, so the teardown has
    // a value to put back even when the assertion ends the setup early.
    void SetUp() override
    {
        ChartTest::SetUp();
        FavoritesData::getInstance()->clearLists();
        WorldNeighbours::setCharts(manager);
        // A pane's side panel renews the ticks as in the program.
        m_renewBefore = ChartNeighbours::renewTickSubscriptions;
        ChartNeighbours::renewTickSubscriptions = ChartWindowManager::renewChartTicks;
        WorldScene* world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        // A step of zero length gives scheduled work its turn without moving time on.
        scheduler()->update(0);
    }

    void TearDown() override
    {
        // The panes go back first, while the renewal hook and the base fixture are still in place;
        // the base teardown comes last, the reverse of the setup.
        manager->resetAllWindows();
        FavoritesData::getInstance()->clearLists();
        ChartNeighbours::renewTickSubscriptions = m_renewBefore;
        ChartTest::TearDown();
    }
    std::function<void()> m_renewBefore;

    // Returns whatever the manager answers: a pane from the pool, or with the pool empty a pane
    // that already shows something else. Callers that need a fresh pane have to watch the pool.
    ChartWindow* open(const std::string& code, ChartWindow* target = nullptr)
    {
        return manager->addStock(symbol(code), Vec2(50, 560), true, target, false);
    }

    // Keeps the manager's own order, so a comparison with this list checks the position of the
    // panes as well as their codes.
    std::vector<std::string> shownCodes() const
    {
        std::vector<std::string> codes;
        for (const ChartWindow* pane : manager->getShownWindows())
            codes.push_back(pane->getCode());
        return codes;
    }

    // Gold and euro panes open, what their drawing tools heard so far
    // forgotten.
    std::pair<FakeDrawingTools&, FakeDrawingTools&> openGoldAndEuro()
    {
        FakeDrawingTools& gold = parts->toolsOf(open("XAUUSD.GOODS"));
        FakeDrawingTools& euro = parts->toolsOf(open("EURUSD.FXCM"));
        // Cleared once both panes are open, so anything the second opening caused on the first
        // pane is forgotten too.
        gold.calls.clear();
        euro.calls.clear();
        return {gold, euro};
    }

    // An empty pool or one with a single pane counts as sorted, so tests that care about the size
    // check it separately.
    bool poolSorted() const
    {
        const std::vector<ChartWindow*>& pool = manager->getPooledWindows();
        return std::is_sorted(pool.begin(), pool.end(), [](const ChartWindow* a, const ChartWindow* b) {
            return a->getPaneId() < b->getPaneId();
        });
    }

    // Fetched when the fixture object is built, before SetUp runs, which is why SetUp can already
    // pass it on.
    ChartWindowManager* manager = ChartWindowManager::getInstance();
};

TEST_F(ChartWindowManagerTest, ThePoolOfNineWaitsHiddenAndOutOfUse)
{
    const std::vector<ChartWindow*>& pool = manager->getPooledWindows();
    ASSERT_EQ(pool.size(), 9u);
    EXPECT_TRUE(poolSorted());
    for (const ChartWindow* pane : pool) {
        EXPECT_FALSE(pane->isVisible());
        EXPECT_FALSE(pane->isInUse());
        // Waiting panes stay children of the world scene: they are hidden rather than taken out of
        // the tree.
        EXPECT_EQ(pane->getParent(), WorldScene::getInstance());
    }
}

TEST_F(ChartWindowManagerTest, OpeningTakesTheLowestPooledPaneAndClosingTheOnlyOneIsRefused)
{
    // Read before opening, since opening takes this pane out of the pool. The front is the lowest
    // id because the pool is kept sorted.
    const uint16_t lowest = manager->getPooledWindows().front()->getPaneId();
    ChartWindow* gold = open("XAUUSD.GOODS");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getPaneId(), lowest);
    EXPECT_TRUE(gold->isInUse());
    EXPECT_TRUE(gold->isVisible());
    EXPECT_EQ(manager->getSelectedWindow(), gold);
    EXPECT_EQ(parts->tabPanes(), std::vector<ChartWindow*>{gold});
    // A lone pane has no window buttons, matching the refusal below; they are allowed from the
    // second pane on and withdrawn when one is left again.
    EXPECT_FALSE(gold->areWindowButtonsAllowed());

    EXPECT_FALSE(manager->removeStock(gold, true));
    EXPECT_EQ(shownCodes(), std::vector<std::string>{"XAUUSD.GOODS"});
    EXPECT_TRUE(gold->isInUse());

    ChartWindow* euro = open("EURUSD.FXCM");
    ChartWindow* silver = open("XAGUSD.GOODS");
    EXPECT_TRUE(gold->areWindowButtonsAllowed());
    EXPECT_TRUE(manager->removeStock(euro, true));
    EXPECT_TRUE(poolSorted());
    // Gold, euro and silver took the three lowest ids in turn, so the returned euro pane sorts
    // ahead of the six still waiting. Appending it at the end would break the rule that the next
    // opening gets the lowest id.
    EXPECT_EQ(manager->getPooledWindows().front(), euro);
    EXPECT_FALSE(euro->isInUse());
    EXPECT_EQ(euro->getStockButton(), nullptr);
    EXPECT_EQ(parts->tabPanes(), (std::vector<ChartWindow*>{gold, silver}));

    // The selected pane closes: the first one left is shown instead; the
    // last one left may not close and fills the chart area.
    EXPECT_TRUE(manager->removeStock(gold, true));
    EXPECT_TRUE(poolSorted());
    EXPECT_EQ(shownCodes(), std::vector<std::string>{"XAGUSD.GOODS"});
    EXPECT_EQ(manager->getSelectedWindow(), silver);
    EXPECT_TRUE(silver->isMaximized());
    EXPECT_TRUE(WorldScene::getInstance()->isFullScreen());
    EXPECT_FALSE(silver->areWindowButtonsAllowed());
}

// The panes' symbols for the price ticks: the panes in use only; the ticks
// follow a pane that comes into use, one that goes out of it and one that
// shows another symbol.
TEST_F(ChartWindowManagerTest, ThePaneSymbolsAreThoseOfThePanesInUse)
{
    // A reference to the handler's own list, so later checks see each renewal without fetching it
    // again.
    std::vector<std::string>& ticks = CHandleMsg::getInstance()->tickCodes();
    ticks.clear();
    std::vector<std::string> codes;
    manager->collectPaneSymbols(codes);
    EXPECT_TRUE(codes.empty());
    ChartWindow* gold = open("XAUUSD.GOODS");
    ChartWindow* euro = open("EURUSD.FXCM");
    // Euro comes first although gold was opened first: the tick list is in alphabetical order, not
    // in opening order.
    EXPECT_EQ(ticks, (std::vector<std::string>{"EURUSD.FXCM", "XAUUSD.GOODS"}));
    ASSERT_TRUE(manager->removeStock(euro, true));
    EXPECT_EQ(ticks, std::vector<std::string>{"XAUUSD.GOODS"});
    open("XAGUSD.GOODS");
    manager->collectPaneSymbols(codes);
    // Sorted here so that the check does not depend on the order in which the panes are collected,
    // and so that the list can be compared with the ticks.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"XAGUSD.GOODS", "XAUUSD.GOODS"}));
    EXPECT_EQ(ticks, codes);
    // A pane switched to another symbol: the ticks of the new one, not of
    // the one it showed.
    gold->setStock(symbol("USDJPY.FXCM"), true);
    // Nobody called the manager for this switch: the pane itself renews the ticks through the hook
    // that SetUp installed.
    EXPECT_EQ(ticks, (std::vector<std::string>{"USDJPY.FXCM", "XAGUSD.GOODS"}));
    // The list belongs to a singleton, so it is emptied for the tests that follow.
    ticks.clear();
}

TEST_F(ChartWindowManagerTest, WithThePoolEmptyTheLastShownPaneTakesTheSymbol)
{
    // Nine openings use up the pool of nine; the default list must hold at least that many
    // symbols.
    for (size_t i = 0; i < 9; ++i)
        open(Quorvan::DefaultSymbolList[i]);
    ASSERT_TRUE(manager->getPooledWindows().empty());
    ChartWindow* last = manager->getShownWindows().back();
    // The tenth symbol replaces what the last pane showed: the same pane comes back, the count
    // stays at nine and the first pane keeps its symbol.
    EXPECT_EQ(open("USDJPY.FXCM"), last);
    EXPECT_EQ(last->getCode(), "USDJPY.FXCM");
    EXPECT_EQ(manager->getShownWindows().size(), 9u);
    EXPECT_EQ(manager->getShownWindows().front()->getCode(), Quorvan::DefaultSymbolList[0]);
}

TEST_F(ChartWindowManagerTest, AnUnknownSymbolOpensNothing)
{
    // A null symbol is turned down before a pane leaves the pool, so the pool still counts nine
    // afterwards.
    EXPECT_EQ(manager->addStock(nullptr, Vec2(), true, nullptr, true), nullptr);
    EXPECT_TRUE(manager->getShownWindows().empty());
    EXPECT_EQ(manager->getPooledWindows().size(), 9u);
}

TEST_F(ChartWindowManagerTest, ALayoutIsFilledFromTheFavouritesThenTheDefaultsSkippingShownCodes)
{
    FavoritesData::getInstance()->addFavorites(symbol("EURUSD.FXCM"), false);
    ChartWindow* gold = open("XAUUSD.GOODS");
    gold->setInLayout(true);
    manager->showLayoutWindows(4, true);
    // Four places: gold keeps the first, the favourite takes the second and the defaults supply
    // two more. Default 0 is missing from the result because a code already on show is passed
    // over.
    EXPECT_EQ(shownCodes(), (std::vector<std::string>{"XAUUSD.GOODS", "EURUSD.FXCM", Quorvan::DefaultSymbolList[1],
                                                      Quorvan::DefaultSymbolList[2]}));
    // Without fill the layout shows fewer.
    manager->showLayoutWindows(2, false);
    // Four panes were shown and the layout has room for two, so 4 - 2 = 2 are hidden.
    EXPECT_EQ(manager->countHiddenWindows(), 2);
}

TEST_F(ChartWindowManagerTest, DigitAndLetterKeysStartTheirToolsOnTheSelectedPane)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    FakeDrawingTools& tools = parts->toolsOf(gold);
    // Tools start only on bars.
    manager->onDrawingToolKey(80);
    KLineBar bar;
    bar.time = 1700000040;
    bar.open = bar.high = bar.low = bar.close = 2300;
    gold->getStore().setAllHours(true);
    gold->onKLineList({bar});
    // Forgets what opening the pane and loading the bar recorded, so that the list below holds the
    // results of the key loop alone.
    tools.calls.clear();
    // The expected starts fit two runs of codes: from 76 the tool is the code minus 75, so 80
    // gives 5 and 85 gives 10; from 124 it is the code minus 113, so 124 gives 11 and 141 gives
    // 28. The codes 75 and 155 lie outside and start nothing.
    for (int key : {80, 124, 76, 85, 141, 142, 154, 75, 155})
        manager->onDrawingToolKey(key);
    // 142 and 154 would be tools 29 and 41: only ids up to 30 name a tool.
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"start 5", "start 11", "start 1", "start 10", "start 28",
                                                     "start 29"}));
}

TEST_F(ChartWindowManagerTest, CopyPutsTheVisibleRangeOnTheClipboardForServedPeriods)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    // The nodes are built by hand instead of by a store, so the second one needs its index set.
    // The view gets the address of the local vector, so nodes and vector must live as long as the
    // view may read them.
    KLineNode first(uint32_t(1700000000));
    KLineNode last(uint32_t(1700003540));
    last.index = 1;
    std::vector<KLineNode*> bars{&first, &last};
    gold->getKLineView()->setNodes(&bars);
    // The copied range is that of the visible bars, so they have to be laid out before the copy.
    ASSERT_EQ(gold->getKLineView()->layoutVisibleBars(), 2);
    manager->copyChartInfo();
    EXPECT_EQ(CCCursorTextField::getClipboardText(),
              R"({"code":"XAUUSD.GOODS", "time":1, "start":1700000000, "end":1700003540})");
    EXPECT_EQ(takeTips(), std::vector<std::string>{"Code XAUUSD.GOODS info copy to clipboard! 5"});

    gold->changePeriod(11, false);
    manager->copyChartInfo();
    // A refused copy leaves the clipboard alone: it still holds the text of the copy before, with
    // period 1.
    EXPECT_EQ(CCCursorTextField::getClipboardText(),
              R"({"code":"XAUUSD.GOODS", "time":1, "start":1700000000, "end":1700003540})");
    EXPECT_EQ(takeTips(),
              std::vector<std::string>{"Copy [XAUUSD.GOODS] info failed! Unsupported K-line period! \nOnly:1min,5min,"
                                       "30min,1hour,daily,weekly,monthly,quarterly,annual 6"});

    // No bar in view: the range is 0 to 0. The period's new store replaces
    // the bars in the view.
    gold->changePeriod(7, false);
    manager->copyChartInfo();
    EXPECT_EQ(CCCursorTextField::getClipboardText(), R"({"code":"XAUUSD.GOODS", "time":7, "start":0, "end":0})");
}

TEST_F(ChartWindowManagerTest, PushesGoByCodeAndDataPeriodAndHistoryRepliesByPaneId)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    ChartWindow* goldDaily = open("EURUSD.FXCM");
    // Switching the second pane from euro to gold gives two panes of one symbol that differ in
    // period alone, so the code cannot be what tells them apart below.
    goldDaily->setStock(symbol("XAUUSD.GOODS"), false);
    goldDaily->changePeriod(7, false);
    for (ChartWindow* pane : {gold, goldDaily})
        pane->getStore().setAllHours(true);
    KLineBar bar;
    bar.time = 1700000040;
    bar.open = bar.high = bar.low = bar.close = 2300;
    manager->onKLinePush("XAUUSD.GOODS", bar, 1);
    EXPECT_EQ(gold->getStore().sortedNodes().size(), 1u);
    EXPECT_TRUE(goldDaily->getStore().empty());
    // No pane shows gold at period 5, so the push is dropped rather than given to a pane of the
    // same symbol.
    manager->onKLinePush("XAUUSD.GOODS", bar, 5);
    EXPECT_TRUE(goldDaily->getStore().empty());

    // Both panes show gold, but the reply names one pane id and completes the history of that pane
    // alone, even with an empty list.
    manager->onGetHistoryFileName("XAUUSD.GOODS", 7, goldDaily->getPaneId(), 0, 0xFF, {}, true);
    EXPECT_TRUE(goldDaily->isHistoryComplete());
    EXPECT_FALSE(gold->isHistoryComplete());
}

// A reply asked before the pane moved to another period or symbol belongs
// to bars that the pane no longer shows: its files never reach the new store.
TEST_F(ChartWindowManagerTest, AHistoryReplyOfAnEarlierPeriodOrSymbolIsDropped)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    gold->changePeriod(5, false);
    struct Case {
        const char* code;
        uint8_t period;
        bool taken;
    };
    // The pane id is right in all three cases, so the first two are turned down by period and by
    // code alone. The accepted case shows that the reply is otherwise good.
    for (const Case& c : {Case{"XAUUSD.GOODS", 1, false}, Case{"EURUSD.FXCM", 5, false},
                          Case{"XAUUSD.GOODS", 5, true}}) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.period));
        gold->changePeriod(5, false); // a fresh history
        // Without this check a history left complete by an earlier round would make the result
        // below meaningless.
        ASSERT_FALSE(gold->isHistoryComplete());
        manager->onGetHistoryFileName(c.code, c.period, gold->getPaneId(), 0, 0xFF, {}, true);
        EXPECT_EQ(gold->isHistoryComplete(), c.taken);
    }
}

TEST_F(ChartWindowManagerTest, ResetReturnsEveryPaneToTheSortedPool)
{
    open("XAUUSD.GOODS");
    open("EURUSD.FXCM");
    // The rule that the last pane may not close does not hold here: reset empties the shown list
    // and leaves nothing selected.
    manager->resetAllWindows();
    EXPECT_TRUE(manager->getShownWindows().empty());
    EXPECT_EQ(manager->getPooledWindows().size(), 9u);
    EXPECT_TRUE(poolSorted());
    EXPECT_EQ(manager->getSelectedWindow(), nullptr);
}

TEST_F(ChartWindowManagerTest, DrawingRepliesReachThePaneOfTheirCodeAndPeriodKey)
{
    // The pair holds references, so these names still mean the fakes themselves and see the calls
    // made later.
    auto [goldTools, euroTools] = openGoldAndEuro();
    manager->onDrawingServerReply(1, "XAUUSD.GOODS", 1, 9, {{4, "x"}});
    manager->onDrawingServerReply(2, "XAUUSD.GOODS", 5, 9, {});
    manager->onDrawingUploadReply(1, 10, "XAUUSD.GOODS", 1);
    manager->onDrawingModifyReply(0, 11, "XAUUSD.GOODS", 1);
    manager->onDrawingDeleteReply(1, 12, "EURUSD.FXCM", 1);
    // The reply with key 5 finds no pane, as both stand at period key 1, and the modify reply with
    // status 0 leaves no call either. Two of the four gold replies are therefore recorded.
    EXPECT_EQ(goldTools.calls, (std::vector<std::string>{"list 9 1", "uploaded 10"}));
    EXPECT_EQ(euroTools.calls, std::vector<std::string>{"deleted 12"});

    // Shared drawings ignore the period key.
    SettingData::getInstance()->sameDrawTool.set(true);
    manager->onDrawingServerReply(2, "XAUUSD.GOODS", 5, 9, {});
    // Put back before the check, since the setting is shared with the other tests.
    SettingData::getInstance()->sameDrawTool.set(false);
    EXPECT_EQ(goldTools.calls.back(), "local");
}

// A page of the bank's current orders reaches the chart windows through the
// bank's own announcement: the pane of the order's contract marks it, the
// other panes read nothing again.
TEST_F(ChartWindowManagerTest, BankOrdersMarkTheirContractsPaneOnly)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    ChartWindow* bank = open("Au(T+D).ICBCM");
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(gold, nullptr);
    FakeOrderRecords records;
    // Has to come before the page is parsed, or the announcement made by the parsing would find no
    // chart windows listening.
    ChartWindowManager::install();
    rapidjson::Document page;
    // Two orders of different contracts, with a pane open for the first one only. The contract id
    // carries no exchange suffix, while the pane's code is Au(T+D).ICBCM, so the match has to
    // bridge the two forms.
    page.Parse(R"J({"actual_row":2,"delegation_detail":[
        {"order_no":501,"order_type":1,"contract_id":"Au(T+D)","entrust_number":1,"status":3,"bs_flag":1},
        {"order_no":502,"order_type":1,"contract_id":"Ag(T+D)","entrust_number":1,"status":3}]})J");
    BusinessCommissionManager* deferred = BusinessCommissionManager::getTypeInstance3();
    deferred->parseCommissionList(page, *BusinessManager::getInstance());
    // The marker hook is taken off before the shared commission manager is emptied, so the
    // clearing does not reach the marks checked below.
    BankNeighbours::setMarkers(nullptr);
    deferred->clearData(true);
    const auto& marks = bank->getViewDecorations()->getOrderMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].number, 501);
    EXPECT_TRUE(gold->getViewDecorations()->getOrderMarks().empty());
    EXPECT_TRUE(records.asked.empty()) << "the demo records are not read again";
}

// A demo order report marks the shown panes of its symbol while order
// marks are on.
TEST_F(ChartWindowManagerTest, AnOrderReportMarksThePanesOfItsSymbol)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    ChartWindow* euro = open("EURUSD.FXCM");
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(euro, nullptr);
    SettingData::getInstance()->showTradePoint.set(true);
    DemoOrderReport report;
    // The id arrives as text and the mark carries it as the number 31. Code and exchange are
    // separate as well and together name the pane's XAUUSD.GOODS.
    report.orderId = "31";
    report.code = "XAUUSD";
    report.exchange = "GOODS";
    report.status = DemoOrderReport::kFilled;
    // Milliseconds: the cast comes before the multiplication because 1700000040000 does not fit
    // into 32 bits.
    report.orderTime = int64_t(1700000040) * 1000;
    report.price = report.price2 = 2310;
    manager->onOrderRecord(report);
    ASSERT_EQ(gold->getViewDecorations()->getOrderMarks().size(), 1u);
    EXPECT_EQ(gold->getViewDecorations()->getOrderMarks()[0].number, 31);
    EXPECT_TRUE(euro->getViewDecorations()->getOrderMarks().empty());

    manager->onOrderRecord(report);
    EXPECT_EQ(gold->getViewDecorations()->getOrderMarks().size(), 1u) << "the same order again";
    SettingData::getInstance()->showTradePoint.set(false);
    report.orderId = "32";
    manager->onOrderRecord(report);
    EXPECT_EQ(gold->getViewDecorations()->getOrderMarks().size(), 1u) << "marks off";
}

TEST_F(ChartWindowManagerTest, AlertLinesGoToThePanesOfTheAlertSymbol)
{
    auto [goldTools, euroTools] = openGoldAndEuro();
    WarnInfo alert;
    alert.warnId = 7;
    alert.code = "XAUUSD.GOODS";
    manager->updateWarnLines(alert);
    manager->onWarnTriggered(alert);
    // Stored before the removal, which looks ids up in the store: 7 is found there and leads to
    // the gold pane, 8 is not.
    FavoritesData::getInstance()->addWarning(alert);
    // An id the store does not know removes nothing.
    manager->removeWarnLines({7, 8});
    manager->removeAllWarnLines();
    // The first three calls concern the alert's symbol and reach gold alone. Removing all lines
    // goes by drawing type instead, so the euro pane hears of it too.
    EXPECT_EQ(goldTools.calls,
              (std::vector<std::string>{"update warn", "trigger", "remove warn 7", "remove type 28"}));
    EXPECT_EQ(euroTools.calls, std::vector<std::string>{"remove type 28"});
    // Removing the lines has also taken the alert itself out of the favourites store.
    EXPECT_EQ(FavoritesData::getInstance()->findWarning(7), nullptr);
}

}  // namespace

// The demo store's order reports reach the chart panes of their symbol in
// the running program.
#include "TransactionFixture.h"

#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/WorldNeighbours.h"

#include <gtest/gtest.h>

namespace {

// The world scene with the chart manager's pool, order marks shown, the
// symbol list loaded and the store registered as the trade gateway's.
class OrderRecordChartTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionPanelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadSymbols());
        ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/lineTypeBg.png"));
        ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/loadingLeft.png"));
        OrderRecordManager::install();
        WorldNeighbours::setCharts(charts);
        charts->createWindowPool(world);
        SettingData::getInstance()->showTradePoint.set(true);
    }

    void TearDown() override
    {
        charts->resetAllWindows();
        WorldNeighbours::setCharts(nullptr);
        const std::vector<ChartWindow*> panes = ChartWindow::registry();
        for (ChartWindow* pane : panes)
            pane->removeFromParent();
        TradeNeighbours::setOrders(nullptr);
        ChartNeighbours::setOrderRecords(nullptr);
        TransactionPanelTest::TearDown();
    }

    ChartWindow* open(const std::string& code)
    {
        return charts->addStock(StockData::getInstance()->getStockInfo(code), engine::Vec2(50, 560), true, nullptr,
                                false);
    }

    static size_t marksOf(ChartWindow* pane) { return pane->getViewDecorations()->getOrderMarks().size(); }

    ChartWindowManager* charts = ChartWindowManager::getInstance();
};

TEST_F(OrderRecordChartTest, ANewOrFilledTicketMarksThePanesOfItsSymbolOnly)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    ChartWindow* euro = open("EURUSD.FXCM");
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(euro, nullptr);
    ASSERT_EQ(marksOf(gold), 0u);

    DemoOrderReport ticket = report("41", DemoOrderReport::kNew);
    ticket.price2 = 0;
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, ticket));
    ASSERT_EQ(marksOf(gold), 1u);
    EXPECT_EQ(gold->getViewDecorations()->getOrderMarks()[0].number, 41);
    EXPECT_DOUBLE_EQ(gold->getViewDecorations()->getOrderMarks()[0].openPrice, 2000);
    EXPECT_EQ(marksOf(euro), 0u);

    // Filled at another price: the same mark moves to the fill.
    ticket.status = DemoOrderReport::kFilled;
    ticket.price2 = 2003.5;
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, ticket));
    ASSERT_EQ(marksOf(gold), 1u);
    EXPECT_DOUBLE_EQ(gold->getViewDecorations()->getOrderMarks()[0].openPrice, 2003.5);
}

// The reports of a list leave the marks to the one refresh at its end.
TEST_F(OrderRecordChartTest, AListOfReportsDoesNotMarkEachReport)
{
    ChartWindow* gold = open("XAUUSD.GOODS");
    ASSERT_NE(gold, nullptr);
    store()->flags().holdUpdates = true;
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, report("42", DemoOrderReport::kFilled)));
    store()->flags().holdUpdates = false;
    EXPECT_EQ(marksOf(gold), 0u);
    charts->refreshOrderMarkers();
    EXPECT_EQ(marksOf(gold), 1u);
}

} // namespace

/*
 * Feeds a tick panel and its order book with made-up quotes and checks the tabs, rows, colours and
 * scroll place that follow. A book quote arrives in two steps: the wire record goes into a shared
 * store, then an event or a direct call tells the panel that it came, with its kind and time. The
 * fixture swaps the program's hook for renewing tick subscriptions for a counter and puts the old
 * one back afterwards. One test drives the book view alone, without the panel.
 */
#include "ChartFixture.h"

#include "Classes/DataBase/AdvanceQuoteMap.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/StockFifthScrollView.h"
#include "Classes/UIModule/ChartWindow/StockTickPanel.h"
#include "Classes/UIModule/ChartWindow/StockTickScrollView.h"
#include "Classes/UIModule/ChartWindow/SubscribePanel.h"
#include "Classes/UIModule/ChartWindow/TickPanelRow.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using engine::Size;
using engine::Vec2;

// Five seconds into a minute, as 1700000045 = 60 * 28333334 + 5. Offsets of up to 5 stay in this
// minute, while + 60 and + 61 fall in the next.
constexpr uint32_t kTime = 1700000045;

// A block of wire values (little-endian 64-bit) as the quote carries it.
std::vector<uint8_t> wireBlock(const std::vector<uint64_t>& values, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    // Copies at most size bytes: spare values are cut off and a short list leaves zeros after it.
    // The bytes are in the host's order, so the block is little-endian only on such a machine.
    std::memcpy(bytes.data(), values.data(), std::min(size, values.size() * 8));
    return bytes;
}

class StockTickPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        m_renewBefore = ChartNeighbours::renewTickSubscriptions;
        // The hook is shared by the whole program while the lambda holds this, so TearDown must
        // replace it. The old value is saved before the first assertion here, because a failed one
        // ends SetUp but TearDown still runs.
        ChartNeighbours::renewTickSubscriptions = [this] { ++renewals; };
        panel = StockTickPanel::create(nullptr, SkinDataBase::getCurColor(8), 140, 300);
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel, 99);
        gold = symbol("XAUUSD.GOODS");
        bank = symbol("Au(T+D).ICBCM");
        ASSERT_NE(gold, nullptr);
        ASSERT_NE(bank, nullptr);
    }

    void TearDown() override
    {
        // What the program's start installed, for the tests after this.
        ChartNeighbours::renewTickSubscriptions = m_renewBefore;
        ChartTest::TearDown();
    }
    std::function<void()> m_renewBefore;

    void post(const std::string& code, uint8_t kind, uint32_t time)
    {
        // The event carries only a pointer to this local, so a listener may use it during the
        // dispatch but must not keep it.
        WorldScene::AdvanceUpdate update{kind, code, time};
        engine::EventCustom event(WorldScene::kAdvanceEvent);
        event.setUserData(&update);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    // Every bid level at 100 less per level below the price, asks above.
    static std::vector<uint64_t> fiveLevels(uint64_t price)
    {
        // Four runs of five: buy prices, buy volumes, sell prices, sell volumes. Prices are in
        // millionths, so from 2000000000 the bids run from 1999 down to 1995 and the asks from
        // 2001 up to 2005; volumes run from 10 to 50.
        std::vector<uint64_t> values;
        for (int side = 0; side < 4; ++side)
            for (uint64_t level = 1; level <= 5; ++level)
                values.push_back(side == 0   ? price - level * 1000000
                                 : side == 2 ? price + level * 1000000
                                             : level * 10);
        return values;
    }

    StockTickPanel* panel = nullptr;
    StockInfo* gold = nullptr;
    StockInfo* bank = nullptr;
    int renewals = 0;
};

TEST_F(StockTickPanelTest, TheOrderBookTabComesWithTheSymbolsFirstBookQuote)
{
    panel->setStock(gold);
    EXPECT_EQ(renewals, 1);
    panel->onShow();
    EXPECT_EQ(panel->getCurrentTab(), StockTickPanel::kTicksTab);
    EXPECT_FALSE(panel->getTab(StockTickPanel::kBookTab)->isVisible());

    gold->quote.last = 2000;
    gold->quote.change = 10;
    const std::vector<uint8_t> book = wireBlock(fiveLevels(2000000000), AdvanceQuote::kWireSize);
    // The event holds no prices, so the record has to be stored before the post that makes the
    // panel read it.
    AdvanceQuoteMap::getInstance()->addRecord(gold->fullKey, book.data());
    post("EURUSD.FXCM", 1, kTime);
    post(gold->fullKey, 1, 0);
    EXPECT_FALSE(panel->isOrderBookAvailable());
    EXPECT_TRUE(panel->getTickList()->getRecords().empty());

    post(gold->fullKey, 1, kTime);
    EXPECT_TRUE(panel->isOrderBookAvailable());
    EXPECT_EQ(panel->getCurrentTab(), StockTickPanel::kBookTab);
    EXPECT_TRUE(panel->getOrderBook()->isVisible());
    EXPECT_FALSE(panel->getTickList()->isVisible());
    EXPECT_EQ(panel->getTickList()->getRecords().size(), 1u);
    const auto& rows = panel->getOrderBook()->getRows();
    ASSERT_EQ(rows.size(), 10u);
    // Top row: the fifth ask; sixth row: the first bid. The reference is
    // 1990 (last less change): every level lies above it.
    EXPECT_EQ(tickRowValue(rows[0])->getString(), "2005.00");
    EXPECT_EQ(tickRowRightValue(rows[0])->getString(), "50");
    EXPECT_EQ(tickRowValue(rows[5])->getString(), "1999.00");
    EXPECT_EQ(tickRowValue(rows[5])->getColor(), SkinDataBase::getCurColor(1));

    // A kind-2 quote of a symbol outside the bank changes nothing.
    post(gold->fullKey, 2, kTime + 1);
    EXPECT_EQ(panel->getBookKind(), 1);

    // A new symbol starts again on the ticks.
    panel->setStock(bank);
    EXPECT_FALSE(panel->isOrderBookAvailable());
    EXPECT_EQ(panel->getCurrentTab(), StockTickPanel::kTicksTab);
    EXPECT_TRUE(panel->getTickList()->getRecords().empty());
}

TEST_F(StockTickPanelTest, ABankSymbolGetsTwentyRowsFromTheDeepestSellDownToTheDeepestBuy)
{
    std::vector<uint64_t> values(2, 0);
    // After the two leading zeros come four runs of ten, prices and volumes in turn. A volume
    // equals its level, so the "10" in both end rows shows that each holds level 10.
    for (int side = 0; side < 4; ++side)
        for (uint64_t level = 1; level <= 10; ++level)
            values.push_back(side % 2 == 0 ? 545000000 + level : level);
    const std::vector<uint8_t> record = wireBlock(values, IcbcRecord::kWireSize);
    IcbcData::getInstance()->addRecord(bank->fullKey, record.data());
    panel->setStock(bank);
    panel->onShow();
    panel->onAdvanceQuote(kTime, 2);
    EXPECT_EQ(panel->getBookKind(), 2);
    const StockFifthScrollView* book = panel->getOrderBook();
    ASSERT_EQ(book->getRows().size(), 20u);
    EXPECT_EQ(book->getRowKey(0), "stockTickSell10");
    EXPECT_EQ(book->getRowKey(9), "stockTickSell1");
    EXPECT_EQ(book->getRowKey(10), "stockTickBuy1");
    EXPECT_EQ(book->getRowKey(19), "stockTickBuy10");
    EXPECT_EQ(tickRowRightValue(book->getRows()[0])->getString(), "10");
    EXPECT_EQ(tickRowRightValue(book->getRows()[19])->getString(), "10");
}

TEST_F(StockTickPanelTest, EmptyLevelsShowDashesAndInversionSwapsTheColours)
{
    StockFifthScrollView* book = StockFifthScrollView::create(Size(140, 280), 28);
    ASSERT_NE(book, nullptr);
    scene->addChild(book);
    book->setStock(gold);
    book->buildRows(StockFifthScrollView::kFiveLevels);
    AdvanceQuote five;
    // Sell levels run downwards from the top row, so index 4 fills row 0 and index 0 fills row 4.
    // Against the reference of 2000, the price 2010 lies above and 1990 below; 2000 equals it and
    // takes colour 5, as the dashes do, which the inversion leaves alone.
    five.sellPrices[4] = 0;
    five.sellVolumes[4] = 0;
    five.sellPrices[0] = 2010000000;
    five.buyPrices[0] = 1990000000;
    five.buyPrices[1] = 2000000000;
    const IcbcRecord none;
    struct Case {
        bool inverted;
        int above;
        int below;
    };
    for (const Case& c : {Case{false, 1, 2}, Case{true, 2, 1}}) {
        book->setColorInverted(c.inverted);
        book->updateLevels(StockFifthScrollView::kFiveLevels, five, none, 2000.0f);
        const auto& rows = book->getRows();
        EXPECT_EQ(tickRowValue(rows[0])->getString(), "--");
        EXPECT_EQ(tickRowRightValue(rows[0])->getString(), "--");
        EXPECT_EQ(tickRowValue(rows[0])->getColor(), SkinDataBase::getCurColor(5));
        EXPECT_EQ(tickRowValue(rows[4])->getColor(), SkinDataBase::getCurColor(c.above));
        EXPECT_EQ(tickRowValue(rows[5])->getColor(), SkinDataBase::getCurColor(c.below));
        EXPECT_EQ(tickRowValue(rows[6])->getColor(), SkinDataBase::getCurColor(5));
    }
    // 3 is not a kind the view has rows for; the old rows must go rather than stay.
    book->buildRows(3);
    EXPECT_TRUE(book->getRows().empty());
}

TEST_F(StockTickPanelTest, TheDistributionShowsSharedLabelsOnceAndKeepsItsScrollWithinAMinute)
{
    gold->defaultSubscribed = true;
    panel->setStock(gold);
    panel->onShow();
    ASSERT_TRUE(panel->isDistributionAvailable());
    EXPECT_TRUE(panel->getTab(StockTickPanel::kDistributionTab)->isVisible());
    panel->onTabClick(StockTickPanel::kDistributionTab);
    EXPECT_EQ(renewals, 2);
    SubscribePanel* view = panel->getDistribution();
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(panel->getTickList()->isVisible());

    // Enough rows to scroll.
    TickPanelList first;
    TickPanelList second;
    // p3 is in both lists, so 40 + 2 labels give 41 rows: the first list from its end to its
    // start, then what only the second has.
    for (int i = 0; i < 40; ++i) {
        first.texts.push_back("p" + std::to_string(i));
        first.numbers.push_back(uint16_t(i + 1));
    }
    second.texts = {"p3", "q1"};
    second.numbers = {7, 9};
    panel->setSubscribeData(first, second, kTime);
    const std::vector<std::string>& rows = panel->getRowLabels();
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows.front(), "p39");
    EXPECT_EQ(rows[39], "p0");
    EXPECT_EQ(rows[40], "q1");
    // With content taller than the view this offset is negative and shows the top; 0 shows the
    // bottom and half of it the middle.
    const float lowest = view->minContainerOffset().y;
    ASSERT_LT(lowest, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.5f * lowest);

    // The first data starts a minute: the next data is centred once more.
    panel->setSubscribeData(first, second, kTime + 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.5f * lowest);
    // The user scrolls to the top; data of the same minute keeps it there.
    view->setContentOffset(Vec2(0, lowest), false);
    EXPECT_FLOAT_EQ(view->getScrollRatio(), 1.0f);
    panel->setSubscribeData(first, second, kTime + 5);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
    // The first data of a new minute marks the next one to be re-centred.
    panel->setSubscribeData(first, second, kTime + 60);
    panel->setSubscribeData(first, second, kTime + 61);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.5f * view->minContainerOffset().y);

    // An empty list or a zero time never reaches the chart.
    const std::vector<std::string> kept = rows;
    panel->setSubscribeData(first, TickPanelList{}, kTime + 70);
    panel->setSubscribeData(second, first, 0);
    // kept is a copy because rows refers to the panel's own list and would change along with it.
    EXPECT_EQ(panel->getRowLabels(), kept);
    // The flag was set on a symbol the fixture only points to, so it is put back for later users.
    gold->defaultSubscribed = false;
}

}  // namespace

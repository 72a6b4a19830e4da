/*
 * Feeds price ticks to a scrolling tick list and checks both what it stores and what its rows
 * show. SetUp() puts one list into the scene, 240 high with rows of 30, and gives it a symbol with
 * two decimals. The tests then add quotes at chosen seconds through tick() and read getRecords(),
 * where the newest record stands at index 0. A record with a count of 0 is a tick; a higher count
 * marks the summary of a finished minute. rowTexts() reads the labels of a record's row, which
 * exists only while the record is near the visible part.
 */
#include "ChartFixture.h"

#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/ChartWindow/StockTickScrollView.h"
#include "Classes/UIModule/ChartWindow/TickPanelRow.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;

// A minute on the hour (UTC) and a tick list in the scene for XAUUSD.GOODS.
constexpr uint32_t kMinute = 1700000040;

class StockTickScrollViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // The member hides the fixture function of the same name, so the call has to be qualified.
        symbol = ChartTest::symbol("XAUUSD.GOODS");
        ASSERT_NE(symbol, nullptr);
        symbol->decimals = 2;
        list = StockTickScrollView::create(Size(140, 240), 30);
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
        list->setStock(symbol);
        list->setViewSize(Size(140, 240));
    }

    // The default change is a rise; a test passes its own where the third column or the value's
    // colour matters.
    void tick(uint32_t time, float last, float change = 1.0f)
    {
        QuoteRecord quote;
        quote.last = last;
        quote.change = change;
        list->addTick(time, quote);
    }

    // The texts of the row showing the record.
    std::vector<std::string> rowTexts(size_t record)
    {
        // An empty result means that the record has no row at present.
        ScrollViewItem* row = list->rowOfRecord(record);
        if (row == nullptr)
            return {};
        return {tickRowCaption(row)->getString(), tickRowValue(row)->getString(),
                tickRowRightValue(row)->getString()};
    }

    StockInfo* symbol = nullptr;
    StockTickScrollView* list = nullptr;
};

TEST_F(StockTickScrollViewTest, ATickOfTheSameSecondUpdatesTheTopRowInsteadOfAddingOne)
{
    tick(kMinute + 5, 2000.5f, 1.5f);
    tick(kMinute + 5, 2001.25f, 2.25f);
    ASSERT_EQ(list->getRecords().size(), 1u);
    EXPECT_FLOAT_EQ(list->getRecords()[0].price, 2001.25f);
    const std::vector<std::string> texts = rowTexts(0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "2001.25");
    EXPECT_EQ(texts[2], "2.25");
}

TEST_F(StockTickScrollViewTest, AnUnchangedPriceInTheSameMinuteAddsNoRowAndAChangedOneDoes)
{
    tick(kMinute + 5, 2000.5f);
    tick(kMinute + 9, 2000.5f);
    EXPECT_EQ(list->getRecords().size(), 1u);
    tick(kMinute + 12, 2000.75f);
    ASSERT_EQ(list->getRecords().size(), 2u);
    EXPECT_EQ(list->getRecords()[0].time, kMinute + 12);
    EXPECT_EQ(list->getRecords()[0].count, 0);
}

TEST_F(StockTickScrollViewTest, TheFirstTickOfANewMinuteFirstPutsInASummaryOfThePreviousMinute)
{
    selectTimeZone(0);
    tick(kMinute + 5, 2000.0f);
    tick(kMinute + 20, 2010.0f);
    tick(kMinute + 40, 2020.0f);
    // 65 seconds lies in the next minute, so this one call adds two records. From the newest on,
    // the list holds the new tick, the summary and the three older ticks: five in all.
    tick(kMinute + 65, 2030.0f, -1.0f);
    const std::deque<TickRecord>& records = list->getRecords();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].count, 0);
    EXPECT_EQ(records[1].count, 3);
    EXPECT_EQ(records[1].time, kMinute + 40);
    EXPECT_EQ(records[1].first, 1);

    // Summary: the minute in the display zone (UTC+8), the tick count in the
    // price column, "---" as the first summary's change, value colours.
    const std::vector<std::string> summary = rowTexts(1);
    ASSERT_EQ(summary.size(), 3u);
    // kMinute is 22:14:00 UTC, and eight hours later the clock shows 06:14.
    EXPECT_EQ(summary[0], "06:14");
    EXPECT_EQ(summary[1], "3");
    EXPECT_EQ(summary[2], "---");
    EXPECT_EQ(tickRowValue(list->rowOfRecord(1))->getColor(), SkinDataBase::getCurColor(5));
    // A falling tick takes the down colour.
    EXPECT_EQ(tickRowValue(list->rowOfRecord(0))->getColor(), SkinDataBase::getCurColor(2));

    // The next summary shows the change against the price of the last one.
    tick(kMinute + 130, 2050.0f);
    // The finished minute held only the tick at 65 seconds. From 2020 to 2030 is about 0.495
    // percent, which the row rounds to 0.50.
    ASSERT_EQ(list->getRecords()[1].count, 1);
    EXPECT_EQ(list->getRecords()[1].first, 0);
    EXPECT_NEAR(list->getRecords()[1].change, (2030.0f - 2020.0f) / 2020.0f * 100, 1e-4);
    EXPECT_EQ(rowTexts(1)[2], "0.50");
}

TEST_F(StockTickScrollViewTest, ANewSymbolStartsAgainWithAFirstSummary)
{
    tick(kMinute + 5, 2000.0f);
    tick(kMinute + 65, 2001.0f);
    list->setStock(symbol);
    // Setting a stock empties the list even when the symbol is the same one as before.
    EXPECT_TRUE(list->getRecords().empty());
    tick(kMinute + 125, 2002.0f);
    tick(kMinute + 185, 2003.0f);
    ASSERT_EQ(list->getRecords().size(), 3u);
    EXPECT_EQ(list->getRecords()[1].first, 1);
}

TEST_F(StockTickScrollViewTest, TheListNeverHoldsMoreThan250Records)
{
    // The price changes with each tick, so none is skipped, and the 400 ticks alone exceed the
    // limit.
    for (uint32_t i = 0; i < 400; ++i) {
        tick(kMinute + i * 7, 2000.0f + float(i));
        ASSERT_LE(list->getRecords().size(), StockTickScrollView::kMaxRecords);
    }
    EXPECT_EQ(list->getRecords().size(), StockTickScrollView::kMaxRecords);
    EXPECT_EQ(list->getRecords()[0].time, kMinute + 399 * 7);
    // Only the rows that fit the view are built.
    EXPECT_EQ(list->getRows().size(), size_t(240 / 30 + 2));
}

TEST_F(StockTickScrollViewTest, RowsFollowTheRecordsAsTheListScrolls)
{
    // The 40 ticks stay within one minute, so no summary joins them and record 39 is the first
    // tick, at 2000.
    for (uint32_t i = 0; i < 40; ++i)
        tick(kMinute + i, 2000.0f + float(i));
    ASSERT_NE(list->rowOfRecord(0), nullptr);
    EXPECT_EQ(list->rowOfRecord(30), nullptr);
    // To the bottom of the content: the oldest records get the rows.
    list->setContentOffset(engine::Vec2(0, 0), false);
    const size_t last = list->getRecords().size() - 1;
    ASSERT_NE(list->rowOfRecord(last), nullptr);
    EXPECT_EQ(list->rowOfRecord(0), nullptr);
    EXPECT_EQ(rowTexts(last)[1], "2000.00");
}

}  // namespace

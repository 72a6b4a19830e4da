#include "Classes/DataBase/CTradingPeriod.h"
#include "Classes/DataBase/DataBaseTestSupport.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "ExchangeClock.h"
#include "TestPane.h"
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>

namespace {

KLineBar barAt(uint32_t time, float open, float high, float low, float close, uint64_t volume)
{
    KLineBar bar;
    bar.time = time;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    return bar;
}

// A bar whose prices follow its minute, so that every bar differs.
KLineBar minuteBar(uint32_t time, uint64_t volume = 10)
{
    const float price = 100.0f + float(time / 60 % 50);
    return barAt(time, price, price + 2, price - 1, price + 1, volume);
}

// Bars of the step from first, count of them, oldest first.
std::vector<KLineBar> barsFrom(uint32_t first, uint32_t step, int count)
{
    std::vector<KLineBar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(minuteBar(first + uint32_t(i) * step, 10 + uint64_t(i)));
    return bars;
}

const uint32_t kTuesday = beijing(2024, 3, 5, 0, 0);
constexpr uint32_t kMinute = 60;

uint32_t at(int hour, int minute) { return kTuesday + uint32_t(hour * 3600 + minute * 60); }

// The pane's history requests need the gateway's dispatcher, which needs
// the scheduler; no link is up, so nothing is sent.
class BarStoreTest : public InEveryZone {
protected:
    void SetUp() override
    {
        InEveryZone::SetUp();
        engine::Director::getInstance();
        // The gold of the bank trades 09:00-11:30 on weekdays.
        ASSERT_TRUE(CTradingPeriod::getInstance()->loadConfig(*streamOf(
            databaseOf(XcKind::Periods, "ICBCM 0 0 09:00-11:30 09:00-11:30 -- -- -- -- . .\n"))));
    }
    void TearDown() override
    {
        CHandleMsg::destroyInstance();
        engine::Director::destroyInstance();
    }

    TestPane pane;
    BarStore& store = pane.store;
};
ZONED_SUITE(BarStoreTest);

TEST_P(BarStoreTest, ASourceBarMergedAgainAddsOnlyWhatItGained)
{
    pane.open("XAUUSD.GOODS", 14); // 15 minutes of 5-minute bars
    store.addBars({barAt(at(10, 0), 10, 12, 9, 11, 100)}, 3, 0);
    KLineNode* built = store.findNode(at(10, 0));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->volume, 100u);

    EXPECT_EQ(store.mergeSourceBar(nullptr, barAt(at(10, 0), 10, 12, 9, 11.5f, 150)), nullptr);
    EXPECT_EQ(built->volume, 150u);
    EXPECT_EQ(store.mergeSourceBar(nullptr, barAt(at(10, 5), 11, 12, 10, 10.5f, 20)), nullptr);
    EXPECT_EQ(built->volume, 170u);
    EXPECT_EQ(built->close, 10.5f);
    EXPECT_EQ(built->lastSourceTime, at(10, 5));

    // An older source bar widens high and low and keeps volume and close.
    EXPECT_EQ(store.mergeSourceBar(nullptr, barAt(at(10, 0), 1, 30, 2, 3, 999)), nullptr);
    EXPECT_EQ(built->volume, 170u);
    EXPECT_EQ(built->close, 10.5f);
    EXPECT_EQ(built->high, 30);
    EXPECT_EQ(built->low, 2);
    EXPECT_EQ(built->open, 10); // the open never moves

    // A bar of a key without a node: a new node, not stored.
    KLineNode* made = store.mergeSourceBar(built, barAt(at(10, 17), 7, 8, 6, 7.5f, 5));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->time, at(10, 15));
    EXPECT_EQ(made->lastSourceTime, at(10, 17));
    EXPECT_EQ(made->lastSourceVolume, 5u);
    EXPECT_EQ(store.findNode(at(10, 15)), nullptr);
    delete made;
}

TEST_P(BarStoreTest, ServedBarsAreSortedNumberedAndCounted)
{
    pane.open("XAUUSD.GOODS", 2);
    std::vector<KLineBar> bars = barsFrom(at(10, 0), 5 * kMinute, 6);
    std::reverse(bars.begin(), bars.end()); // any order sorts
    store.addBars(bars, 7, 0);
    const std::vector<uint32_t> times = pane.times();
    ASSERT_EQ(times.size(), 6u);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    for (size_t i = 0; i < 6; ++i) {
        const KLineNode* node = store.sortedNodes()[i];
        EXPECT_EQ(node->index, int(i));
        EXPECT_EQ(node->requestNumber, 7);
        EXPECT_EQ(store.findNode(node->time), node);
    }
    EXPECT_EQ(store.oldestAskedTime(), at(10, 0) - 1);
    EXPECT_EQ(pane.finished, (std::vector<std::pair<int, bool>>{{6, false}}));

    // The same bars again and two older ones: two added, the rest updated.
    std::vector<KLineBar> more = barsFrom(at(9, 50), 5 * kMinute, 8);
    more.back().close = 1;
    store.addBars(more, 6, 125.5f);
    EXPECT_EQ(pane.times().size(), 8u);
    EXPECT_EQ(pane.finished.back(), std::make_pair(2, true));
    EXPECT_EQ(store.sortedNodes()[0]->requestNumber, 6);
    EXPECT_EQ(store.sortedNodes()[7]->requestNumber, 6);
    EXPECT_EQ(store.lastClose(0), 125.5f); // the caller's last close wins
    EXPECT_EQ(store.oldestAskedTime(), at(9, 50) - 1);

    // Rising flags follow the close before; the first against the newest close.
    for (size_t i = 0; i < 8; ++i) {
        KLineNode probe(0);
        probe.setValues(store.sortedNodes()[i]->open, store.sortedNodes()[i]->high, store.sortedNodes()[i]->low,
                        store.sortedNodes()[i]->close, 1, i == 0 ? 125.5f : store.sortedNodes()[i - 1]->close,
                        false);
        EXPECT_EQ(store.sortedNodes()[i]->rising, probe.rising) << i;
    }
}

TEST_P(BarStoreTest, BuiltBarsGatherTheirSourceBarsOnce)
{
    pane.open("XAUUSD.GOODS", 14);
    const std::vector<KLineBar> hour = barsFrom(at(10, 0), 5 * kMinute, 12);
    store.addBars(hour, 4, 0);
    ASSERT_EQ(pane.times(), (std::vector<uint32_t>{at(10, 0), at(10, 15), at(10, 30), at(10, 45)}));
    auto expectBuilt = [&](int requestNumber) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const KLineNode* node = store.sortedNodes()[quarter];
            const KLineBar* first = &hour[quarter * 3];
            float high = 0;
            float low = 1e9f;
            uint64_t volume = 0;
            for (int i = 0; i < 3; ++i) {
                high = std::max(high, first[i].high);
                low = std::min(low, first[i].low);
                volume += first[i].volume;
            }
            EXPECT_EQ(node->open, first[0].open) << quarter;
            EXPECT_EQ(node->close, first[2].close) << quarter;
            EXPECT_EQ(node->high, high) << quarter;
            EXPECT_EQ(node->low, low) << quarter;
            EXPECT_EQ(node->volume, volume) << quarter;
            EXPECT_EQ(node->requestNumber, requestNumber) << quarter;
        }
    };
    expectBuilt(4);

    // The same file again and an older one: the built bars come out the
    // same, the new ones take the new request number.
    std::vector<KLineBar> older = barsFrom(at(9, 30), 5 * kMinute, 6);
    store.addBars(hour, 4, 0);
    store.addBars(older, 3, 0);
    EXPECT_EQ(pane.times().size(), 6u);
    EXPECT_EQ(store.sortedNodes()[0]->requestNumber, 3);
    EXPECT_EQ(store.sortedNodes()[0]->time, at(9, 30));
    EXPECT_EQ(store.sortedNodes()[1]->volume, older[3].volume + older[4].volume + older[5].volume);
    EXPECT_EQ(pane.finished.back(), std::make_pair(2, true));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const KLineNode* node = store.sortedNodes()[2 + quarter];
        EXPECT_EQ(node->requestNumber, 4) << quarter;
        EXPECT_EQ(node->volume, hour[quarter * 3].volume + hour[quarter * 3 + 1].volume + hour[quarter * 3 + 2].volume)
            << quarter;
    }
}

TEST_P(BarStoreTest, AnEmptyLoadAsksForTheNewestFiles)
{
    pane.open("XAUUSD.GOODS", 1);
    store.addBars({}, 2, 0);
    EXPECT_EQ(pane.newestWanted, 1);
    EXPECT_TRUE(pane.finished.empty());
    EXPECT_EQ(pane.history.askedTimes(), std::vector<uint32_t>{BarStore::kNewestTime});
}

TEST_P(BarStoreTest, BarsOutsideTheSessionsStayOut)
{
    pane.open("Au(T+D).ICBCM", 1);
    // A file wholly outside the sessions adds nothing and moves the
    // oldest-asked time to just before its first bar.
    store.addBars(barsFrom(at(12, 0), kMinute, 5), 1, 0);
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.oldestAskedTime(), at(12, 0) - 1);
    EXPECT_TRUE(pane.finished.empty());

    store.addBars(barsFrom(at(8, 58), kMinute, 4), 0, 0);
    EXPECT_EQ(pane.times(), (std::vector<uint32_t>{at(9, 0), at(9, 1)}));
    store.onKLinePush(minuteBar(at(11, 45)));
    store.onKLinePush(minuteBar(at(9, 2)));
    EXPECT_EQ(pane.times(), (std::vector<uint32_t>{at(9, 0), at(9, 1), at(9, 2)}));

    // All hours, or a daily period, take every bar.
    store.setAllHours(true);
    store.onKLinePush(minuteBar(at(11, 45)));
    EXPECT_EQ(pane.times().size(), 4u);
    store.setAllHours(false);
    pane.open("Au(T+D).ICBCM", 5);
    store.addBars(barsFrom(at(12, 0), kMinute, 5), 1, 0);
    EXPECT_EQ(pane.times().size(), 5u);
}

TEST_P(BarStoreTest, PushesOfAServedPeriod)
{
    pane.open("XAUUSD.GOODS", 1);
    store.addBars(barsFrom(at(10, 0), kMinute, 3), KLineNode::kNoRequest, 0);
    store.onKLinePush(barAt(0, 1, 1, 1, 1, 1));
    store.onKLinePush(barAt(at(10, 5), 0, 1, 1, 1, 1));
    EXPECT_TRUE(pane.pushed.empty());

    store.onKLinePush(barAt(at(10, 3), 105, 106, 104, 105, 9)); // flat open = close, new bar
    ASSERT_EQ(pane.pushed.size(), 1u);
    EXPECT_TRUE(pane.pushed[0].second);
    KLineNode* newest = store.findNode(at(10, 3));
    EXPECT_EQ(pane.pushed[0].first, newest);
    EXPECT_EQ(newest->index, 3);
    EXPECT_EQ(newest->requestNumber, KLineNode::kNoRequest);
    EXPECT_EQ(newest->lastSourceTime, 0u);

    store.onKLinePush(barAt(at(10, 3), 105, 108, 104, 107, 12));
    EXPECT_EQ(pane.pushed.back(), std::make_pair(newest, false));
    EXPECT_EQ(newest->close, 107);
    EXPECT_EQ(newest->volume, 12u);
    EXPECT_TRUE(newest->rising);

    // A bar older than the newest is put in its place and everything renumbered.
    store.onKLinePush(barAt(at(9, 59), 1, 2, 1, 2, 1));
    EXPECT_EQ(pane.times(), (std::vector<uint32_t>{at(9, 59), at(10, 0), at(10, 1), at(10, 2), at(10, 3)}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store.sortedNodes()[i]->index, i);
}

TEST_P(BarStoreTest, PushesOfABuiltPeriod)
{
    pane.open("XAUUSD.GOODS", 14);
    store.addBars(barsFrom(at(10, 0), 5 * kMinute, 2), 5, 0); // 10:00 and 10:05
    KLineNode* quarter = store.findNode(at(10, 0));
    ASSERT_NE(quarter, nullptr);
    const uint64_t volume = quarter->volume;

    store.onKLinePush(barAt(at(10, 10), 110, 120, 90, 111, 30));
    EXPECT_EQ(pane.pushed.back(), std::make_pair(quarter, false));
    EXPECT_EQ(quarter->volume, volume + 30);
    store.onKLinePush(barAt(at(10, 10), 110, 121, 90, 112, 45));
    EXPECT_EQ(quarter->volume, volume + 45);
    EXPECT_EQ(quarter->close, 112);
    EXPECT_EQ(quarter->high, 121);

    // A new quarter starts with the push's values, without source tracking:
    // the next push into it starts over from that push.
    store.onKLinePush(barAt(at(10, 15), 50, 55, 45, 52, 7));
    KLineNode* next = store.findNode(at(10, 15));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pane.pushed.back(), std::make_pair(next, true));
    EXPECT_EQ(next->volume, 7u);
    EXPECT_EQ(next->lastSourceTime, 0u);
    store.onKLinePush(barAt(at(10, 20), 60, 65, 58, 61, 3));
    EXPECT_EQ(next->open, 60);
    EXPECT_EQ(next->volume, 3u);
    EXPECT_EQ(next->lastSourceTime, at(10, 20));
    store.onKLinePush(barAt(at(10, 25), 61, 70, 40, 62, 4));
    EXPECT_EQ(next->volume, 7u);
    EXPECT_EQ(next->high, 70);
    EXPECT_EQ(next->low, 40);
}

TEST_P(BarStoreTest, TheLivePriceMovesTheNewestClose)
{
    pane.open("XAUUSD.GOODS", 1);
    EXPECT_EQ(store.applyQuotePrice(50), nullptr); // nothing stored yet
    store.clear();
    store.addBars(barsFrom(at(10, 0), kMinute, 2), KLineNode::kNoRequest, 0);
    KLineNode* newest = store.findNode(at(10, 1));
    const bool rising = newest->rising;
    const float high = newest->high;
    EXPECT_EQ(store.applyQuotePrice(0), nullptr);
    EXPECT_EQ(store.applyQuotePrice(500), newest);
    EXPECT_EQ(newest->close, 500);
    EXPECT_EQ(newest->high, high); // high, low and the flag stay
    EXPECT_EQ(newest->rising, rising);

    // A load after it takes the price, and widens high and low to hold it.
    store.addBars({minuteBar(at(9, 59))}, 2, 0);
    EXPECT_EQ(newest->close, 500);
    EXPECT_EQ(newest->high, 500);
    EXPECT_TRUE(newest->rising);
}

TEST_P(BarStoreTest, SwappedColoursInvertEveryFlag)
{
    pane.open("XAUUSD.GOODS", 1);
    store.addBars(barsFrom(at(10, 0), kMinute, 4), KLineNode::kNoRequest, 0);
    std::vector<bool> flags;
    for (const KLineNode* node : store.sortedNodes())
        flags.push_back(node->rising);
    store.setColourSwapped(true);
    for (size_t i = 0; i < flags.size(); ++i)
        EXPECT_NE(store.sortedNodes()[i]->rising, flags[i]) << i;
}

TEST_P(BarStoreTest, TheKLineListIsTakenOncePerClearing)
{
    pane.open("XAUUSD.GOODS", 1);
    EXPECT_TRUE(store.onKLineList(barsFrom(at(10, 0), kMinute, 3)));
    EXPECT_FALSE(store.onKLineList(barsFrom(at(11, 0), kMinute, 3)));
    EXPECT_EQ(pane.times().size(), 3u);
    EXPECT_EQ(store.sortedNodes()[0]->requestNumber, KLineNode::kNoRequest);
    pane.clearNodes();
    EXPECT_TRUE(store.onKLineList(barsFrom(at(11, 0), kMinute, 3)));
    EXPECT_EQ(pane.times()[0], at(11, 0));
}

TEST_P(BarStoreTest, TimeSharingKeepsOneExchangeDay)
{
    pane.open("XAUUSD.GOODS", ChartPeriods::kTimeSharing);
    // Late Tuesday and early Wednesday on the exchange's clock: the newest
    // bar sets the day; Tuesday's bars end the history.
    std::vector<KLineBar> bars = barsFrom(at(23, 57), kMinute, 6);
    store.addBars(bars, 8, 0);
    EXPECT_EQ(store.dayStart(), at(24, 0));
    EXPECT_EQ(store.dayEnd(), at(48, 0));
    EXPECT_EQ(pane.times(), (std::vector<uint32_t>{at(24, 0), at(24, 1), at(24, 2)}));
    EXPECT_TRUE(store.isHistoryComplete());

    // A later day's bar in a load is left out and does not end the history.
    store.addBars({minuteBar(at(48, 0))}, 9, 0);
    EXPECT_FALSE(store.isHistoryComplete());
    EXPECT_EQ(pane.times().size(), 3u);

    // A push of the day before is dropped and ends the history.
    store.onKLinePush(minuteBar(at(23, 50)));
    EXPECT_TRUE(store.isHistoryComplete());
    store.onKLinePush(minuteBar(at(24, 3)));
    EXPECT_EQ(pane.times().size(), 4u);

    // A push after the day's end: the pane starts the new day; no bar of the
    // old one stays, and the new day's history sets the day again.
    store.onKLinePush(minuteBar(at(48, 1)));
    EXPECT_EQ(pane.reapplied, 1);
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.dayStart(), 0u);
    EXPECT_EQ(pane.history.askedTimes(), std::vector<uint32_t>{BarStore::kNewestTime});
    store.addBars(barsFrom(at(47, 58), kMinute, 4), 10, 0);
    EXPECT_EQ(pane.times(), (std::vector<uint32_t>{at(48, 0), at(48, 1)}));
    EXPECT_EQ(store.dayStart(), at(48, 0));
}

TEST_P(BarStoreTest, ClearingHandsANewStoreToEveryHolderFirst)
{
    pane.open("XAUUSD.GOODS", 14);
    store.addBars(barsFrom(at(10, 0), 5 * kMinute, 12), 1, 0);
    store.setHistoryComplete(true);
    store.onKLineList({});
    std::vector<KLineNode*>* old = store.nodes();
    uint64_t oldTimes = 0;
    for (const KLineNode* node : *old)
        oldTimes += node->time;

    pane.clearNodes();
    // The holder read every old node when it let go of them.
    EXPECT_EQ(pane.heldTimes, oldTimes);
    EXPECT_EQ(pane.held, store.nodes());
    EXPECT_NE(store.nodes(), old);
    EXPECT_TRUE(store.empty());
    EXPECT_GE(store.nodes()->capacity(), BarStore::kReservedNodes);
    EXPECT_EQ(store.findNode(at(10, 0)), nullptr);
    EXPECT_FALSE(store.isHistoryComplete());
    EXPECT_FALSE(store.isKLineListReceived());
    EXPECT_EQ(store.oldestAskedTime(), BarStore::kNewestTime);

    // Clearing an empty store keeps its vector; the old source bars are gone.
    std::vector<KLineNode*>* empty = store.nodes();
    pane.clearNodes();
    EXPECT_EQ(store.nodes(), empty);
    store.onKLinePush(barAt(at(10, 20), 60, 65, 58, 61, 3));
    EXPECT_EQ(store.findNode(at(10, 15))->volume, 3u);
}

TEST_P(BarStoreTest, PeriodsOutOfRangeAreIgnored)
{
    EXPECT_TRUE(store.setPeriod(14));
    EXPECT_EQ(store.dataPeriod(), 2);
    EXPECT_EQ(store.minutesPerBar(), 15);
    EXPECT_FALSE(store.isServed());
    EXPECT_FALSE(store.setPeriod(23));
    EXPECT_EQ(store.chartPeriod(), 14);
    EXPECT_TRUE(store.setPeriod(22));
    EXPECT_TRUE(store.isServed());
}

TEST(BarStoreSize, TheReservationIsNoLimit)
{
    TestPane pane;
    pane.store.setPeriod(1);
    pane.store.setAllHours(true);
    const int count = int(BarStore::kReservedNodes) + 1;
    pane.store.addBars(barsFrom(kTuesday, kMinute, count), 1, 0);
    EXPECT_EQ(pane.store.sortedNodes().size(), size_t(count));
    EXPECT_EQ(pane.store.sortedNodes().back()->index, count - 1);
}

// The bytes the heap has handed out and not taken back, over every arena.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

TEST(NodeReleaser, EverythingHandedOverIsFreedBeforeItGoes)
{
    // Twenty stores of a thousand nodes, the last handed over just before
    // the releaser goes: its end waits for the worker to free them all. (The
    // address sanitizer keeps a heap of its own and reports a store left
    // unfreed as a leak instead.)
    constexpr size_t kStores = 20, kNodes = 1000;
    const size_t before = heapInUse();
    {
        NodeReleaser releaser;
        for (size_t store = 0; store < kStores; ++store) {
            auto nodes = std::make_unique<NodeReleaser::NodeList>();
            for (uint32_t i = 0; i < kNodes; ++i)
                nodes->push_back(new KLineNode(i));
            releaser.release(std::move(nodes));
        }
        releaser.release(nullptr);
    }
    const size_t handedOver = kStores * kNodes * sizeof(KLineNode);
    EXPECT_LT(heapInUse(), before + handedOver / 10) << "of " << handedOver << " bytes handed over";
}

} // namespace

#include "peers/market/MarketBoard.h"
#include "peers/market/PricePath.h"
#include "peers/market/RunningExtremes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Moments to look at the market: a round hour, one in the afternoon and the
// last second of a day, so that bars of every period are seen at their
// start, in their middle and at their end.
const int64_t kMoments[] = {1800000000 / 3600 * 3600, 1790000000 / 86400 * 86400 + 54321, 1798761599};

const char* const kSymbols[] = {"XAUUSD.GOODS", "EURUSD.FXCM", "Au(T+D).ICBCM", "BTCUSD.RCT"};

// The peer's market plays one price path per symbol: the bars of every
// period chain from one to the next along it, the current one ends at the
// path's price of the moment, and the live bar holds the quote.
TEST(MarketPricePath, BarsOfEveryPeriodFollowOnePath)
{
    const peers::MarketBoard board;
    for (const char* code : kSymbols) {
        const GeneratedSymbol* symbol = board.find(code);
        ASSERT_NE(symbol, nullptr) << code;
        for (int64_t now : kMoments) {
            for (int period = 1; period <= 9; ++period) {
                SCOPED_TRACE(std::string(code) + " period " + std::to_string(period) + " at " + std::to_string(now));
                const int64_t seconds = peers::MarketBoard::periodSeconds(period);
                const int64_t newest = peers::MarketBoard::barIndex(period, now);
                const std::vector<peers::BoardBar> bars = board.bars(*symbol, period, newest - 40, newest, now);
                ASSERT_GE(bars.size(), 2u);
                for (size_t i = 0; i < bars.size(); ++i) {
                    const peers::BoardBar& bar = bars[i];
                    EXPECT_EQ(bar.open, board.pathPrice(*symbol, bar.time)) << i;
                    EXPECT_GE(bar.high, std::max(bar.open, bar.close)) << i;
                    EXPECT_LE(bar.low, std::min(bar.open, bar.close)) << i;
                    EXPECT_GT(bar.low, 0) << i;
                    if (i > 0) {
                        EXPECT_EQ(bar.time - bars[i - 1].time, seconds) << i;
                        EXPECT_EQ(bar.open, bars[i - 1].close) << i;
                    }
                }
                EXPECT_EQ(bars.back().time, newest * seconds);
                EXPECT_EQ(bars.back().close, board.pathPrice(*symbol, now));

                // The live bar at a quote a little off the path: the same
                // bar, closing at the quote, its wicks reaching it.
                for (int64_t last :
                     {board.pathPrice(*symbol, now) * 1001 / 1000, board.pathPrice(*symbol, now) * 999 / 1000}) {
                    const peers::BoardBar live = board.liveBar(*symbol, period, now, last);
                    EXPECT_EQ(live.time, bars.back().time);
                    EXPECT_EQ(live.open, bars.back().open);
                    EXPECT_EQ(live.close, last);
                    EXPECT_GE(live.high, std::max(live.open, last));
                    EXPECT_LE(live.low, std::min(live.open, last));
                }
            }
        }
    }
}

// A bar of a long period opens at the same price as the bars of the shorter
// periods that start with it: a day's chart and its hours agree.
TEST(MarketPricePath, PeriodsAgreeWhereTheirBarsStartTogether)
{
    const peers::MarketBoard board;
    const GeneratedSymbol& symbol = *board.find("XAUUSD.GOODS");
    const int64_t now = kMoments[1];
    const int64_t dayStart = now / 86400 * 86400;
    std::vector<int64_t> opens;
    for (int period = 1; period <= 5; ++period) {
        const int64_t index = peers::MarketBoard::barIndex(period, dayStart);
        const std::vector<peers::BoardBar> bars = board.bars(symbol, period, index, index, now);
        ASSERT_EQ(bars.size(), 1u) << period;
        EXPECT_EQ(bars.front().time, dayStart) << period;
        opens.push_back(bars.front().open);
    }
    for (int64_t open : opens)
        EXPECT_EQ(open, opens.front());
}

// The path moves at every scale: the charts of a minute and of a year both
// show movement, and it stays within a few percent of the base price.
TEST(MarketPricePath, MovesAtEveryScaleWithinAFewPercent)
{
    const peers::MarketBoard board;
    for (const char* code : kSymbols) {
        const GeneratedSymbol& symbol = *board.find(code);
        for (int period = 1; period <= 9; ++period) {
            const int64_t now = kMoments[0];
            const int64_t newest = peers::MarketBoard::barIndex(period, now);
            const std::vector<peers::BoardBar> bars = board.bars(symbol, period, newest - 49, newest, now);
            int64_t lowest = bars.front().low;
            int64_t highest = bars.front().high;
            for (const peers::BoardBar& bar : bars) {
                lowest = std::min(lowest, bar.low);
                highest = std::max(highest, bar.high);
                EXPECT_NEAR(double(bar.close) / 1e6 / symbol.basePrice, 1.0, 0.06) << code << " " << period;
            }
            // A tenth of a percent at least over fifty bars.
            EXPECT_GT(double(highest - lowest) / double(lowest), 0.001) << code << " " << period;
        }
    }
}

// Quotes follow the same path: at every step the last price lies a few
// hundredths of a percent from the path's price at the step's time, and so
// within the live bar of every period; a clock held still keeps the steps
// where a test can predict them.
TEST(MarketPricePath, QuotesFollowThePathAtTheirStepsTime)
{
    const peers::MarketBoard board;
    peers::PricePath prices(board);
    int64_t clock = kMoments[0];
    prices.setClock([&clock] { return clock; });
    const GeneratedSymbol& gold = *board.find("XAUUSD.GOODS");
    bool ticked = false;
    int64_t previous = 0;
    for (int step = 0; step < 40; ++step) {
        clock += 7;
        prices.move();
        EXPECT_EQ(prices.time(), clock);
        const peers::PricePath::Quote quote = prices.quote(gold);
        EXPECT_EQ(quote.last, board.lastPrice(gold, prices.step(), clock));
        const double path = double(board.pathPrice(gold, clock));
        EXPECT_NEAR(double(quote.last) / path, 1.0, 0.0005) << step;
        EXPECT_LT(quote.bid, quote.last);
        EXPECT_GT(quote.ask, quote.last);
        for (int period = 1; period <= 9; ++period) {
            const peers::BoardBar bar = board
                                            .bars(gold, period, peers::MarketBoard::barIndex(period, clock),
                                                  peers::MarketBoard::barIndex(period, clock), clock)
                                            .back();
            const double low = double(std::min(bar.open, bar.close));
            const double high = double(std::max(bar.open, bar.close));
            EXPECT_GE(double(quote.last), low * 0.998) << step << " " << period;
            EXPECT_LE(double(quote.last), high * 1.002) << step << " " << period;
        }
        ticked = ticked || (step > 0 && quote.last != previous);
        previous = quote.last;
    }
    EXPECT_TRUE(ticked) << "quotes move from step to step";
}

// A pinned quote holds at the pin, then goes on along the path's shape.
TEST(MarketPricePath, APinnedQuoteGoesOnAlongThePath)
{
    const peers::MarketBoard board;
    peers::PricePath prices(board);
    int64_t clock = kMoments[1];
    prices.setClock([&clock] { return clock; });
    prices.move();
    const GeneratedSymbol& gold = *board.find("XAUUSD.GOODS");
    ASSERT_TRUE(prices.set("XAUUSD.GOODS", 2000.0, 2000.5));
    EXPECT_EQ(prices.quote(gold).bid, 2000000000);
    EXPECT_EQ(prices.quote(gold).ask, 2000500000);
    const int64_t pinnedAt = board.lastPrice(gold, prices.step(), clock);
    clock += 300;
    prices.move();
    const double shape = double(board.lastPrice(gold, prices.step(), clock)) / double(pinnedAt);
    EXPECT_EQ(prices.quote(gold).last, std::llround(2000250000.0 * shape));
    EXPECT_EQ(prices.quote(gold).ask - prices.quote(gold).last, 250000);
    EXPECT_FALSE(prices.set("NOPE.SH", 1.0));
}

// A bar's or a day's high and low only widen while it lasts; the next one
// starts from its own first prices.
TEST(MarketRunningExtremes, WidenWithinASpanAndStartAfreshWithTheNext)
{
    peers::RunningExtremes extremes;
    using Span = std::pair<int64_t, int64_t>;
    EXPECT_EQ(extremes.widen("A", 7, 100, 120), Span(100, 120));
    EXPECT_EQ(extremes.widen("A", 7, 105, 110), Span(100, 120)) << "the price falls back: the high stays";
    EXPECT_EQ(extremes.widen("A", 7, 90, 130), Span(90, 130));
    EXPECT_EQ(extremes.widen("B", 7, 50, 60), Span(50, 60)) << "keys apart";
    EXPECT_EQ(extremes.widen("A", 8, 105, 110), Span(105, 110)) << "a new day";
}

} // namespace

// The pure parts of the technical-analysis levels: the feed's query and
// the arrow's target and head.

#include "Classes/UIModule/ChartWindow/Indicator/TcArrow.h"
#include "Classes/UIModule/ChartWindow/Indicator/TcFeedRequest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

TEST(TcLevelsTest, TheQueryKeysComeInTheirOrderAndUSDXGoesByTheFeedsName)
{
    EXPECT_EQ(TcFeedRequest::query("XAU", "417", "ab%2fcd%3d"),
              "?culture=zh-CN&type_product=null&product=XAU&term=null&days=1&last_ta=true&partner=417&token=ab%2fcd%3d");
    EXPECT_EQ(TcFeedRequest::query("USDX", "1", "t"),
              "?culture=zh-CN&type_product=null&product=Dollar%20Index%20(ICE)&term=null&days=1&last_ta=true"
              "&partner=1&token=t");
    // The logged form leaves partner and token out.
    const std::string logged = TcFeedRequest::loggedQuery("XAU");
    EXPECT_EQ(logged, "?culture=zh-CN&type_product=null&product=XAU&term=null&days=1&last_ta=true");
}

TEST(TcLevelsTest, TheArrowAimsByTrendAndNewestClose)
{
    // Resistance 3, 2, 1, support 1, 2, 3.
    const float prices[TcArrow::kLevelCount] = {130, 120, 110, 90, 80, 70};
    const struct {
        bool up;
        bool hasClose;
        float close;
        int target;
    } cases[] = {
        {true, false, 0, TcArrow::kResistance1},
        {true, true, 100, TcArrow::kResistance1},
        // Exactly at resistance 1 is not above it.
        {true, true, 110, TcArrow::kResistance1},
        {true, true, 110.5f, TcArrow::kResistance2},
        {false, false, 0, TcArrow::kSupport3},
        // Support 2 at or above the close.
        {false, true, 80, TcArrow::kSupport2},
        {false, true, 75, TcArrow::kSupport2},
        {false, true, 85, TcArrow::kSupport3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TcArrow::target(prices, c.up, c.hasClose, c.close), c.target)
            << (c.up ? "up " : "down ") << c.close;
    EXPECT_EQ(TcArrow::highlighted(true), TcArrow::kSupport1);
    EXPECT_EQ(TcArrow::highlighted(false), TcArrow::kResistance1);
}

TEST(TcLevelsTest, TheHeadPointsLie20UnitsBackFromTheEndOnEitherSide)
{
    const Vec2 start(100, 50);
    const Vec2 end(180, 50);
    Vec2 first;
    Vec2 second;
    TcArrow::head(start, end, first, second);
    for (const Vec2& point : {first, second}) {
        const Vec2 d = point - end;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 20, 1e-3f);
        EXPECT_LT(point.x, end.x);
    }
    // A level shaft: the two sides mirror each other.
    EXPECT_NEAR(first.x, second.x, 1e-3f);
    EXPECT_NEAR(first.y - 50, 50 - second.y, 1e-3f);
    EXPECT_GT(first.y, 50);
    // Turned by 2 radians about the start, the shaft points back and up.
    const Vec2 turned(100 + 80 * std::cos(2.0f), 50 + 80 * std::sin(2.0f));
    const Vec2 towards = turned - end;
    const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
    EXPECT_NEAR(first.x, end.x + 20 * towards.x / length, 1e-3f);
    EXPECT_NEAR(first.y, end.y + 20 * towards.y / length, 1e-3f);
}

}  // namespace

#include "netcore/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(UnifiedOut, LevelFilter)
{
    LogCapture sink(4);
    unified_out::debug_out("d");
    unified_out::info_out("i");
    unified_out::warning_out("w %d", 1);
    unified_out::error_out("e %d", 2);
    unified_out::alarm_out("a");
    unified_out::fatal_out("f");
    auto lines = sink.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(4, std::string("e 2")));
    EXPECT_EQ(lines[1].first, 5);
    EXPECT_EQ(lines[2].first, 6);
}

TEST(UnifiedOut, LevelZeroPassesEverything)
{
    LogCapture sink(0);
    unified_out::debug_out("d");
    unified_out::warning_out("w");
    EXPECT_EQ(sink.count(), 2u);
}

TEST(UnifiedOut, NoSinkDropsLines)
{
    // An older object stays alive but is no sink: the newest one was.
    LogCapture older(0);
    auto sink = std::make_unique<LogCapture>(0);
    unified_out::error_out("delivered");
    ASSERT_EQ(sink->count(), 1u);
    sink.reset();
    // No sink now: neither the destroyed one (the sanitizers would see it
    // touched) nor the older one receives anything.
    unified_out::error_out("dropped");
    unified_out::fatal_out("dropped too %s", "with arguments");
    EXPECT_EQ(older.count(), 0u);
}

TEST(UnifiedOut, LongLineIsCut)
{
    LogCapture sink(0);
    std::string text(5000, 'q');
    unified_out::error_out("%s", text.c_str());
    auto lines = sink.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, std::string(4095, 'q'));
}

TEST(UnifiedOut, DestroyingAnotherObjectKeepsTheSink)
{
    LogCapture first(0);
    {
        LogCapture second(0);
        unified_out::error_out("to second");
        EXPECT_EQ(second.count(), 1u);
        unified_out copy(second);  // copies register nothing
        (void)copy;
    }
    // The second sink is gone; the newest-wins rule does not fall back.
    unified_out::error_out("dropped");
    EXPECT_EQ(first.count(), 0u);

    LogCapture third(0);
    {
        unified_out bystander(third);
        (void)bystander;
    }
    unified_out::error_out("kept");
    EXPECT_EQ(third.count(), 1u);
}

}  // namespace

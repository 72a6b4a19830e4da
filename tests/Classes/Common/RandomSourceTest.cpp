// The random pick that tests can pin.

#include "Classes/Common/RandomSource.h"

#include <gtest/gtest.h>

#include <set>

TEST(RandomSourceTest, APinnedChooserDecidesWithinTheItems)
{
    // For five items this chooser answers 8, which is brought down to the last index, 4; the next
    // one's -2 is raised to 0.
    RandomSource::setChooser([](int count) { return count + 3; });
    EXPECT_EQ(RandomSource::pick(5), 4) << "kept among the items";
    RandomSource::setChooser([](int) { return -2; });
    EXPECT_EQ(RandomSource::pick(5), 0);
    RandomSource::setChooser([](int count) { return count / 2; });
    EXPECT_EQ(RandomSource::pick(9), 4);
    // The chooser is shared by the whole process, so it must be removed or later picks stay
    // pinned.
    RandomSource::setChooser(nullptr);
}

TEST(RandomSourceTest, UnpinnedItPicksEveryItemAndNothingElse)
{
    std::set<int> seen;
    // With even picks, 2000 rounds leave practically no chance of missing one of six values.
    for (int i = 0; i < 2000; ++i) {
        const int picked = RandomSource::pick(6);
        ASSERT_GE(picked, 0);
        ASSERT_LT(picked, 6);
        seen.insert(picked);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(RandomSource::pick(0), 0) << "no items";
    EXPECT_EQ(RandomSource::pick(1), 0);
}

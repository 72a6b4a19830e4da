// The ranking store: periods by character, rows updated by rank text, the
// own rows, and a sign-out forgetting everything.
#include "Classes/UIModule/Login/RankingStore.h"

#include <gtest/gtest.h>

namespace {

RankingRecord record(const std::string& rank, const std::string& name)
{
    RankingRecord made;
    made.texts = {rank, name, "1.5", "2.5", "3.00"};
    return made;
}

// All tests share the one store, so it is emptied before and after each, and no row reaches a
// later test.
class RankingStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store()->clear(); }
    void TearDown() override { store()->clear(); }
    static RankingStore* store() { return RankingStore::getInstance(); }
};

TEST_F(RankingStoreTest, PeriodsGoByTheirCharacterAndOthersAreIgnored)
{
    // Case matters: 'a' is index 3 but 'A' is none. The zero character is refused as well.
    const struct {
        char period;
        int index;
    } cases[] = {{'d', 0}, {'w', 1}, {'m', 2}, {'a', 3}, {'x', -1}, {'A', -1}, {0, -1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.period);
        // Without this the row of the case before would still be counted in the loop below. For an
        // index of -1 the loop expects all the periods to be empty.
        store()->clear();
        store()->setRankingList("1", record("1", "li"), test.period, false);
        EXPECT_EQ(RankingStore::periodIndex(test.period), test.index);
        for (int period = 0; period < RankingStore::kPeriods; ++period)
            EXPECT_EQ(store()->getList(period).size(), period == test.index ? 1u : 0u);
    }
    // An index just outside 0 to 3 on either side gives an empty list, not a failure.
    EXPECT_TRUE(store()->getList(-1).empty());
    EXPECT_TRUE(store()->getList(4).empty());
}

// Rows are matched by the rank text. "2" is first wang, then zhao in the same place; "3" is
// unknown and goes to the end, so four calls leave three rows.
TEST_F(RankingStoreTest, ASecondListUpdatesKnownRanksAndAppendsNewOnes)
{
    store()->setRankingList("1", record("1", "li"), 'a', false);
    store()->setRankingList("2", record("2", "wang"), 'a', false);
    store()->setRankingList("2", record("2", "zhao"), 'a', false);
    store()->setRankingList("3", record("3", "sun"), 'a', false);
    const auto& list = store()->getList(3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].id, "2");
    EXPECT_EQ(list[1].record.texts[1], "zhao");
    EXPECT_EQ(list[2].id, "3");
}

// A period holds one own row, whatever its rank: 12 replaces 40 although the texts differ. It
// never enters the list, and a period without one gives null.
TEST_F(RankingStoreTest, OwnRowsAreKeptApartAndReplacedAndClearForgetsThem)
{
    EXPECT_EQ(store()->getOwn(3), nullptr);
    store()->setRankingList("40", record("40", "me"), 'a', true);
    store()->setRankingList("12", record("12", "me"), 'a', true);
    ASSERT_NE(store()->getOwn(3), nullptr);
    EXPECT_EQ(store()->getOwn(3)->id, "12");
    EXPECT_TRUE(store()->getList(3).empty());
    EXPECT_EQ(store()->getOwn(0), nullptr);
    store()->clear();
    EXPECT_EQ(store()->getOwn(3), nullptr);
}

}  // namespace

/*
 * Checks that the vector keeps one reference for each slot that holds an object, by comparing
 * reference counts after storing, removing, copying, moving and sorting. The fixture owns one
 * reference to each probe throughout, so a count of 1 means that no vector holds it. Probes report
 * their destruction to a shared list, which the fixture checks at the end.
 */
#include "engine/core/Vector.h"

#include "engine/core/RefProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Vector;

namespace {

using Deaths = std::vector<std::string>;

// Three probes owned only by the test until they are stored.
class VectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c"})
            probes.push_back(new RefProbe(&deaths, name));
    }
    // Vectors local to a test are gone by now, so these releases must be the last ones. A leaked
    // reference would leave fewer than three deaths.
    void TearDown() override
    {
        for (RefProbe* probe : probes)
            probe->release();
        EXPECT_EQ(deaths.size(), 3u);
    }

    unsigned count(size_t index) const { return probes[index]->getReferenceCount(); }

    Deaths deaths;
    std::vector<RefProbe*> probes;
};

TEST_F(VectorTest, StoringRetainsAndDestructionReleases)
{
    {
        Vector<RefProbe*> vector;
        vector.pushBack(probes[0]);
        vector.insert(0, probes[1]);
        // An index equal to the size appends, so the order becomes b, a, c.
        vector.insert(2, probes[2]);
        EXPECT_EQ(count(0), 2u);
        EXPECT_EQ(count(1), 2u);
        EXPECT_EQ(count(2), 2u);
        EXPECT_EQ(std::vector<RefProbe*>(vector.begin(), vector.end()),
                  (std::vector<RefProbe*>{probes[1], probes[0], probes[2]}));
    }
    EXPECT_EQ(count(0), 1u);
    EXPECT_EQ(count(1), 1u);
    EXPECT_EQ(count(2), 1u);
}

TEST_F(VectorTest, EveryRemovalReleases)
{
    Vector<RefProbe*> vector;
    for (RefProbe* probe : probes)
        vector.pushBack(probe);
    vector.pushBack(probes[0]);
    // One reference from the test and one for each of the two slots.
    EXPECT_EQ(count(0), 3u);

    // With true, both slots holding the object go and two references are dropped, leaving b and c.
    vector.eraseObject(probes[0], true);
    EXPECT_EQ(count(0), 1u);
    EXPECT_EQ(vector.size(), 2u);

    vector.popBack();
    EXPECT_EQ(count(2), 1u);

    vector.erase(size_t(0));
    EXPECT_EQ(count(1), 1u);
    EXPECT_TRUE(vector.empty());

    vector.pushBack(probes[0]);
    vector.pushBack(probes[1]);
    vector.clear();
    EXPECT_EQ(count(0), 1u);
    EXPECT_EQ(count(1), 1u);
    EXPECT_TRUE(vector.empty());
}

TEST_F(VectorTest, EraseObjectRemovesOnlyTheFirstByDefault)
{
    Vector<RefProbe*> vector;
    vector.pushBack(probes[0]);
    vector.pushBack(probes[1]);
    vector.pushBack(probes[0]);
    vector.eraseObject(probes[0]);
    EXPECT_EQ(vector.size(), 2u);
    EXPECT_EQ(vector.at(0), probes[1]);
    // The list a, b, a has become b, a. An object that is not held gives -1.
    EXPECT_EQ(vector.getIndex(probes[0]), 1);
    EXPECT_EQ(vector.getIndex(probes[2]), -1);
    EXPECT_FALSE(vector.contains(probes[2]));
}

TEST_F(VectorTest, ReplaceSwapsTheCounts)
{
    Vector<RefProbe*> vector;
    vector.pushBack(probes[0]);
    vector.replace(0, probes[1]);
    EXPECT_EQ(count(0), 1u);
    EXPECT_EQ(count(1), 2u);
    // Replacing an element by itself keeps it alive.
    vector.replace(0, probes[1]);
    EXPECT_EQ(count(1), 2u);
    EXPECT_EQ(vector.front(), probes[1]);
}

TEST_F(VectorTest, CopiesRetainAndMovesDoNot)
{
    Vector<RefProbe*> vector;
    vector.pushBack(probes[0]);
    Vector<RefProbe*> copy(vector);
    // The test, vector and copy hold one reference each; the move below hands over copy's
    // reference without adding one.
    EXPECT_EQ(count(0), 3u);
    Vector<RefProbe*> moved(std::move(copy));
    EXPECT_EQ(count(0), 3u);
    EXPECT_TRUE(copy.empty());

    Vector<RefProbe*> assigned;
    assigned.pushBack(probes[1]);
    assigned = vector;
    // Held by the test, vector, moved and assigned. The probe that assigned held before has been
    // released.
    EXPECT_EQ(count(0), 4u);
    EXPECT_EQ(count(1), 1u);
    assigned = std::move(moved);
    // The move assignment releases assigned's old reference and takes over the one from moved, so
    // 4 becomes 3.
    EXPECT_EQ(count(0), 3u);
}

TEST_F(VectorTest, SortingThroughIteratorsKeepsCounts)
{
    Vector<RefProbe*> vector;
    for (auto it = probes.rbegin(); it != probes.rend(); ++it)
        vector.pushBack(*it);
    // Sorts raw pointers by address. Swapping them through the iterators changes no counts, which
    // is right because the same objects remain stored.
    std::sort(vector.begin(), vector.end());
    EXPECT_TRUE(std::is_sorted(vector.begin(), vector.end()));
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(count(i), 2u);
}

TEST(VectorClear, ElementDestructorFindsTheVectorEmpty)
{
    Vector<RefProbe*> vector;
    auto* probe = new RefProbe(nullptr, "only held by the vector");
    vector.pushBack(probe);
    // Gives up the test's own reference, so clear() destroys the probe.
    probe->release();
    // Starts at a value the callback cannot report, so the check also fails if it never runs.
    size_t seen = 99;
    probe->onDestroy = [&] { seen = vector.size(); };
    // The vector must empty itself before it releases its elements; otherwise a destructor that
    // looks back would still see the dying object counted.
    vector.clear();
    EXPECT_EQ(seen, 0u);
}

}  // namespace

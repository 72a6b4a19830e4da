/*
 * Checks how ccArray grows, keeps order and holds references, using probes that log their label
 * when they are destroyed. Appending retains an object, and removing or freeing releases it, so
 * the tests drop their own reference to make the array the sole owner and then read the order of
 * deaths from the log.
 */
#include "engine/core/ccArray.h"

#include "engine/core/RefProbe.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Deaths = std::vector<std::string>;

std::vector<Ref*> elements(const ccArray* array) { return std::vector<Ref*>(array->arr, array->arr + array->num); }

TEST(ccArray, NewArrayWithoutCapacityHoldsSevenZeroedSlots)
{
    ccArray* array = ccArrayNew(0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->num, 0);
    EXPECT_EQ(array->max, 7);
    for (int i = 0; i < array->max; ++i)
        EXPECT_EQ(array->arr[i], nullptr);
    ccArrayFree(array);
    // ccArrayFree also clears the caller's pointer.
    EXPECT_EQ(array, nullptr);
}

TEST(ccArray, AppendingTheEighthElementDoublesTheCapacity)
{
    Deaths deaths;
    ccArray* array = ccArrayNew(0);
    std::vector<RefProbe*> probes;
    for (int i = 0; i < 8; ++i) {
        probes.push_back(new RefProbe(&deaths, std::to_string(i)));
        ccArrayAppendObjectWithResize(array, probes.back());
        // One reference from new and one from the array.
        EXPECT_EQ(probes.back()->getReferenceCount(), 2u);
    }
    EXPECT_EQ(array->max, 14);
    EXPECT_EQ(array->num, 8);
    for (RefProbe* probe : probes)
        probe->release();
    EXPECT_TRUE(deaths.empty());
    ccArrayFree(array);
    // Released from the last to the first.
    EXPECT_EQ(deaths, (Deaths{"7", "6", "5", "4", "3", "2", "1", "0"}));
}

TEST(ccArray, EnsureExtraCapacityDoublesUntilItFits)
{
    ccArray* array = ccArrayNew(2);
    // The array is empty, so five slots are needed: 2 doubles to 4, then to 8. The next call asks
    // for exactly 8, which already fits.
    EXPECT_TRUE(ccArrayEnsureExtraCapacity(array, 5));
    EXPECT_EQ(array->max, 8);
    EXPECT_TRUE(ccArrayEnsureExtraCapacity(array, 8));
    EXPECT_EQ(array->max, 8);
    ccArrayFree(array);
}

TEST(ccArray, RemovalKeepsTheOrderOfTheRest)
{
    Deaths deaths;
    ccArray* array = ccArrayNew(4);
    RefProbe* probes[3];
    for (int i = 0; i < 3; ++i) {
        probes[i] = new RefProbe(&deaths, std::to_string(i));
        // This variant is used where the capacity is known to suffice: three objects in four
        // slots.
        ccArrayAppendObject(array, probes[i]);
        probes[i]->release();
    }

    ccArrayRemoveObjectAtIndex(array, 0);
    EXPECT_EQ(deaths, Deaths{"0"});
    EXPECT_EQ(elements(array), (std::vector<Ref*>{probes[1], probes[2]}));

    // Index 1 now means the probe labelled 2, because the first removal moved the rest down.
    ccArrayRemoveObjectAtIndex(array, 1);
    EXPECT_EQ(elements(array), std::vector<Ref*>{probes[1]});

    // Without the release flag the caller keeps the reference.
    ccArrayRemoveObjectAtIndex(array, 0, false);
    EXPECT_EQ(array->num, 0);
    EXPECT_EQ(deaths, (Deaths{"0", "2"}));
    probes[1]->release();

    // Outside the array nothing happens.
    ccArrayRemoveObjectAtIndex(array, 0);
    EXPECT_EQ(array->num, 0);
    ccArrayFree(array);
}

TEST(ccArray, IndexOfObject)
{
    RefProbe present(nullptr, "present");
    RefProbe absent(nullptr, "absent");
    ccArray* array = ccArrayNew(0);
    ccArrayAppendObject(array, &present);
    // The same object may be held twice, each time with its own reference; the search returns the
    // first position.
    ccArrayAppendObject(array, &present);
    EXPECT_EQ(ccArrayGetIndexOfObject(array, &present), 0);
    EXPECT_TRUE(ccArrayContainsObject(array, &present));
    EXPECT_EQ(ccArrayGetIndexOfObject(array, &absent), -1);
    EXPECT_FALSE(ccArrayContainsObject(array, &absent));
    ccArrayRemoveAllObjects(array);
    // Both references are gone, leaving the one from construction. The probes live on the stack,
    // so the array must never release the last one.
    EXPECT_EQ(present.getReferenceCount(), 1u);
    ccArrayFree(array);
}

TEST(ccArray, FreeingNullIsHarmless)
{
    ccArray* array = nullptr;
    ccArrayFree(array);
    EXPECT_EQ(array, nullptr);
}

}  // namespace

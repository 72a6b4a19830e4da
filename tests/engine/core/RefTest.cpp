/*
 * Checks the life of reference-counted objects: counting, delayed release through autorelease
 * pools, replacing a retained field, and telling a script engine about destruction. Most tests
 * create a RefProbe, which logs its name when destroyed, and compare the log after each step.
 * Pools nest, with the newest being current, and clearPool stands for the end of a frame. Pools
 * and the script engine are reached through shared managers, so a test has to clear or destroy
 * what it leaves there.
 */
#include "engine/core/RefProbe.h"

#include "engine/core/ScriptEngineManager.h"
#include "engine/core/ScriptEngineProtocol.h"

#include <gtest/gtest.h>

using engine::AutoreleasePool;
using engine::PoolManager;

namespace {

using Deaths = std::vector<std::string>;

TEST(Ref, NewObjectHasCountOneAndRetainReleaseCount)
{
    Deaths deaths;
    auto* probe = new RefProbe(&deaths, "a");
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    probe->release();
    EXPECT_TRUE(deaths.empty());
    // The second release brings the count to zero, which destroys the object; probe must not be
    // used after it.
    probe->release();
    EXPECT_EQ(deaths, Deaths{"a"});
}

TEST(Ref, ObjectIdsIncreaseByOne)
{
    RefProbe first(nullptr, "first");
    RefProbe second(nullptr, "second");
    EXPECT_GT(first.getObjectId(), 0u);
    // Holds only while no other Ref is created between the two, since the ids come from one
    // running count.
    EXPECT_EQ(second.getObjectId(), first.getObjectId() + 1);
}

TEST(Ref, AutoreleasedObjectLivesUntilTheClear)
{
    Deaths deaths;
    auto* probe = new RefProbe(&deaths, "a");
    EXPECT_EQ(probe->autorelease(), probe);
    // autorelease leaves the count alone: the pool takes over the creator's reference and gives it
    // up at the clear.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_TRUE(deaths.empty());
    clearPool();
    EXPECT_EQ(deaths, Deaths{"a"});
}

TEST(Ref, ObjectRetainedDuringTheFrameSurvivesTheClear)
{
    Deaths deaths;
    auto* probe = new RefProbe(&deaths, "a");
    probe->autorelease();
    // Raises the count to 2, so the pool's release leaves one reference, which the test then has
    // to release itself.
    probe->retain();
    clearPool();
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(deaths, Deaths{"a"});
}

TEST(Ref, AutoreleasedTwiceRetainedOnceDiesAtTheClear)
{
    Deaths deaths;
    auto* probe = new RefProbe(&deaths, "a");
    // Brings the count to 2. The pool then holds the object twice and releases it once for each
    // entry, so a single clear takes it to zero.
    probe->retain();
    probe->autorelease();
    probe->autorelease();
    clearPool();
    EXPECT_EQ(deaths, Deaths{"a"});
}

TEST(Ref, ClearReleasesInOrderOfAddition)
{
    Deaths deaths;
    for (const char* name : {"a", "b", "c"})
        (new RefProbe(&deaths, name))->autorelease();
    clearPool();
    EXPECT_EQ(deaths, (Deaths{"a", "b", "c"}));
}

TEST(Ref, ObjectAutoreleasedDuringAClearWaitsForTheNextOne)
{
    Deaths deaths;
    auto* late = new RefProbe(&deaths, "late");
    auto* early = new RefProbe(&deaths, "early");
    // The hook runs in the destructor of early, while the pool is in the middle of its clear.
    // Adding to the pool at that moment must not disturb the pass or be handled by it, so late
    // survives until the second clear.
    early->onDestroy = [late] { late->autorelease(); };
    early->autorelease();
    clearPool();
    EXPECT_EQ(deaths, Deaths{"early"});
    clearPool();
    EXPECT_EQ(deaths, (Deaths{"early", "late"}));
}

TEST(AutoreleasePool, NewPoolIsCurrentUntilDestroyed)
{
    Deaths deaths;
    AutoreleasePool* outer = PoolManager::getInstance()->getCurrentPool();
    EXPECT_EQ(outer->getName(), "engine autorelease pool");
    {
        // Construction makes the pool current and leaving the scope destroys it, which makes the
        // outer pool current again.
        AutoreleasePool inner("inner");
        EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), &inner);
        (new RefProbe(&deaths, "a"))->autorelease();
    }
    // Destroying the pool cleared it.
    EXPECT_EQ(deaths, Deaths{"a"});
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), outer);
}

TEST(AutoreleasePool, DestroyedPoolReleasesWhatItsReleasesAutorelease)
{
    Deaths deaths;
    {
        AutoreleasePool inner("inner");
        auto* late = new RefProbe(&deaths, "late");
        auto* early = new RefProbe(&deaths, "early");
        // The same setup as for a plain clear, but a destroyed pool has no next clear, so it must
        // go on releasing until nothing is left. Otherwise late would leak.
        early->onDestroy = [late] { late->autorelease(); };
        early->autorelease();
    }
    EXPECT_EQ(deaths, (Deaths{"early", "late"}));
}

TEST(Ref, ReplacingARetainedFieldKeepsTheNewObjectAndLetsTheOldOneGo)
{
    Deaths deaths;
    auto* first = new RefProbe(&deaths, "first");
    auto* second = new RefProbe(&deaths, "second");
    RefProbe* field = nullptr;

    engine::replaceRetained(field, first);
    // The field has retained first, so the test can drop its own reference and leave the field as
    // sole owner.
    first->release();
    EXPECT_EQ(field, first);
    EXPECT_TRUE(deaths.empty());

    // The field holds the only reference: setting the same object again
    // must not free it on the way.
    engine::replaceRetained(field, first);
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(first->getReferenceCount(), 1u);

    // The new object is retained and the old one released; first has no other owner and dies here.
    engine::replaceRetained(field, second);
    second->release();
    EXPECT_EQ(deaths, Deaths{"first"});
    EXPECT_EQ(field, second);

    // The type is spelled out because nullptr gives the template nothing to deduce it from.
    engine::replaceRetained<RefProbe>(field, nullptr);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(deaths, (Deaths{"first", "second"}));
}

TEST(PoolManager, DestroyInstanceReleasesPendingObjectsAndStartsAfresh)
{
    Deaths deaths;
    (new RefProbe(&deaths, "a"))->autorelease();
    // Destroying the manager destroys its pools, which releases what was still waiting in them.
    PoolManager::destroyInstance();
    EXPECT_EQ(deaths, Deaths{"a"});
    // The next use makes a new manager with its default pool.
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->getName(), "engine autorelease pool");
}

class RecordingScriptEngine : public engine::ScriptEngineProtocol {
public:
    RecordingScriptEngine(int kind, std::vector<engine::Ref*>* forgotten) : m_kind(kind), m_forgotten(forgotten) {}
    int getScriptKind() const override { return m_kind; }
    // Stores the address for counting only. The object is being destroyed at this point, so the
    // pointer must not be followed later.
    void removeScriptObjectByObject(engine::Ref* object) override { m_forgotten->push_back(object); }

private:
    int m_kind;
    std::vector<engine::Ref*>* m_forgotten;
};

TEST(ScriptEngineManager, StartsWithoutAnEngine)
{
    EXPECT_EQ(engine::ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
    engine::ScriptEngineManager::destroyInstance();
    // Asking for the engine must also work after the manager is gone, and then gives null.
    EXPECT_EQ(engine::ScriptEngineManager::registeredEngine(), nullptr);
}

TEST(ScriptEngineManager, DestructionIsReportedToTheRegisteredEngine)
{
    struct Case {
        int kind;
        int scriptId;
        bool reported;
    };
    // An engine of the kind kTracksEveryObject hears of an object even with script id 0. Another
    // kind, here 1, hears only of objects with a nonzero id, such as 7.
    const Case cases[] = {
        {engine::ScriptEngineProtocol::kTracksEveryObject, 0, true},
        {1, 0, false},
        {1, 7, true},
    };
    for (const Case& c : cases) {
        // Declared before the engine that writes into it, so that it is still alive when the
        // manager is destroyed.
        std::vector<engine::Ref*> forgotten;
        engine::ScriptEngineManager::getInstance()->setScriptEngine(new RecordingScriptEngine(c.kind, &forgotten));
        auto* probe = new RefProbe(nullptr, "a");
        // The id has to be set before the release, since the destructor consults it.
        probe->scriptId = c.scriptId;
        probe->release();
        // Comes after the release, as the report needs an engine that is still registered, and
        // leaves the next case and later tests without one.
        engine::ScriptEngineManager::destroyInstance();
        EXPECT_EQ(forgotten.size(), c.reported ? 1u : 0u) << "kind " << c.kind << " id " << c.scriptId;
    }
}

}  // namespace

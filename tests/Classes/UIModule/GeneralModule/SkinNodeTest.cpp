/*
 * Checks which objects SkinNode::applySkinToAll calls, and in what order, while objects come and
 * go. Each Skinned writes its name to a log and may then run a hook that creates or destroys
 * another object in the middle of the walk.
 */
#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Skinned : public SkinNode {
public:
    Skinned(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void applySkin() override
    {
        // Logged before the hook runs, so the entry stands ahead of whatever the hook sets off.
        log.push_back(name);
        if (onSkin)
            onSkin();
    }

    std::function<void()> onSkin;

private:
    std::string name;
    Log& log;
};

TEST(SkinNode, ASkinChangeReachesTheLastMadeFirst)
{
    Log log;
    Skinned first("first", log);
    Skinned second("second", log);
    auto gone = std::make_unique<Skinned>("gone", log);
    Skinned third("third", log);
    // Taken out from between second and third, so the order must survive a gap in the middle.
    gone.reset();
    SkinNode::applySkinToAll();
    EXPECT_EQ(log, (Log{"third", "second", "first"}));
}

TEST(SkinNode, ObjectsMadeDuringTheWalkWaitForTheNextChange)
{
    Log log;
    std::vector<std::unique_ptr<Skinned>> made;
    Skinned first("first", log);
    Skinned maker("maker", log);
    maker.onSkin = [&] {
        // Creates one object only; without the check the second walk would make another. Being the
        // newest, it leads that second walk.
        if (made.empty())
            made.push_back(std::make_unique<Skinned>("new", log));
    };
    SkinNode::applySkinToAll();
    EXPECT_EQ(log, (Log{"maker", "first"}));
    log.clear();
    SkinNode::applySkinToAll();
    EXPECT_EQ(log, (Log{"new", "maker", "first"}));
}

TEST(SkinNode, AnObjectDestroyedDuringTheWalkIsNotCalled)
{
    Log log;
    auto victim = std::make_unique<Skinned>("victim", log);
    Skinned killer("killer", log);
    // The killer was made later and is therefore called first, which destroys the victim before
    // the walk gets to it.
    killer.onSkin = [&] { victim.reset(); };
    SkinNode::applySkinToAll();
    EXPECT_EQ(log, (Log{"killer"}));
}

}  // namespace

#include "engine/director/EngineFixture.h"
#include "engine/scene/ActionProbe.h"

using namespace engine;

namespace {

using DirectorActionsTest = EngineTest;

}  // namespace

// Every node takes the Director's one action manager; the purge releases
// every action without stopping it, so that no node is kept alive by it.
TEST_F(DirectorActionsTest, PurgeReleasesEveryActionAndTheNodesTheyHeld)
{
    ActionLog log;
    Node* held = Node::create();
    held->retain();
    EXPECT_EQ(held->getActionManager(), director->getActionManager());
    held->runAction(ProbeAction::create(10, &log, "a"));
    clearFrame();
    EXPECT_EQ(held->getReferenceCount(), 2u);

    director->end();
    director->mainLoop();
    EXPECT_EQ(log, (ActionLog{"a start", "a freed"}));
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held->release();
    director = Director::getInstance();
}

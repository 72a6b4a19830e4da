/*
 * Checks how a node's actions are stepped, paused, found, stopped and released. step() drives the
 * Director's scheduler by hand, which steps the action manager and the nodes' updates. Probe
 * actions write their start, their progress and their release to the fixture's log, so a test
 * reads the whole life of an action from it. clearFrame() lets pending releases happen, which is
 * why it comes before a comparison that expects "freed".
 */
#include "engine/core/Scheduler.h"
#include "engine/director/EngineFixture.h"
#include "engine/scene/ActionProbe.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

class NodeActionsTest : public EngineTest {
protected:
    void step(float dt) { director->getScheduler()->update(dt); }

    // A running scene of the main window.
    Scene* runMainScene()
    {
        Scene* scene = Scene::create(mainView);
        director->pushScene(scene);
        director->setNextScene();
        return scene;
    }

    ActionLog log;
};

// A node that logs its per-frame update.
class Ticker : public Node {
public:
    static Ticker* create(ActionLog* log)
    {
        auto* ticker = new Ticker();
        ticker->m_log = log;
        ticker->autorelease();
        return ticker;
    }
    void update(float) override { m_log->push_back("node update"); }

private:
    ActionLog* m_log = nullptr;
};

}  // namespace

// The Director's scheduler steps the actions first in every frame, ahead
// of the per-frame updates of nodes, even those of lower priority.
TEST_F(NodeActionsTest, ActionsStepAheadOfEveryOtherPerFrameUpdate)
{
    Scene* scene = runMainScene();
    Ticker* ticker = Ticker::create(&log);
    scene->addChild(ticker);
    // A priority of -100 comes ahead of ordinary updates, yet the log shows the action's step
    // before the ticker's in both frames.
    ticker->scheduleUpdateWithPriority(-100);
    EXPECT_EQ(ticker->getActionManager(), director->getActionManager());
    Action* action = ticker->runAction(ProbeAction::create(1, &log, "a"));
    EXPECT_EQ(ticker->getActionByTag(Action::INVALID_TAG), action);
    // The first step of an action reports 0 whatever time it is given, so these 0.1 seconds do not
    // count.
    step(0.1f);
    // The scale applies to actions as well: 0.25 seconds become 0.5 of the one second action.
    director->getScheduler()->setTimeScale(2);
    step(0.25f);
    EXPECT_EQ(log, (ActionLog{"a start", "a update 0", "node update", "a update 0.5", "node update"}));
}

// An action run on a node off the stage waits for the node to enter.
TEST_F(NodeActionsTest, ActionsOfANodeOffStageWaitForItsEnter)
{
    Scene* scene = runMainScene();
    Node* node = Node::create();
    // The action starts at once, even off the stage; only its steps wait, so the step after this
    // logs nothing.
    node->runAction(ProbeAction::create(1, &log, "a"));
    step(0.1f);
    EXPECT_EQ(log, (ActionLog{"a start"}));
    scene->addChild(node);
    step(0.1f);
    EXPECT_EQ(log, (ActionLog{"a start", "a update 0"}));

    // The time spent paused is lost to the action: it goes on to 0.5, not to 1.
    node->pause();
    step(0.5f);
    node->resume();
    step(0.5f);
    EXPECT_EQ(log, (ActionLog{"a start", "a update 0", "a update 0.5"}));
}

TEST_F(NodeActionsTest, ActionsAreFoundAndStoppedByTag)
{
    Scene* scene = runMainScene();
    Node* node = Node::create();
    scene->addChild(node);
    Action* first = node->runAction(ProbeAction::create(1, &log, "first"));
    Action* second = node->runAction(ProbeAction::create(1, &log, "second"));
    Action* third = node->runAction(ProbeAction::create(1, &log, "third"));
    first->setTag(5);
    // Two actions share tag 5. Finding and stopping by tag both take the one that was run first,
    // and stopping removes just that one.
    second->setTag(5);
    third->setTag(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3);
    EXPECT_EQ(node->getActionByTag(5), first);

    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), second);
    node->stopAction(third);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    clearFrame();
    // Stopped from outside: none of them was stopped, all were released.
    EXPECT_EQ(log, (ActionLog{"first start", "second start", "third start", "first freed", "second freed",
                              "third freed"}));
}

TEST_F(NodeActionsTest, RemovedWithCleanupANodeLosesItsActionsWithoutCleanupKeepsThem)
{
    Scene* scene = runMainScene();
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    Node* child = Node::create();
    first->addChild(child);
    child->runAction(ProbeAction::create(1, &log, "a"));
    step(0.1f);

    // Keeps the child alive between the two parents, as removal gives up the first parent's hold
    // on it; once the second parent has it, this reference is returned.
    child->retain();
    first->removeChild(child, false);
    // The child is off the stage, so the kept action stands still: the next step reports 0.25, not
    // 0.5.
    step(0.25f);
    second->addChild(child);
    child->release();
    step(0.25f);
    EXPECT_EQ(log, (ActionLog{"a start", "a update 0", "a update 0.25"}));

    child->removeFromParent();
    clearFrame();
    EXPECT_EQ(log, (ActionLog{"a start", "a update 0", "a update 0.25", "a freed"}));
}

// A node that removes itself with cleanup from inside a sequence stops the
// sequence that is running the removal: the sequence still finishes the
// update it is in, the action behind it is released unstepped.
TEST_F(NodeActionsTest, NodeThatRemovesItselfWithCleanupEndsItsOwnSequence)
{
    Scene* scene = runMainScene();
    Node* node = Node::create();
    scene->addChild(node);
    const size_t children = scene->getChildrenCount();
    // Both actions in the sequence are instant, so the removal and the call fall into the same
    // step, and "after" is logged although the node's actions have been stopped by then.
    node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([this] { log.push_back("after"); }),
                                     nullptr));
    node->runAction(ProbeAction::create(1, &log, "behind"));
    step(0.1f);
    EXPECT_EQ(scene->getChildrenCount(), children - 1);
    // Read before clearFrame(), after which the node may be gone, since its parent has let go of
    // it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    clearFrame();
    EXPECT_EQ(log, (ActionLog{"behind start", "after", "behind freed"}));
}

TEST_F(NodeActionsTest, NewActionManagerStopsTheNodesActionsOnTheOldOne)
{
    Node* node = Node::create();
    // The node has no parent, so it needs this reference to outlive clearFrame().
    node->retain();
    node->runAction(ProbeAction::create(1, &log, "a"));
    auto* own = new ActionManager();
    node->setActionManager(own);
    // Returns the reference that came with new. The node holds its own, so the pointer stays good
    // only as long as the node keeps this manager.
    own->release();
    clearFrame();
    EXPECT_EQ(log, (ActionLog{"a start", "a freed"}));
    EXPECT_EQ(node->getActionManager(), own);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(node), 0);
    node->runAction(ProbeAction::create(1, &log, "b"));
    EXPECT_EQ(own->getNumberOfRunningActionsInTarget(node), 1);
    node->stopAllActions();
    node->release();
}

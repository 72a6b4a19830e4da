/*
 * Checks the order in which a clipping node visits its stencil and children, and how the stencil
 * shares the life of its node. Drawing is observed through a renderer that records what it is
 * given, not through pixels; life-cycle steps are observed through callbacks that write to the
 * fixture's log. Tests that need a running node first push a scene and make it current, so that
 * adding the node enters it at once. The logs are cleared between steps, so that a comparison
 * covers just the step before it.
 */
#include "engine/scene/DrawProbe.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class ClippingNodeTest : public EngineTest {
protected:
    // A node that logs its life-cycle notifications under its name.
    Node* lifeNode(const std::string& name)
    {
        Node* node = Node::create();
        // The callbacks copy the name but reach the log through the fixture, so they may only fire
        // while the fixture is alive.
        node->setOnEnterCallback([this, name] { log.push_back(name + " enter"); });
        node->setOnEnterTransitionDidFinishCallback([this, name] { log.push_back(name + " finished"); });
        node->setOnExitTransitionDidStartCallback([this, name] { log.push_back(name + " exiting"); });
        node->setOnExitCallback([this, name] { log.push_back(name + " exit"); });
        return node;
    }

    Log log;
};

TEST_F(ClippingNodeTest, WithoutChildrenNothingIsDrawnNotEvenTheStencil)
{
    RecordingRenderer renderer;
    ClippingNode* clipper = ClippingNode::create(DrawProbe::create("stencil"));
    ASSERT_NE(clipper, nullptr);
    clipper->visit(&renderer, Mat4::IDENTITY, 0);
    // Not even the commands of the clipping steps are recorded, so a node without children costs
    // the renderer nothing.
    EXPECT_TRUE(renderer.log.empty());
}

TEST_F(ClippingNodeTest, TheStencilIsDrawnBetweenTheStepsAndTheChildrenAfterIt)
{
    RecordingRenderer renderer;
    ClippingNode* clipper = ClippingNode::create(DrawProbe::create("stencil"));
    // Added in the opposite of the z order, so the recorded order can only come from sorting and
    // not from insertion.
    clipper->addChild(DrawProbe::create("above"), 1);
    clipper->addChild(DrawProbe::create("below"), -1);
    clipper->visit(&renderer, Mat4::IDENTITY, 0);
    // The group, the step before the stencil, the step after it, the
    // children in z order, the step after them.
    EXPECT_EQ(renderer.log, (Log{"command", "command", "stencil", "command", "below", "above", "command"}));

    // Without a stencil the steps still run: nothing shows.
    renderer.log.clear();
    // Compared with the first list only the "stencil" entry goes; the four commands and both
    // children stay.
    clipper->setStencil(nullptr);
    clipper->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(renderer.log, (Log{"command", "command", "command", "below", "above", "command"}));

    renderer.log.clear();
    // The children are still there, so the empty log is due to visibility alone: the steps are
    // skipped together with the children.
    clipper->setVisible(false);
    clipper->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_TRUE(renderer.log.empty());
}

TEST_F(ClippingNodeTest, TheStencilEntersAfterAndLeavesBeforeTheClippingNode)
{
    Scene* scene = Scene::create(mainView);
    director->pushScene(scene);
    // Makes the pushed scene the running one without a main loop round, so that addChild below
    // enters the clipper immediately.
    director->setNextScene();
    ClippingNode* clipper = ClippingNode::create(lifeNode("stencil"));
    clipper->setOnEnterCallback([this] { log.push_back("clipper enter"); });
    clipper->setOnExitCallback([this] { log.push_back("clipper exit"); });
    scene->addChild(clipper);
    // The stencil is no child of the clipper, yet it is entered and also told that the transition
    // has finished, directly after the clipper's own enter.
    EXPECT_EQ(log, (Log{"clipper enter", "stencil enter", "stencil finished"}));
    EXPECT_EQ(clipper->getStencil()->getGLView(), mainView);

    log.clear();
    clipper->removeFromParent();
    EXPECT_EQ(log, (Log{"stencil exiting", "stencil exit", "clipper exit"}));
}

TEST_F(ClippingNodeTest, ReplacingTheStencilOfARunningNodeSwapsWhichOneRuns)
{
    Scene* scene = Scene::create(mainView);
    director->pushScene(scene);
    director->setNextScene();
    Node* first = lifeNode("first");
    ClippingNode* clipper = ClippingNode::create(first);
    scene->addChild(clipper);
    log.clear();

    // Setting the stencil that is already in place changes nothing: it must not leave and enter
    // again.
    clipper->setStencil(first);
    EXPECT_TRUE(log.empty());

    Node* second = lifeNode("second");
    // Counted while the clipper still holds the first stencil, so that the swap must lower it by
    // exactly one.
    const unsigned int held = first->getReferenceCount();
    clipper->setStencil(second);
    // The old stencil has left completely before the new one enters, so the two never run at the
    // same time.
    EXPECT_EQ(log, (Log{"first exiting", "first exit", "second enter", "second finished"}));
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(first->getReferenceCount(), held - 1);

    // A clipping node that does not run does not enter its stencil.
    ClippingNode* idle = ClippingNode::create();
    log.clear();
    idle->setStencil(lifeNode("third"));
    EXPECT_TRUE(log.empty());
}

TEST_F(ClippingNodeTest, SettingsReachTheStencilAndItsActionsStopWithTheNode)
{
    ClippingNode* clipper = ClippingNode::create();
    EXPECT_EQ(clipper->getAlphaThreshold(), 1);
    EXPECT_FALSE(clipper->isInverted());
    clipper->setAlphaThreshold(0.25f);
    clipper->setInverted(true);
    EXPECT_EQ(clipper->getAlphaThreshold(), 0.25f);
    EXPECT_TRUE(clipper->isInverted());

    Node* stencil = Node::create();
    // Held by the test so that the stencil outlives the clipper and can still be asked for its
    // actions and its count.
    stencil->retain();
    clipper->setStencil(stencil);
    // The stencil is already set here, so these settings must be passed on to it when they change
    // on the clipper.
    clipper->setCameraMask(4);
    EXPECT_EQ(stencil->getCameraMask(), 4);
    clipper->setGLView(fakeView(1));
    EXPECT_EQ(stencil->getGLView(), fakeView(1));

    stencil->runAction(DelayTime::create(5));
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 1);
    // Nothing else holds the clipper, so clearing the frame frees it. That stops the stencil's
    // five second action and drops the clipper's reference, which leaves a count of 1, the test's
    // own.
    clearFrame();
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 0);
    EXPECT_EQ(stencil->getReferenceCount(), 1u);
    stencil->release();
}

}  // namespace

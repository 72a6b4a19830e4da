/*
 * Checks the node that keeps a second, protected list of children beside the ordinary one. Probes
 * write their names into a log when drawn, which makes the order of a visit comparable as a list
 * of strings. The other tests set a property on the node and read what reaches a child of either
 * list. The two lists differ in when the window arrives and in whether opacity and colour need
 * cascading.
 */
#include "engine/scene/DrawProbe.h"

#include "engine/core/Scheduler.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/ProtectedNode.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A protected node that writes its name into the recording renderer's log
// when drawn.
class ProtectedProbe : public ProtectedNode {
public:
    static ProtectedProbe* create(const std::string& name)
    {
        auto* probe = new ProtectedProbe();
        probe->setName(name);
        probe->autorelease();
        return probe;
    }
    // The cast is unchecked, so a probe may be visited only with a RecordingRenderer, as
    // drawOrder() does.
    void draw(Renderer* renderer, const Mat4&, uint32_t) override
    {
        static_cast<RecordingRenderer*>(renderer)->log.push_back(getName());
    }
};

class ProtectedNodeTest : public EngineTest {
protected:
    Log drawOrder(Node* root)
    {
        RecordingRenderer renderer;
        root->visit(&renderer, Mat4::IDENTITY, 0);
        return renderer.log;
    }

    // Nodes added to the returned scene are running at once, because setNextScene() makes the
    // pushed scene the current one without waiting for a frame.
    Scene* runMainScene()
    {
        Scene* scene = Scene::create(mainView);
        director->pushScene(scene);
        director->setNextScene();
        return scene;
    }
};

TEST_F(ProtectedNodeTest, ProtectedChildrenDrawBetweenTheNodeAndItsOrdinaryChildren)
{
    ProtectedProbe* widget = ProtectedProbe::create("widget");
    widget->addChild(DrawProbe::create("child 0"), 0);
    widget->addChild(DrawProbe::create("child -1"), -1);
    widget->addProtectedChild(DrawProbe::create("inner 0"), 0);
    widget->addProtectedChild(DrawProbe::create("inner -1"), -1);
    widget->addProtectedChild(DrawProbe::create("inner 1"), 1);
    // The children were added out of order, so the list shows the sorting too. Negative orders
    // come before the node and the rest after it, and on both sides the protected children lie
    // closer to the node than the ordinary ones.
    EXPECT_EQ(drawOrder(widget),
              (Log{"child -1", "inner -1", "widget", "inner 0", "inner 1", "child 0"}));
}

TEST_F(ProtectedNodeTest, TheTwoListsNeverSeeEachOther)
{
    ProtectedNode* widget = ProtectedNode::create();
    Node* child = Node::create();
    Node* part = Node::create();
    child->setTag(1);
    part->setTag(2);
    widget->addChild(child);
    widget->addProtectedChild(part);
    EXPECT_EQ(widget->getChildrenCount(), 1u);
    EXPECT_EQ(widget->getChildByTag(2), nullptr);
    EXPECT_EQ(widget->getProtectedChildByTag(1), nullptr);
    EXPECT_EQ(widget->getProtectedChildByTag(2), part);
    EXPECT_EQ(part->getParent(), widget);

    // Clearing the ordinary list must leave the protected one alone; its parts go only through
    // their own remove calls.
    widget->removeAllChildren();
    EXPECT_EQ(widget->getProtectedChildByTag(2), part);
    widget->removeProtectedChildByTag(2);
    EXPECT_EQ(part->getParent(), nullptr);
    EXPECT_TRUE(widget->getProtectedChildren().empty());
}

TEST_F(ProtectedNodeTest, AProtectedChildGetsTheWindowOnlyWithTheNextSetGLView)
{
    Node* window = Node::create();
    window->setGLView(fakeView(2));
    ProtectedNode* widget = ProtectedNode::create();
    window->addChild(widget);
    Node* part = Node::create();
    widget->addProtectedChild(part);
    // An ordinary child takes the window over as soon as it is added, unlike the part below.
    EXPECT_EQ(widget->getGLView(), fakeView(2));
    EXPECT_EQ(part->getGLView(), nullptr);
    widget->setGLView(fakeView(3));
    EXPECT_EQ(part->getGLView(), fakeView(3));
}

TEST_F(ProtectedNodeTest, ProtectedChildrenTakeTheOpacityAndColourEvenWithoutCascading)
{
    ProtectedNode* widget = ProtectedNode::create();
    Node* child = Node::create();
    Node* part = Node::create();
    widget->addChild(child);
    widget->addProtectedChild(part);
    widget->setOpacity(128);
    widget->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(part->getDisplayedOpacity(), 128);
    EXPECT_EQ(part->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    widget->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    widget->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Switching the cascade off resets both lists to 255. The part thus loses the 128 it had
    // before the cascade was first switched on, although the widget's own opacity was not set
    // again.
    EXPECT_EQ(part->getDisplayedOpacity(), 255);
}

TEST_F(ProtectedNodeTest, ProtectedChildrenLiveAndDieWithTheNode)
{
    Scene* scene = runMainScene();
    ProtectedNode* widget = ProtectedNode::create();
    Node* part = Node::create();
    // Keeps the part alive after the widget is gone, so that its state can still be read.
    part->retain();
    widget->addProtectedChild(part);
    scene->addChild(widget);
    EXPECT_TRUE(part->isRunning());
    // An action on the part is stopped when the widget goes.
    auto* action = DelayTime::create(10);
    part->runAction(action);
    widget->setCameraMask(4);
    EXPECT_EQ(part->getCameraMask(), 4);

    widget->removeFromParent();
    EXPECT_FALSE(part->isRunning());
    EXPECT_EQ(part->getNumberOfRunningActions(), 0);
    clearFrame();
    // By now the widget has let go of its parts, so the part must not keep a pointer to it as its
    // parent.
    EXPECT_EQ(part->getParent(), nullptr);
    part->release();
}

}  // namespace

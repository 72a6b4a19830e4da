/*
 * Runs node trees through drawing, transforms, life cycle and scheduling, and compares the outcome
 * with values that can be worked out by hand. Drawing tests visit a tree with a recording renderer
 * and look at the order or the matrices it was drawn with; life-cycle tests put nodes under a
 * running scene and move time on by calling the scheduler directly. Created nodes are
 * autoreleased, so one that no parent and no explicit retain holds is destroyed at clearFrame.
 */
#include "engine/scene/DrawProbe.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A node that counts its per-frame updates and timer firings and logs its
// life-cycle notifications.
class Counter : public Node {
public:
    static Counter* create(Log* log = nullptr, const std::string& name = "")
    {
        auto* counter = new Counter();
        counter->m_log = log;
        counter->setName(name);
        counter->autorelease();
        return counter;
    }

    void update(float) override { ++updates; }
    // Reached through scheduleSelector rather than as an override, so it counts timer firings
    // apart from the per-frame updates; the float is the time step such a callback must accept.
    void tick(float) { ++ticks; }

    void onEnter() override
    {
        // Noted before the base call, because Node::onEnter passes the notification on to the
        // children; the other way round a child would stand in the log ahead of its parent. Exit
        // and cleanup keep the same order.
        note("enter");
        Node::onEnter();
    }
    void onExit() override
    {
        note("exit");
        Node::onExit();
    }
    void cleanup() override
    {
        note("cleanup");
        Node::cleanup();
    }

    int updates = 0;
    int ticks = 0;

private:
    void note(const std::string& what)
    {
        if (m_log)
            m_log->push_back(getName() + " " + what);
    }

    // Not owned. Null turns logging off; otherwise the vector must outlive the notifications the
    // node still receives.
    Log* m_log = nullptr;
};

class NodeTest : public EngineTest {
protected:
    // Visits the tree as a frame would and returns the drawing order.
    Log drawOrder(Node* root)
    {
        // The renderer is made anew for each call, so the returned log holds the names from this
        // one visit and nothing from earlier ones.
        RecordingRenderer renderer;
        root->visit(&renderer, Mat4::IDENTITY, 0);
        return renderer.log;
    }

    // Stands in for one turn of the main loop: only the scheduler runs, so timers move on without
    // anything being drawn.
    void step(float dt = 0.1f) { director->getScheduler()->update(dt); }

    // A running scene of the main window.
    Scene* runMainScene()
    {
        Scene* scene = Scene::create(mainView);
        // Pushing only queues the scene; setNextScene makes the switch, after which children added
        // to the scene enter at once.
        director->pushScene(scene);
        director->setNextScene();
        return scene;
    }
};

// Children with a negative order are drawn before the parent, those at zero and above after it.
// Equal orders keep the order of adding, hence "z0 first" before "z0 second" although "z-1" was
// added between them.
TEST_F(NodeTest, ChildrenDrawByLocalZOrderAroundTheirParent)
{
    DrawProbe* parent = DrawProbe::create("parent");
    parent->addChild(DrawProbe::create("z1"), 1);
    parent->addChild(DrawProbe::create("z0 first"), 0);
    parent->addChild(DrawProbe::create("z-1"), -1);
    parent->addChild(DrawProbe::create("z0 second"), 0);
    EXPECT_EQ(drawOrder(parent), (Log{"z-1", "parent", "z0 first", "z0 second", "z1"}));
}

TEST_F(NodeTest, NewZOrderKeepsThePlaceAmongEquals)
{
    DrawProbe* parent = DrawProbe::create("parent");
    DrawProbe* a = DrawProbe::create("a");
    parent->addChild(a, 0);
    parent->addChild(DrawProbe::create("b"), 1);
    parent->addChild(DrawProbe::create("c"), 2);
    // The result is dropped on purpose: this visit settles the order once, so the changes below
    // have to make an already sorted list sort again.
    drawOrder(parent);

    // Now level with b at 1, a still stands ahead of it because it did so before the change. Order
    // 3 then takes it past c, which has 2.
    a->setLocalZOrder(1);
    EXPECT_EQ(a->getLocalZOrder(), 1);
    EXPECT_EQ(drawOrder(parent), (Log{"parent", "a", "b", "c"}));
    a->setLocalZOrder(3);
    EXPECT_EQ(drawOrder(parent), (Log{"parent", "b", "c", "a"}));
}

TEST_F(NodeTest, InvisibleParentHidesItsSubtree)
{
    DrawProbe* root = DrawProbe::create("root");
    DrawProbe* panel = DrawProbe::create("panel");
    DrawProbe* button = DrawProbe::create("button");
    root->addChild(panel);
    panel->addChild(button);
    panel->setVisible(false);
    EXPECT_EQ(drawOrder(root), (Log{"root"}));
    // A node's own flag stays apart from that of its ancestors: button is visible in itself but
    // has a hidden ancestor, while panel, though hidden, has none. A root without a parent counts
    // as having visible ancestors.
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isAncestorsVisible());
    EXPECT_TRUE(panel->isAncestorsVisible());
    EXPECT_TRUE(root->isAncestorsVisible());
}

TEST_F(NodeTest, ColourAndOpacityCascadeToChildrenThatAskForIt)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setColor(Color3B(255, 128, 0));
    child->setOpacity(128);
    grandchild->setOpacity(200);

    // Displayed values are the node's own multiplied by the parent's displayed ones over 255, with
    // the fraction dropped: 255 * 128 / 255 = 128 for red, 128 * 128 / 255 = 64 for green and for
    // the opacity. The own colour is left as set, so that it can come back later.
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    parent->setColor(Color3B(128, 128, 128));
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 64, 0));
    EXPECT_EQ(child->getColor(), Color3B(255, 128, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // The child does not cascade, so its own child keeps its values.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200);

    // Switching the cascade on reaches existing children at once, and with the displayed opacity
    // rather than the own one: 200 * 64 / 255 = 50.
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 50);

    // A child added after the parent's values were set takes them on in addChild: 255 * 128 / 255
    // = 128.
    Node* late = Node::create();
    late->setOpacity(255);
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    // The child falls back to its own 128 and, since it still cascades itself, passes that on: 200
    // * 128 / 255 = 100.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 100);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 128, 0));
}

TEST_F(NodeTest, TransformsFollowPositionAnchorScaleAndRotation)
{
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90);
    parent->addChild(child);

    // The child's centre sits on its position; 90 degrees turn x to -y.
    const Vec2 centre = child->convertToWorldSpace(Vec2(10, 5));
    // The parent doubles the child's position (10, 0) and adds its own (100, 50), which gives
    // (120, 50).
    EXPECT_NEAR(centre.x, 120, 1e-4);
    EXPECT_NEAR(centre.y, 50, 1e-4);
    // This point lies 10 to the right of the centre. A clockwise quarter turn makes that 10
    // downwards, the parent's scale makes it 20, so y is 50 - 20 = 30.
    const Vec2 corner = child->convertToWorldSpace(Vec2(20, 5));
    EXPECT_NEAR(corner.x, 120, 1e-4);
    EXPECT_NEAR(corner.y, 30, 1e-4);
    const Vec2 back = child->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
    EXPECT_NEAR(child->convertToWorldSpaceAR(Vec2::ZERO).x, 120, 1e-4);

    // The box is in the parent's space, so the parent's scale is not in it. Turned by 90 degrees,
    // 20 x 10 becomes 10 x 20 around (10, 0), which puts the lower left corner at (5, -10).
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 5, 1e-4);
    EXPECT_NEAR(box.origin.y, -10, 1e-4);
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);

    const AffineTransform toWorld = child->getNodeToWorldAffineTransform();
    const AffineTransform toNode = child->getWorldToNodeAffineTransform();
    // There and back through both affine transforms must give the point it began with; the wider
    // tolerance leaves room for the rounding of two float conversions.
    const Vec2 affineBack = PointApplyAffineTransform(PointApplyAffineTransform(Vec2(3, 4), toWorld), toNode);
    EXPECT_NEAR(affineBack.x, 3, 1e-3);
    EXPECT_NEAR(affineBack.y, 4, 1e-3);
}

TEST_F(NodeTest, IgnoringTheAnchorPutsThePositionAtTheLowerLeftCorner)
{
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    // With the anchor in the middle the corner lies half the size away from the position: 100 - 20
    // = 80 and 100 - 10 = 90.
    EXPECT_EQ(node->convertToWorldSpace(Vec2::ZERO), Vec2(80, 90));
    node->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(node->convertToWorldSpace(Vec2::ZERO), Vec2(100, 100));
}

TEST_F(NodeTest, SkewAndRotationSkewShearTheNode)
{
    Node* node = Node::create();
    node->setSkewX(45);
    // Skewing by 45 degrees shifts a point sideways by its height times tan 45, so (0, 10) moves
    // to (10, 10) and keeps its height.
    const Vec2 top = node->convertToWorldSpace(Vec2(0, 10));
    EXPECT_NEAR(top.x, 10, 1e-4);
    EXPECT_NEAR(top.y, 10, 1e-4);

    // Rotation skew x turns the node's y axis clockwise, skew y its x axis.
    Node* skewed = Node::create();
    // Each half of the rotation is tried alone, and the axis it does not concern must stay where
    // it was. Clockwise by 90 degrees takes (0, 1) to (1, 0) and (1, 0) to (0, -1).
    skewed->setRotationSkewX(90);
    Vec2 xAxis = skewed->convertToWorldSpace(Vec2(1, 0));
    Vec2 yAxis = skewed->convertToWorldSpace(Vec2(0, 1));
    EXPECT_NEAR(xAxis.x, 1, 1e-4);
    EXPECT_NEAR(xAxis.y, 0, 1e-4);
    EXPECT_NEAR(yAxis.x, 1, 1e-4);
    EXPECT_NEAR(yAxis.y, 0, 1e-4);
    skewed->setRotationSkewX(0);
    skewed->setRotationSkewY(90);
    xAxis = skewed->convertToWorldSpace(Vec2(1, 0));
    yAxis = skewed->convertToWorldSpace(Vec2(0, 1));
    EXPECT_NEAR(xAxis.x, 0, 1e-4);
    EXPECT_NEAR(xAxis.y, -1, 1e-4);
    EXPECT_NEAR(yAxis.x, 0, 1e-4);
    EXPECT_NEAR(yAxis.y, 1, 1e-4);
}

TEST_F(NodeTest, HitTestCountsTheEdgesOfTheContent)
{
    Node* node = Node::create();
    node->setPosition(10, 10);
    node->setContentSize(Size(100, 50));
    struct Case {
        int x, y;
        bool inside;
    };
    // The content runs from (10, 10) to (110, 60) with both ends inside; one point further on any
    // of the four sides is outside.
    for (const Case& c : {Case{10, 10, true}, Case{110, 60, true}, Case{111, 60, false}, Case{110, 61, false},
                          Case{9, 30, false}, Case{60, 9, false}}) {
        EXPECT_EQ(node->hitTest(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    EXPECT_EQ(node->getLocalRect().origin, Vec2(10, 10));
}

TEST_F(NodeTest, DescriptionCarriesTheTag)
{
    Node* node = Node::create();
    node->setTag(7);
    EXPECT_EQ(node->getDescription(), "<Node | Tag = 7");
}

TEST_F(NodeTest, UniformScaleAndRotationSetAllTheirParts)
{
    Node* node = Node::create();
    // x and y are already 2 when the one-argument form is called, and it must still see to z; a
    // shortcut taken because x had not changed would show here.
    node->setScale(2, 2);
    node->setScale(2);
    EXPECT_EQ(node->getScaleZ(), 2);

    node->setRotation(30);
    EXPECT_EQ(node->getRotationSkewX(), 30);
    EXPECT_EQ(node->getRotationSkewY(), 30);
    const Quaternion q = node->getRotationQuat();
    // A quaternion holds half the angle, 15 of the 30 degrees, here in radians. Node rotation runs
    // clockwise while the z axis turns counter-clockwise, hence the minus sign on z.
    const float half = 15 * 3.14159265f / 180;
    EXPECT_NEAR(q.z, -std::sin(half), 1e-6);
    EXPECT_NEAR(q.w, std::cos(half), 1e-6);

    Node* other = Node::create();
    other->setRotationQuat(q);
    EXPECT_NEAR(other->getRotation(), 30, 1e-4);
}

TEST_F(NodeTest, ChildrenAreFoundByTagByNameAndByPattern)
{
    Node* root = Node::create();
    Node* menu = Node::create();
    Node* item1 = Node::create();
    Node* item2 = Node::create();
    root->addChild(menu, 0, "menu");
    menu->addChild(item1, 0, "item1");
    menu->addChild(item2, 0, 42);
    item2->setName("item2");

    EXPECT_EQ(root->getChildByName("menu"), menu);
    EXPECT_EQ(menu->getChildByTag(42), item2);
    EXPECT_EQ(menu->getChildByName("item3"), nullptr);

    std::vector<Node*> found;
    // Returning false lets the search go on, so both matches are collected; returning true would
    // end it at the first.
    auto collect = [&](Node* node) {
        found.push_back(node);
        return false;
    };
    root->enumerateChildren("menu/item[0-9]", collect);
    EXPECT_EQ(found, (std::vector<Node*>{item1, item2}));
    found.clear();
    // The leading slashes search the whole subtree, so item2 is found although it is a grandchild
    // of root.
    root->enumerateChildren("//item2", collect);
    EXPECT_EQ(found, (std::vector<Node*>{item2}));
    found.clear();
    // The unclosed bracket is no valid pattern; the search must find nothing rather than throw.
    root->enumerateChildren("//item[", collect);
    EXPECT_TRUE(found.empty());

    menu->removeChildByName("item1");
    menu->removeChildByTag(42);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
}

TEST_F(NodeTest, LifeCycleReachesTheWholeTree)
{
    Log log;
    Scene* scene = runMainScene();
    Counter* panel = Counter::create(&log, "panel");
    Counter* button = Counter::create(&log, "button");
    panel->addChild(button);
    scene->addChild(panel);
    // The scene is already running, so adding the panel brings its subtree on stage at once,
    // parent first.
    EXPECT_TRUE(button->isRunning());
    EXPECT_EQ(log, (Log{"panel enter", "button enter"}));

    log.clear();
    panel->removeFromParent();
    EXPECT_FALSE(button->isRunning());
    // The exit goes through the whole subtree before the first cleanup starts, so a node being
    // cleaned up is off stage together with its descendants.
    EXPECT_EQ(log, (Log{"panel exit", "button exit", "panel cleanup", "button cleanup"}));
}

TEST_F(NodeTest, CallbacksScheduledOffStageWaitForTheEnter)
{
    Scene* scene = runMainScene();
    Counter* counter = Counter::create();
    counter->scheduleUpdate();
    counter->schedule(scheduleSelector(&Counter::tick));
    // Off stage the callbacks are registered but paused, so these two steps leave no trace, nor
    // are they made up for after the enter.
    step();
    step();
    EXPECT_EQ(counter->updates, 0);
    scene->addChild(counter);
    step();
    step();
    EXPECT_EQ(counter->updates, 2);
    // The timer lets one of the two steps pass without firing, whereas the per-frame update runs
    // in both.
    EXPECT_EQ(counter->ticks, 1);
}

TEST_F(NodeTest, MovedWithoutCleanupAChildKeepsItsCallbacks)
{
    Scene* scene = runMainScene();
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    Counter* counter = Counter::create();
    first->addChild(counter);
    counter->scheduleUpdate();
    step();

    // Holds the counter while it stands between two parents. Passing false to removeChild skips
    // the cleanup that would drop its callbacks: the step off stage leaves the count at 1, and the
    // step under the second parent makes it 2.
    counter->retain();
    first->removeChild(counter, false);
    step();
    EXPECT_EQ(counter->updates, 1);
    second->addChild(counter);
    counter->release();
    step();
    EXPECT_EQ(counter->updates, 2);

    // This removal does clean up, so the count stays at 2.
    counter->removeFromParent();
    step();
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(NodeTest, OnceScheduledCallbackFiresAfterTheDelayAndStops)
{
    Scene* scene = runMainScene();
    Counter* counter = Counter::create();
    scene->addChild(counter);
    counter->scheduleOnce(scheduleSelector(&Counter::tick), 0.25f);
    // Six steps of 0.1 add up to 0.6 seconds, well past the delay of 0.25 even if the first step
    // only starts the clock.
    for (int i = 0; i < 6; ++i)
        step();
    EXPECT_EQ(counter->ticks, 1);
    counter->schedule(scheduleSelector(&Counter::tick), 0.1f);
    // Taken back before any step, so the new timer has no chance to add to the single tick.
    counter->unschedule(scheduleSelector(&Counter::tick));
    step();
    step();
    EXPECT_EQ(counter->ticks, 1);
}

TEST_F(NodeTest, NodesLeaveTheirListenersWithThem)
{
    Scene* scene = runMainScene();
    Node* node = Node::create();
    scene->addChild(node);
    auto* listener = EventListenerMouse::create(mainView);
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // The test's own reference lets it look at the listener after the node is gone. Removal pauses
    // the listener; after clearFrame it is unregistered as well, and the count of 1 shows that
    // nobody else holds it.
    listener->retain();
    EXPECT_FALSE(listener->isPaused());
    node->removeFromParent();
    EXPECT_TRUE(listener->isPaused());
    clearFrame();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

TEST_F(NodeTest, ChildrenTakeTheWindowOfTheirParent)
{
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    EXPECT_EQ(child->getGLView(), nullptr);
    // The window is handed down to children already there, while a node added later, even two
    // levels down, picks it up in addChild.
    root->setGLView(fakeView(2));
    EXPECT_EQ(child->getGLView(), fakeView(2));
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getGLView(), fakeView(2));
}

TEST_F(NodeTest, NormalizedPositionFollowsTheParentSize)
{
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    parent->addChild(child);
    child->setPositionNormalized(Vec2(0.5f, 0.25f));
    // The fraction is turned into a position during the visit, so the tree has to be visited
    // before each reading: 0.5 * 200 = 100 and 0.25 * 100 = 25, then 0.5 * 400 = 200. Setting a
    // plain position ends the link to the parent's size.
    drawOrder(parent);
    EXPECT_EQ(child->getPosition(), Vec2(100, 25));
    parent->setContentSize(Size(400, 100));
    drawOrder(parent);
    EXPECT_EQ(child->getPosition(), Vec2(200, 25));
    child->setPosition(1, 1);
    drawOrder(parent);
    EXPECT_EQ(child->getPosition(), Vec2(1, 1));
}

TEST_F(NodeTest, RemovingTheAdditionalTransformRestoresTheOwnOne)
{
    Node* node = Node::create();
    node->setPosition(10, 0);
    Mat4 shift;
    Mat4::createTranslation(5, 0, 0, &shift);
    node->setAdditionalTransform(&shift);
    // Element 12 of the column-major matrix is the x translation: 10 of the node plus 5 of the
    // shift. Without the shift it is 10 again, and -10 in the inverse.
    EXPECT_EQ(node->getNodeToParentTransform().m[12], 15);
    node->setAdditionalTransform(nullptr);
    EXPECT_EQ(node->getNodeToParentTransform().m[12], 10);
    EXPECT_EQ(node->getParentToNodeTransform().m[12], -10);
}

TEST_F(NodeTest, ModelViewIsRecomputedOnlyWhenSomethingChanged)
{
    DrawProbe* parent = DrawProbe::create("parent");
    DrawProbe* child = DrawProbe::create("child");
    parent->addChild(child);
    child->setPosition(5, 0);
    // Visited under a parent transform that moves everything by the offset.
    const auto visitMovedBy = [parent](float offset) {
        Mat4 moved;
        Mat4::createTranslation(offset, 0, 0, &moved);
        RecordingRenderer renderer;
        parent->visit(&renderer, moved, 0);
    };
    visitMovedBy(0);
    EXPECT_EQ(child->drawnWith.m[12], 5);
    // Nothing changed: the model views of the last visit are used again,
    // whatever transform the visit is given.
    visitMovedBy(1000);
    EXPECT_EQ(parent->drawnWith.m[12], 0);
    EXPECT_EQ(child->drawnWith.m[12], 5);
    // The child moved: its own model view is computed again, the parent's
    // is not.
    child->setPosition(7, 0);
    visitMovedBy(1000);
    EXPECT_EQ(parent->drawnWith.m[12], 0);
    EXPECT_EQ(child->drawnWith.m[12], 7);
    // The parent moved: both are.
    parent->setPosition(100, 0);
    visitMovedBy(1000);
    // The offset of 1000, without effect in the two visits before, now counts: 1000 + 100 for the
    // parent, and 7 more for the child.
    EXPECT_EQ(parent->drawnWith.m[12], 1100);
    EXPECT_EQ(child->drawnWith.m[12], 1107);
}

// A node stands in one child list: adding it to a second parent, or twice
// to the same one, is refused with a log line and changes nothing.
TEST_F(NodeTest, AChildWithAParentIsNotAddedAgain)
{
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    child->setName("child");
    first->addChild(child);
    testing::internal::CaptureStderr();
    second->addChild(child);
    // The order and tag passed here must not stick either; the tag is still the invalid one
    // afterwards, so the refusal comes before anything is stored.
    first->addChild(child, 3, 7);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("addChild refused: the child (tag -1, name \"child\") already has a parent"),
              std::string::npos)
        << logged;
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(child->getTag(), Node::INVALID_TAG);

    // Taken out first, it may go elsewhere.
    child->retain();
    child->removeFromParent();
    second->addChild(child);
    child->release();
    EXPECT_EQ(child->getParent(), second);
}

// Nodes that forward the older operation names forward them through the
// same virtual operations a derived node may replace.
TEST_F(NodeTest, TheOldOperationNamesCanBeReplaced)
{
    // The overrides give answers the base would not: 4 becomes 5, and 42 is no rotation that was
    // set. Calling through a Node pointer shows that the virtual functions are used.
    struct OldNames : Node {
        void setZOrder(int z) override { Node::setZOrder(z + 1); }
        float getRotationX() const override { return 42; }
    };
    auto* derived = new OldNames();
    derived->autorelease();
    Node* node = derived;
    node->setZOrder(4);
    EXPECT_EQ(node->getLocalZOrder(), 5);
    EXPECT_EQ(node->getRotationX(), 42);
}

TEST_F(NodeTest, DestroyedParentLeavesSurvivingChildrenOrphaned)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Without this reference the child would go together with its parent. As it survives, its
    // parent pointer must be cleared, or it would point at a destroyed node.
    child->retain();
    clearFrame();
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

}  // namespace

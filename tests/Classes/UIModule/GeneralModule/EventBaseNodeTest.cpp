/*
 * Checks how EventBaseNode registers for touch and mouse input, passes the hover from node to node
 * and keeps or drops its listeners as it leaves and enters a scene. Probe nodes write what reaches
 * them into the fixture's log, so the order of its lines is the order of delivery. Listeners
 * placed behind the scene show which events a node let through. The hovered node is static and
 * shared by all nodes, so a test has to account for whichever probe held it before.
 */
#include "WidgetFixture.h"

#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A node of a given rectangle that writes down what reaches it. It claims
// touches that hit it, takes the pointer and the wheel over it.
class Probe : public EventBaseNode {
public:
    // The probe is autoreleased, so it has to be added to a parent or retained before the pool is
    // next emptied. The log is held by reference and must outlive the probe.
    static Probe* create(const std::string& name, Log& log, const Rect& rect)
    {
        auto* probe = new Probe(name, log);
        probe->setPosition(rect.origin);
        probe->setContentSize(rect.size);
        probe->autorelease();
        return probe;
    }

    bool onTouchBegan(Touch* touch, Event*) override
    {
        const Vec2 point = touch->getLocation();
        // The hit test works on whole points, so the fraction of the touch position is cut off
        // first.
        const bool hit = hitTest(int(point.x), int(point.y));
        if (hit)
            log.push_back(name + " began");
        // Only a claimed touch brings its end later, so a miss leaves no line at all.
        return hit;
    }
    void onTouchEnded(Touch*, Event*) override { log.push_back(name + " ended"); }
    bool onMouseMoveAt(float x, float y) override { return updateHover(x, y); }
    bool onScrollAt(int scrollX, int scrollY, int, int) override
    {
        log.push_back(name + " scroll " + std::to_string(scrollX) + " " + std::to_string(scrollY));
        // Taking the wheel here keeps it from the listeners behind.
        return true;
    }
    void onClickAt(int x, int y) override
    {
        log.push_back(name + " double " + std::to_string(x) + " " + std::to_string(y));
    }
    void onMouseEnter() override { log.push_back(name + " enter"); }
    // As the widgets do, a node told to leave is no longer hovered.
    void onMouseLeave() override
    {
        setHovered(false);
        log.push_back(name + " leave");
    }

    ~Probe() override
    {
        // Lets a test see that the node was really freed and not merely removed from its parent.
        if (onDestroy)
            onDestroy();
    }

    std::function<void()> onDestroy;

private:
    Probe(std::string name, Log& log) : name(std::move(name)), log(log) {}

    std::string name;
    Log& log;
};

class EventBaseNodeTest : public WidgetTest {
protected:
    // Without a parent the probe goes straight into the scene. Of two overlapping probes the one
    // added later is drawn on top and is offered input first.
    Probe* addProbe(const std::string& name, const Rect& rect, Node* parent = nullptr)
    {
        Probe* probe = Probe::create(name, log, rect);
        (parent ? parent : scene)->addChild(probe);
        return probe;
    }

    // A listener after every node of the scene that notes what reached it.
    void listenBehind(const std::string& name)
    {
        auto* touches = EventListenerTouchOneByOne::create(mainView);
        touches->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name + " touch");
            // Notes the touch without claiming it.
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, touches, 10);
        auto* mouse = EventListenerMouse::create(mainView);
        mouse->onMouseDoubleClick = [this, name](EventMouse*) { log.push_back(name + " double"); };
        mouse->onMouseScroll = [this, name](EventMouse*) { log.push_back(name + " scroll"); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, mouse, 10);
    }

    Log log;
};

TEST_F(EventBaseNodeTest, EnablingTwiceRegistersOneListener)
{
    Probe* probe = addProbe("a", Rect(0, 0, 100, 100));
    probe->setTouchEnabled(true);
    probe->setTouchEnabled(true);
    EXPECT_TRUE(probe->isTouchListening());
    EXPECT_EQ(probe->getTouchState(), EventBaseNode::kStateWanted);
    click(50, 50);
    EXPECT_EQ(log, (Log{"a began", "a ended"}));

    // One call to disable must silence the probe; a second registration left over from enabling
    // twice would still answer this click.
    probe->setTouchEnabled(false);
    log.clear();
    click(50, 50);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBaseNodeTest, DisablingANodeThatNeverListenedOnlyRecordsTheWish)
{
    Probe* probe = addProbe("a", Rect(0, 0, 100, 100));
    probe->setTouchEnabled(false);
    probe->setMouseEnabled(false);
    // The state records what was asked for and the listening flag what is registered, so they are
    // checked separately.
    EXPECT_EQ(probe->getTouchState(), EventBaseNode::kStateNotWanted);
    EXPECT_EQ(probe->getMouseState(), EventBaseNode::kStateNotWanted);
    EXPECT_FALSE(probe->isTouchListening());
    EXPECT_FALSE(probe->isMouseListening());
}

TEST_F(EventBaseNodeTest, AWishMadeBeforeTheNodeHasAWindowIsRegisteredWhenItEnters)
{
    // Outside the scene the probe has no window to register with, so enabling can only store the
    // wish until addChild brings it in.
    Probe* probe = Probe::create("a", log, Rect(0, 0, 100, 100));
    probe->setEventsEnabled(true);
    EXPECT_EQ(probe->getTouchState(), EventBaseNode::kStateWanted);
    EXPECT_FALSE(probe->isTouchListening());
    EXPECT_FALSE(probe->isMouseListening());

    scene->addChild(probe);
    EXPECT_TRUE(probe->isTouchListening());
    EXPECT_TRUE(probe->isMouseListening());
    click(10, 10);
    EXPECT_EQ(log, (Log{"a began", "a ended"}));
}

TEST_F(EventBaseNodeTest, SwallowingCanBeTurnedOffOnARegisteredListener)
{
    Probe* below = addProbe("below", Rect(0, 0, 100, 100));
    Probe* above = addProbe("above", Rect(0, 0, 100, 100));
    below->setTouchEnabled(true);
    above->setTouchEnabled(true);
    EXPECT_TRUE(above->isSwallowTouches());
    press(50, 50);
    EXPECT_EQ(log, (Log{"above began"}));
    // Ends the first touch, so that the second press starts afresh under the new setting.
    release(50, 50);

    log.clear();
    // Acts on the listener already registered, with no need to disable and enable again.
    above->setSwallowTouches(false);
    press(50, 50);
    EXPECT_EQ(log, (Log{"above began", "below began"}));
    release(50, 50);
}

TEST_F(EventBaseNodeTest, OverlappingNodesShareOneHover)
{
    // The lower probe covers x 0 to 100 and the upper one 50 to 150, so x 20 hits only the lower
    // and x 75 hits both.
    Probe* below = addProbe("below", Rect(0, 0, 100, 100));
    Probe* above = addProbe("above", Rect(50, 0, 100, 100));
    below->setMouseEnabled(true);
    above->setMouseEnabled(true);

    moveMouse(20, 50);
    EXPECT_EQ(EventBaseNode::getHoveredNode(), below);
    // Over both: the node drawn on top is offered the move first and takes
    // it; the one below is told to leave.
    moveMouse(75, 50);
    EXPECT_EQ(EventBaseNode::getHoveredNode(), above);
    // The new node enters before the old one is told to leave, so a handler must not count on the
    // leave coming first.
    EXPECT_EQ(log, (Log{"below enter", "above enter", "below leave"}));
    EXPECT_FALSE(below->isHovered());
    // Moving back over the lower one alone.
    moveMouse(20, 50);
    EXPECT_EQ(EventBaseNode::getHoveredNode(), below);
    EXPECT_TRUE(below->isHovered());
    EXPECT_FALSE(above->isHovered());
}

TEST_F(EventBaseNodeTest, HoverGoesToNoOneAndOnlyTheHoveredNodeLeaves)
{
    Probe* a = addProbe("a", Rect(0, 0, 100, 100));
    Probe* b = addProbe("b", Rect(200, 0, 100, 100));
    EventBaseNode::setHoveredNode(a);
    // Releasing a node that does not hold the hover has no effect, so a node can do so without
    // taking the hover from another.
    EventBaseNode::releaseHover(b);
    EXPECT_EQ(EventBaseNode::getHoveredNode(), a);
    EXPECT_TRUE(log.empty());
    // The same node again is no change.
    EventBaseNode::setHoveredNode(a);
    EXPECT_TRUE(log.empty());
    EventBaseNode::releaseHover(a);
    EXPECT_EQ(EventBaseNode::getHoveredNode(), nullptr);
    // Only the leave is logged: setting the hovered node directly tells the old node to leave but
    // does not call enter on the new one.
    EXPECT_EQ(log, (Log{"a leave"}));
}

TEST_F(EventBaseNodeTest, DestroyingTheHoveredNodeLeavesNoPointerAndNoLeave)
{
    Probe* probe = addProbe("a", Rect(0, 0, 100, 100));
    probe->setMouseEnabled(true);
    bool destroyed = false;
    probe->onDestroy = [&destroyed] { destroyed = true; };
    moveMouse(50, 50);
    ASSERT_EQ(EventBaseNode::getHoveredNode(), probe);
    log.clear();

    probe->removeFromParent();
    clearFrame();
    // Makes sure the destructor has run; otherwise the empty hover below would prove nothing about
    // a freed node.
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(EventBaseNode::getHoveredNode(), nullptr);
    EXPECT_TRUE(log.empty());
    // The next hover has nobody to tell to leave.
    Probe* next = addProbe("b", Rect(0, 0, 100, 100));
    // A stale pointer would be told to leave here, after its node is gone.
    EventBaseNode::setHoveredNode(next);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBaseNodeTest, AWheelTurnAwayFromTheUserArrivesPositive)
{
    Probe* probe = addProbe("a", Rect(0, 0, 100, 100));
    probe->setMouseEnabled(true);
    listenBehind("behind");
    // The window reports a turn away from the user as a negative amount.
    scroll(50, 50, -1);
    scroll(50, 50, 2);
    // The sign is turned and the amount kept: -1 arrives as 1, and 2 as -2. Nothing from behind
    // appears, since the probe took both.
    EXPECT_EQ(log, (Log{"a scroll 0 1", "a scroll 0 -2"}));
}

TEST_F(EventBaseNodeTest, WheelEventsGoOnlyToNodesThatWantThemAtRegistration)
{
    Probe* probe = addProbe("a", Rect(0, 0, 100, 100));
    // This has to come before the mouse is enabled, because the listener is built from the wish as
    // it stands at that moment.
    probe->setScrollEventsWanted(false);
    probe->setMouseEnabled(true);
    // A later wish changes nothing until the listener is made again.
    probe->setScrollEventsWanted(true);
    listenBehind("behind");
    scroll(50, 50, -1);
    EXPECT_EQ(log, (Log{"behind scroll"}));

    log.clear();
    // Disabling and enabling makes a new listener, which picks up the wish set above.
    probe->setMouseEnabled(false);
    probe->setMouseEnabled(true);
    scroll(50, 50, -1);
    EXPECT_EQ(log, (Log{"a scroll 0 1"}));
}

TEST_F(EventBaseNodeTest, DoubleClicksReachOnlyVisibleNodesWithVisibleAncestors)
{
    Node* parent = Node::create();
    scene->addChild(parent);
    Probe* probe = addProbe("a", Rect(0, 0, 100, 100), parent);
    probe->setClickEventsWanted(true);
    probe->setMouseEnabled(true);
    listenBehind("behind");

    doubleClick(30.7f, 40.2f);
    // The position arrives in whole points with the fraction cut off, 30.7 as 30 and 40.2 as 40.
    EXPECT_EQ(log, (Log{"a double 30 40"}));
    // Off the node it goes on.
    log.clear();
    doubleClick(150, 40);
    EXPECT_EQ(log, (Log{"behind double"}));

    log.clear();
    // First only the parent is hidden, then only the probe, so each is shown to be enough on its
    // own.
    parent->setVisible(false);
    doubleClick(30, 40);
    parent->setVisible(true);
    probe->setVisible(false);
    doubleClick(30, 40);
    EXPECT_EQ(log, (Log{"behind double", "behind double"}));
}

TEST_F(EventBaseNodeTest, ReenteringTheSceneKeepsWhatWasRegistered)
{
    Probe* listening = addProbe("listening", Rect(0, 0, 100, 100));
    Probe* disabled = addProbe("disabled", Rect(200, 0, 100, 100));
    listening->setEventsEnabled(true);
    disabled->setEventsEnabled(true);
    disabled->setEventsEnabled(false);

    for (Probe* probe : {listening, disabled}) {
        // Keeps the probe alive between parents; the reference is given back once the scene holds
        // it again.
        probe->retain();
        probe->removeFromParentAndCleanup(false);
    }
    // Leaving the scene takes the listener away but not the wish, and the wish decides what is
    // registered on return.
    EXPECT_FALSE(listening->isTouchListening());
    EXPECT_EQ(listening->getTouchState(), EventBaseNode::kStateWanted);
    EXPECT_EQ(disabled->getTouchState(), EventBaseNode::kStateNotWanted);
    for (Probe* probe : {listening, disabled}) {
        scene->addChild(probe);
        probe->release();
    }
    EXPECT_TRUE(listening->isTouchListening());
    EXPECT_TRUE(listening->isMouseListening());
    EXPECT_FALSE(disabled->isTouchListening());
    EXPECT_FALSE(disabled->isMouseListening());
    click(50, 50);
    click(250, 50);
    EXPECT_EQ(log, (Log{"listening began", "listening ended"}));
}

TEST_F(EventBaseNodeTest, AFixedPriorityComesBackAsSceneGraphPriorityAfterReentering)
{
    Probe* below = addProbe("below", Rect(0, 0, 100, 100));
    Probe* above = addProbe("above", Rect(0, 0, 100, 100));
    // Before every scene-graph listener, though drawn below.
    below->setTouchEnabledWithPriority(true, -5);
    above->setTouchEnabled(true);
    // Both probes are hit, but the lower one, at priority -5, claims and swallows the touch before
    // the upper one is asked.
    click(50, 50);
    EXPECT_EQ(log, (Log{"below began", "below ended"}));

    below->retain();
    below->removeFromParentAndCleanup(false);
    // Returning under the other probe decides the matter: with -5 still in force it would go on
    // winning the click, by drawing order it loses.
    scene->addChild(below, -1);
    below->release();
    log.clear();
    click(50, 50);
    EXPECT_EQ(log, (Log{"above began", "above ended"}));
}

TEST_F(EventBaseNodeTest, ANodeGivenListenersOutsideTheSceneTakesThemAlongWhenItGoes)
{
    Node* parent = Node::create();
    // The parent has a window but is in no scene, so the probe registers at once and never goes
    // through leaving a scene. Its listeners therefore have to go when it is freed.
    parent->setGLView(mainView);
    parent->retain();
    Probe* probe = Probe::create("a", log, Rect(0, 0, 100, 100));
    parent->addChild(probe);
    probe->setEventsEnabled(true);
    EXPECT_TRUE(probe->isTouchListening());
    parent->release();
    clearFrame();
    // The dispatcher holds nothing of the freed node.
    click(50, 50);
    moveMouse(50, 50);
    EXPECT_TRUE(log.empty());
}

}  // namespace

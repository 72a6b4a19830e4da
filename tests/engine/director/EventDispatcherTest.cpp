/*
 * Exercises the event dispatcher through a live Director: listeners are registered for a view,
 * events are dispatched, and the order of names in a shared log shows who was called. Custom
 * events go to one view or, with a null view, to the main view and then the further windows.
 * Scene-graph listeners are reached through the running scene of their view, while fixed-priority
 * listeners work without one. The fake windows are locals, so each test that adds one removes it
 * from the Director before returning.
 */
#include "engine/director/EngineFixture.h"

#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventMouse.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using CallLog = std::vector<std::string>;

// Shares one call log between the helpers' listeners. Delivery is synchronous, so a test can
// compare the log as soon as a dispatch returns.
class EventDispatcherTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it creates the Director that the dispatcher is taken
        // from.
        EngineTest::SetUp();
        dispatcher = director->getEventDispatcher();
    }

    // A custom listener of the view that logs its name when called.
    EventListenerCustom* addLogger(GLView* view, const std::string& event, const std::string& name,
                                   int priority = 1)
    {
        // The name is captured by value, because the caller's string may be gone by the time the
        // event arrives.
        auto* listener = EventListenerCustom::create(view, event, [this, name](EventCustom*) { log.push_back(name); });
        dispatcher->addEventListenerWithFixedPriority(view, listener, priority);
        return listener;
    }

    // A running main scene whose nodes can carry scene-graph listeners.
    Scene* runMainScene()
    {
        Scene* scene = Scene::create(mainView);
        director->pushScene(scene);
        // No main loop runs in these tests, so the switch to the pushed scene is made by hand.
        // Without a running scene, scene-graph listeners would stay silent.
        director->setNextScene();
        return scene;
    }

    // A one-by-one listener on the node that claims every touch it sees.
    EventListenerTouchOneByOne* addTouchLogger(Node* node, const std::string& name, bool swallow)
    {
        // The listener takes the node's own view, which lets this helper serve nodes of further
        // windows as well.
        auto* listener = EventListenerTouchOneByOne::create(node->getGLView());
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            // Returning true claims the touch. Only a claimed touch brings the later moved and
            // ended callbacks to this listener.
            return true;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // The view argument decides whose listeners are called, whatever view the touches were made
    // for. The event can live on the stack because dispatching finishes before this returns.
    void dispatchTouches(GLView* view, EventTouch::EventCode code, const std::vector<Touch*>& touches)
    {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches(touches);
        dispatcher->dispatchEvent(&event, view);
    }

    Node* addNode(Node* parent, int z)
    {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Borrowed from the Director and valid for one test only, since TearDown destroys the
    // Director.
    EventDispatcher* dispatcher = nullptr;
    CallLog log;
};

TEST_F(EventDispatcherTest, CustomEventReachesOnlyTheViewItNames)
{
    FakeSubWindow sub(fakeView(1));
    director->addSubWindow(&sub);
    addLogger(mainView, "tick", "main");
    addLogger(sub.view, "tick", "sub");

    dispatcher->dispatchCustomEvent(sub.view, "tick");
    EXPECT_EQ(log, (CallLog{"sub"}));
    director->removeSubWindow(&sub);
}

TEST_F(EventDispatcherTest, CustomEventWithoutViewReachesEveryViewMainFirst)
{
    FakeSubWindow first(fakeView(1)), second(fakeView(2));
    director->addSubWindow(&first);
    director->addSubWindow(&second);
    // Registered in the reverse of the expected order, so the result can only come from the order
    // of the views: the main view first, then the windows as they were added.
    addLogger(second.view, "tick", "second");
    addLogger(first.view, "tick", "first");
    addLogger(mainView, "tick", "main");

    dispatcher->dispatchCustomEvent(nullptr, "tick");
    EXPECT_EQ(log, (CallLog{"main", "first", "second"}));
    director->removeSubWindow(&first);
    director->removeSubWindow(&second);

    log.clear();
    // Removing the windows also takes their views out of a dispatch to all views, although their
    // listeners were not removed one by one.
    dispatcher->dispatchCustomEvent(nullptr, "tick");
    EXPECT_EQ(log, (CallLog{"main"}));
}

TEST_F(EventDispatcherTest, StoppedEventLeavesLaterViewsTheirFirstListenerOnly)
{
    FakeSubWindow sub(fakeView(1));
    director->addSubWindow(&sub);
    // Stopping ends the pass over the main view at once, so "main after" is not called. The event
    // still moves on to the next view, where one listener runs before the stop takes hold again,
    // which leaves out "sub second".
    auto* stopper = EventListenerCustom::create(mainView, "tick", [this](EventCustom* event) {
        log.push_back("stopper");
        event->stopPropagation();
    });
    dispatcher->addEventListenerWithFixedPriority(mainView, stopper, 1);
    addLogger(mainView, "tick", "main after", 2);
    addLogger(sub.view, "tick", "sub first", 1);
    addLogger(sub.view, "tick", "sub second", 2);

    dispatcher->dispatchCustomEvent(nullptr, "tick");
    EXPECT_EQ(log, (CallLog{"stopper", "sub first"}));
    director->removeSubWindow(&sub);
}

TEST_F(EventDispatcherTest, UserDataReachesTheListener)
{
    int payload = 7;
    void* seen = nullptr;
    dispatcher->addCustomEventListener(mainView, "data", [&](EventCustom* event) { seen = event->getUserData(); });
    dispatcher->dispatchCustomEvent(mainView, "data", &payload);
    // Comparing addresses shows that the sender's pointer itself is handed on, so the data has to
    // live until the dispatch returns.
    EXPECT_EQ(seen, &payload);
}

TEST_F(EventDispatcherTest, FixedPrioritiesRunInAscendingOrder)
{
    // Added as 5, -2, 1, -9 and called as -9, -2, 1, 5, so the order of registration plays no part
    // between different priorities.
    addLogger(mainView, "tick", "p5", 5);
    addLogger(mainView, "tick", "n2", -2);
    addLogger(mainView, "tick", "p1", 1);
    addLogger(mainView, "tick", "n9", -9);
    dispatcher->dispatchCustomEvent(mainView, "tick");
    EXPECT_EQ(log, (CallLog{"n9", "n2", "p1", "p5"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextOne)
{
    bool added = false;
    dispatcher->addCustomEventListener(mainView, "tick", [&](EventCustom*) {
        log.push_back("adder");
        // Without this guard the second dispatch would add another listener, and each further
        // dispatch one more.
        if (!added) {
            added = true;
            addLogger(mainView, "tick", "late");
        }
    });
    dispatcher->dispatchCustomEvent(mainView, "tick");
    EXPECT_EQ(log, (CallLog{"adder"}));
    dispatcher->dispatchCustomEvent(mainView, "tick");
    EXPECT_EQ(log, (CallLog{"adder", "adder", "late"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAndFreedAtTheEnd)
{
    // Captured by reference, because the victim is created only after the listener that removes
    // it. It must be set before the first dispatch.
    EventListenerCustom* victim = nullptr;
    dispatcher->addCustomEventListener(mainView, "tick", [&](EventCustom*) {
        log.push_back("remover");
        dispatcher->removeEventListener(victim);
        // Still held until the outermost dispatch ends.
        EXPECT_EQ(victim->getReferenceCount(), 2u);
    });
    // The victim has to come after the remover in the pass; otherwise it would be logged before it
    // could be removed.
    victim = addLogger(mainView, "tick", "victim", 2);
    // This reference keeps the victim readable after the dispatcher lets go. Creation,
    // registration and this call make three references; clearing the pool drops the first, which
    // leaves 2, and the end of the dispatch leaves 1.
    victim->retain();
    clearFrame();
    EXPECT_EQ(victim->getReferenceCount(), 2u);

    dispatcher->dispatchCustomEvent(mainView, "tick");
    EXPECT_EQ(log, (CallLog{"remover"}));
    EXPECT_EQ(victim->getReferenceCount(), 1u);
    EXPECT_FALSE(victim->isRegistered());
    victim->release();
}

TEST_F(EventDispatcherTest, ListenerRemovingItselfDuringNestedDispatchIsCalledOnce)
{
    EventListenerCustom* self = nullptr;
    self = dispatcher->addCustomEventListener(mainView, "outer", [&](EventCustom*) {
        log.push_back("outer");
        // The callback goes on using its captures after removing its own listener. That works
        // because a removed listener is held until the outermost dispatch ends.
        dispatcher->removeEventListener(self);
        dispatcher->dispatchCustomEvent(mainView, "inner");
        // The listener is already removed here, so this nested dispatch passes it by. If it were
        // called again, the callback would recurse. The log therefore holds "outer" and "inner"
        // once each, even after the second dispatch from outside.
        dispatcher->dispatchCustomEvent(mainView, "outer");
    });
    addLogger(mainView, "inner", "inner");
    dispatcher->dispatchCustomEvent(mainView, "outer");
    dispatcher->dispatchCustomEvent(mainView, "outer");
    EXPECT_EQ(log, (CallLog{"outer", "inner"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedWhileQueuedForANewViewIsNeverAdded)
{
    FakeSubWindow sub(fakeView(1));
    director->addSubWindow(&sub);
    dispatcher->addCustomEventListener(mainView, "open", [&](EventCustom*) {
        // The add happens while the main view's event is being delivered, so the listener is only
        // queued. Removing it must also take it out of the queue, or it would hear the later
        // "tick".
        EventListenerCustom* listener = addLogger(sub.view, "tick", "queued");
        dispatcher->removeEventListener(listener);
    });
    dispatcher->dispatchCustomEvent(mainView, "open");
    dispatcher->dispatchCustomEvent(sub.view, "tick");
    EXPECT_TRUE(log.empty());
    director->removeSubWindow(&sub);
}

TEST_F(EventDispatcherTest, RemovingAnIdInOneViewKeepsTheOtherViewAndDropsQueuedOnesEverywhere)
{
    FakeSubWindow sub(fakeView(1));
    director->addSubWindow(&sub);
    addLogger(mainView, "tick", "main");
    addLogger(sub.view, "tick", "sub");
    dispatcher->addCustomEventListener(mainView, "queue", [&](EventCustom*) {
        addLogger(sub.view, "tick", "queued in sub");
        // The call names the main view, so the "tick" listener already registered in the
        // sub-window stays. Queued listeners of that event are dropped whatever their view, so
        // "queued in sub" is missing from the log as well as "main".
        dispatcher->removeCustomEventListenersForView(mainView, "tick");
    });
    dispatcher->dispatchCustomEvent(mainView, "queue");

    dispatcher->dispatchCustomEvent(nullptr, "tick");
    EXPECT_EQ(log, (CallLog{"sub"}));
    director->removeSubWindow(&sub);
}

TEST_F(EventDispatcherTest, RemoveAllKeepsTheEngineOwnEvents)
{
    addLogger(mainView, "event_come_to_foreground", "foreground");
    addLogger(mainView, "event_renderer_recreated", "renderer");
    addLogger(mainView, "tick", "tick");
    // Listeners of the two engine events survive this call; only the one for "tick" goes.
    dispatcher->removeAllEventListeners();
    for (const char* name : {"event_come_to_foreground", "event_renderer_recreated", "tick"})
        dispatcher->dispatchCustomEvent(mainView, name);
    EXPECT_EQ(log, (CallLog{"foreground", "renderer"}));
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothing)
{
    addLogger(mainView, "tick", "tick");
    dispatcher->setEnabled(false);
    // An event sent while the dispatcher is disabled is lost, not kept for later: two dispatches
    // give one log entry.
    dispatcher->dispatchCustomEvent(mainView, "tick");
    dispatcher->setEnabled(true);
    dispatcher->dispatchCustomEvent(mainView, "tick");
    EXPECT_EQ(log, (CallLog{"tick"}));
}

TEST_F(EventDispatcherTest, RegistrationRefusesWhatCannotTakeEvents)
{
    Scene* scene = runMainScene();
    Node* node = addNode(scene, 0);

    // No callback is set on this listener, and a one-by-one touch listener in that state is
    // refused. The mouse listener below has none either and is accepted on the same node, so the
    // node is not the reason.
    auto* touch = EventListenerTouchOneByOne::create(mainView);
    dispatcher->addEventListenerWithSceneGraphPriority(touch, node);
    EXPECT_FALSE(touch->isRegistered());

    auto* mouse = EventListenerMouse::create(mainView);
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, node);
    EXPECT_TRUE(mouse->isRegistered());

    // Priority 0 belongs to scene-graph listeners, which have a node.
    auto* custom = EventListenerCustom::create(mainView, "tick", [](EventCustom*) {});
    dispatcher->addEventListenerWithFixedPriority(mainView, custom, 0);
    EXPECT_FALSE(custom->isRegistered());
}

TEST_F(EventDispatcherTest, ListenerWithoutViewTakesTheCurrentViewElseTheMainView)
{
    // The view is chosen in order: the one passed in, then the current view, then the Director's
    // main view. Clearing the current view below brings out the last case.
    setCurrentGLView(fakeView(3));
    EXPECT_EQ(EventListenerKeyboard::create(nullptr)->getGLView(), fakeView(3));
    setCurrentGLView(nullptr);
    EXPECT_EQ(EventListenerKeyboard::create(nullptr)->getGLView(), mainView);
}

TEST_F(EventDispatcherTest, KeyboardListenerHearsPressAndRelease)
{
    auto* listener = EventListenerKeyboard::create(mainView);
    listener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) {
        log.push_back("down " + std::to_string(int(code)));
    };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        log.push_back("up " + std::to_string(int(code)));
    };
    dispatcher->addEventListenerWithFixedPriority(mainView, listener, 1);
    EventKeyboard press(EventKeyboard::KeyCode::KEY_A, true);
    EventKeyboard release(EventKeyboard::KeyCode::KEY_ENTER, false);
    dispatcher->dispatchEvent(&press, mainView);
    // The release names no view and still reaches the main view's listener. The numbers expected
    // in the log are the enum values of KEY_A and KEY_ENTER.
    dispatcher->dispatchEvent(&release, nullptr);
    EXPECT_EQ(log, (CallLog{"down 124", "up 164"}));
}

TEST_F(EventDispatcherTest, MouseEventKindPicksTheCallback)
{
    auto* listener = EventListenerMouse::create(mainView);
    listener->onMouseDown = [this](EventMouse*) { log.push_back("down"); };
    listener->onMouseUp = [this](EventMouse*) { log.push_back("up"); };
    listener->onMouseMove = [this](EventMouse*) { log.push_back("move"); };
    listener->onMouseScroll = [this](EventMouse*) { log.push_back("scroll"); };
    listener->onMouseDoubleClick = [this](EventMouse* event) {
        log.push_back("double " + std::to_string(event->getMouseButton()));
    };
    dispatcher->addEventListenerWithFixedPriority(mainView, listener, 1);

    using Kind = EventMouse::MouseEventType;
    // Six kinds are sent but five entries are expected, because MOUSE_NONE calls none of the
    // callbacks. The double click also logs its button, and the left button is 0.
    for (Kind kind : {Kind::MOUSE_NONE, Kind::MOUSE_DOWN, Kind::MOUSE_MOVE, Kind::MOUSE_UP, Kind::MOUSE_SCROLL,
                      Kind::MOUSE_DOUBLE_CLICK}) {
        EventMouse event(kind, mainView);
        if (kind == Kind::MOUSE_DOUBLE_CLICK)
            event.setMouseButton(EventMouse::kButtonLeft);
        dispatcher->dispatchEvent(&event, mainView);
    }
    EXPECT_EQ(log, (CallLog{"down", "move", "up", "scroll", "double 0"}));
}

TEST_F(EventDispatcherTest, MouseCursorKeepsStartPreviousAndCurrentPoints)
{
    EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE, mainView);
    EXPECT_EQ(event.getMouseButton(), EventMouse::kButtonUnset);
    event.setCursorPosition(1, 2);
    // The first position becomes the start point, and each new one moves the current point to
    // previous. After (1, 2) and (3, 4), start and previous are both (1, 2) and current is (3, 4).
    event.setCursorPosition(3, 4);
    EXPECT_EQ(event.getStartLocationInView(), Vec2(1, 2));
    EXPECT_EQ(event.getPreviousLocationInView(), Vec2(1, 2));
    EXPECT_EQ(event.getLocationInView(), Vec2(3, 4));
    EXPECT_EQ(event.getCursorX(), 3);
}

// Listeners run in the reverse of the drawing order, so what lies on top hears first. Here the
// drawing order is back, scene, middle, child, front: a child with z 0 is drawn after its parent
// and is therefore called before it.
TEST_F(EventDispatcherTest, SceneGraphListenersFollowDrawingOrderLatestFirst)
{
    Scene* scene = runMainScene();
    Node* back = addNode(scene, -1);
    Node* middle = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    Node* child = addNode(middle, 0);
    addTouchLogger(middle, "middle", false);
    addTouchLogger(front, "front", false);
    addTouchLogger(back, "back", false);
    addTouchLogger(child, "child", false);
    addTouchLogger(scene, "scene", false);

    Touch touch(mainView);
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    // "back" (z -1) is drawn before the scene itself.
    EXPECT_EQ(log, (CallLog{"front", "child", "middle", "scene", "back"}));

    // A new z order is honoured at the next dispatch.
    log.clear();
    // With z 5 the node is drawn after "front" (z 1) and moves from last to first. All five
    // listeners report the end because each of them claimed the touch when it began.
    back->setLocalZOrder(5);
    dispatchTouches(mainView, EventTouch::EventCode::ENDED, {&touch});
    EXPECT_EQ(log, (CallLog{"back ended", "front ended", "child ended", "middle ended", "scene ended"}));

    // Global z order outranks the tree.
    log.clear();
    // Only "middle" itself jumps ahead. Its child keeps its own global z and stays in its place
    // after "back" and "front".
    middle->setGlobalZOrder(10);
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    EXPECT_EQ(log, (CallLog{"middle", "back", "front", "child", "scene"}));
}

TEST_F(EventDispatcherTest, FixedListenersSurroundTheSceneGraphOnes)
{
    Scene* scene = runMainScene();
    auto* node = addNode(scene, 0);
    auto* graph = EventListenerMouse::create(mainView);
    graph->onMouseDown = [this](EventMouse*) { log.push_back("graph"); };
    dispatcher->addEventListenerWithSceneGraphPriority(graph, node);
    // The higher priority is registered first to show that the sign decides: negative priorities
    // run before the scene-graph listeners, which count as 0, and positive ones after them.
    for (int priority : {3, -3}) {
        auto* fixed = EventListenerMouse::create(mainView);
        fixed->onMouseDown = [this, priority](EventMouse*) { log.push_back(std::to_string(priority)); };
        dispatcher->addEventListenerWithFixedPriority(mainView, fixed, priority);
    }
    EventMouse event(EventMouse::MouseEventType::MOUSE_DOWN, mainView);
    dispatcher->dispatchEvent(&event, mainView);
    EXPECT_EQ(log, (CallLog{"-3", "graph", "3"}));
}

TEST_F(EventDispatcherTest, SwallowedTouchGoesNoFurther)
{
    Scene* scene = runMainScene();
    Node* below = addNode(scene, 0);
    Node* above = addNode(scene, 1);
    addTouchLogger(below, "below", false);
    // With z 1 this node is asked before "below". It claims and swallows each of the two touches
    // in turn, hence two "above" entries and none from "below".
    addTouchLogger(above, "above", true);
    std::vector<Touch*> allAtOnceSaw;
    auto* all = EventListenerTouchAllAtOnce::create(mainView);
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) { allAtOnceSaw = touches; };
    dispatcher->addEventListenerWithFixedPriority(mainView, all, 1);

    Touch first(mainView), second(mainView);
    // "above" swallows both; the group listener then gets none at all.
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&first, &second});
    EXPECT_EQ(log, (CallLog{"above", "above"}));
    EXPECT_TRUE(allAtOnceSaw.empty());
}

TEST_F(EventDispatcherTest, UnclaimedTouchesReachTheGroupListeners)
{
    Scene* scene = runMainScene();
    Node* node = addNode(scene, 0);
    auto* picky = EventListenerTouchOneByOne::create(mainView);
    picky->setSwallowTouches(true);
    Touch wanted(mainView), other(mainView);
    // Swallowing applies only to touches that the listener claims. "wanted" is claimed and held
    // back, while "other" is turned down and goes on to the group listener.
    picky->onTouchBegan = [&](Touch* touch, Event*) { return touch == &wanted; };
    dispatcher->addEventListenerWithSceneGraphPriority(picky, node);
    std::vector<Touch*> allAtOnceSaw;
    auto* all = EventListenerTouchAllAtOnce::create(mainView);
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) { allAtOnceSaw = touches; };
    dispatcher->addEventListenerWithFixedPriority(mainView, all, 1);

    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&wanted, &other});
    EXPECT_EQ(allAtOnceSaw, (std::vector<Touch*>{&other}));
}

TEST_F(EventDispatcherTest, OnlyClaimedTouchesAreFollowed)
{
    Scene* scene = runMainScene();
    Node* node = addNode(scene, 0);
    auto* listener = EventListenerTouchOneByOne::create(mainView);
    Touch claimed(mainView), ignored(mainView);
    // The claim is kept for each touch separately. "ignored" was turned down here, so its move and
    // end are not reported, and the log has one "moved" and one "ended" although two touches were
    // sent each time.
    listener->onTouchBegan = [&](Touch* touch, Event*) { return touch == &claimed; };
    listener->onTouchMoved = [&](Touch* touch, Event*) { log.push_back(touch == &claimed ? "moved" : "wrong"); };
    listener->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);

    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&claimed, &ignored});
    dispatchTouches(mainView, EventTouch::EventCode::MOVED, {&claimed, &ignored});
    dispatchTouches(mainView, EventTouch::EventCode::ENDED, {&claimed, &ignored});
    // Once ended the touch is no longer claimed.
    dispatchTouches(mainView, EventTouch::EventCode::MOVED, {&claimed});
    EXPECT_EQ(log, (CallLog{"moved", "ended"}));
}

TEST_F(EventDispatcherTest, ListenerOfANodeOutsideTheRunningSceneIsNeverCalled)
{
    runMainScene();
    // This scene is created but not pushed, so its node is in a tree that the Director is not
    // running.
    Scene* elsewhere = Scene::create(mainView);
    Node* node = addNode(elsewhere, 0);
    addTouchLogger(node, "outside", false);
    Touch touch(mainView);
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, WithoutRunningSceneOnlyFixedListenersHearTheMouse)
{
    Scene* scene = Scene::create(mainView);
    // Entered by hand, without the Director, so the node is active while there is still no running
    // scene. The silence of "graph" then comes from the missing running scene and not from a scene
    // that was not entered.
    scene->onEnter();
    auto* graph = EventListenerMouse::create(mainView);
    graph->onMouseDown = [this](EventMouse*) { log.push_back("graph"); };
    dispatcher->addEventListenerWithSceneGraphPriority(graph, scene);
    auto* fixed = EventListenerMouse::create(mainView);
    fixed->onMouseDown = [this](EventMouse*) { log.push_back("fixed"); };
    dispatcher->addEventListenerWithFixedPriority(mainView, fixed, 1);

    EventMouse event(EventMouse::MouseEventType::MOUSE_DOWN, mainView);
    dispatcher->dispatchEvent(&event, mainView);
    EXPECT_EQ(log, (CallLog{"fixed"}));
    scene->onExit();
}

TEST_F(EventDispatcherTest, ListenersRemovedByAnEarlierCallbackAreSkipped)
{
    Scene* scene = runMainScene();
    Node* front = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    auto* backListener = EventListenerMouse::create(mainView);
    backListener->onMouseDown = [this](EventMouse*) { log.push_back("back"); };
    dispatcher->addEventListenerWithSceneGraphPriority(backListener, back);
    auto* frontListener = EventListenerMouse::create(mainView);
    frontListener->onMouseDown = [&](EventMouse*) {
        log.push_back("front");
        // "back" has the lower z, so its turn would come next in this same dispatch. Taking the
        // node out of the tree must silence its listener at once, not just from the next event on.
        back->removeFromParent();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(frontListener, front);

    EventMouse event(EventMouse::MouseEventType::MOUSE_DOWN, mainView);
    dispatcher->dispatchEvent(&event, mainView);
    EXPECT_EQ(log, (CallLog{"front"}));
}

TEST_F(EventDispatcherTest, TouchesReachOnlyNodesThatTheCameraSees)
{
    Scene* scene = runMainScene();
    Node* seen = addNode(scene, 0);
    Node* hidden = addNode(scene, 1);
    // This mask hides the node from the scene's default camera. Its z of 1 would otherwise put
    // "hidden" ahead of "seen" in the log.
    hidden->setCameraMask(2);
    Camera* visiting = nullptr;
    auto* listener = addTouchLogger(seen, "seen", false);
    // Replaces the helper's callback to catch the visiting camera while the touch is being
    // delivered. It is set only for that time: after the dispatch it is null again.
    listener->onTouchBegan = [&](Touch*, Event*) {
        visiting = Camera::getVisitingCamera(mainView);
        log.push_back("seen");
        return false;
    };
    addTouchLogger(hidden, "hidden", false);

    Touch touch(mainView);
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    EXPECT_EQ(log, (CallLog{"seen"}));
    EXPECT_EQ(visiting, scene->getDefaultCamera());
    EXPECT_EQ(Camera::getVisitingCamera(mainView), nullptr);
}

TEST_F(EventDispatcherTest, SceneGraphListenersOfAFurtherWindowUseItsScene)
{
    FakeSubWindow sub(fakeView(1));
    sub.winSize = Size(300, 200);
    director->addSubWindow(&sub);
    Scene* scene = Scene::create(sub.view);
    // The fake window stores a bare pointer, so the test holds its own reference for as long as
    // the scene is in use and releases it after onExit.
    scene->retain();
    sub.runningScene = scene;
    scene->onEnter();
    Node* node = addNode(scene, 0);
    // The node has to report the sub-window's view, because addTouchLogger creates its listener
    // for whatever view the node names.
    EXPECT_EQ(node->getGLView(), sub.view);
    addTouchLogger(node, "sub node", false);

    Touch touch(sub.view);
    // The touch was made for the sub-window, but the dispatch names the main view, so the node in
    // the sub-window hears nothing.
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    EXPECT_TRUE(log.empty());
    dispatchTouches(sub.view, EventTouch::EventCode::BEGAN, {&touch});
    EXPECT_EQ(log, (CallLog{"sub node"}));

    scene->onExit();
    scene->release();
    director->removeSubWindow(&sub);
}

TEST_F(EventDispatcherTest, PausedNodeListenersWaitForResume)
{
    Scene* scene = runMainScene();
    Node* node = addNode(scene, 0);
    addTouchLogger(node, "node", false);
    Touch touch(mainView);

    dispatcher->pauseEventListenersForTarget(node);
    // A touch that begins during the pause is not delivered later: the log holds one entry, from
    // the dispatch after the resume.
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    dispatcher->resumeEventListenersForTarget(node);
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    EXPECT_EQ(log, (CallLog{"node"}));
}

TEST_F(EventDispatcherTest, RemovingANodeTreeRemovesItsListeners)
{
    Scene* scene = runMainScene();
    Node* parent = addNode(scene, 0);
    Node* child = addNode(parent, 0);
    addTouchLogger(parent, "parent", false);
    auto* childListener = addTouchLogger(child, "child", false);

    // The true extends the removal to the node's children; the check on the child's listener
    // depends on it.
    dispatcher->removeEventListenersForTarget(parent, true);
    EXPECT_FALSE(childListener->isRegistered());
    Touch touch(mainView);
    dispatchTouches(mainView, EventTouch::EventCode::BEGAN, {&touch});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, TouchLocationUsesItsOwnViewsProjection)
{
    FakeSubWindow sub(fakeView(1));
    fakeView(1)->setFrameSize(200, 100);
    sub.winSize = Size(200, 100);
    Mat4 orthographic;
    // The projection covers 200 x 100 units, the same as the frame size, so one window point is
    // one GL unit.
    Mat4::createOrthographicOffCenter(0, 200, 0, 100, -1024, 1024, &orthographic);
    sub.stacks.loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, orthographic);
    director->addSubWindow(&sub);

    Touch subTouch(sub.view), mainTouch(mainView);
    subTouch.setTouchInfo(0, 50, 25);
    // The first call fixed the start point at (50, 25); this one makes (60, 30) current. With a
    // height of 100 the y values become 75 and 70, so the delta is (10, -5).
    subTouch.setTouchInfo(0, 60, 30);
    mainTouch.setTouchInfo(0, 50, 25);
    // Window coordinates run downwards, GL coordinates upwards.
    EXPECT_NEAR(subTouch.getLocation().x, 60, 1e-3);
    EXPECT_NEAR(subTouch.getLocation().y, 70, 1e-3);
    EXPECT_NEAR(subTouch.getStartLocation().y, 75, 1e-3);
    EXPECT_NEAR(subTouch.getDelta().x, 10, 1e-3);
    EXPECT_NEAR(subTouch.getDelta().y, -5, 1e-3);
    // The main view is 600 high, so the same window y of 25 becomes 575 there, against 75 in the
    // sub-window. Each touch must use the size and projection of its own view.
    EXPECT_NEAR(mainTouch.getLocation().y, 575, 1e-3);
    director->removeSubWindow(&sub);
}

}  // namespace

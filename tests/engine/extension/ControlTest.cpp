/*
 * These tests check Control's state, its sending of events to targets, and its placing of touches.
 * Event masks go in through sendActionsForControlEvents(), and each handler that is reached adds a
 * line to the log of the fixture, so comparing the whole log checks who was called, with which
 * event and in what order. The log is shared by both recorders and grows until a test clears it.
 * Touches are handed straight to the control's methods, without passing through a listener.
 */
#include "engine/director/EngineFixture.h"

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/extension/Control.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using engine::extension::Control;
using engine::extension::controlHandler;

namespace {

using CallLog = std::vector<std::string>;

// A target whose handlers write "name event" into a shared log and may run
// something more.
class Recorder : public Ref {
public:
    // The log is borrowed, not owned, so it has to outlive the recorder.
    Recorder(const std::string& name, CallLog* log) : m_name(name), m_log(log) {}

    // Two handlers with the same signature let the removal test tell a match by target from a
    // match by handler.
    void first(Ref*, int event) { note("first", event); }
    void second(Ref*, int event) { note("second", event); }

    // Runs after the entry is written, so the call stays on record even if this function changes
    // registrations or releases the sender.
    std::function<void()> then;

private:
    void note(const std::string& handler, int event)
    {
        // The event is written as a decimal number: a handler called for 1 << 8 through recorder a
        // leaves "a.first 256".
        m_log->push_back(m_name + "." + handler + " " + std::to_string(event));
        if (then)
            then();
    }

    std::string m_name;
    CallLog* m_log;
};

class ControlTest : public EngineTest {
protected:
    // The program caches are process-wide, so they are emptied after each test; otherwise programs
    // made here without a GL context would reach later tests that draw.
    void TearDown() override
    {
        EngineTest::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }

    // Declared before the recorders because they take its address; members are destroyed in
    // reverse order, so the log also outlives them.
    CallLog log;
    Recorder a{"a", &log};
    Recorder b{"b", &log};
};

}  // namespace

TEST_F(ControlTest, StartsEnabledInTheNormalStateWithASwallowingListenerThatClaimsNothing)
{
    Control* control = Control::create();
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(control->getState(), Control::State::NORMAL);
    auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(control->getTouchListener());
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isSwallowTouches());
    Touch touch(mainView);
    // A plain Control refuses the touch; claiming one is left to classes that override
    // onTouchBegan().
    EXPECT_FALSE(control->onTouchBegan(&touch, nullptr));

    control->setEnabled(false);
    EXPECT_EQ(control->getState(), Control::State::DISABLED);
    // Disabled outranks the other two flags: setting them changes nothing in the state, and
    // enabling the control again gives NORMAL, not selected or highlighted.
    control->setSelected(true);
    control->setHighlighted(true);
    EXPECT_EQ(control->getState(), Control::State::DISABLED);
    control->setEnabled(true);
    EXPECT_EQ(control->getState(), Control::State::NORMAL);
}

TEST_F(ControlTest, EventsReachTheirTargetsBitByBitInTheOrderOfRegistration)
{
    Control* control = Control::create();
    control->addTargetWithActionForControlEvents(&b, controlHandler(&Recorder::first), 1 << 8);
    control->addTargetWithActionForControlEvents(&a, controlHandler(&Recorder::first), (1 << 8) | (1 << 2));
    control->addTargetWithActionForControlEvents(&a, controlHandler(&Recorder::second), 1 << 0);

    // A mask is split into single bits, lowest first, and each handler hears its own bit rather
    // than the mask. Here 1 reaches a.second and 4 reaches a.first; 256 then reaches b before a,
    // because b registered first. Bit 5 has no target and leaves no entry.
    control->sendActionsForControlEvents((1 << 8) | (1 << 2) | (1 << 0) | (1 << 5));
    EXPECT_EQ(log, (CallLog{"a.second 1", "a.first 4", "b.first 256", "a.first 256"}));
}

TEST_F(ControlTest, RemovingMatchesByTargetByHandlerOrClearsTheBit)
{
    // A null target or a null handler matches anything, so the four cases cover both given, either
    // one given, and neither. The field left holds what bit 8 still sends afterwards.
    struct Case {
        const char* name;
        Recorder* target;
        bool byHandler;
        CallLog left;
    };
    const Case cases[] = {
        {"target a", &a, false, {"b.first 256"}},
        {"handler first", nullptr, true, {"a.second 256"}},
        {"target a, handler first", &a, true, {"b.first 256", "a.second 256"}},
        {"neither: the bit is cleared", nullptr, false, {}},
    };
    for (const Case& test : cases) {
        Control* control = Control::create();
        control->addTargetWithActionForControlEvents(&a, controlHandler(&Recorder::first), 1 << 8);
        control->addTargetWithActionForControlEvents(&b, controlHandler(&Recorder::first), 1 << 8);
        control->addTargetWithActionForControlEvents(&a, controlHandler(&Recorder::second), 1 << 8);
        // This registers a.first on bit 8 a second time, so a removal that took away only one
        // match would leave a stray "a.first 256". The extra bit 1 shows that removal is limited
        // to the mask it is given.
        control->addTargetWithActionForControlEvents(&a, controlHandler(&Recorder::first), (1 << 8) | (1 << 1));
        control->removeTargetWithActionForControlEvents(
            test.target, test.byHandler ? controlHandler(&Recorder::first) : nullptr, 1 << 8);
        // The recorders and their log are shared by all cases, so entries of the case before must
        // go first.
        log.clear();
        control->sendActionsForControlEvents(1 << 8);
        EXPECT_EQ(log, test.left) << test.name;
        // Other bits keep their registrations.
        log.clear();
        control->sendActionsForControlEvents(1 << 1);
        EXPECT_EQ(log, CallLog{"a.first 2"}) << test.name;
    }
}

TEST_F(ControlTest, AHandlerMayChangeTheRegistrationsOrLetTheControlGo)
{
    Control* control = Control::create();
    // The retain is meant to be the control's last reference once clearFrame() has dropped the one
    // from create(), so that the release in the handler really ends its ownership while the event
    // is still being sent.
    control->retain();
    clearFrame();
    control->addTargetWithActionForControlEvents(&a, controlHandler(&Recorder::first), 1 << 8);
    control->addTargetWithActionForControlEvents(&b, controlHandler(&Recorder::first), 1 << 8);
    a.then = [&] {
        // Both arguments are null, so this clears the whole bit, including the registration of b,
        // which has not been called yet.
        control->removeTargetWithActionForControlEvents(nullptr, nullptr, 1 << 8);
        // The owner lets go of the control while it sends.
        control->release();
    };
    control->sendActionsForControlEvents(1 << 8);
    // Those registered when the event went out all hear it.
    EXPECT_EQ(log, (CallLog{"a.first 256", "b.first 256"}));
}

TEST_F(ControlTest, TouchesAreLocatedInTheControlAndItsBox)
{
    Scene* scene = Scene::create(mainView);
    Node* parent = Node::create();
    // The parent's offset adds to the control's: the lower left corner is at (100 + 10, 100 + 20)
    // = (110, 120) and the upper right at (160, 160).
    parent->setPosition(100, 100);
    scene->addChild(parent);
    Control* control = Control::create();
    control->setContentSize(Size(50, 40));
    control->setPosition(10, 20);
    parent->addChild(control);

    // (x, y) of the window in GL coordinates: the view is 800 x 600.
    struct Case {
        Vec2 at;
        bool inside;
    };
    // Both corners count as inside; one point left of the box (109) or above it (161) is outside.
    const Case cases[] = {{{110, 120}, true}, {{160, 160}, true}, {{135, 140}, true}, {{109, 130}, false},
                          {{135, 161}, false}};
    for (const Case& test : cases) {
        Touch touch(mainView);
        // Touch positions have y pointing down, so y is flipped: the point (110, 120) is entered
        // as (110, 480).
        touch.setTouchInfo(0, test.at.x, 600 - test.at.y);
        // The location is relative to the control's own corner: (135, 140) in the window becomes
        // (25, 20).
        EXPECT_NEAR(control->getTouchLocation(&touch).x, test.at.x - 110, 1e-3f);
        EXPECT_NEAR(control->getTouchLocation(&touch).y, test.at.y - 120, 1e-3f);
        EXPECT_EQ(control->isTouchInside(&touch), test.inside) << test.at.x << "," << test.at.y;
    }
}

TEST_F(ControlTest, OpacityModifiesColourOnEveryChild)
{
    Control* control = Control::create();
    Control* child = Control::create();
    // The child is added before the setting changes, so the test covers passing it on to children
    // already there.
    control->addChild(child);
    control->setOpacityModifyRGB(true);
    EXPECT_TRUE(control->isOpacityModifyRGB());
    EXPECT_TRUE(child->isOpacityModifyRGB());
}

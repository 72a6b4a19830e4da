/*
 * Exercises the actions that call a member function once after a delay, with no argument, a flag,
 * a float, an integer or a pointer. Cases add an action to a node through the manager, step time
 * with frame() and compare the log that Panel's members write. The first frame after adding an
 * action only starts its clock, so its seconds do not count towards the delay. Apart from the
 * integer call, which names its receiver, the call goes to the node the action runs on.
 */
#include "Classes/Actions/EXDelayFunc.h"
#include "Classes/Actions/EXDelayFuncB.h"
#include "Classes/Actions/EXDelayFuncF.h"
#include "Classes/Actions/EXDelayFuncI.h"
#include "Classes/Actions/EXDelayFuncVoid.h"
#include "engine/scene/ActionProbe.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

// A node with members of every kind that the delayed calls take.
class Panel : public Node {
public:
    static Panel* create(ActionLog* log)
    {
        // The panel is handed over autoreleased: a case that wants it beyond the frame wraps it in
        // keep() or lets an action hold it.
        auto* panel = new Panel(log);
        panel->autorelease();
        return panel;
    }
    // Logging the destruction lets a case check when the last reference went, and in which order
    // with the call.
    ~Panel() override { m_log->push_back("panel freed"); }

    void retry() { m_log->push_back("retry"); }
    void setFlag(bool flag) { m_log->push_back(flag ? "flag true" : "flag false"); }
    // Cuts the six decimals of to_string: 2.5 gives "2.500000" and is logged as "2.50".
    void zoomTo(float zoom) { m_log->push_back("zoom " + std::to_string(zoom).substr(0, 4)); }
    void wheel(int count) { m_log->push_back("wheel " + std::to_string(count)); }
    void linked(void* entry) { m_log->push_back(entry ? "linked" : "unlinked"); }
    // A delayed call that cancels everything pending on its node, as the
    // gateway's reconnect does.
    void reconnect()
    {
        m_log->push_back("reconnect");
        m_manager->removeAllActionsFromTarget(this);
    }

    // Has to be set by the case before reconnect() runs, since that goes through it unchecked.
    ActionManager* m_manager = nullptr;

private:
    explicit Panel(ActionLog* log) : m_log(log) {}
    // Borrowed from the case; the destructor still writes to it, so the log must outlive the
    // panel.
    ActionLog* m_log;
};

}  // namespace

TEST_F(ActionTest, DelayedFlagHidesTheNodeInTheFrameTheDelayHasPassed)
{
    Node* n = node();
    manager->addAction(EXDelayFuncB::create(0.5f, &Node::setVisible, false), n, false);
    frame(0.1f);
    frame(0.3f);
    EXPECT_TRUE(n->isVisible());
    // The first frame's 0.1 s is not counted: 0.3 + 0.2 reach the delay of 0.5 here.
    frame(0.2f);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
}

TEST_F(ActionTest, EachDelayedCallPassesItsArgumentOnce)
{
    Panel* panel = keep(Panel::create(&log));
    int entry = 0;
    manager->addAction(EXDelayFunc::create(1, &Panel::retry), panel, false);
    manager->addAction(EXDelayFuncB::create(1, &Panel::setFlag, true), panel, false);
    manager->addAction(EXDelayFuncF::create(1, &Panel::zoomTo, 2.5f), panel, false);
    manager->addAction(EXDelayFuncVoid::create(1, &Panel::linked, &entry), panel, false);
    frame(0.1f);
    frame(1);
    // A further second after the calls were made would show up in the log if one of them repeated.
    frame(1);
    EXPECT_EQ(log, (ActionLog{"retry", "flag true", "zoom 2.50", "linked"}));
}

TEST_F(ActionTest, DelayedCallWithoutAMemberIsRefused)
{
    EXPECT_EQ(EXDelayFunc::create(1, static_cast<void (Panel::*)()>(nullptr)), nullptr);
    EXPECT_EQ(EXDelayFuncB::create(1, static_cast<void (Node::*)(bool)>(nullptr), true), nullptr);
    Panel* panel = keep(Panel::create(&log));
    // The integer call takes its receiver as an argument, so a missing receiver is refused as well
    // as a missing member.
    EXPECT_EQ(EXDelayFuncI::create(1, panel, static_cast<void (Panel::*)(int)>(nullptr), 1), nullptr);
    EXPECT_EQ(EXDelayFuncI::create(1, static_cast<Panel*>(nullptr), &Panel::wheel, 1), nullptr);
}

TEST_F(ActionTest, StoppingTheNodesActionsBeforeTheEndCancelsTheCall)
{
    Panel* panel = keep(Panel::create(&log));
    manager->addAction(EXDelayFunc::create(1, &Panel::retry), panel, false);
    frame(0.1f);
    frame(0.9f);
    // At this point 0.9 of the 1 s has passed; the next 0.5 s would have made the call.
    manager->removeAllActionsFromTarget(panel);
    frame(0.5f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionTest, DelayedCallThenCallbackRunInTheSameFrame)
{
    Panel* panel = keep(Panel::create(&log));
    manager->addAction(Sequence::create(EXDelayFunc::create(1, &Panel::retry),
                                        CallFunc::create([this] { log.push_back("callback"); }), nullptr),
                       panel, false);
    frame(0.1f);
    frame(0.5f);
    EXPECT_TRUE(log.empty());
    // This frame completes the second, and the sequence goes on to the callback within it instead
    // of waiting for the next.
    frame(0.5f);
    EXPECT_EQ(log, (ActionLog{"retry", "callback"}));
}

TEST_F(ActionTest, DelayedCallOfNoDurationCallsInTheSecondFrame)
{
    Panel* panel = keep(Panel::create(&log));
    manager->addAction(EXDelayFunc::create(0, &Panel::retry), panel, false);
    frame(0.1f);
    // Even with no delay the first frame only starts the clock, so the call cannot come from
    // within the frame that first steps the action.
    EXPECT_TRUE(log.empty());
    frame(0.1f);
    EXPECT_EQ(log, (ActionLog{"retry"}));
}

// The receiver of an integer call is kept alive over the delay, however
// long, and let go once the call is made or the action goes.
TEST_F(ActionTest, IntegerCallKeepsItsReceiverAlive)
{
    Node* n = node();
    Panel* receiver = Panel::create(&log);
    manager->addAction(EXDelayFuncI::create(30, receiver, &Panel::wheel, -2), n, false);
    // The case does not keep the receiver, so after the frame's end the pending action is what
    // holds it.
    endFrame();
    frame(0.1f);
    frame(30);
    EXPECT_EQ(log, (ActionLog{"wheel -2", "panel freed"}));

    log.clear();
    receiver = Panel::create(&log);
    manager->addAction(EXDelayFuncI::create(30, receiver, &Panel::wheel, 1), n, false);
    endFrame();
    frame(0.1f);
    // Removing the action frees the receiver without calling it: the log holds no "wheel 1".
    manager->removeAllActionsFromTarget(n);
    EXPECT_EQ(log, (ActionLog{"panel freed"}));
}

// A call whose target is not of the member's class calls nothing.
TEST_F(ActionTest, DelayedCallOnANodeOfAnotherClassCallsNothing)
{
    Node* n = node();
    manager->addAction(EXDelayFunc::create(0.5f, &Panel::retry), n, false);
    frame(0.1f);
    frame(0.5f);
    EXPECT_TRUE(log.empty());
    // The action still ends and leaves the manager, although it had nothing to call.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
}

// The reconnect cancels every pending action of its node from inside the
// call: the delayed call itself is released once, the rest never run.
TEST_F(ActionTest, DelayedCallThatStopsItsNodesActionsLeavesNothingBehind)
{
    Panel* panel = keep(Panel::create(&log));
    panel->m_manager = manager;
    manager->addAction(EXDelayFunc::create(0.5f, &Panel::reconnect), panel, false);
    manager->addAction(EXDelayFunc::create(5, &Panel::retry), panel, false);
    frame(0.1f);
    frame(0.5f);
    // Long enough for the second action's 5 s to run out, so a "retry" would be logged had it
    // survived the reconnect.
    frame(5);
    EXPECT_EQ(log, (ActionLog{"reconnect"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(panel), 0);
}

TEST_F(ActionTest, DelayedCallsNeitherReverseNorClone)
{
    auto* call = EXDelayFunc::create(1, &Panel::retry);
    EXPECT_EQ(call->reverse(), nullptr);
    EXPECT_EQ(call->clone(), nullptr);
}

/*
 * Drives an action manager frame by frame with probe actions and compares the shared log with the
 * exact order of starts, updates, stops and releases. Adding an action logs its start at once;
 * each frame() then steps the manager and empties the autorelease pool, so from then on an object
 * lives through its holders alone and "freed" shows when the manager let go. Hooks inside update
 * or stop change the manager during its own walk. The last part checks how many seconds
 * secondsOfRest() reports until a step is needed.
 */
#include "engine/scene/ActionProbe.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateBy.h"
#include "engine/scene/Sequence.h"

#include <limits>

using namespace engine;

namespace {

using Frames = std::vector<float>;

// One row of the timing table: an action's duration, the frame times fed to it in order, and the
// complete log that must result.
struct TimingCase {
    const char* name;
    float duration;
    Frames frames;
    ActionLog expected;
};

class ActionTiming : public ActionTest, public ::testing::WithParamInterface<TimingCase> {};

}  // namespace

// The first frame's time never counts; the action is stopped and released in
// the frame whose accumulated time reaches its duration.
TEST_P(ActionTiming, UpdatesStopAndRemoval)
{
    const TimingCase& c = GetParam();
    // The action is autoreleased and not kept, so after the first frame the manager is its last
    // holder and "a freed" marks the moment it drops the action.
    manager->addAction(ProbeAction::create(c.duration, &log, "a"), node(), false);
    for (float dt : c.frames)
        frame(dt);
    // The whole log is compared, so a step after the end would fail too: in OneSecondInHalves the
    // third frame reaches 1 and the fourth must add nothing.
    EXPECT_EQ(log, c.expected);
}

// With duration 1 and frames 0.2 and 5, the 0.2 is not counted and 5 / 1 is cut to 1. A zero
// duration still needs a second frame, because the first one reports 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTiming,
    ::testing::Values(
        TimingCase{"OneSecondInHalves",
                   1,
                   {0.5f, 0.5f, 0.5f, 0.5f},
                   {"a start", "a update 0", "a update 0.5", "a update 1", "a stop", "a freed"}},
        TimingCase{"ZeroDurationTakesTwoFrames",
                   0,
                   {0.1f, 0.1f},
                   {"a start", "a update 0", "a update 1", "a stop", "a freed"}},
        TimingCase{"LongFrameClampsToOne",
                   1,
                   {0.2f, 5},
                   {"a start", "a update 0", "a update 1", "a stop", "a freed"}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST_F(ActionTest, NullActionsAndNodesAreIgnored)
{
    Node* n = node();
    manager->addAction(nullptr, n, false);
    // Without a node the action is not taken, so the pool holds it alone and frees it at the end
    // of the frame. That is why the log has "a freed" but no "a start".
    manager->addAction(ProbeAction::create(1, &log, "a"), nullptr, false);
    manager->removeAction(nullptr);
    manager->removeActionByTag(1, nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    manager->pauseTarget(nullptr);
    frame(0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
    EXPECT_EQ(log, (ActionLog{"a freed"}));
}

TEST_F(ActionTest, NodesAreWalkedInTheOrderTheyGotTheirFirstAction)
{
    Node* first = node();
    Node* second = node();
    // The node created second gets its action first, so the order of the walk can't be mistaken
    // for the order of creation. "second2" joins the entry that exists and is stepped before
    // "first".
    manager->addAction(ProbeAction::create(5, &log, "second"), second, false);
    manager->addAction(ProbeAction::create(5, &log, "first"), first, false);
    manager->addAction(ProbeAction::create(5, &log, "second2"), second, false);
    // Starts are logged by addAction itself; clearing here leaves just the updates to compare.
    log.clear();
    frame(0.1f);
    EXPECT_EQ(log, (ActionLog{"second update 0", "second2 update 0", "first update 0"}));

    // A node that lost its entry and comes back goes to the end.
    manager->removeAllActionsFromTarget(second);
    manager->addAction(ProbeAction::create(5, &log, "again"), second, false);
    log.clear();
    frame(0.1f);
    // "first" has one counted frame by now, 0.1 of 5 seconds, which gives 0.02; "again" is in its
    // first frame and reports 0.
    EXPECT_EQ(log, (ActionLog{"first update 0.02", "again update 0"}));
}

TEST_F(ActionTest, RemovalReleasesWithoutStopping)
{
    Node* n = node();
    auto* a = ProbeAction::create(1, &log, "a");
    a->setTag(7);
    manager->addAction(a, n, false);
    manager->addAction(ProbeAction::create(1, &log, "b"), n, false);
    manager->addAction(ProbeAction::create(1, &log, "c"), n, false);
    // The frame empties the pool, so the removals below free the actions right away instead of at
    // a later frame's end.
    frame(0.1f);
    log.clear();

    manager->removeActionByTag(7, n);
    EXPECT_EQ(log, (ActionLog{"a freed"}));
    manager->removeAllActionsFromTarget(n);
    // After "a" is gone the node has "b" and "c", and they are released from the back. No "stop"
    // appears for them.
    EXPECT_EQ(log, (ActionLog{"a freed", "c freed", "b freed"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
}

TEST_F(ActionTest, TagLookupAndRemovalTakeOnlyTheFirstMatch)
{
    Node* n = node();
    // Both actions are kept by the fixture, so the pointers stay valid for the comparisons after
    // the manager has dropped one.
    auto* first = keep(ProbeAction::create(1, &log, "first"));
    auto* second = keep(ProbeAction::create(1, &log, "second"));
    first->setTag(3);
    second->setTag(3);
    manager->addAction(first, n, false);
    manager->addAction(second, n, false);

    EXPECT_EQ(manager->getActionByTag(3, n), first);
    EXPECT_EQ(manager->getActionByTag(4, n), nullptr);
    manager->removeActionByTag(3, n);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 1);
    // With the first match gone, the same tag now finds the second action, which shows that the
    // removal took one action and not both.
    EXPECT_EQ(manager->getActionByTag(3, n), second);
}

TEST_F(ActionTest, TheSameActionRunTwiceIsFiledTwiceAndRestarted)
{
    Node* n = node();
    auto* a = ProbeAction::create(1, &log, "a");
    manager->addAction(a, n, false);
    frame(0.5f);
    frame(0.5f);
    manager->addAction(a, n, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 2);
    // Both filings point to one object. Its elapsed time was 0.5 after the two frames, and the
    // second start set it back to 0 for both.
    EXPECT_EQ(a->getElapsed(), 0);
}

TEST_F(ActionTest, PausedNodesAreNotStepped)
{
    Node* pausedFirst = node();
    Node* n = node();
    // Pausing a node before its first action has nothing to pause; the flag
    // of the first action counts.
    manager->pauseTarget(pausedFirst);
    // Adding with the paused flag still starts the action, so "p start" is logged though no update
    // follows until the node is resumed.
    manager->addAction(ProbeAction::create(1, &log, "p"), pausedFirst, true);
    manager->addAction(ProbeAction::create(1, &log, "n"), n, false);
    frame(0.5f);
    manager->pauseTarget(n);
    frame(0.5f);
    EXPECT_EQ(log, (ActionLog{"p start", "n start", "n update 0"}));

    manager->resumeTarget(pausedFirst);
    manager->resumeTarget(n);
    frame(0.5f);
    // The frame spent paused is not made up for: "n" moves from 0 to 0.5 by this frame's time
    // alone, and "p" gets its first update, which is 0.
    EXPECT_EQ(log, (ActionLog{"p start", "n start", "n update 0", "p update 0", "n update 0.5"}));
}

// The node is held only by its entry: the entry goes at the next update,
// paused or not, and the actions go without being stopped.
TEST_F(ActionTest, NodeHeldOnlyByItsEntryIsFreedAtTheNextUpdate)
{
    for (bool paused : {false, true}) {
        log.clear();
        // Deliberately not kept: after endFrame() the manager's entry is the node's last holder.
        auto* n = MortalNode::create(&log, "node");
        manager->addAction(ProbeAction::create(10, &log, "a"), n, paused);
        endFrame();
        EXPECT_EQ(log, (ActionLog{"a start"}));
        frame(0.1f);
        // The running node is stepped once more before its entry goes, the paused one is not. In
        // both cases the action is freed before the node.
        if (paused)
            EXPECT_EQ(log, (ActionLog{"a start", "a freed", "node freed"}));
        else
            EXPECT_EQ(log, (ActionLog{"a start", "a update 0", "a freed", "node freed"}));
    }
}

TEST_F(ActionTest, ActionThatRemovesItselfFinishesItsUpdateAndTheOthersStillStep)
{
    Node* n = node();
    auto* self = ProbeAction::create(1, &log, "self");
    manager->addAction(ProbeAction::create(1, &log, "before"), n, false);
    manager->addAction(self, n, false);
    manager->addAction(ProbeAction::create(1, &log, "after"), n, false);
    frame(0.5f);
    log.clear();

    // The hook runs inside the update of the action it removes, and the manager is that action's
    // last holder. "removed" before "self freed" proves that the object outlives its own update.
    self->onUpdate = [this, self] {
        manager->removeAction(self);
        log.push_back("removed");
    };
    frame(0.25f);
    // "after" moves up one place when "self" leaves the list, yet it must be stepped exactly once
    // in this frame.
    EXPECT_EQ(log, (ActionLog{"before update 0.25", "self update 0.25", "removed", "self freed",
                              "after update 0.25"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 2);
}

TEST_F(ActionTest, ActionThatRemovesAllOfItsNodesActionsEndsTheNodesTurnSafely)
{
    auto* n = MortalNode::create(&log, "node");
    // This reference is given back inside the hook. Without it the hook would have none of its own
    // to release.
    n->retain();
    Node* other = node();
    auto* self = ProbeAction::create(1, &log, "self");
    manager->addAction(self, n, false);
    manager->addAction(ProbeAction::create(1, &log, "behind"), n, false);
    manager->addAction(ProbeAction::create(1, &log, "other"), other, false);
    frame(0.5f);
    log.clear();

    // The step also lets go of the node: its entry is the last holder.
    self->onUpdate = [this, n] {
        // "behind" is not being stepped and is freed at once; "self" has to stay until its update
        // returns, so it is freed after it.
        manager->removeAllActionsFromTarget(n);
        n->release();
    };
    frame(0.25f);
    // The node's entry goes at the end of its turn, and the node with it; the
    // next node is still stepped.
    EXPECT_EQ(log, (ActionLog{"self update 0.25", "behind freed", "self freed", "node freed", "other update 0.25"}));
}

TEST_F(ActionTest, ActionThatRemovesEveryActionOfEveryNodeLeavesTheWalkSafe)
{
    std::vector<MortalNode*> nodes;
    for (const char* name : {"a", "b", "c"}) {
        nodes.push_back(MortalNode::create(&log, name));
        nodes.back()->retain();
    }
    auto* self = ProbeAction::create(1, &log, "self");
    manager->addAction(ProbeAction::create(1, &log, "a1"), nodes[0], false);
    manager->addAction(self, nodes[1], false);
    manager->addAction(ProbeAction::create(1, &log, "c1"), nodes[2], false);
    frame(0.5f);
    log.clear();

    // Nodes "a" and "c" have lost their entries by the time the loop releases them and die there.
    // The entry of "b" is the one being walked, so it holds "b" until the turn ends.
    self->onUpdate = [this, nodes] {
        manager->removeAllActions();
        for (MortalNode* n : nodes)
            n->release();
    };
    frame(0.25f);
    // "c1" has no update in this frame, because it was removed before the walk reached its node.
    EXPECT_EQ(log, (ActionLog{"a1 update 0.25", "self update 0.25", "a1 freed", "c1 freed", "a freed", "c freed",
                              "self freed", "b freed"}));
}

TEST_F(ActionTest, ActionAddedDuringAStepStartsAtOnceAndStepsInTheSameFrame)
{
    Node* n = node();
    Node* later = node();
    auto* spawner = ProbeAction::create(1, &log, "spawner");
    manager->addAction(spawner, n, false);
    frame(0.5f);
    log.clear();

    spawner->onUpdate = [this, spawner, n, later] {
        // Makes the hook fire once. ProbeAction::update() runs a copy of the hook, so the captured
        // pointers are still valid in the lines below.
        spawner->onUpdate = nullptr;
        manager->addAction(ProbeAction::create(1, &log, "same"), n, false);
        manager->addAction(ProbeAction::create(1, &log, "new node"), later, false);
    };
    frame(0.25f);
    // Both starts come from inside the hook, and the updates follow when the walk reaches the new
    // actions. They report 0 although the frame lasts 0.25, since a first frame's time is not
    // counted.
    EXPECT_EQ(log, (ActionLog{"spawner update 0.25", "same start", "new node start", "same update 0",
                              "new node update 0"}));
}

TEST_F(ActionTest, NodeThatLostItsLastActionButGotANewOneInTheSameTurnKeepsItsEntry)
{
    Node* n = node();
    auto* self = ProbeAction::create(1, &log, "self");
    manager->addAction(self, n, false);
    frame(0.5f);
    log.clear();

    self->onUpdate = [this, self, n] {
        self->onUpdate = nullptr;
        // Removing before adding leaves the node without actions for a moment in the middle of its
        // turn. The entry must be judged at the end of the turn, or the successor would be lost
        // with it.
        manager->removeAction(self);
        manager->addAction(ProbeAction::create(1, &log, "successor"), n, false);
    };
    frame(0.25f);
    frame(0.25f);
    // The first 0.25 frame gives the successor its update 0, the second one 0.25 of its one
    // second.
    EXPECT_EQ(log, (ActionLog{"self update 0.25", "successor start", "self freed", "successor update 0",
                              "successor update 0.25"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 1);
}

// A finished action whose stop removes its node's actions (a delayed call
// that cancels everything pending) is released once, not leaked.
TEST_F(ActionTest, ActionRemovedByItsOwnStopIsReleased)
{
    Node* n = node();
    auto* finishing = ProbeAction::create(0.5f, &log, "finishing");
    manager->addAction(finishing, n, false);
    manager->addAction(ProbeAction::create(5, &log, "pending"), n, false);
    // The hook runs within stop(), while the manager is still finishing this action.
    finishing->onStop = [this, n] { manager->removeAllActionsFromTarget(n); };
    frame(0.1f);
    log.clear();

    frame(0.5f);
    // "pending" is filed behind "finishing", so it is removed before its turn and logs neither an
    // update nor a stop. "finishing freed" must come once, after its stop has returned.
    EXPECT_EQ(log, (ActionLog{"finishing update 1", "finishing stop", "pending freed", "finishing freed"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
}

TEST_F(ActionTest, DestroyingTheManagerReleasesEverythingWithoutStopping)
{
    auto* own = new ActionManager();
    auto* n = MortalNode::create(&log, "node");
    own->addAction(ProbeAction::create(1, &log, "a"), n, false);
    // Empties the pool without stepping the manager, which leaves the manager as the last holder
    // of both the action and the node.
    endFrame();
    own->release();
    EXPECT_EQ(log, (ActionLog{"a start", "a freed", "node freed"}));
}

namespace {

// One row of the rest table: how to build the action, the frames to run, and the seconds of rest
// expected afterwards. The first of the frames does not count towards the action's time.
struct RestCase {
    const char* name;
    // A function instead of an action, so that the action is built inside the running test and not
    // when the table is set up.
    std::function<engine::Action*()> make;
    Frames frames;
    float rest;
};

class ActionRest : public ActionTest, public ::testing::WithParamInterface<RestCase> {};

// Waits 1.5 seconds and then turns for 0.6, so one round takes 2.1 seconds. The closing nullptr
// ends the argument list.
engine::Sequence* delayThenTurn()
{
    return engine::Sequence::create(engine::DelayTime::create(1.5f), engine::RotateBy::create(0.6f, 360.0f), nullptr);
}

}  // namespace

// How long the frame loop may sleep for a node's actions: only through
// stretches where every step merely waits.
TEST_P(ActionRest, SecondsOfRestFollowWhatTheActionDoesNext)
{
    const RestCase& c = GetParam();
    manager->addAction(c.make(), node(), false);
    for (float dt : c.frames)
        frame(dt);
    // The rest comes out of float arithmetic, hence the tolerance.
    EXPECT_NEAR(manager->secondsOfRest(), c.rest, 1e-4f);
}

// The repeat has counted 1 + 1 + 0.5 = 2.5 seconds, which is 0.4 into its second round of 2.1, so
// 1.5 - 0.4 = 1.1 seconds of delay remain. The turning sequence has counted 1.7, past its delay of
// 1.5, and gets no rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionRest,
    ::testing::Values(
        RestCase{"NotYetSteppedWantsItsFirstStep", [] { return engine::DelayTime::create(5); }, {}, 0},
        RestCase{"ADelayRestsUntilItsEnd", [] { return engine::DelayTime::create(5); }, {0.1f, 1}, 4},
        RestCase{"AMoveNeverRests", [] { return engine::RotateBy::create(2, 90); }, {0.1f, 1}, 0},
        RestCase{"ASequenceRestsThroughItsDelay", [] { return delayThenTurn(); }, {0.1f, 0.5f}, 1},
        RestCase{"ASequenceRestsNotWhileItTurns", [] { return delayThenTurn(); }, {0.1f, 1.7f}, 0},
        RestCase{"ARepeatRestsThroughEachRoundsDelay",
                 [] { return engine::RepeatForever::create(delayThenTurn()); },
                 {0.1f, 1, 1, 0.5f},
                 1.1f},
        RestCase{"ACallAfterADelayRestsUntilTheCall",
                 [] {
                     return engine::Sequence::create(engine::DelayTime::create(3), engine::CallFunc::create([] {}),
                                                     nullptr);
                 },
                 {0.1f, 2},
                 1}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return info.param.name; });

TEST_F(ActionTest, NoActionOrOnlyPausedOnesLeaveNothingToWakeFor)
{
    EXPECT_EQ(manager->secondsOfRest(), std::numeric_limits<float>::infinity());
    Node* paused = node();
    // A running turn would ask for steps at once; being paused, it must not count at all.
    manager->addAction(engine::RotateBy::create(2, 90), paused, true);
    EXPECT_EQ(manager->secondsOfRest(), std::numeric_limits<float>::infinity());
    manager->resumeTarget(paused);
    // Resumed but not yet stepped, the action wants its first step now.
    EXPECT_EQ(manager->secondsOfRest(), 0);
    // The soonest of several nodes counts.
    manager->removeAllActionsFromTarget(paused);
    manager->addAction(engine::DelayTime::create(9), node(), false);
    manager->addAction(engine::DelayTime::create(2), node(), false);
    // Gives both delays their first step, since an unstepped action reports 0. The 0.1 is not
    // counted, so the full 2 seconds remain.
    frame(0.1f);
    EXPECT_NEAR(manager->secondsOfRest(), 2, 1e-4f);
}

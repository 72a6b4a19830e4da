/*
 * Checks how sequences, spawns, repeats and reversals drive the actions inside them. Probe actions
 * log their start, each update with their own progress, their stop and their destruction, so a
 * test can compare the exact calls a frame causes. Time comes either from frame, through the
 * manager, or from calling startWithTarget and then update with a progress from 0 to 1. Through
 * the manager the first frame of an added action counts as time 0 whatever its length, so several
 * tests spend a short frame first and clear the log after it.
 */
#include "engine/scene/ActionProbe.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/ExtraAction.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/Repeat.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/ReverseTime.h"
#include "engine/scene/RotateBy.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Spawn.h"

using namespace engine;

namespace {

ProbeAction* probe(float duration, ActionLog* log, const char* name)
{
    return ProbeAction::create(duration, log, name);
}

}  // namespace

TEST_F(ActionTest, SequenceOfOneActionIsPairedWithAFiller)
{
    auto* sequence = Sequence::create(probe(2, &log, "a"), nullptr);
    ASSERT_NE(sequence, nullptr);
    // The filler adds no time, so the duration stays that of the single action.
    EXPECT_EQ(sequence->getDuration(), 2);
    // An empty list gives no sequence, and neither does a pair that lacks its second action.
    EXPECT_EQ(Sequence::create(static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(probe(1, &log, "b"), nullptr), nullptr);
    // The list ends at its first null.
    EXPECT_EQ(Sequence::create(probe(1, &log, "c"), probe(2, &log, "d"), nullptr, probe(4, &log, "e"))->getDuration(),
              3);
}

TEST_F(ActionTest, SequenceStartsEachPartWhenReachedAndStopsTheOneItLeaves)
{
    Node* n = node();
    manager->addAction(Sequence::create(probe(1, &log, "a"), probe(1, &log, "b"), nullptr), n, false);
    for (int i = 0; i < 5; ++i)
        frame(0.5f);
    // The five frames stand at 0, 0.5, 1, 1.5 and 2 seconds. The frame at exactly 1 finishes the
    // first part and already starts the second at progress 0.
    EXPECT_EQ(log, (ActionLog{"a start", "a update 0", "a update 0.5", "a update 1", "a stop", "b start",
                              "b update 0", "b update 0.5", "b update 1", "b stop", "a freed", "b freed"}));
}

// A long frame jumps over the first part: it is still started, finished and
// stopped before the second part starts.
TEST_F(ActionTest, SequenceJumpedOverInOneFrameStillRunsEveryPart)
{
    Node* n = node();
    manager->addAction(Sequence::create(probe(1, &log, "a"), probe(1, &log, "b"), nullptr), n, false);
    frame(0.1f);
    // Drops the start and the update at 0 from the first frame, which is why no "a start" appears
    // below.
    log.clear();
    // At 1.5 of 2 seconds the first part is brought to 1 and stopped, and the second stands at its
    // own 0.5.
    frame(1.5f);
    EXPECT_EQ(log, (ActionLog{"a update 1", "a stop", "b start", "b update 0.5"}));
}

TEST_F(ActionTest, SequenceOfDelayAndCallbackCallsOnceWhenTheDelayHasPassed)
{
    Node* n = node();
    int calls = 0;
    manager->addAction(Sequence::create(DelayTime::create(1), CallFunc::create([&calls] { ++calls; }), nullptr), n,
                       false);
    frame(0.1f);
    frame(0.6f);
    // Only 0.6 seconds have counted, as the first frame stands at time 0. The next frame reaches
    // 1.
    EXPECT_EQ(calls, 0);
    frame(0.4f);
    EXPECT_EQ(calls, 1);
    // The finished sequence has left the manager, so a further frame cannot call again.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
    frame(0.4f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SequenceOfTwoInstantPartsRunsBothInItsFirstFrame)
{
    Node* n = node();
    auto* sequence = Sequence::create(CallFunc::create([this] { log.push_back("one"); }),
                                      CallFunc::create([this] { log.push_back("two"); }), nullptr);
    // Two parts of no length do not add up to 0: the sequence keeps the smallest duration an
    // interval may have.
    EXPECT_EQ(sequence->getDuration(), ActionInterval::kMinDuration);
    manager->addAction(sequence, n, false);
    frame(0.1f);
    EXPECT_EQ(log, (ActionLog{"one", "two"}));
    // Both callbacks ran at time 0, but the smallest duration has not passed yet. The sequence
    // stays for one more frame, which ends it without calling them again.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 1);
    frame(0.1f);
    EXPECT_EQ(log, (ActionLog{"one", "two"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
}

TEST_F(ActionTest, SequenceReversedPlaysThePartsReversedInTheOtherOrder)
{
    Node* n = node();
    // A reversed probe logs under its name with "~" added, so the log shows both that the parts
    // were reversed and that they changed places.
    manager->addAction(Sequence::create(probe(1, &log, "a"), probe(1, &log, "b"), nullptr)->reverse(), n, false);
    frame(0.1f);
    // Covers the whole two seconds at once; only the start lines are kept below, as they give the
    // order.
    frame(2);
    ActionLog starts;
    for (const std::string& line : log) {
        if (line.find("start") != std::string::npos)
            starts.push_back(line);
    }
    EXPECT_EQ(starts, (ActionLog{"b~ start", "a~ start"}));
    auto* clone = Sequence::create(probe(1, &log, "x"), probe(2, &log, "y"), nullptr)->clone();
    EXPECT_EQ(clone->getDuration(), 3);
}

TEST_F(ActionTest, SpawnPadsTheShorterPartAndLastsAsLongAsTheLonger)
{
    Node* n = node();
    auto* spawn = Spawn::create(probe(1, &log, "short"), probe(2, &log, "long"), nullptr);
    EXPECT_EQ(spawn->getDuration(), 2);
    manager->addAction(spawn, n, false);
    frame(0.1f);
    frame(1);
    log.clear();
    frame(0.5f);
    // At 1.5 of 2 seconds the longer part stands at 0.75. The shorter one ended at 1, before the
    // log was cleared, and its padding logs nothing.
    EXPECT_EQ(log, (ActionLog{"long update 0.75"}));
    frame(0.5f);
    EXPECT_EQ(log, (ActionLog{"long update 0.75", "long update 1", "long stop", "short freed", "long freed"}));
}

TEST_F(ActionTest, RepeatRestartsItsActionAtEachRepetition)
{
    Node* n = node();
    // The whole lasts 1.5 seconds, so each repetition takes a third of the progress.
    manager->addAction(Repeat::create(probe(0.5f, &log, "a"), 3), n, false);
    frame(0.1f);
    log.clear();
    frame(0.3f);   // progress 0.2
    frame(0.45f);  // 0.5: the first repetition ends
    frame(0.45f);  // 0.8: the second ends
    frame(0.3f);   // 1: the third ends, and the repeat
    // The elapsed times are 0.3, 0.75, 1.2 and 1.5 seconds. At 0.75 the first repetition is
    // completed and the second stands at 0.25 / 0.5 = 0.5; at 1.2 the third stands at 0.2 / 0.5 =
    // 0.4. The last repetition is also followed by a fresh start, which is then stopped without an
    // update.
    EXPECT_EQ(log, (ActionLog{"a update 0.6", "a update 1", "a stop", "a start", "a update 0.5", "a update 1",
                              "a stop", "a start", "a update 0.4", "a update 1", "a stop", "a start", "a stop",
                              "a stop", "a freed"}));
}

// A frame from 0.2 to 0.9 of the whole completes two repetitions at once and
// leaves the third at its own progress 0.7.
TEST_F(ActionTest, RepeatCompletesEveryRepetitionALongFrameSpans)
{
    Node* n = node();
    auto* repeat = Repeat::create(probe(0.5f, &log, "a"), 3);
    // Driven by hand without the manager, so the values below are progress over all three
    // repetitions: 0.9 * 3 = 2.7 means two complete and 0.7 of the third.
    repeat->startWithTarget(n);
    repeat->update(0.2f);
    log.clear();
    repeat->update(0.9f);
    EXPECT_EQ(log, (ActionLog{"a update 1", "a stop", "a start", "a update 1", "a stop", "a start", "a update 0.7"}));
    // Only two of the three repetitions are complete.
    EXPECT_FALSE(repeat->isDone());
}

// 35 repetitions of 0.3 s: float error puts the end of the last one just
// above 1. A last frame that starts inside it still finishes the repeat.
TEST_F(ActionTest, RepeatWhoseLastEndRoundsAboveOneStillFinishes)
{
    Node* n = node();
    manager->addAction(Repeat::create(probe(0.3f, &log, "a"), 35), n, false);
    frame(0.1f);
    // The whole lasts 10.5 seconds and the last repetition begins at 10.2, so 10.4 lies inside it.
    frame(10.4f);
    log.clear();
    frame(1);
    // Here no fresh start follows the last update, unlike in the repeat of three above, but the
    // action is still brought to 1, stopped and freed.
    EXPECT_EQ(log, (ActionLog{"a update 1", "a stop", "a stop", "a freed"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
}

TEST_F(ActionTest, RepeatOfAnInstantActionActsOncePerRepetitionInItsFirstFrame)
{
    Node* n = node();
    int calls = 0;
    auto* repeat = Repeat::create(CallFunc::create([&calls] { ++calls; }), 4);
    EXPECT_EQ(repeat->getDuration(), ActionInterval::kMinDuration);
    manager->addAction(repeat, n, false);
    frame(0.1f);
    // All four repetitions fall into the frame at time 0, since none of them takes any time.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

// The time that overshoots one pass is carried into the next.
TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextPass)
{
    Node* n = node();
    manager->addAction(RepeatForever::create(RotateBy::create(1, 90)), n, false);
    frame(0.1f);
    frame(1.3f);
    // 1.3 seconds are one full pass of 90 degrees and 0.3 of the next, which adds 27. Without the
    // carry the rotation would stand at 90.
    EXPECT_NEAR(n->getRotation(), 90 + 27, 1e-3f);
    frame(0.5f);
    // The second pass has now run for 0.3 + 0.5 = 0.8 seconds, which is 72 degrees.
    EXPECT_NEAR(n->getRotation(), 90 + 72, 1e-3f);
    // Passes completed do not end the action; it is still in the manager.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 1);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(ActionTest, ReverseTimePlaysItsActionBackwards)
{
    Node* n = node();
    auto* move = MoveBy::create(1, Vec2(100, 0));
    auto* backwards = ReverseTime::create(move);
    backwards->startWithTarget(n);
    // Progress 0.25 plays the move at 1 - 0.25 = 0.75, so the node stands at 75 of 100. At
    // progress 1 the move is back at its start.
    backwards->update(0.25f);
    EXPECT_NEAR(n->getPositionX(), 75, 1e-3f);
    backwards->update(1);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-3f);
    EXPECT_EQ(ReverseTime::create(nullptr), nullptr);
    // Reversing the reversal gives a plain move again, not one wrapper inside another.
    EXPECT_NE(dynamic_cast<MoveBy*>(backwards->reverse()), nullptr);
    // Played backwards, an instant action is undone by a clone of itself.
    int calls = 0;
    FiniteTimeAction* call = ReverseTime::create(CallFunc::create([&calls] { ++calls; }))->reverse();
    ASSERT_NE(dynamic_cast<CallFunc*>(call), nullptr);
    // An instant action acts when it is updated, so this one call must raise the count.
    call->update(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(dynamic_cast<ExtraAction*>(ReverseTime::create(ExtraAction::create())->reverse()), nullptr);
}

// Time running backwards through a sequence steps back into the first part.
TEST_F(ActionTest, ReversedSequenceLeavesTheSecondPartForTheFirst)
{
    Node* n = node();
    auto* backwards = ReverseTime::create(Sequence::create(probe(1, &log, "a"), probe(1, &log, "b"), nullptr));
    backwards->startWithTarget(n);
    backwards->update(0.25f);
    backwards->update(0.75f);
    // Progress 0.25 puts the sequence at 1.5 of 2 seconds: the first part is run through and the
    // second stands at 0.5. Progress 0.75 puts it at 0.5 seconds: the second part is taken back to
    // 0 and stopped, then the first is started anew and set to 0.5.
    EXPECT_EQ(log, (ActionLog{"a start", "a update 1", "a stop", "b start", "b update 0.5", "b update 0", "b stop",
                              "a start", "a update 0.5"}));
}

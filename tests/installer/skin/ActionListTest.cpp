/*
 * Drives size animations by hand: a scale action is queued for a picture, the action list is
 * stepped in fixed time slices, and the result is read from the position record the picture was
 * given. The first step starts an action without moving it, so an action takes at least one step
 * more than its duration suggests. Finished and discarded actions both leave the list, but
 * discarding does not run the callback.
 */
#include "SkinFixture.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/CScaleTo.h"

using namespace skintest;

namespace {

class ActionListTest : public SkinTest {
protected:
    SkinPos display{0, 0, 0, 406, 615, 0};
    CImageEx strip;
    void SetUp() override
    {
        SkinTest::SetUp();
        // The picture works on this record through the pointer, so display is declared before
        // strip and outlives it.
        strip.setDisplay(&display);
    }
};

TEST_F(ActionListTest, ScaleOfTwelveHundredthsFinishesOnTheEighthStep)
{
    int completions = 0;
    CScaleTo* action = scaleTo(&strip, [&] { ++completions; }, 0.12f, 615.f, 109.f);
    ASSERT_EQ(actionList().size(), 1u);
    ASSERT_EQ(actionList().front(), action);

    std::vector<int> heights;
    // After the idle first step, step 7 has added six slices of 0.02, nominally 0.12, yet the
    // action is still expected short of its end; step 8 must land on exactly 109.
    for (int step = 1; step <= 8; ++step) {
        stepAllActions(actionList(), 0.02f, nullptr);
        heights.push_back(display.height);
        if (step < 8) {
            ASSERT_EQ(actionList().size(), 1u) << "step " << step;
            EXPECT_EQ(completions, 0);
        }
    }
    EXPECT_EQ(heights.front(), 0) << "the first step does not move";
    EXPECT_LT(heights[6], 109) << "seven steps are not yet the end";
    EXPECT_EQ(heights.back(), 109);
    EXPECT_EQ(display.width, 615);
    EXPECT_TRUE(actionList().empty());
    EXPECT_EQ(completions, 1);
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_GE(heights[i], heights[i - 1]);
}

TEST_F(ActionListTest, ShrinkingEndsAtZeroHeightWhichDrawsNothing)
{
    display.height = 109;
    scaleTo(&strip, nullptr, 0.12f, 615.f, 0.f);
    for (int step = 0; step < 8; ++step)
        stepAllActions(actionList(), 0.02f, nullptr);
    EXPECT_EQ(display.height, 0);
    EXPECT_TRUE(actionList().empty());
    EXPECT_EQ(strip.getHeight(), 0.f);
}

TEST_F(ActionListTest, DoneActionsLeaveWhileOthersRun)
{
    SkinPos other{};
    CImageEx second;
    second.setDisplay(&other);
    int done = 0;
    scaleTo(&strip, [&] { ++done; }, 0.02f, 10.f, 10.f);
    scaleTo(&second, [&] { ++done; }, 0.1f, 50.f, 50.f);
    // The second step covers the whole 0.02 of the first action but 0.02 / 0.1 of the other, so
    // its 50 becomes about 10.
    stepAllActions(actionList(), 0.02f, nullptr);
    stepAllActions(actionList(), 0.02f, nullptr);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(actionList().size(), 1u);
    EXPECT_EQ(display.width, 10);
    EXPECT_NEAR(other.width, 10, 1) << "a fifth of the way, truncated";
}

TEST_F(ActionListTest, DiscardingStopsWithoutCompletingOrMoving)
{
    int completions = 0;
    scaleTo(&strip, [&] { ++completions; }, 0.12f, 615.f, 109.f);
    stepAllActions(actionList(), 0.02f, nullptr);
    stepAllActions(actionList(), 0.02f, nullptr);
    const int height = display.height;
    discardAllActions(actionList());
    EXPECT_TRUE(actionList().empty());
    EXPECT_EQ(completions, 0);
    stepAllActions(actionList(), 0.02f, nullptr);
    EXPECT_EQ(display.height, height);
}

TEST_F(ActionListTest, StoppedActionNoLongerChangesItsTarget)
{
    CScaleTo action(&strip, nullptr, 0.1f, 100.f, 100.f);
    action.step(0.02f);
    action.stop();
    // Without the stop, this step would cover 0.05 of 0.1 and bring the height to 50.
    action.step(0.05f);
    EXPECT_EQ(display.height, 0);
    EXPECT_FALSE(action.isDone());
}

TEST_F(ActionListTest, PictureWithoutDisplayReadsZeroAndIgnoresSizes)
{
    CImageEx loose;
    loose.setSize(10.f, 20.f);
    EXPECT_EQ(loose.getWidth(), 0.f);
    EXPECT_EQ(loose.getHeight(), 0.f);
}

} // namespace

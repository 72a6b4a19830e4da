/*
 * Drives actions that last for a time, such as fades, moves, turns and scales, and checks the
 * node's properties at chosen points. Most tests skip the manager: startWithTarget() records where
 * the node stands, then update() takes a progress, where 1 is the end. That order matters, because
 * "to" actions work out their change at the start. The test of added moves uses real frames
 * instead.
 */
#include "engine/scene/ActionProbe.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/EaseBackIn.h"
#include "engine/scene/EaseBackOut.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RotateBy.h"
#include "engine/scene/ScaleTo.h"

#include <functional>

using namespace engine;

namespace {

// The tolerance absorbs float rounding from moves added up in steps. The default z also checks
// that a flat move leaves the depth at 0.
void expectPosition(Node* node, float x, float y, float z = 0)
{
    const Vec3 position = node->getPosition3D();
    EXPECT_NEAR(position.x, x, 1e-3f);
    EXPECT_NEAR(position.y, y, 1e-3f);
    EXPECT_NEAR(position.z, z, 1e-3f);
}

// GoogleTest builds the parameters before any test runs, so a case holds a function that makes its
// action inside the test rather than the action itself. The name becomes part of the test's name
// and may hold only letters, digits and underscores.
struct FadeCase {
    const char* name;
    uint8_t startOpacity;
    std::function<ActionInterval*()> make;
    float progress;
    int expected;
};

class FadeProgress : public ActionTest, public ::testing::WithParamInterface<FadeCase> {};

}  // namespace

// Opacity is truncated, and clamped when an ease drives the progress past
// 0..1: a fade-in that overshoots stays opaque instead of wrapping round to
// a near-transparent value.
TEST_P(FadeProgress, OpacityAtProgress)
{
    const FadeCase& c = GetParam();
    Node* n = node();
    // The opacity has to be set before the start, where the fade reads it: from 10 to 200 at 0.25
    // gives 10 + 47.5, truncated to 57.
    n->setOpacity(c.startOpacity);
    ActionInterval* action = c.make();
    action->startWithTarget(n);
    action->update(c.progress);
    EXPECT_EQ(n->getOpacity(), c.expected);
}

// The back eases push the progress outside 0..1. At 1.08, for instance, a fade-in would reach 275,
// which in eight bits is 19, hence the clamp to 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, FadeProgress,
    ::testing::Values(
        FadeCase{"FadeToHalfwayTruncates", 255, [] { return FadeTo::create(1, 0); }, 0.5f, 127},
        FadeCase{"FadeToFromLowToHigh", 10, [] { return FadeTo::create(1, 200); }, 0.25f, 57},
        FadeCase{"FadeInOvershootingStaysOpaque", 0, [] { return EaseBackOut::create(FadeIn::create(1)); }, 0.5f,
                 255},
        FadeCase{"FadeOutOvershootingStaysTransparent", 255,
                 [] { return EaseBackOut::create(FadeOut::create(1)); }, 0.5f, 0},
        FadeCase{"FadeInDippingBelowZeroStaysTransparent", 0,
                 [] { return EaseBackIn::create(FadeIn::create(1)); }, 0.25f, 0},
        FadeCase{"FadeOutDippingAboveFullStaysOpaque", 255,
                 [] { return EaseBackIn::create(FadeOut::create(1)); }, 0.25f, 255}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

TEST_F(ActionTest, FadeInThatReversesAFadeOutReturnsToTheOpacityBeforeIt)
{
    Node* n = node();
    n->setOpacity(180);
    auto* out = FadeOut::create(1);
    // The reverse is made before the fade-out starts, yet must end at the 180 that the fade-out
    // finds then, not at full opacity.
    auto* back = keep(out->reverse());
    out->startWithTarget(n);
    out->update(1);
    EXPECT_EQ(n->getOpacity(), 0);
    // The fade-out is kept alive by its reverse, however long that waits.
    endFrame();
    back->startWithTarget(n);
    back->update(1);
    EXPECT_EQ(n->getOpacity(), 180);
    // A reverse that never ran can be cloned too, and keeps its duration.
    EXPECT_EQ(FadeIn::create(1)->reverse()->clone()->getDuration(), 1);
}

TEST_F(ActionTest, MovesOfSeveralActionsAndOfTheApplicationAddUp)
{
    Node* n = node();
    n->setPosition(10, 10);
    manager->addAction(MoveBy::create(1, Vec2(100, 0)), n, false);
    manager->addAction(MoveBy::create(1, Vec3(0, 50, 4)), n, false);
    // The first frame only starts the actions; its 0.1 seconds do not count. After the next 0.5
    // both are halfway: x is 10 + 50, y is 10 + 25 and z is 2.
    frame(0.1f);
    frame(0.5f);
    expectPosition(n, 60, 35, 2);

    // The jump to x = 1060 survives because each move adds its own step to the current position.
    // The second half then adds 50, giving 1110.
    n->setPosition(n->getPositionX() + 1000, n->getPositionY());
    frame(0.5f);
    expectPosition(n, 1110, 60, 4);
}

TEST_F(ActionTest, MoveToTakesItsDeltaAtTheStart)
{
    Node* n = node();
    n->setPosition(10, 20);
    auto* move = MoveTo::create(2, Vec2(110, -20));
    // The change is (110 - 10, -20 - 20) = (100, -40), so a quarter of the way is (35, 10).
    move->startWithTarget(n);
    move->update(0.25f);
    expectPosition(n, 35, 10);
    move->update(1);
    expectPosition(n, 110, -20);
    EXPECT_EQ(move->reverse(), nullptr);

    // A clone moves to the same end from wherever its node is.
    auto* again = move->clone();
    // The node already stands at the end, so the clone's change must be zero; a copied change of
    // (100, -40) would carry it to (210, -60).
    again->startWithTarget(n);
    again->update(1);
    expectPosition(n, 110, -20);
}

TEST_F(ActionTest, MoveByReverseGoesBack)
{
    Node* n = node();
    auto* there = MoveBy::create(1, Vec2(30, -40));
    auto* back = there->reverse();
    there->startWithTarget(n);
    there->update(1);
    back->startWithTarget(n);
    back->update(1);
    expectPosition(n, 0, 0);
}

TEST_F(ActionTest, RotateByTurnsTheSkewsOrThe3DRotation)
{
    Node* n = node();
    n->setRotation(10);
    auto* plain = RotateBy::create(1, 90);
    plain->startWithTarget(n);
    plain->update(0.5f);
    EXPECT_FLOAT_EQ(n->getRotationSkewX(), 55);
    EXPECT_FLOAT_EQ(n->getRotationSkewY(), 55);

    // Starts from the 55 degrees where the half-done turn above left both skews.
    auto* skew = RotateBy::create(1, 20, -20);
    skew->startWithTarget(n);
    skew->update(1);
    EXPECT_FLOAT_EQ(n->getRotationSkewX(), 75);
    EXPECT_FLOAT_EQ(n->getRotationSkewY(), 35);
    auto* unskew = skew->reverse();
    unskew->startWithTarget(n);
    unskew->update(1);
    EXPECT_FLOAT_EQ(n->getRotationSkewX(), 55);
    EXPECT_FLOAT_EQ(n->getRotationSkewY(), 55);

    Node* m = node();
    auto* spatial = RotateBy::create(1, Vec3(30, 60, 90));
    spatial->startWithTarget(m);
    spatial->update(0.5f);
    const Vec3 rotation = m->getRotation3D();
    EXPECT_FLOAT_EQ(rotation.x, 15);
    EXPECT_FLOAT_EQ(rotation.y, 30);
    EXPECT_FLOAT_EQ(rotation.z, 45);
}

TEST_F(ActionTest, ScaleToRunsFromTheScalesAtTheStart)
{
    Node* n = node();
    n->setScale(2);
    // Halfway from 2, the axes reach (2 + 4) / 2 = 3, (2 + 0) / 2 = 1 and (2 + 1) / 2 = 1.5.
    auto* scale = ScaleTo::create(1, 4, 0, 1);
    scale->startWithTarget(n);
    scale->update(0.5f);
    EXPECT_FLOAT_EQ(n->getScaleX(), 3);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1);
    EXPECT_FLOAT_EQ(n->getScaleZ(), 1.5f);
    EXPECT_EQ(scale->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 0)->reverse(), nullptr);
}

// After a stop the target is gone: a late update changes nothing.
TEST_F(ActionTest, PropertyActionsIgnoreUpdatesAfterTheirStop)
{
    Node* n = node();
    std::vector<ActionInterval*> actions{MoveBy::create(1, Vec2(5, 5)), RotateBy::create(1, 5),
                                         ScaleTo::create(1, 5), FadeTo::create(1, 5)};
    // No update comes before the stop, so the node must still have its default values at the end.
    for (ActionInterval* action : actions) {
        action->startWithTarget(n);
        action->stop();
        action->update(1);
    }
    expectPosition(n, 0, 0);
    EXPECT_EQ(n->getRotation(), 0);
    EXPECT_EQ(n->getScale(), 1);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(ActionTest, ShortDurationsBecomeTheSmallestOne)
{
    EXPECT_EQ(DelayTime::create(0)->getDuration(), ActionInterval::kMinDuration);
    EXPECT_EQ(DelayTime::create(-3)->getDuration(), ActionInterval::kMinDuration);
    EXPECT_EQ(DelayTime::create(2)->reverse()->getDuration(), 2);
}

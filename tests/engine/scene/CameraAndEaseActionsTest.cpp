/*
 * Drives ease and camera actions, mostly by calling startWithTarget and then update with a
 * progress from 0 to 1, and reads the result from the node's position, the action's eye or the
 * node's transform. Where the order of calls matters, ProbeAction writes it into a log instead.
 * startWithTarget comes before the first update, because the inner action and the orbit take their
 * starting values from it.
 */
#include "engine/scene/ActionProbe.h"
#include "engine/scene/EaseBackIn.h"
#include "engine/scene/EaseBackOut.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/OrbitCamera.h"
#include "engine/scene/ReverseTime.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Also the unit of length for the eye: the default eye lies at z = kEps, so the orbit tests divide
// by it to compare plain numbers.
constexpr float kEps = ActionInterval::kMinDuration;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Applies a column-major matrix to a point with z = 0. Elements 12 and 13 are the translation;
// there is no division by w, so perspective plays no part in the result.
Vec2 transformed(const Mat4& m, float x, float y)
{
    return Vec2(m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13]);
}

}  // namespace

TEST_F(ActionTest, EaseBackOutOvershootsAndSettlesExactlyAtTheEnd)
{
    Node* n = node();
    auto* ease = EaseBackOut::create(MoveBy::create(2, Vec2(100, 0)));
    EXPECT_EQ(ease->getDuration(), 2);
    ease->startWithTarget(n);
    ease->update(0.5f);
    // Halfway through, the curve is already past its goal, at about 1.0877, so a move of 100
    // stands at 108.77. The end is compared without tolerance, because a rest of the overshoot
    // would leave the node misplaced.
    EXPECT_NEAR(n->getPositionX(), 108.77f, 0.01f);
    ease->update(1);
    EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionTest, EaseBackInFirstMovesBackwardsSlightly)
{
    Node* n = node();
    auto* ease = EaseBackIn::create(MoveBy::create(1, Vec2(100, 0)));
    ease->startWithTarget(n);
    ease->update(0.25f);
    EXPECT_NEAR(n->getPositionX(), -6.41f, 0.01f);
    ease->update(1);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-4f);
}

TEST_F(ActionTest, EaseStartsAndStopsItsInnerAction)
{
    Node* n = node();
    manager->addAction(EaseBackOut::create(ProbeAction::create(1, &log, "inner")), n, false);
    // The first frame counts as time 0 whatever its length, hence "inner update 0"; the second
    // covers the whole duration and ends the action.
    frame(0.1f);
    frame(1);
    EXPECT_EQ(log, (ActionLog{"inner start", "inner update 0", "inner update 1", "inner stop", "inner freed"}));
}

// The probe adds one "~" for each reversal, so "a~~" shows that the inner action was reversed
// along with the curve both times.
TEST_F(ActionTest, EaseReversesIntoTheOppositeCurveAroundTheReversedAction)
{
    auto* in = EaseBackIn::create(ProbeAction::create(1, &log, "a"));
    ActionEase* out = in->reverse();
    ASSERT_NE(dynamic_cast<EaseBackOut*>(out), nullptr);
    ActionEase* back = out->reverse();
    ASSERT_NE(dynamic_cast<EaseBackIn*>(back), nullptr);
    Node* n = node();
    back->startWithTarget(n);
    EXPECT_EQ(log.back(), "a~~ start");
    EXPECT_NE(in->clone(), nullptr);
    // An ease without an inner action is not made at all.
    EXPECT_EQ(EaseBackIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
}

namespace {

struct OrbitCase {
    const char* name;
    float angleZ;
    float angleX;
    float deltaAngleX;
    float progress;
    Vec3 eye;  // in units of the smallest duration
};

class OrbitEye : public ActionTest, public ::testing::WithParamInterface<OrbitCase> {};

}  // namespace

// Straight above the centre (angle z exactly 0) the eye turns about the x
// axis; anywhere else it follows the sphere.
TEST_P(OrbitEye, EyeAtProgress)
{
    const OrbitCase& c = GetParam();
    Node* n = node();
    // The radius stays 2 and only angle x moves, from its start by progress times its delta.
    // Halfway from -90 by 90 it is -45, which gives y = 2 * sin(-45°) = -√2 and z = 2 * cos(-45°)
    // = √2.
    auto* orbit = OrbitCamera::create(1, 2, 0, c.angleZ, 0, c.angleX, c.deltaAngleX);
    orbit->startWithTarget(n);
    orbit->update(c.progress);
    EXPECT_NEAR(orbit->getEye().x / kEps, c.eye.x, 1e-3f);
    EXPECT_NEAR(orbit->getEye().y / kEps, c.eye.y, 1e-3f);
    EXPECT_NEAR(orbit->getEye().z / kEps, c.eye.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrbitEye,
    ::testing::Values(OrbitCase{"AboutTheXAxisAtTheStart", 0, -90, 90, 0, Vec3(0, -2, 0)},
                      OrbitCase{"AboutTheXAxisHalfway", 0, -90, 90, 0.5f, Vec3(0, -std::sqrt(2.0f), std::sqrt(2.0f))},
                      OrbitCase{"AboutTheXAxisAtTheEnd", 0, -90, 90, 1, Vec3(0, 0, 2)},
                      OrbitCase{"OnTheEquator", 90, 0, 90, 0.5f, Vec3(std::sqrt(2.0f), std::sqrt(2.0f), 0)}),
    [](const ::testing::TestParamInfo<OrbitCase>& info) { return info.param.name; });

// Unknown radius and angles are read from the default eye, straight above
// the centre at the smallest distance.
TEST_F(ActionTest, OrbitTakesMissingValuesFromTheEyeAtTheStart)
{
    Node* n = node();
    // NaN marks a value as not given. With all deltas 0 the eye must stay where it began, and a
    // NaN that got through to it would fail the comparisons.
    auto* orbit = OrbitCamera::create(1, kNaN, 0, kNaN, 0, kNaN, 0);
    orbit->startWithTarget(n);
    orbit->update(0.5f);
    EXPECT_NEAR(orbit->getEye().x / kEps, 0, 1e-4f);
    EXPECT_NEAR(orbit->getEye().y / kEps, 0, 1e-4f);
    EXPECT_NEAR(orbit->getEye().z / kEps, 1, 1e-4f);
    auto* clone = orbit->clone();
    EXPECT_EQ(clone->getDuration(), 1);
}

// The look-at turns the node about its anchor point: the anchor stays, a
// point above it swings towards the viewer and appears shorter.
TEST_F(ActionTest, OrbitTurnsTheNodeAboutItsAnchor)
{
    struct Case {
        Vec2 anchor;
        Vec2 pivot;
    };
    // The pivot is the anchor in the node's own points: 0.5 * 100 = 50 and 0.5 * 40 = 20.
    for (const Case& c : {Case{Vec2(0, 0), Vec2(0, 0)}, Case{Vec2(0.5f, 0.5f), Vec2(50, 20)}}) {
        Node* n = node();
        n->setContentSize(Size(100, 40));
        n->setAnchorPoint(c.anchor);
        auto* orbit = OrbitCamera::create(1, 1, 0, 0, 0, 0, 60);
        orbit->startWithTarget(n);
        orbit->update(1);
        const Mat4& m = n->getNodeToParentTransform();
        const Vec2 pivot = transformed(m, c.pivot.x, c.pivot.y);
        EXPECT_NEAR(pivot.x, 0, 1e-3f);
        EXPECT_NEAR(pivot.y, 0, 1e-3f);
        const Vec2 above = transformed(m, c.pivot.x, c.pivot.y + 10);
        EXPECT_NEAR(above.x, 0, 1e-3f);
        // After a turn by 60 degrees a length of 10 shows as 10 * cos(60°) = 5.
        EXPECT_NEAR(above.y, 5, 1e-3f);
    }
}

TEST_F(ActionTest, CameraActionReversesThroughReverseTime)
{
    auto* orbit = OrbitCamera::create(2, 1, 0, 0, 0, 0, 60);
    ActionInterval* reversed = orbit->reverse();
    ASSERT_NE(dynamic_cast<ReverseTime*>(reversed), nullptr);
    EXPECT_EQ(reversed->getDuration(), 2);
    // A plain camera action's clone keeps the default eye, not the duration.
    auto* camera = ActionCamera::create();
    camera->setEye(1, 2, 3);
    EXPECT_EQ(camera->clone()->getEye().z, kEps);
}

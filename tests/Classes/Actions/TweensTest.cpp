/*
 * Checks the tweens that report interpolated values to a callable instead of changing the node
 * they run on: a number, the zoom of a K-line chart, and a window's position and size. Each case
 * collects what the callable receives and steps time with frame(). The first frame reports the
 * start value, as it only starts the clock.
 */
#include "Classes/Actions/ExScaleKLine.h"
#include "Classes/Actions/ExScaleNumber.h"
#include "Classes/Actions/ExScaleWindows.h"
#include "Classes/Actions/KLineScaleTween.h"
#include "engine/scene/ActionProbe.h"

#include <utility>

using namespace engine;

TEST_F(ActionTest, NumberRunsFromItsStartToItsEndAndLeavesTheNodeAlone)
{
    Node* n = node();
    // A scale unlike the tween's values, so that the last check would notice if the tween touched
    // the node.
    n->setScale(3);
    std::vector<std::pair<float, float>> steps;
    manager->addAction(ExScaleNumber::create(1, 10, 20, [&steps](float value, float t) { steps.emplace_back(value, t); }),
                       n, false);
    frame(0.1f);
    frame(0.25f);
    // Goes past the end, to 1.25 s of 1 s; the step is held to 1 and the value to 20.
    frame(1);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], std::make_pair(10.0f, 0.0f));
    EXPECT_EQ(steps[1], std::make_pair(12.5f, 0.25f));
    EXPECT_EQ(steps[2], std::make_pair(20.0f, 1.0f));
    EXPECT_EQ(n->getScale(), 3);
}

TEST_F(ActionTest, KLineZoomIsDoneOnlyAtItsLastStep)
{
    Node* n = node();
    // The tween works on this record through a pointer, so the record must live as long as the
    // action runs.
    KLineScaleTween tween;
    tween.duration = 0.5f;
    tween.from = 1;
    tween.to = 3;
    std::vector<std::pair<bool, float>> steps;
    manager->addAction(ExScaleKLine::create(&tween,
                                            [&steps](KLineScaleTween* record) {
                                                steps.emplace_back(record->done, record->current);
                                            }),
                       n, false);
    frame(0.1f);
    frame(0.25f);
    frame(0.25f);
    // Half of 0.5 s gives 1 + 0.5 * 2 = 2 with done still false; the flag comes with the last
    // value.
    EXPECT_EQ(steps, (std::vector<std::pair<bool, float>>{{false, 1}, {false, 2}, {true, 3}}));
}

TEST_F(ActionTest, KLineOffsetCountsTheExtraStepWhenThereIsOne)
{
    KLineScaleTween tween;
    tween.basePosition = 100;
    tween.step = 5;
    EXPECT_EQ(tween.offsetAt(3), 85);
    const float extra = 1;
    tween.extraStep = &extra;
    // Three steps of 5 from 100 give 85; with the extra step of 1 each counts 6, which gives 82.
    EXPECT_EQ(tween.offsetAt(3), 82);
}

TEST_F(ActionTest, WindowMovesAndResizesLinearly)
{
    Node* n = node();
    Vec2 position;
    Size size;
    manager->addAction(ExScaleWindows::create(0.2f, Vec2(0, 100), Vec2(40, 0), Size(200, 100), Size(100, 300),
                                              [&](const Vec2& p, const Size& s) {
                                                  position = p;
                                                  size = s;
                                              }),
                       n, false);
    frame(0.1f);
    frame(0.05f);
    // 0.05 of 0.2 s is a quarter of the way: x goes 0 to 10, y 100 to 75, the width 200 to 175 and
    // the height 100 to 150.
    EXPECT_FLOAT_EQ(position.x, 10);
    EXPECT_FLOAT_EQ(position.y, 75);
    EXPECT_FLOAT_EQ(size.width, 175);
    EXPECT_FLOAT_EQ(size.height, 150);
}

TEST_F(ActionTest, TweensRefuseEmptyCallablesAndCloneAsPlainScales)
{
    KLineScaleTween tween;
    EXPECT_EQ(ExScaleNumber::create(1, 0, 1, nullptr), nullptr);
    EXPECT_EQ(ExScaleKLine::create(&tween, nullptr), nullptr);
    EXPECT_EQ(ExScaleKLine::create(nullptr, [](KLineScaleTween*) {}), nullptr);
    EXPECT_EQ(ExScaleWindows::create(1, Vec2(), Vec2(), Size(), Size(), nullptr), nullptr);

    auto* number = ExScaleNumber::create(2, 0, 1, [](float, float) {});
    ScaleTo* clone = number->clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(dynamic_cast<ExScaleNumber*>(clone), nullptr);
    EXPECT_EQ(clone->getDuration(), 2);
    EXPECT_EQ(number->reverse(), nullptr);
    Node* n = node();
    n->setScale(3);
    clone->startWithTarget(n);
    // Driven by hand to its end, the clone does scale the node, from 3 to 1, which the number
    // tween leaves alone.
    clone->update(1);
    EXPECT_EQ(n->getScale(), 1);
}

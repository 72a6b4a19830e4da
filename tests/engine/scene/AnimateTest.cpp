/*
 * Runs frame animations on a sprite and checks which picture it shows. The fixture cuts five
 * sprite frames from one texture, animation() builds an animation over the first of them, and
 * shown() turns the sprite's current frame back into an index. Most tests call update() directly
 * with a share of the whole duration, all loops included; the restore test goes through the action
 * manager, where times are in seconds. The rest covers reversing, cloning, the animation cache and
 * missing input.
 */
#include "engine/scene/SpriteFixture.h"

#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/AnimationFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace {

class AnimateTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        Texture2D* texture = plainTexture(64, 8);
        // Frame i is the 8 by 8 square at x = 8 * i, so a frame can be recognised by its left
        // edge.
        for (int i = 0; i < 5; ++i)
            frames.push_back(SpriteFrame::createWithTexture(texture, Rect(float(8 * i), 0, 8, 8), false, Vec2::ZERO,
                                                            Size(8, 8)));
        // The sprite starts on the last frame, which no animation here uses: shown() giving 4
        // means the picture from before the animation.
        sprite = Sprite::createWithSpriteFrame(frames[4]);
    }

    // An animation over the first frames with the delay units given, each
    // frame named in its user information when asked.
    Animation* animation(const std::vector<float>& units, float delayPerUnit, unsigned int loops,
                         bool named = false)
    {
        Vector<AnimationFrame*> animationFrames;
        // Entry i of the units goes with frames[i], so at most five units may be given.
        for (size_t i = 0; i < units.size(); ++i) {
            ValueMap info;
            if (named)
                info["frame"] = Value(int(i));
            animationFrames.pushBack(AnimationFrame::create(frames[i], units[i], info));
        }
        return Animation::create(animationFrames, delayPerUnit, loops);
    }

    // Which of the frames the sprite shows.
    int shown() const
    {
        // Compares pointers, not contents: a copied frame would not be found and would give -1.
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->getSpriteFrame() == frames[i])
                return int(i);
        }
        return -1;
    }

    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, FramesStartAtTheShareOfTheLoopBeforeThem)
{
    // The units add up to 4, so the frames start at 0/4, 1/4, 2/4 and 4/4; the last has no length
    // and starts at the very end. The duration is 4 units * 0.5 seconds * 3 loops = 6.
    Animate* animate = Animate::create(animation({1, 1, 2, 0}, 0.5f, 3));
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getSplitTimes(), (std::vector<float>{0, 0.25f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(animate->getDuration(), 6);
}

TEST_F(AnimateTest, ASecondLoopStartsOverAtTheFirstFrame)
{
    // One loop lasts 4 * 0.25 = 1 second and its frames start at 0, 0.25, 0.5 and 0.75. The time
    // given to update() spans both loops, so it is doubled to find the place: 0.3 becomes 0.6,
    // which is frame 2.
    Animate* animate = Animate::create(animation({1, 1, 1, 1}, 0.25f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 2);
    animate->startWithTarget(sprite);
    animate->update(0);
    EXPECT_EQ(shown(), 0);
    animate->update(0.3f);  // 0.6 of the first loop
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(animate->getCurrentFrameIndex(), 2);
    animate->update(0.6f);  // 0.2 of the second loop
    EXPECT_EQ(shown(), 0);
    // 0.9 * 2 = 1.8, so 0.8 of the second loop, past the last start at 0.75.
    animate->update(0.9f);
    EXPECT_EQ(shown(), 3);
    // The last update passes whatever frames remain.
    animate->update(1);
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, EveryPassedFrameIsAnnouncedAndTheLastOneStays)
{
    std::vector<int> announced;
    Node* announcedBy = nullptr;
    // The listener writes to local variables by reference, so the event must not be sent after
    // this test body has ended.
    director->getEventDispatcher()->addCustomEventListener(
        mainView, Animate::FRAME_DISPLAYED_EVENT, [&](EventCustom* event) {
            auto* info = static_cast<AnimationFrame::DisplayedEventInfo*>(event->getUserData());
            announcedBy = info->target;
            announced.push_back(info->userInfo->at("frame").asInt());
        });
    // The frames have to be named here, because the listener reads the "frame" key from their user
    // information.
    Animate* animate = Animate::create(animation({1, 1, 1, 1}, 1, 1, true));
    animate->startWithTarget(sprite);
    // One jump to 0.8 passes the starts at 0, 0.25, 0.5 and 0.75, so a single update must announce
    // four frames in order.
    animate->update(0.8f);
    EXPECT_EQ(announced, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(announcedBy, sprite);
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, TheRestoreFlagPutsBackTheFirstFrameWhenTheActionStops)
{
    Animation* restoring = animation({1, 1}, 0.5f, 1);
    restoring->setRestoreOriginalFrame(true);
    // Set before the run, so that the check at the end shows that changing frames left the blend
    // function alone.
    sprite->setBlendFunc(BlendFunc{1, 1});

    // Finishing through the action manager stops the action.
    sprite->onEnter();
    sprite->runAction(Animate::create(restoring));
    ActionManager* manager = director->getActionManager();
    // The first step does not count its time. After it, 0.6 lies past the second frame's start at
    // 0.5, and 1.2 passes the whole second and ends the action.
    manager->update(0);
    manager->update(0.6f);
    EXPECT_EQ(shown(), 1);
    manager->update(0.6f);
    // What comes back is frame 4, the picture the sprite had before the run, and not the first
    // frame of the animation.
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(sprite->getBlendFunc(), (BlendFunc{1, 1}));

    // Taken off the node, the action is not stopped: the last frame stays.
    Animate* removed = Animate::create(restoring);
    sprite->runAction(removed);
    manager->update(0);
    manager->update(0.6f);
    EXPECT_EQ(shown(), 1);
    sprite->stopAction(removed);
    EXPECT_EQ(shown(), 1);
    sprite->onExit();
}

TEST_F(AnimateTest, ReversedFramesAreCopiesInTheOtherOrder)
{
    Animation* forward = animation({1, 2, 3}, 0.5f, 2);
    forward->setRestoreOriginalFrame(true);
    Animate* reversed = Animate::create(forward)->reverse();
    ASSERT_NE(reversed, nullptr);
    const Vector<AnimationFrame*>& copies = reversed->getAnimation()->getFrames();
    // Stops the test here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(copies.size(), 3u);
    // The units 1, 2, 3 are now 3, 2, 1, so the first copy stands for frame 2, whose left edge is
    // 8 * 2 = 16. Both the animation frame and the sprite frame in it must be new objects.
    EXPECT_FLOAT_EQ(copies.at(0)->getDelayUnits(), 3);
    EXPECT_NE(copies.at(0), forward->getFrames().at(2));
    EXPECT_NE(copies.at(0)->getSpriteFrame(), frames[2]);
    EXPECT_EQ(copies.at(0)->getSpriteFrame()->getRect().origin.x, 16);
    EXPECT_EQ(reversed->getAnimation()->getLoops(), 2u);
    EXPECT_TRUE(reversed->getAnimation()->getRestoreOriginalFrame());

    // A clone shares the frames.
    Animate* clone = Animate::create(forward)->clone();
    EXPECT_EQ(clone->getAnimation()->getFrames().at(0), forward->getFrames().at(0));
}

TEST_F(AnimateTest, AnAnimationBuiltFrameByFrame)
{
    Animation* built = Animation::create();
    for (int i = 0; i < 3; ++i)
        built->addSpriteFrame(frames[size_t(i)]);
    // Each added sprite frame counts as one delay unit. The delay set afterwards still takes
    // effect: 3 * 0.2 = 0.6 seconds.
    EXPECT_FLOAT_EQ(built->getTotalDelayUnits(), 3);
    EXPECT_EQ(built->getLoops(), 1u);
    built->setDelayPerUnit(0.2f);
    EXPECT_FLOAT_EQ(built->getDuration(), 0.6f);
}

TEST_F(AnimateTest, AnAnimationWithoutLengthShowsItsFramesAtOnce)
{
    Animate* animate = Animate::create(animation({1, 1, 1}, 0, 1));
    // The loop lasts 0 seconds, yet the starts must remain finite thirds of the 3 units. A single
    // update(1) then goes straight to the last frame.
    EXPECT_EQ(animate->getSplitTimes(), (std::vector<float>{0, 1.0f / 3, 2.0f / 3}));
    animate->startWithTarget(sprite);
    animate->update(1);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateTest, TheCacheReplacesAndReleasesAnimationsByName)
{
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* first = animation({1}, 1, 1);
    Animation* second = animation({1}, 1, 1);
    cache->addAnimation(first, "spin");
    // The second reference is the cache's. Filing another animation under the same name must give
    // it back, which brings the count to 1 again.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    cache->addAnimation(second, "spin");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getAnimation("spin"), second);
    EXPECT_EQ(cache->getAnimation("other"), nullptr);

    // A frame of a cached animation by index.
    sprite->setDisplayFrameWithAnimationName("spin", 0);
    EXPECT_EQ(shown(), 0);
    testing::internal::CaptureStderr();
    // "spin" holds a single frame, so index 1 is out of range, and "other" was never added. Both
    // calls must leave frame 0 on the sprite; the capture keeps their messages out of the test
    // output.
    sprite->setDisplayFrameWithAnimationName("spin", 1);
    sprite->setDisplayFrameWithAnimationName("other", 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, WithoutAnAnimationOrASpriteNothingHappens)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Animate::initWithAnimation: argument Animation must be non-nullptr"),
              std::string::npos);

    // A plain node is no sprite and has no frame to change. Starting on it, updating and stopping
    // must all pass without a crash.
    Node* node = Node::create();
    Animate* animate = Animate::create(animation({1, 1}, 1, 1));
    testing::internal::CaptureStderr();
    animate->startWithTarget(node);
    testing::internal::GetCapturedStderr();
    animate->update(1);
    animate->stop();
}

}  // namespace

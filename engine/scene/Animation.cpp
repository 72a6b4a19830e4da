/*
 * Builds frame lists and keeps the running total of delay units that a loop's duration is computed
 * from. Animation frames are taken as they are, while sprite frames are first wrapped in animation
 * frames of one unit. The factories hand out autoreleased objects, so a caller that keeps one must
 * retain it.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/SpriteFrame.h"

namespace engine {

Animation* Animation::create()
{
    auto* animation = new Animation();
    // The field starts at 0, which would give an animate action no duration.
    animation->m_loops = 1;
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    auto* animation = new Animation();
    animation->initWithAnimationFrames(frames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops)
{
    auto* animation = new Animation();
    animation->initWithSpriteFrames(frames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    m_frames = frames;
    // Adds to a total that is 0 in a new object.
    for (AnimationFrame* frame : m_frames)
        m_totalDelayUnits += frame->getDelayUnits();
    return true;
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    // An Animate works out its split times when it is initialised, so frames must be added before
    // that.
    m_frames.pushBack(AnimationFrame::create(frame, 1, ValueMap()));
    m_totalDelayUnits += 1;
}

Animation* Animation::clone() const
{
    Animation* copy = create(m_frames, m_delayPerUnit, m_loops);
    // The factory has no argument for this flag.
    copy->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return copy;
}

}  // namespace engine

/*
 * Turns the interval's progress, 0 to 1, into sprite frame changes. Initialisation fixes the
 * duration and the start of each frame as a fraction of one loop; starting saves the sprite's
 * frame if it is to be restored; each update then walks on from the last frame shown and shows
 * those now due. The walk keeps its place in m_nextFrame and m_executedLoops, which starting
 * resets. Reversing and cloning build a new action over a new animation.
 */
#include "engine/scene/Animate.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <cmath>

namespace engine {

const char* const Animate::FRAME_DISPLAYED_EVENT = "CCAnimationFrameDisplayedNotification";

Animate* Animate::create(Animation* animation)
{
    auto* animate = new Animate();
    return autoreleasedIf(animate, animate->initWithAnimation(animation));
}

Animate::~Animate()
{
    if (m_animation)
        m_animation->release();
    if (m_origFrame)
        m_origFrame->release();
    delete m_frameDisplayedEvent;
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation) {
        log("Animate::initWithAnimation: argument Animation must be non-nullptr");
        return false;
    }
    const float singleDuration = animation->getDuration();
    // Four frames of one unit at 0.1 seconds per unit last 0.4 seconds; with two loops the action
    // lasts 0.8.
    initWithDuration(singleDuration * float(animation->getLoops()));
    m_nextFrame = 0;
    setAnimation(animation);
    // A frame saved by an earlier run would otherwise be put back by a later stop.
    if (m_origFrame) {
        m_origFrame->release();
        m_origFrame = nullptr;
    }
    m_executedLoops = 0;

    // Each frame starts at the share of the loop that the frames before it
    // take; also for a loop without length.
    const float totalUnits = animation->getTotalDelayUnits();
    m_splitTimes.clear();
    m_splitTimes.reserve(animation->getFrames().size());
    float accumulatedUnits = 0;
    for (AnimationFrame* frame : animation->getFrames()) {
        // Frames of 1, 2 and 1 units start at 0, 0.25 and 0.75.
        m_splitTimes.push_back(totalUnits > 0 ? accumulatedUnits / totalUnits : 0.0f);
        accumulatedUnits += frame->getDelayUnits();
    }
    return true;
}

void Animate::setAnimation(Animation* animation)
{
    if (animation == m_animation)
        return;
    replaceRetained(m_animation, animation);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (m_origFrame) {
        m_origFrame->release();
        m_origFrame = nullptr;
    }
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite && target)
        log("animate: the target is not a sprite; nothing is shown");
    // The flag is read both here and in stop, which therefore checks for a saved frame as well.
    if (sprite && m_animation->getRestoreOriginalFrame()) {
        m_origFrame = sprite->getSpriteFrame();
        m_origFrame->retain();
    }
    m_nextFrame = 0;
    m_executedLoops = 0;
}

void Animate::stop()
{
    // The frame goes back before the base class's stop runs, because this needs m_target.
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (m_animation->getRestoreOriginalFrame() && sprite) {
        // A change of frame must not change the blending.
        const BlendFunc blend = sprite->getBlendFunc();
        if (m_origFrame)
            sprite->setSpriteFrame(m_origFrame);
        sprite->setBlendFunc(blend);
    }
    ActionInterval::stop();
}

void Animate::update(float time)
{
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite)
        return;
    // At exactly 1 the scaling is left out: two loops would give 2.0, whose remainder 0 would show
    // only the first frame. Left at 1, it lets the walk reach the last frame.
    if (time < 1.0f) {
        time *= float(m_animation->getLoops());
        const auto loopNumber = static_cast<unsigned int>(time);
        // With two loops of four equal frames, a time of 0.6 becomes 1.2: loop 1 is greater than
        // the 0 counted so far, so the walk restarts, and the remainder 0.2 shows the first frame.
        if (loopNumber > m_executedLoops) {
            m_nextFrame = 0;
            ++m_executedLoops;
        }
        time = std::fmod(time, 1.0f);
    }

    // A listener of the announcement may stop this action or remove the
    // sprite: both stay alive until the walk ends, which it does then.
    retain();
    sprite->retain();
    const Vector<AnimationFrame*>& frames = m_animation->getFrames();
    const int frameCount = int(frames.size());
    // After a long step several frames may be due. Each is set and announced in turn, so no
    // announcement is lost, and the last one stays visible.
    for (int i = m_nextFrame; i < frameCount; ++i) {
        if (m_splitTimes.at(size_t(i)) > time)
            break;
        const BlendFunc blend = sprite->getBlendFunc();
        m_currFrameIndex = i;
        AnimationFrame* frame = frames.at(size_t(i));
        sprite->setSpriteFrame(frame->getSpriteFrame());
        sprite->setBlendFunc(blend);
        m_nextFrame = i + 1;

        const ValueMap& userInfo = frame->getUserInfo();
        if (!userInfo.empty()) {
            if (!m_frameDisplayedEvent)
                m_frameDisplayedEvent = new EventCustom(FRAME_DISPLAYED_EVENT);
            // One event object serves all frames. It carries plain pointers into this action and
            // the frame, so a listener must copy what it wants to keep.
            m_frameDisplayedEventInfo.target = sprite;
            m_frameDisplayedEventInfo.userInfo = &userInfo;
            m_frameDisplayedEvent->setUserData(&m_frameDisplayedEventInfo);
            if (DirectorServices* director = getDirectorServices())
                director->getEventDispatcher()->dispatchEvent(m_frameDisplayedEvent, sprite->getGLView());
            if (m_target != sprite)
                break;
        }
    }
    sprite->release();
    release();
}

Animate* Animate::reverse() const
{
    Vector<AnimationFrame*> frames;
    const Vector<AnimationFrame*>& ours = m_animation->getFrames();
    frames.reserve(ours.size());
    // The index runs from size down to 1 and is used less one, since an unsigned counter could not
    // go below 0 to end the loop.
    for (size_t i = ours.size(); i > 0; --i) {
        AnimationFrame* frame = ours.at(i - 1);
        if (!frame)
            break;
        frames.pushBack(frame->clone());
    }
    Animation* reversed = Animation::create(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed);
}

Animate* Animate::clone() const
{
    // The copy gets its own animation object, so later changes to its loops or delay do not reach
    // this action.
    return create(m_animation->clone());
}

}  // namespace engine

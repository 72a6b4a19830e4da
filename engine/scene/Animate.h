#pragma once

#include "engine/scene/ActionInterval.h"
#include "engine/scene/AnimationFrame.h"

#include <vector>

namespace engine {

class Animation;
class EventCustom;
class SpriteFrame;

// Shows the frames of an animation one after the other on a sprite, over
// the animation's loops; a frame with user information is announced with
// the event "CCAnimationFrameDisplayedNotification" to the sprite's window.
// With the animation's restore flag, stopping puts back the frame the
// sprite showed at the start. A target that is not a sprite is left alone.
class Animate : public ActionInterval {
public:
    static const char* const FRAME_DISPLAYED_EVENT;

    // Null, with a log line, for a null animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return m_animation; }
    // The frame shown last.
    int getCurrentFrameIndex() const { return m_currFrameIndex; }
    // For each frame, the fraction of a loop at which it starts.
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // The frames, copied, in reverse order.
    Animate* reverse() const override;
    Animate* clone() const override;

protected:
    Animate() = default;
    ~Animate() override;

    void setAnimation(Animation* animation);

    std::vector<float> m_splitTimes;
    int m_nextFrame = 0;
    SpriteFrame* m_origFrame = nullptr;
    int m_currFrameIndex = 0;
    unsigned int m_executedLoops = 0;
    Animation* m_animation = nullptr;
    EventCustom* m_frameDisplayedEvent = nullptr;
    AnimationFrame::DisplayedEventInfo m_frameDisplayedEventInfo;
};

}  // namespace engine

#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/AnimationFrame.h"

namespace engine {

class SpriteFrame;

// A list of frames with relative lengths: one loop lasts the frames' delay
// units times the seconds per unit, and the frames play that many loops.
// Frames are shared by the clones of an animation and by its actions.
class Animation : public Ref, public Clonable {
public:
    // Empty, no delay, one loop.
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    // One unit per frame.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);

    // A frame of one delay unit at the end.
    void addSpriteFrame(SpriteFrame* frame);
    // Seconds of one loop.
    float getDuration() const { return m_totalDelayUnits * m_delayPerUnit; }
    float getTotalDelayUnits() const { return m_totalDelayUnits; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delayPerUnit) { m_delayPerUnit = delayPerUnit; }
    unsigned int getLoops() const { return m_loops; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    // Whether an animate action puts the sprite's first frame back when it
    // stops.
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    const Vector<AnimationFrame*>& getFrames() const { return m_frames; }

    // Over the same frames.
    Animation* clone() const override;

protected:
    Animation() = default;
    ~Animation() override = default;

    float m_totalDelayUnits = 0;
    float m_delayPerUnit = 0;
    Vector<AnimationFrame*> m_frames;
    bool m_restoreOriginalFrame = false;
    unsigned int m_loops = 0;
};

}  // namespace engine

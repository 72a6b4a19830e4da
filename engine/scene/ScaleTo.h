/*
 * Declares an interval action whose end scales are set at initialisation and whose start scales
 * and deltas are filled in when a run begins.
 */
#pragma once

#include "engine/scene/ActionInterval.h"

namespace engine {

// Scales its node to end scales, from those it had at the start.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY, float scaleZ);

    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, float scale);
    bool initWithDuration(float duration, float scaleX, float scaleY, float scaleZ);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    // The end scales do not say where a run began, so there is nothing to reverse to; a Sequence
    // or Spawn holding this action cannot be reversed either.
    ScaleTo* reverse() const override { return nullptr; }
    ScaleTo* clone() const override;

protected:
    ScaleTo() = default;

    float m_startScaleX = 0;
    float m_startScaleY = 0;
    float m_startScaleZ = 0;
    float m_endScaleX = 0;
    float m_endScaleY = 0;
    float m_endScaleZ = 0;
    float m_deltaX = 0;
    float m_deltaY = 0;
    float m_deltaZ = 0;
};

}  // namespace engine

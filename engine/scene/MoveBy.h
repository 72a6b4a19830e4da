#pragma once

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/ActionInterval.h"

namespace engine {

// Moves its node by a delta. Each update adds only what the node moved since
// the previous one to its start, so moves of several actions (or of the
// application) on one node add up instead of overwriting each other.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    static MoveBy* create(float duration, const Vec3& deltaPosition);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveBy* reverse() const override;
    MoveBy* clone() const override;

protected:
    MoveBy() = default;

    bool initWithDuration(float duration, const Vec3& deltaPosition);

    Vec3 m_positionDelta;
    Vec3 m_startPosition;
    Vec3 m_previousPosition;
};

}  // namespace engine

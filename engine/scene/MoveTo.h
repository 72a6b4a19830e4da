#pragma once

#include "engine/scene/MoveBy.h"

namespace engine {

// Moves its node to a position; the delta is taken at the start.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);

    void startWithTarget(Node* target) override;
    MoveTo* reverse() const override { return nullptr; }
    MoveTo* clone() const override;

protected:
    MoveTo() = default;

    Vec3 m_endPosition;
};

}  // namespace engine

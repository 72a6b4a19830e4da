#pragma once

#include "engine/scene/ScaleTo.h"

// The common part of the progress tweens: they take only the duration of a
// scale action and report their progress, 0 to 1, to a callable instead of
// touching the node. A clone is a plain scale action of the same duration.
class ExScaleTween : public engine::ScaleTo {
public:
    void startWithTarget(engine::Node* target) override;
    engine::ScaleTo* reverse() const override { return nullptr; }
    engine::ScaleTo* clone() const override;

protected:
    ExScaleTween() = default;
};

#pragma once

#include "engine/scene/FiniteTimeAction.h"

namespace engine {

// A filler of no duration that does nothing; it pairs a lone action in a
// sequence or a spawn.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();

    ExtraAction* reverse() const override { return create(); }
    ExtraAction* clone() const override { return create(); }

protected:
    ExtraAction() = default;
};

}  // namespace engine

/*
 * Declares an instant action without settings of its own, which is why clone can simply create
 * another.
 */
#pragma once

#include "engine/scene/ActionInstant.h"

namespace engine {

// Makes its node visible.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float time) override;
    ActionInstant* reverse() const override;
    Show* clone() const override { return create(); }

protected:
    Show() = default;
};

}  // namespace engine

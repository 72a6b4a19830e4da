/*
 * Declares an instant action that has no settings of its own, so a clone is simply a new one.
 */
#pragma once

#include "engine/scene/ActionInstant.h"

namespace engine {

// Makes its node invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float time) override;
    ActionInstant* reverse() const override;
    Hide* clone() const override { return create(); }

protected:
    Hide() = default;
};

}  // namespace engine

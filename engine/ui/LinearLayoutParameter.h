/*
 * Adds a gravity to the common layout parameter, which the linear managers read for each child
 * they place.
 */
#pragma once

#include "engine/ui/LayoutParameter.h"

namespace engine::ui {

// Where a child of a linear layout sits across the layout's direction.
class LinearLayoutParameter : public LayoutParameter {
public:
    // Each manager heeds only the values across its own direction; with the others, NONE included,
    // a row places at the top and a column at the left.
    enum class LinearGravity {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6,
    };

    static LinearLayoutParameter* create();

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

    void setGravity(LinearGravity gravity) { m_gravity = gravity; }
    LinearGravity getGravity() const { return m_gravity; }

protected:
    LinearLayoutParameter() : LayoutParameter(Type::LINEAR) {}

    LinearGravity m_gravity = LinearGravity::NONE;
};

}  // namespace engine::ui

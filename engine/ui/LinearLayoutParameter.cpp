/*
 * Creates and copies the linear kind of layout parameter. Copying from a model of another kind
 * takes over the margin alone and leaves the gravity as it was.
 */
#include "engine/ui/LinearLayoutParameter.h"

namespace engine::ui {

LinearLayoutParameter* LinearLayoutParameter::create()
{
    auto* parameter = new LinearLayoutParameter();
    parameter->autorelease();
    return parameter;
}

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return LinearLayoutParameter::create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model))
        m_gravity = linear->m_gravity;
}

}  // namespace engine::ui

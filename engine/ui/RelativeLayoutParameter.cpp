/*
 * Creates and clones the parameter that tells a relative layout where to put a child.
 */
#include "engine/ui/RelativeLayoutParameter.h"

namespace engine::ui {

RelativeLayoutParameter* RelativeLayoutParameter::create()
{
    auto* parameter = new RelativeLayoutParameter();
    parameter->autorelease();
    return parameter;
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return RelativeLayoutParameter::create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    // A model of another parameter type fails this cast and passes on only the base properties.
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        m_relativeAlign = relative->m_relativeAlign;
        m_relativeLayoutName = relative->m_relativeLayoutName;
        m_relativeWidgetName = relative->m_relativeWidgetName;
    }
}

}  // namespace engine::ui

/*
 * Runs a callback the owner supplies, and lets the owner describe its drawing for frame
 * comparison.
 */
#include "engine/renderer/CustomCommand.h"

#include "engine/renderer/FrameRecord.h"

namespace engine {

void CustomCommand::init(float globalZOrder, GLView* view)
{
    m_globalOrder = globalZOrder;
    m_targetView = view;
}

void CustomCommand::initWithTransform(float globalZOrder, const Mat4& transform, uint32_t flags, GLView* view)
{
    RenderCommand::init(globalZOrder, transform, flags, view);
}

bool CustomCommand::describe(FrameRecord& record) const
{
    record.add(m_type);
    // With nothing to draw, the type is all there is to compare, whether or not a describer is
    // set.
    if (!func)
        return true;
    if (!describer)
        return false;
    describer(record);
    return true;
}

void CustomCommand::execute() const
{
    if (func)
        func(m_targetView);
}

}  // namespace engine

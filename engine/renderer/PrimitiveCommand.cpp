/*
 * Queues a custom command with two callbacks: the describer runs the drawing under a Recording
 * that fills m_calls, and func replays those calls or, if none were recorded since queue, runs the
 * drawing itself.
 */
#include "engine/renderer/PrimitiveCommand.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/Renderer.h"

#include <utility>

namespace engine {

PrimitiveCommand::PrimitiveCommand(std::function<void()> drawing, std::function<void(FrameRecord&)> head)
    : m_drawing(std::move(drawing)), m_head(std::move(head))
{
    // Both callbacks capture this, so the object must stay in place while they can run.
    m_command.func = [this](GLView*) {
        if (m_callsOfThisFrame)
            m_calls.draw(m_renderer != nullptr ? m_renderer->getPassBox() : nullptr);
        else
            m_drawing();
    };
    m_command.describer = [this](FrameRecord& record) {
        m_head(record);
        m_calls.clear();
        const DrawPrimitives::Recording recording(record, &m_calls);
        m_drawing();
        m_callsOfThisFrame = true;
    };
}

void PrimitiveCommand::queue(Renderer* renderer, float globalZOrder, GLView* view)
{
    // Without this, func could replay an earlier frame's calls.
    m_callsOfThisFrame = false;
    m_renderer = renderer;
    m_command.init(globalZOrder, view);
    renderer->addCommand(&m_command);
}

}  // namespace engine

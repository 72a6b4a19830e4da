/*
 * Queues one render command per draw and strokes the poly-lines when that command runs. draw only
 * stores the transform and flags, and the command's function passes them on to onDraw. The
 * command's describer runs the same onDraw with the primitives being recorded, so the description
 * of the frame follows the lines that would be drawn.
 */
#include "Classes/UIModule/GeneralModule/DrawLineNode.h"

#include "Classes/Common/UIScale.h"
#include "engine/core/DirectorServices.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

#include <GL/gl.h>
#include <algorithm>

using namespace engine;

PolylineRecord::PolylineRecord() : width(1.3f * Quorvan::UIScale) {}

DrawLineNode* DrawLineNode::create()
{
    auto* node = new DrawLineNode();
    node->init();
    node->autorelease();
    node->placeAtOrigin();
    return node;
}

DrawLineNode::DrawLineNode()
{
    // onDraw is virtual, so a subclass draws through this same command and needs to override
    // nothing else. The view is stored first because onDraw uses it to reset the blending.
    m_command.func = [this](GLView* view) {
        m_drawView = view;
        onDraw(m_drawTransform, m_drawFlags);
    };
    m_command.describer = [this](FrameRecord& record) {
        record.add(m_drawTransform);
        const DrawPrimitives::Recording recording(record);
        onDraw(m_drawTransform, m_drawFlags);
    };
}

void DrawLineNode::placeAtOrigin()
{
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);
}

void DrawLineNode::addLine(PolylineRecord* record)
{
    // A record listed twice would be stroked twice, which shows where its colour is translucent.
    if (record != nullptr && std::find(m_lines.begin(), m_lines.end(), record) == m_lines.end())
        m_lines.push_back(record);
}

void DrawLineNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    m_command.init(getGlobalZOrder(), getGLView());
    // Copied into members because the command runs after this call has returned, when the caller's
    // matrix may be gone.
    m_drawTransform = transform;
    m_drawFlags = flags;
    renderer->addCommand(&m_command);
}

void DrawLineNode::onDraw(const Mat4& transform, uint32_t /*flags*/)
{
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
    // Written down, the blending is the same each time.
    const bool drawing = !DrawPrimitives::isRecording();
    if (drawing) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    DrawPrimitives::setPointSmooth(true);
    DrawPrimitives::setLineSmooth(true);
    for (const PolylineRecord* line : m_lines) {
        if (line->points.size() < 2)
            continue;
        DrawPrimitives::setLineWidth(line->width);
        DrawPrimitives::setDrawColor4F(line->colour.r, line->colour.g, line->colour.b, line->colour.a);
        DrawPrimitives::drawPoly(line->points.data(), unsigned(line->points.size()), false);
    }
    DrawPrimitives::setPointSmooth(false);
    DrawPrimitives::setLineSmooth(false);
    if (drawing) {
        // The direct GL calls above went past the state cache, so the blending is brought back in
        // line with it for whatever draws next.
        glDisable(GL_BLEND);
        GL::blendResetToCache(m_drawView);
    }
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

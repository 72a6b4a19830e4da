/*
 * Draws a flat-coloured triangle through the renderer's command queue. A size change rebuilds the
 * local corners and a colour change refills the corner colours; draw() then queues the command and
 * stores the transformed corners in members. The queued callbacks read those members later, so
 * they must stay unchanged until the command has run.
 */
#define GL_GLEXT_PROTOTYPES
#include "Classes/UIModule/Transaction/CustomTriangle.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec4.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

#include <GL/gl.h>

using namespace engine;

CustomTriangle* CustomTriangle::create(const Color3B& colour, const Size& size)
{
    auto* triangle = new CustomTriangle();
    return autoreleasedIf(triangle, triangle->initTriangle(colour, size));
}

bool CustomTriangle::initTriangle(const Color3B& colour, const Size& size)
{
    if (!Node::init())
        return false;
    m_displayedColor = m_realColor = colour;
    m_displayedOpacity = m_realOpacity = 255;
    // The colour members were set directly, so the corner colours have to be filled by hand here.
    updateColor();
    setContentSize(size);
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

void CustomTriangle::setContentSize(const Size& size)
{
    // A size of 20 x 10 gives the corners (0, 5), (20, 0) and (20, 10).
    m_vertices[0] = Vec3(0, size.height / 2, 0);
    m_vertices[1] = Vec3(size.width, 0, 0);
    m_vertices[2] = Vec3(size.width, size.height, 0);
    Node::setContentSize(size);
}

void CustomTriangle::updateColor()
{
    const Color4F colour(m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f, m_displayedColor.b / 255.0f,
                         m_displayedOpacity / 255.0f);
    for (Color4F& corner : m_colours)
        corner = colour;
}

void CustomTriangle::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    m_command.initWithTransform(m_globalZOrder, transform, flags, getCurrentGLView());
    m_command.func = [this](GLView* view) { onDraw(view); };
    m_command.describer = [this](FrameRecord& record) { describeDraw(record); };
    m_drawTransform = transform;
    renderer->addCommand(&m_command);
    for (int i = 0; i < 3; ++i) {
        Vec4 corner;
        // The shader applies no model-view matrix, so position and scale must already be in the
        // vertices. Dividing by w is needed because three components are passed on.
        transform.transformVector(Vec4(m_vertices[i].x, m_vertices[i].y, m_vertices[i].z, 1), &corner);
        m_drawnVertices[i] = Vec3(corner.x / corner.w, corner.y / corner.w, corner.z / corner.w);
    }
}

void CustomTriangle::describeDraw(FrameRecord& record) const
{
    if (!m_glProgramState)
        return;
    m_glProgramState->getGLProgram()->describe(record);
    record.add(m_drawTransform);
    record.add(m_drawnVertices);
    record.add(m_colours);
    record.add(m_blendFunc);
}

void CustomTriangle::onDraw(GLView* view)
{
    if (!m_glProgramState)
        return;
    GLProgram* program = m_glProgramState->getGLProgram();
    program->use();
    program->setUniformsForBuiltins(view, m_drawTransform);
    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    // With a buffer still bound, GL would read the two array pointers below as offsets into that
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, m_drawnVertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, m_colours);
    GL::blendFunc(view, m_blendFunc.src, m_blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    // This draw bypasses the renderer's own batches, so its three vertices are reported by hand.
    Renderer::countImmediateDraw(3);
}

/*
 * Clears a view's depth, and optionally its colour, by drawing one quad with depth testing forced
 * to pass, so that the clear goes through a shader program. The quad and the program state are set
 * up once by init; drawBackground then saves the depth settings, overrides them, draws from client
 * memory and puts them back. The depth and the colour flag are read at draw time, so a change made
 * through the setters shows with the next draw.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/scene/CameraBackgroundDepthBrush.h"

#include "engine/core/Mat4.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"

#include <GL/gl.h>

namespace engine {

CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(GLView* view, float depth)
{
    auto* brush = new CameraBackgroundDepthBrush();
    brush->m_depth = depth;
    return autoreleasedIf(brush, brush->init(view));
}

// Succeeds even when the clearing program cannot be had; the state pointer is then null and
// drawBackground leaves the view untouched.
bool CameraBackgroundDepthBrush::init(GLView* view)
{
    CameraBackgroundBrush::init(view);
    m_glProgramState = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_CAMERA_CLEAR);
    if (m_glProgramState)
        m_glProgramState->retain();

    // The whole viewport in clip coordinates; the program puts it at the
    // brush's depth.
    const Color4B black(0, 0, 0, 1);
    m_quad.bl = {Vec3(-1, -1, 0), black, {0, 0}};
    m_quad.br = {Vec3(1, -1, 0), black, {1, 0}};
    m_quad.tl = {Vec3(-1, 1, 0), black, {0, 1}};
    m_quad.tr = {Vec3(1, 1, 0), black, {1, 1}};
    return true;
}

// Records the values drawBackground depends on: depth, colour flag and program state.
void CameraBackgroundDepthBrush::describe(FrameRecord& record)
{
    record.add(m_depth);
    record.add(m_clearColor);
    if (m_glProgramState)
        m_glProgramState->describe(record);
}

void CameraBackgroundDepthBrush::drawBackground(Camera* /*camera*/)
{
    if (!m_glProgramState)
        return;
    // The quad is always rasterised; a false flag merely masks off all four channels, so that the
    // depth alone changes.
    const GLboolean color = m_clearColor ? GL_TRUE : GL_FALSE;
    glColorMask(color, color, color, color);
    glStencilMask(0);

    // These queries must come before the overrides below, since the restore at the end relies on
    // them.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    GLint depthFunction = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    glDepthMask(GL_TRUE);
    // GL writes depth only while the depth test is enabled, so the test is switched on and made to
    // pass everywhere instead of being switched off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);

    m_glProgramState->setUniformFloat("depth", m_depth);
    m_glProgramState->apply(m_glView, Mat4::IDENTITY);

    // With no buffer bound, the attribute pointers below are addresses in client memory rather
    // than offsets into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(m_glView, GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    // The tl corner is the base address of all four vertices, so it has to come first in the
    // quad's memory.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          &m_quad.tl.vertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          &m_quad.tl.colors);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          &m_quad.tl.texCoords);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Two triangles that share the diagonal between vertices 1 and 2.
    const GLushort indices[] = {0, 1, 2, 3, 2, 1};
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);

    if (!depthTest)
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GLenum(depthFunction));
    if (!depthWrite)
        glDepthMask(GL_FALSE);
    // The stencil mask from before is not known: every bit becomes writable.
    glStencilMask(0xFFFFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace engine

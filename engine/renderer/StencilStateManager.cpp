/*
 * Clips by giving each nesting level one bit of the stencil buffer. The first step saves the GL's
 * stencil, depth-write and alpha-test state in members, resets the level's bit with a full-window
 * quad and lets the stencil node draw into it. The second step turns that bit and those below it
 * into the test for the children, and the third puts the outer stencil state back. The steps of
 * nested managers must pair up like brackets, because s_layer counts the levels open at the
 * moment.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/StencilStateManager.h"

#include "engine/core/DirectorServices.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StateBlock.h"

#include <GL/gl.h>

namespace engine {

namespace {

// The clipping level being drawn, shared by all windows: they are drawn one
// after the other and every level is freed within its window's frame.
int s_layer = -1;

// Keeps the view's recorded state in step with glDepthMask; a view without a default block is
// skipped.
void recordDepthWrite(GLView* view, bool enabled)
{
    if (RenderState::StateBlock* record = RenderState::StateBlock::getDefaultForView(view))
        record->setDepthWrite(enabled);
}

GLuint integerState(GLenum name)
{
    // Stays 0 if the GL rejects the query, since a failed glGetIntegerv writes nothing.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return GLuint(value);
}

}  // namespace

void StencilStateManager::onBeforeVisit(GLView* view)
{
    ++s_layer;
    // At level 2 the bit is 4 and m_maskLayerLe is 4 | 3 = 7, the bits of levels 0 to 2.
    const GLuint maskLayer = 1u << s_layer;
    m_maskLayerLe = maskLayer | (maskLayer - 1);

    m_currentStencilEnabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    m_currentStencilWriteMask = integerState(GL_STENCIL_WRITEMASK);
    m_currentStencilFunc = integerState(GL_STENCIL_FUNC);
    m_currentStencilRef = GLint(integerState(GL_STENCIL_REF));
    m_currentStencilValueMask = integerState(GL_STENCIL_VALUE_MASK);
    m_currentStencilFail = integerState(GL_STENCIL_FAIL);
    m_currentStencilPassDepthFail = integerState(GL_STENCIL_PASS_DEPTH_FAIL);
    m_currentStencilPassDepthPass = integerState(GL_STENCIL_PASS_DEPTH_PASS);

    glEnable(GL_STENCIL_TEST);
    // Writes reach this level's bit only, so the quad and the stencil node leave the bits of the
    // enclosing levels as they are.
    glStencilMask(maskLayer);

    // Saved because the stencil shape must not leave depth values that would hide the children
    // drawn after it.
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    m_currentDepthWriteMask = depthWrite == GL_TRUE;
    glDepthMask(GL_FALSE);
    recordDepthWrite(view, false);

    // Every pixel fails, so the failing operation clears (or, inverted,
    // sets) this level's bit over the whole window.
    glStencilFunc(GL_NEVER, GLint(maskLayer), maskLayer);
    glStencilOp(m_inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullScreenQuadClearStencil(view);

    // The stencil node's pixels then set (or clear) it.
    glStencilFunc(GL_NEVER, GLint(maskLayer), maskLayer);
    glStencilOp(m_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);

    // Set up after the quad, which has to reach every pixel. The alpha test comes before the
    // stencil test, so a fragment it discards never gets to the stencil operation. The threshold
    // must stay the same until onAfterDrawStencil, which uses it to decide whether there is alpha
    // state to restore.
    if (m_alphaThreshold < 1) {
        m_currentAlphaTestEnabled = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
        m_currentAlphaTestFunc = integerState(GL_ALPHA_TEST_FUNC);
        glGetFloatv(GL_ALPHA_TEST_REF, &m_currentAlphaTestRef);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, m_alphaThreshold);
    }
}

void StencilStateManager::onAfterDrawStencil(GLView* view)
{
    if (m_alphaThreshold < 1) {
        glAlphaFunc(m_currentAlphaTestFunc, m_currentAlphaTestRef);
        if (!m_currentAlphaTestEnabled)
            glDisable(GL_ALPHA_TEST);
    }
    glDepthMask(m_currentDepthWriteMask ? GL_TRUE : GL_FALSE);
    recordDepthWrite(view, m_currentDepthWriteMask);
    // Equality on all the bits up to this level also applies the outer clippings: at level 2 a
    // pixel holding 5 lacks the bit of level 1 and fails against 7.
    glStencilFunc(GL_EQUAL, GLint(m_maskLayerLe), m_maskLayerLe);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void StencilStateManager::onAfterVisit()
{
    // For a nested clipping this brings back the outer level's test, so siblings drawn later are
    // clipped by that level again. The bit itself stays in the buffer, and the next onBeforeVisit
    // at this level resets it.
    glStencilFunc(m_currentStencilFunc, m_currentStencilRef, m_currentStencilValueMask);
    glStencilOp(m_currentStencilFail, m_currentStencilPassDepthFail, m_currentStencilPassDepthPass);
    glStencilMask(m_currentStencilWriteMask);
    // onBeforeVisit turned the test on, so only the case where it had been off needs undoing.
    if (!m_currentStencilEnabled)
        glDisable(GL_STENCIL_TEST);
    --s_layer;
}

void StencilStateManager::describe(FrameRecord& record) const
{
    record.add(m_alphaThreshold);
    record.add(m_inverted);
}

void StencilStateManager::drawFullScreenQuadClearStencil(GLView* view)
{
    DirectorServices* director = getDirectorServices();
    // With both matrices at identity, corners from -1 to 1 span the whole of clip space whatever
    // camera or node transform is in force. Both pushes are undone at the end.
    director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    director->loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    director->pushMatrix(MatrixStackType::MATRIX_STACK_PROJECTION);
    director->loadIdentityMatrix(MatrixStackType::MATRIX_STACK_PROJECTION);

    const GLfloat corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    const int colorLocation = program->getUniformLocation("u_color");
    program->use();
    program->setUniformsForBuiltins(view);
    program->setUniformLocationWith4f(colorLocation, 1, 1, 1, 1);
    // With no buffer bound, the GL takes the corners pointer as client memory instead of an offset
    // into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    Renderer::countImmediateDraw(4);

    director->popMatrix(MatrixStackType::MATRIX_STACK_PROJECTION);
    director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

}  // namespace engine

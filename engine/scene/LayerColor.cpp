/*
 * Keeps a quad's corner positions and colours and draws them as one triangle strip. Initialisation
 * sets blend, colour and size; setContentSize and updateColor then keep the corner arrays in step
 * with the node. draw transforms the corners and queues a command whose callbacks lead to onDraw,
 * which issues the GL calls, and describeDraw, which records the same input. The macro has to come
 * before the GL header so that it declares glBindBuffer and glVertexAttribPointer.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/scene/LayerColor.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vec4.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

#include <GL/gl.h>

namespace engine {

LayerColor* LayerColor::create()
{
    auto* layer = new LayerColor();
    return autoreleasedIf(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    auto* layer = new LayerColor();
    return autoreleasedIf(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    return autoreleasedIf(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size size = m_director->getWinSizeForView(nullptr);
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    // 770 and 771 are GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA. The corner colours are not
    // multiplied by their alpha, so the blend has to do it.
    m_blendFunc = BlendFunc{770, 771};
    m_displayedColor = m_realColor = Color3B(color.r, color.g, color.b);
    m_displayedOpacity = m_realOpacity = color.a;
    for (Vec2& vertex : m_squareVertices)
        vertex = Vec2::ZERO;
    // This call is virtual: a subclass's override runs here, so the fields it reads must be set
    // before this method.
    updateColor();
    setContentSize(Size(width, height));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

std::string LayerColor::getDescription() const { return StringUtils::format("<LayerColor | Tag = %d>", m_tag); }

void LayerColor::setContentSize(const Size& size)
{
    // Corner 0 stays at the origin; a size of 100 by 50 gives (100, 0), (0, 50) and (100, 50).
    m_squareVertices[1].x = size.width;
    m_squareVertices[2].y = size.height;
    m_squareVertices[3] = Vec2(size.width, size.height);
    Layer::setContentSize(size);
}

void LayerColor::updateColor()
{
    const Color4F color(m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f, m_displayedColor.b / 255.0f,
                        m_displayedOpacity / 255.0f);
    for (Color4F& corner : m_squareColors)
        corner = color;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    m_customCommand.initWithTransform(m_globalZOrder, transform, flags, getCurrentGLView());
    // Both callbacks hold the bare layer and read its members when they run, so the layer must
    // still exist then.
    m_customCommand.func = [this](GLView* view) { onDraw(view); };
    m_customCommand.describer = [this](FrameRecord& record) { describeDraw(record); };
    m_drawTransform = transform;
    renderer->addCommand(&m_customCommand);

    for (int i = 0; i < 4; ++i) {
        Vec4 corner;
        // The vertex array has three components and no w, so the division has to happen here; an
        // affine transform gives w = 1 and changes nothing.
        transform.transformVector(Vec4(m_squareVertices[i].x, m_squareVertices[i].y, m_positionZ, 1), &corner);
        m_noMVPVertices[i] = Vec3(corner.x / corner.w, corner.y / corner.w, corner.z / corner.w);
    }
}

// Must list the same transform, vertices, colours and blend that onDraw uses, or the record and
// the picture drift apart.
void LayerColor::describeDraw(FrameRecord& record) const
{
    if (!m_glProgramState)
        return;
    m_glProgramState->getGLProgram()->describe(record);
    record.add(m_drawTransform);
    record.add(m_noMVPVertices);
    record.touch(Mat4::IDENTITY, m_noMVPVertices, 4, sizeof(Vec3), 3, 1);
    record.add(m_squareColors);
    record.add(m_blendFunc);
}

void LayerColor::onDraw(GLView* view)
{
    if (!m_glProgramState)
        return;
    // The window being drawn: it is the layer's own when one is set, and
    // the only one whose state mirror is valid now.
    GLProgram* program = m_glProgramState->getGLProgram();
    program->use();
    program->setUniformsForBuiltins(view, m_drawTransform);

    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    // With a buffer bound, GL would read the two pointers below as offsets into it instead of as
    // addresses of the member arrays.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, m_noMVPVertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);
    GL::blendFunc(view, m_blendFunc.src, m_blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Renderer::countImmediateDraw(4);
}

}  // namespace engine

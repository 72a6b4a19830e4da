#include "Classes/UIModule/ChartWindow/EdgeFade.h"

#include "engine/core/CurrentGLView.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"

#include <GL/gl.h>

using namespace engine;

EdgeFade* EdgeFade::create(Side side, const Color3B& colour)
{
    auto* fade = new EdgeFade(side);
    if (!fade->init()) {
        delete fade;
        return nullptr;
    }
    fade->autorelease();
    // Colour only: the program takes the projection, the batch the rest.
    fade->setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    fade->setColor(colour);
    fade->updateCorners();
    return fade;
}

void EdgeFade::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    updateCorners();
}

void EdgeFade::updateCorners()
{
    const Size& size = getContentSize();
    m_quad.bl.vertices = Vec3(0, 0, 0);
    m_quad.br.vertices = Vec3(size.width, 0, 0);
    m_quad.tl.vertices = Vec3(0, size.height, 0);
    m_quad.tr.vertices = Vec3(size.width, size.height, 0);
    updateColor();
}

// The opaque side in the displayed colour and opacity, the other side in
// the same colour without any.
void EdgeFade::updateColor()
{
    const Color3B& colour = getDisplayedColor();
    const Color4B opaque(colour.r, colour.g, colour.b, getDisplayedOpacity());
    const Color4B clear(colour.r, colour.g, colour.b, 0);
    const bool left = m_side == Side::kLeft;
    m_quad.bl.colors = left ? opaque : clear;
    m_quad.tl.colors = opaque;
    m_quad.br.colors = clear;
    m_quad.tr.colors = left ? clear : opaque;
}

// Lower left, lower right, upper left; upper left, lower right, upper right
// (corners stored top left, bottom left, top right, bottom right): the
// diagonal and the order in which a strip over the corners draws them.
const unsigned short EdgeFade::kIndices[6] = {1, 3, 0, 0, 3, 2};

void EdgeFade::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (getGLProgramState() == nullptr)
        return;
    TrianglesCommand::Triangles triangles;
    triangles.verts = &m_quad.tl;
    triangles.indices = const_cast<unsigned short*>(kIndices);
    triangles.vertCount = 4;
    triangles.indexCount = 6;
    m_command.init(m_globalZOrder, 0, getGLProgramState(), BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                   triangles, transform, flags, getCurrentGLView());
    renderer->addCommand(&m_command);
}

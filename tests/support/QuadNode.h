#pragma once

// A node that draws its content rectangle as one quad of a texture, through
// the renderer of the window it is drawn in (the engine's sprites stand on
// this much).

#include "engine/core/Color4B.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Node.h"

#include <GL/gl.h>

class QuadNode : public engine::Node {
public:
    static QuadNode* create(GLuint texture, const engine::Size& size)
    {
        using engine::Vec3;
        auto* node = new QuadNode();
        node->m_texture = texture;
        node->setContentSize(size);
        const engine::Color4B white(255, 255, 255, 255);
        node->m_quad.tl = {Vec3(0, size.height, 0), white, {0, 0}};
        node->m_quad.bl = {Vec3(0, 0, 0), white, {0, 1}};
        node->m_quad.tr = {Vec3(size.width, size.height, 0), white, {1, 0}};
        node->m_quad.br = {Vec3(size.width, 0, 0), white, {1, 1}};
        node->autorelease();
        return node;
    }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override
    {
        using engine::GLProgram;
        engine::GLProgramState* state =
            engine::GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        // The colour adjustment's identity.
        state->setUniformFloat("u_saturation", 1);
        state->setUniformFloat("u_brightness", 1);
        m_command.init(getGlobalZOrder(), m_texture, state, engine::BlendFunc{GL_ONE, GL_ZERO}, &m_quad, 1,
                       transform, flags, getGLView());
        renderer->addCommand(&m_command);
    }

    // Colours the quad: drawing data of the node's own, which no setter of
    // the node notes as a change.
    void tint(const engine::Color4B& colour)
    {
        m_quad.tl.colors = m_quad.bl.colors = m_quad.tr.colors = m_quad.br.colors = colour;
    }

private:
    GLuint m_texture = 0;
    engine::Quad m_quad;
    engine::QuadCommand m_command;
};

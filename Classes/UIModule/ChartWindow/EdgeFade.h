#pragma once

#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Node.h"

// A rectangle of its content size in its colour, fully opaque along one edge
// and fading evenly to nothing at the opposite one: the soft edges of a
// chart view over its bars. Drawn through the renderer's batch in its
// vertex colours, so a view's edges are one call and the pictures and labels
// drawn around them are not parted by them.
class EdgeFade : public engine::Node {
public:
    // The side that is opaque.
    enum class Side { kLeft, kTop };

    static EdgeFade* create(Side side, const engine::Color3B& colour);

    void setContentSize(const engine::Size& size) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

private:
    explicit EdgeFade(Side side) : m_side(side) {}

    void updateColor() override;
    void updateCorners();

    Side m_side;
    static const unsigned short kIndices[6];

    engine::Quad m_quad;
    engine::TrianglesCommand m_command;
};

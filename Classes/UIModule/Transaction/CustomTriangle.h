#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Vec3.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

namespace engine {
class FrameRecord;
class GLView;
}  // namespace engine

// One filled triangle whose point is at the left middle of its content
// size: the arrow of a popup that points at what it tells about. Drawn by
// one custom command of the position-colour shader without model-view
// matrix; the vertices are transformed on the CPU at each draw. Main thread
// only.
class CustomTriangle : public engine::Node {
public:
    // Autoreleased; null when it cannot be made.
    static CustomTriangle* create(const engine::Color3B& colour, const engine::Size& size);

    void setContentSize(const engine::Size& size) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void updateColor() override;

    const engine::Vec3* getVertices() const { return m_vertices; }
    const engine::Color4F* getVertexColors() const { return m_colours; }

protected:
    CustomTriangle() = default;
    bool initTriangle(const engine::Color3B& colour, const engine::Size& size);

private:
    void onDraw(engine::GLView* view);
    void describeDraw(engine::FrameRecord& record) const;

    engine::CustomCommand m_command;
    engine::Vec3 m_vertices[3];
    engine::Vec3 m_drawnVertices[3];
    engine::Color4F m_colours[3];
    engine::BlendFunc m_blendFunc{770, 771};
    engine::Mat4 m_drawTransform;
};

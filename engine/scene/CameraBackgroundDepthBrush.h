#pragma once

#include "engine/renderer/Vertex.h"
#include "engine/scene/CameraBackgroundBrush.h"

namespace engine {

// Clears the depth buffer of its view to a depth (1 for a default camera) by
// drawing a quad over the whole viewport, and the colour too when asked.
class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(GLView* view, float depth);

    BrushType getBrushType() const override { return BrushType::DEPTH; }
    // Takes the clearing program; a GL context must be current.
    bool init(GLView* view) override;
    // Leaves depth test, depth function and depth writing as it found them;
    // afterwards every colour channel and stencil bit is writable.
    void drawBackground(Camera* camera) override;
    void describe(FrameRecord& record) override;

    float getDepth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }
    void setClearColor(bool clearColor) { m_clearColor = clearColor; }
    bool isClearColor() const { return m_clearColor; }

private:
    CameraBackgroundDepthBrush() = default;

    float m_depth = 0;
    bool m_clearColor = false;
    Quad m_quad;
};

}  // namespace engine

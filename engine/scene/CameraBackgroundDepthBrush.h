#pragma once

#include "engine/scene/CameraBackgroundBrush.h"

namespace engine {

// Clears the depth buffer of its view to a depth (1 for a default camera),
// and the colour too when asked.
class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(GLView* view, float depth);

    BrushType getBrushType() const override { return BrushType::DEPTH; }
    // Drawing the clearing quad needs the renderer's programs; until they
    // exist the depth buffer is cleared by the window's frame clear alone.
    void drawBackground(Camera* camera) override;

    float getDepth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }
    void setClearColor(bool clearColor) { m_clearColor = clearColor; }
    bool isClearColor() const { return m_clearColor; }

private:
    CameraBackgroundDepthBrush() = default;

    float m_depth = 0;
    bool m_clearColor = false;
};

}  // namespace engine

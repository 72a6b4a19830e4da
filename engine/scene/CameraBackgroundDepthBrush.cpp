#include "engine/scene/CameraBackgroundDepthBrush.h"

namespace engine {

CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(GLView* view, float depth)
{
    auto* brush = new CameraBackgroundDepthBrush();
    brush->m_depth = depth;
    if (!brush->init(view)) {
        delete brush;
        return nullptr;
    }
    brush->autorelease();
    return brush;
}

void CameraBackgroundDepthBrush::drawBackground(Camera* /*camera*/) {}

}  // namespace engine

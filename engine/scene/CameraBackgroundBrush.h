#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Camera;
class FrameRecord;
class GLProgramState;
class GLView;

// Clears the background before a camera draws. This plain brush draws
// nothing.
class CameraBackgroundBrush : public Ref {
public:
    enum class BrushType {
        NONE = 0,
        DEPTH = 1,
    };

    // A brush that clears the view's depth buffer to the depth.
    static CameraBackgroundBrush* createDepthBrush(GLView* view, float depth);

    ~CameraBackgroundBrush() override;

    virtual BrushType getBrushType() const { return BrushType::NONE; }
    virtual void drawBackground(Camera* /*camera*/) {}
    // What drawBackground draws, for a frame's record.
    virtual void describe(FrameRecord& /*record*/) {}
    virtual bool isValid() { return true; }
    virtual bool init(GLView* view);

    GLView* getGLView() const { return m_glView; }
    GLProgramState* getGLProgramState() const { return m_glProgramState; }

protected:
    CameraBackgroundBrush() = default;

    // Retained; null for a brush that draws nothing.
    GLProgramState* m_glProgramState = nullptr;
    GLView* m_glView = nullptr;
};

}  // namespace engine

#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class FrameRecord;
class GLView;

namespace experimental {

class RenderTargetBase;

// A GL frame buffer with the values it is cleared to and the targets it
// draws into. Every view has a default one standing for its window's own
// surface; each window's draw step clears all frame buffers of its view once
// per frame.
//
// A frame buffer of its own (create) draws into a colour target (a texture
// or a render buffer) and a depth-stencil target; they are attached when it
// is next bound after a change. A default frame buffer takes no targets.
class FrameBuffer : public Ref {
public:
    // A new GL frame buffer of that size among the view's frame buffers;
    // autoreleased. Null for a null view or an empty size. Needs the view's
    // context current.
    static FrameBuffer* create(GLView* view, unsigned int width, unsigned int height);
    // The view's default frame buffer, made (autoreleased) on first request
    // from the frame buffer bound at that moment; null for a null view. The
    // caller keeps a reference.
    static FrameBuffer* getOrCreateDefaultFBO(GLView* view);
    // The frame buffer the view's default one stands for from now on: the
    // window's own (0) or a picture the renderer keeps for it.
    static void setWindowSurface(GLView* view, unsigned int name);
    // Clears every frame buffer of the view; the binding current before the
    // call is back afterwards.
    static void clearAllFBOs(GLView* view);
    // What clearAllFBOs would do, for a frame's record.
    static void describeClears(GLView* view, FrameRecord& record);

    ~FrameBuffer() override;

    // Binds this frame buffer, remembering the binding it replaces; targets
    // changed since the last binding are attached first.
    void applyFBO();
    // Brings back the binding that applyFBO replaced.
    void restoreFBO();
    // Clears colour, depth and stencil to this frame buffer's values, then
    // brings the previous binding back.
    void clearFBO();

    void setClearColor(const Color4F& color) { m_clearColor = color; }
    void setClearDepth(float depth) { m_clearDepth = depth; }
    void setClearStencil(int8_t stencil) { m_clearStencil = stencil; }
    const Color4F& getClearColor() const { return m_clearColor; }
    float getClearDepth() const { return m_clearDepth; }
    int8_t getClearStencil() const { return m_clearStencil; }

    // Held until replaced or until the frame buffer goes; the target already
    // attached, or null, changes nothing. False (nothing held) for a
    // default frame buffer or a target of the wrong kind.
    bool attachRenderTarget(RenderTargetBase* target);
    bool attachDepthStencilTarget(RenderTargetBase* target);
    RenderTargetBase* getRenderTarget() const { return m_renderTarget; }
    RenderTargetBase* getDepthStencilTarget() const { return m_depthStencilTarget; }

    bool isDefaultFBO() const { return m_isDefault; }
    unsigned int getFBO() const { return m_fbo; }
    // The size given at creation; 0 for a default frame buffer.
    unsigned int getWidth() const { return m_width; }
    unsigned int getHeight() const { return m_height; }

private:
    // Stands for the frame buffer bound now, in the view's set.
    explicit FrameBuffer(GLView* view);
    void attachTargets();

    unsigned int m_fbo = 0;
    unsigned int m_previousFBO = 0;
    bool m_bindingDirty = true;
    Color4F m_clearColor{0, 0, 0, 1};
    float m_clearDepth = 1.0f;
    int8_t m_clearStencil = 0;
    RenderTargetBase* m_renderTarget = nullptr;
    RenderTargetBase* m_depthStencilTarget = nullptr;
    bool m_isDefault = false;
    GLView* m_glView = nullptr;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
};

}  // namespace experimental
}  // namespace engine

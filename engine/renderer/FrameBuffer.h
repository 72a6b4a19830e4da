#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class GLView;

namespace experimental {

// A GL frame buffer with the values it is cleared to. Every view has a
// default one standing for its window's own surface; each window's draw
// step clears all frame buffers of its view once per frame.
class FrameBuffer : public Ref {
public:
    // The view's default frame buffer, made (autoreleased) on first request
    // from the frame buffer bound at that moment; null for a null view. The
    // caller keeps a reference.
    static FrameBuffer* getOrCreateDefaultFBO(GLView* view);
    // Clears every frame buffer of the view; the binding current before the
    // call is back afterwards.
    static void clearAllFBOs(GLView* view);

    ~FrameBuffer() override;

    // Binds this frame buffer, remembering the binding it replaces.
    void applyFBO();
    // Clears colour, depth and stencil to this frame buffer's values, then
    // brings the previous binding back.
    void clearFBO();

    void setClearColor(const Color4F& color) { m_clearColor = color; }
    void setClearDepth(float depth) { m_clearDepth = depth; }
    void setClearStencil(int8_t stencil) { m_clearStencil = stencil; }
    const Color4F& getClearColor() const { return m_clearColor; }
    float getClearDepth() const { return m_clearDepth; }
    int8_t getClearStencil() const { return m_clearStencil; }

    bool isDefaultFBO() const { return m_isDefault; }
    unsigned int getFBO() const { return m_fbo; }

private:
    // Stands for the frame buffer bound now, in the view's set.
    explicit FrameBuffer(GLView* view);

    unsigned int m_fbo = 0;
    unsigned int m_previousFBO = 0;
    Color4F m_clearColor{0, 0, 0, 1};
    float m_clearDepth = 1.0f;
    int8_t m_clearStencil = 0;
    bool m_isDefault = false;
    GLView* m_glView = nullptr;
};

}  // namespace experimental
}  // namespace engine

#pragma once

namespace engine {

class FrameRecord;
class GLView;

// Stencil clipping for a node that shows its children only inside (or,
// inverted, outside) the shape of a stencil node. The owner queues three
// custom commands around its children whose callbacks are the three steps
// below, in this order. Nested clippings use one stencil bit per level: a
// child of level n shows only where the bits of levels 0 to n are all set.
class StencilStateManager {
public:
    StencilStateManager() = default;

    // Before the stencil node: takes the next bit, clears it over the whole
    // window and sets up drawing into it.
    void onBeforeVisit(GLView* view);
    // After the stencil node: the children draw where all bits up to this
    // level are set.
    void onAfterDrawStencil(GLView* view);
    // After the children: the stencil state as it was; the level is freed.
    void onAfterVisit();

    // Below 1, stencil pixels whose alpha is not above it leave the bit alone.
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    // What the steps draw, for a frame's record: given the same order of
    // steps and the same state at the frame's start, the threshold and the
    // inversion decide it.
    void describe(FrameRecord& record) const;

private:
    void drawFullScreenQuadClearStencil(GLView* view);

    float m_alphaThreshold = 1;
    bool m_inverted = false;

    bool m_currentStencilEnabled = false;
    unsigned int m_currentStencilWriteMask = ~0u;
    unsigned int m_currentStencilFunc = 0x0207;
    int m_currentStencilRef = 0;
    unsigned int m_currentStencilValueMask = ~0u;
    unsigned int m_currentStencilFail = 0x1E00;
    unsigned int m_currentStencilPassDepthFail = 0x1E00;
    unsigned int m_currentStencilPassDepthPass = 0x1E00;
    bool m_currentDepthWriteMask = true;
    bool m_currentAlphaTestEnabled = false;
    unsigned int m_currentAlphaTestFunc = 0x0207;
    float m_currentAlphaTestRef = 1;
    unsigned int m_maskLayerLe = 0;
};

}  // namespace engine

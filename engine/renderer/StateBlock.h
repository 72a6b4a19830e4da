#pragma once

#include "engine/core/Ref.h"

namespace engine {

class GLView;

namespace RenderState {

// The blend, cull and depth state that drawing code last set on one view's
// context, with a bit for each state that differs from a new block's.
class StateBlock : public Ref {
public:
    // Bits of getModifiedBits().
    enum : unsigned int {
        RS_BLEND = 0x1,
        RS_BLEND_FUNC = 0x2,
        RS_CULL_FACE = 0x4,
        RS_DEPTH_TEST = 0x8,
        RS_DEPTH_WRITE = 0x10,
        RS_DEPTH_FUNC = 0x20,
    };

    static StateBlock* create();

    // Each view's default block: made once when the view is set up, dropped
    // with the view.
    static StateBlock* createDefaultForView(GLView* view);
    // Null for a view without one.
    static StateBlock* getDefaultForView(GLView* view);
    static void removeDefaultForView(GLView* view);

    void setBlend(bool enabled);
    void setBlendSrc(unsigned int source);
    void setBlendDst(unsigned int destination);
    void setCullFace(bool enabled);
    void setDepthTest(bool enabled);
    void setDepthWrite(bool enabled);
    void setDepthFunction(unsigned int function);

    bool isBlend() const { return m_blendEnabled; }
    unsigned int getBlendSrc() const { return m_blendSrc; }
    unsigned int getBlendDst() const { return m_blendDst; }
    bool isCullFace() const { return m_cullFaceEnabled; }
    bool isDepthTest() const { return m_depthTestEnabled; }
    bool isDepthWrite() const { return m_depthWriteEnabled; }
    unsigned int getDepthFunction() const { return m_depthFunction; }
    unsigned int getModifiedBits() const { return m_bits; }

private:
    StateBlock();

    void setBit(unsigned int bit, bool modified);
    void updateBlendFuncBit();

    bool m_cullFaceEnabled = false;
    bool m_depthTestEnabled = true;
    bool m_depthWriteEnabled = false;
    unsigned int m_depthFunction;
    bool m_blendEnabled = true;
    unsigned int m_blendSrc;
    unsigned int m_blendDst;
    unsigned int m_bits = 0;
};

}  // namespace RenderState
}  // namespace engine

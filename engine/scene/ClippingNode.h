#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/StencilClipping.h"

namespace engine {

// Shows its children only where its stencil node draws (or, inverted, only
// where it does not): the stencil is drawn into the stencil buffer of the
// window being drawn, then the children with a stencil test. Nested
// clipping nodes take one stencil bit each. The stencil is no child: the
// clipping node enters, exits and releases it itself. A clipping node
// without children draws nothing; one without a stencil clips everything
// away (or nothing, inverted).
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    // Whether there is anything to clip: at least one child.
    virtual bool hasContent() const;
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return m_stencil; }
    // The old stencil leaves and is released, the new one is retained and,
    // when the clipping node runs, enters.
    void setStencil(Node* stencil);

    // Below 1, stencil pixels whose alpha is not above the threshold do not
    // count.
    float getAlphaThreshold() const;
    void setAlphaThreshold(float threshold);
    bool isInverted() const;
    void setInverted(bool inverted);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    // The stencil draws in the same window.
    void setGLView(GLView* view) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingNode();
    ~ClippingNode() override;

    Node* m_stencil = nullptr;
    StencilClipping m_clipping;
};

}  // namespace engine

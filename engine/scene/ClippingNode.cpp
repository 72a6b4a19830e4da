/*
 * Keeps a stencil node in step with the clipping node that holds it and wraps the children's
 * drawing in the stencil clipping. Lifecycle calls, camera mask and view are passed on by hand,
 * because the stencil is not in the child list that Node serves. In visit, the clipping's begin
 * and end enclose the children, and both get the same view and global z order.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/scene/ChildrenVisit.h"

namespace engine {

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode()
{
    if (m_stencil) {
        // Others may still hold the stencil after the release, so its actions are stopped
        // explicitly.
        m_stencil->stopAllActions();
        m_stencil->release();
    }
}

ClippingNode* ClippingNode::create()
{
    auto* node = new ClippingNode();
    return autoreleasedIf(node, node->init());
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new ClippingNode();
    return autoreleasedIf(node, node->init(stencil));
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil)
{
    setStencil(stencil);
    return true;
}

bool ClippingNode::hasContent() const { return !m_children.empty(); }

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == m_stencil)
        return;
    // The old stencil has to exit before the replacement below, which may drop its last reference.
    if (m_stencil && m_stencil->isRunning()) {
        m_stencil->onExitTransitionDidStart();
        m_stencil->onExit();
    }
    replaceRetained(m_stencil, stencil);
    if (!m_stencil)
        return;
    m_stencil->setGLView(m_glView);
    if (m_running) {
        m_stencil->onEnter();
        // During a running transition this call is left out; the stencil gets it later through
        // onEnterTransitionDidFinish.
        if (m_isTransitionFinished)
            m_stencil->onEnterTransitionDidFinish();
    }
}

float ClippingNode::getAlphaThreshold() const { return m_clipping.getState().getAlphaThreshold(); }

void ClippingNode::setAlphaThreshold(float threshold) { m_clipping.getState().setAlphaThreshold(threshold); }

bool ClippingNode::isInverted() const { return m_clipping.getState().isInverted(); }

void ClippingNode::setInverted(bool inverted) { m_clipping.getState().setInverted(inverted); }

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_stencil)
        m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (m_stencil)
        m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExit()
{
    // The reverse of onEnter: the stencil leaves before the node itself does.
    if (m_stencil)
        m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::onExitTransitionDidStart()
{
    if (m_stencil)
        m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren)
{
    Node::setCameraMask(mask, applyChildren);
    if (m_stencil)
        m_stencil->setCameraMask(mask, applyChildren);
}

void ClippingNode::setGLView(GLView* view)
{
    Node::setGLView(view);
    if (m_stencil)
        m_stencil->setGLView(view);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // Returns before the matrix push, so the stack stays balanced.
    if (!m_visible || !hasContent())
        return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);

    // The window the stencil bits belong to: the node's own, else the one
    // being drawn.
    GLView* view = m_glView ? m_glView : getCurrentGLView();
    m_clipping.begin(renderer, view, m_globalZOrder, m_stencil, m_modelViewTransform, flags);
    // The visit below splits the list at the first child whose local z is 0 or more, which works
    // only on a sorted list.
    sortAllChildren();
    visitChildrenAroundDraw(this, renderer, m_modelViewTransform, flags);
    m_clipping.end(renderer, view, m_globalZOrder);
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

}  // namespace engine

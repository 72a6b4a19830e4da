/*
 * Runs a second child list through the same life as the node's ordinary one: entering, leaving,
 * cleanup, colour, opacity and camera mask go to Node's version first and then to the protected
 * children. Adding or reordering a child raises a dirty flag, and the sorting waits for the next
 * visit. A visit loads the node's model-view transform, draws both lists around the node and takes
 * the matrix off again. Bulk removal, which the destructor also uses, detaches the whole list in
 * one call.
 */
#include "engine/scene/ProtectedNode.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/DirectorServices.h"
#include "engine/scene/ChildrenVisit.h"

#include <algorithm>

namespace engine {

ProtectedNode* ProtectedNode::create()
{
    auto* node = new ProtectedNode();
    return autoreleasedIf(node, node->init());
}

ProtectedNode::~ProtectedNode()
{
    // Inside a destructor this virtual call stays with this class's version, since any subclass
    // part is already gone.
    removeAllProtectedChildrenWithCleanup(true);
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag)
{
    // A refused child leaves the list and the dirty flag as they were.
    if (!canAdopt(child))
        return;
    // Room for four up front spares the first few adds a reallocation.
    if (m_protectedChildren.empty())
        m_protectedChildren.reserve(4);
    m_reorderProtectedChildDirty = true;
    m_protectedChildren.pushBack(child);
    child->setLocalZOrder(localZOrder);
    child->setTag(tag);
    child->setParent(this);
    // Comes last, so that whatever runs on entering finds the z order, tag and parent already set.
    enterChild(child);
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder)
{
    // The null test is needed here as well, because the child's tag is read before the full
    // overload can check it.
    if (child)
        addProtectedChild(child, localZOrder, child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child)
{
    if (child)
        addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

// With duplicate tags the first in list order wins: z order after a sort, with children added
// since then at the end.
Node* ProtectedNode::getProtectedChildByTag(int tag)
{
    for (Node* child : m_protectedChildren) {
        if (child && child->getTag() == tag)
            return child;
    }
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup)
{
    // Marks a change even when the child turns out not to be in the list.
    ChangeMark::mark();
    if (m_protectedChildren.empty() || !m_protectedChildren.contains(child))
        return;
    detachChild(m_protectedChildren, child, cleanup);
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup)
{
    // Removes one child at most, even if several share the tag.
    if (Node* child = getProtectedChildByTag(tag))
        removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup)
{
    detachAll(m_protectedChildren, cleanup);
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder)
{
    if (!child)
        return;
    // The list keeps its old order until the next sort, so several reorders in one frame cost a
    // single sort.
    m_reorderProtectedChildDirty = true;
    child->setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren()
{
    if (!m_reorderProtectedChildDirty)
        return;
    // Equal z values keep their relative order: A at 1, B at 0 and C at 1 become B, A, C.
    std::stable_sort(m_protectedChildren.begin(), m_protectedChildren.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    m_reorderProtectedChildDirty = false;
}

void ProtectedNode::onEnter()
{
    Node::onEnter();
    // Indexing with the size read on each pass keeps the loop valid when a callback adds a child
    // and the list reallocates; an iterator would not survive that.
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->onEnter();
}

void ProtectedNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->onEnterTransitionDidFinish();
}

void ProtectedNode::onExit()
{
    Node::onExit();
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->onExit();
}

void ProtectedNode::onExitTransitionDidStart()
{
    Node::onExitTransitionDidStart();
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->onExitTransitionDidStart();
}

void ProtectedNode::cleanup()
{
    Node::cleanup();
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->cleanup();
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // A hidden node skips its whole subtree, and an outstanding sort stays flagged until it is
    // visible again.
    if (!m_visible)
        return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);
    visitChildrenAndSelf(renderer, flags);
    // Pairs with the push above, so that the parent's matrix is back on top for the siblings that
    // follow.
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void ProtectedNode::visitChildrenAndSelf(Renderer* renderer, uint32_t flags)
{
    sortAllChildren();
    sortAllProtectedChildren();

    // In turn: ordinary children below z 0, protected ones below z 0, the
    // node itself, the other protected children, the other ordinary ones.
    visitChildrenAround(m_children, renderer, m_modelViewTransform, flags, [&] {
        // The protected pass is the middle step of the ordinary pass, so the lists nest instead of
        // mixing by z: an ordinary child at -1 is drawn before a protected one at -5.
        visitChildrenAround(m_protectedChildren, renderer, m_modelViewTransform, flags, [&] {
            // The camera test guards the node's own drawing; both child lists are visited
            // regardless.
            if (isVisitableByCamera())
                draw(renderer, m_modelViewTransform, flags);
        });
    });
}

void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    // Reads the node's own displayed opacity after the base call, not the parent's value passed
    // in.
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->updateDisplayedOpacity(m_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->updateDisplayedColor(m_displayedColor);
}

void ProtectedNode::disableCascadeOpacity()
{
    Node::disableCascadeOpacity();
    // Full opacity stands in for the node's, so the node no longer dims these children.
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->updateDisplayedOpacity(255);
}

void ProtectedNode::disableCascadeColor()
{
    Node::disableCascadeColor();
    // White plays the part here that 255 plays for opacity: it leaves the child's own colour
    // untinted.
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->updateDisplayedColor(Color3B::WHITE);
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren)
{
    Node::setCameraMask(mask, applyChildren);
    if (applyChildren) {
        for (size_t i = 0; i < m_protectedChildren.size(); ++i)
            m_protectedChildren.at(i)->setCameraMask(mask, true);
    }
}

void ProtectedNode::setGLView(GLView* view)
{
    // No base version is called, so both lists are served here. The calls recurse, which carries
    // the view down the subtree.
    m_glView = view;
    for (size_t i = 0; i < m_protectedChildren.size(); ++i)
        m_protectedChildren.at(i)->setGLView(view);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->setGLView(view);
}

}  // namespace engine

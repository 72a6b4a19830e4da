#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A node with a second list of children, the protected ones: the parts a
// widget keeps for itself (backgrounds, titles, scroll bars). The ordinary
// child operations never see them, yet they enter, exit, clean up, take
// colour and opacity and are drawn with the node.
class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    // Unlike addChild, the node's GL view is not handed over here: the child
    // gets it when setGLView next runs on this node.
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    // Stable, by local z order.
    virtual void sortAllProtectedChildren();

    const Vector<Node*>& getProtectedChildren() const { return m_protectedChildren; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    // Below zero: ordinary, then protected children; the node; then the
    // other protected children and the other ordinary ones.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // The protected children always follow; the ordinary ones only when
    // cascading.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void setGLView(GLView* view) override;

protected:
    ProtectedNode() = default;
    ~ProtectedNode() override;

    // The body of a visit, inside the node's model-view matrix: the
    // children, protected children and the node itself, in that visit's
    // order. For nodes that wrap it in commands of their own.
    void visitChildrenAndSelf(Renderer* renderer, uint32_t flags);

    Vector<Node*> m_protectedChildren;
    bool m_reorderProtectedChildDirty = false;
};

}  // namespace engine

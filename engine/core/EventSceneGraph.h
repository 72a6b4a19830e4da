#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class GLView;
class Node;

// The scene graph as the event dispatcher walks it. Nodes, scenes and
// cameras live above the engine core: the dispatcher sees them only as
// pointers and asks this interface, which the scene graph implements and the
// Director hands to its dispatcher (EventDispatcher::setSceneGraph).
class EventSceneGraph {
public:
    virtual ~EventSceneGraph() = default;

    // The root of the view's running scene; null when it has none.
    virtual Node* getRunningScene(GLView* view) = 0;

    // The node's children in their current order.
    virtual size_t getChildrenCount(Node* node) = 0;
    virtual Node* getChildAt(Node* node, size_t index) = 0;
    // Puts the node's children into drawing order.
    virtual void sortAllChildren(Node* node) = 0;
    virtual int getLocalZOrder(Node* node) = 0;
    virtual float getGlobalZOrder(Node* node) = 0;
    virtual unsigned short getCameraMask(Node* node) = 0;
    // Whether the node is part of a running scene.
    virtual bool isRunning(Node* node) = 0;

    // Calls `visit` with the flag of every visible camera of the scene (a
    // root from getRunningScene), the last camera first, that camera being
    // the view's visiting camera meanwhile; stops early when `visit` answers
    // true. Afterwards no camera visits the view.
    virtual void visitCameras(GLView* view, Node* scene,
                              const std::function<bool(unsigned short cameraFlag)>& visit) = 0;
};

}  // namespace engine

#pragma once

#include "engine/core/EventSceneGraph.h"

namespace engine {

// The scene graph that the event dispatcher walks: nodes, the running scenes
// of the Director's windows and their cameras.
class EventSceneGraphImpl : public EventSceneGraph {
public:
    static EventSceneGraphImpl* getInstance();

    Node* getRunningScene(GLView* view) override;
    size_t getChildrenCount(Node* node) override;
    Node* getChildAt(Node* node, size_t index) override;
    void sortAllChildren(Node* node) override;
    int getLocalZOrder(Node* node) override;
    float getGlobalZOrder(Node* node) override;
    unsigned short getCameraMask(Node* node) override;
    bool isRunning(Node* node) override;
    void visitCameras(GLView* view, Node* scene, const std::function<bool(unsigned short cameraFlag)>& visit) override;
};

}  // namespace engine

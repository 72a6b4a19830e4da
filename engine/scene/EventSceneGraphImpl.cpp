/*
 * Answers the questions of event dispatch by forwarding them to nodes, to the Director's services
 * and to the cameras of a scene. It keeps no state of its own, so one shared instance serves every
 * window.
 */
#include "engine/scene/EventSceneGraphImpl.h"

#include "engine/core/DirectorServices.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {

EventSceneGraphImpl* EventSceneGraphImpl::getInstance()
{
    static EventSceneGraphImpl sceneGraph;
    return &sceneGraph;
}

Node* EventSceneGraphImpl::getRunningScene(GLView* view)
{
    return getDirectorServices()->getRunningSceneForView(view);
}

size_t EventSceneGraphImpl::getChildrenCount(Node* node)
{
    return node->getChildren().size();
}

Node* EventSceneGraphImpl::getChildAt(Node* node, size_t index)
{
    return node->getChildren().at(index);
}

void EventSceneGraphImpl::sortAllChildren(Node* node)
{
    node->sortAllChildren();
}

int EventSceneGraphImpl::getLocalZOrder(Node* node)
{
    return node->getLocalZOrder();
}

float EventSceneGraphImpl::getGlobalZOrder(Node* node)
{
    return node->getGlobalZOrder();
}

unsigned short EventSceneGraphImpl::getCameraMask(Node* node)
{
    return node->getCameraMask();
}

bool EventSceneGraphImpl::isRunning(Node* node)
{
    return node->isRunning();
}

// The scene must really be a Scene, as the cast is unchecked. Cameras are taken from the back of
// the list, hidden ones are skipped, and the walk ends when visit returns true.
void EventSceneGraphImpl::visitCameras(GLView* view, Node* scene,
                                       const std::function<bool(unsigned short cameraFlag)>& visit)
{
    // A copy: a callback may add or remove cameras.
    const std::vector<Camera*> cameras = static_cast<Scene*>(scene)->getCameras();
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
        if (!(*camera)->isVisible())
            continue;
        // Set before the callback, so that code run by it can ask which camera is being visited.
        Camera::setVisitingCamera(view, *camera);
        if (visit((*camera)->getCameraFlag()))
            break;
    }
    // Reached after an early break too, so no camera stays set.
    Camera::setVisitingCamera(view, nullptr);
}

}  // namespace engine

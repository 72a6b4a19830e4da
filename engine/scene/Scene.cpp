/*
 * Binds a scene to one GL view and draws it once per visible camera. Initialisation settles the
 * view, subscribes to its projection changes and adds a default camera. Rendering walks the sorted
 * cameras; for each it sets the visiting camera and the matrix stacks, visits the node tree to
 * gather commands and has them drawn before the next camera takes its turn.
 */
#include "engine/scene/Scene.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"

#include <algorithm>

namespace engine {

Scene* Scene::create(GLView* view)
{
    auto* scene = new Scene();
    return autoreleasedIf(scene, scene->initWithView(view));
}

Scene::Scene()
{
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene()
{
    // The listener's callback captures this, so it has to leave the dispatcher before the scene is
    // gone. The release pairs with the retain in initWithSize.
    if (m_projectionChangedListener) {
        m_eventDispatcher->removeEventListener(m_projectionChangedListener);
        m_projectionChangedListener->release();
    }
}

bool Scene::initWithView(GLView* view)
{
    return initWithSize(m_director->getWinSizeForView(view), view);
}

bool Scene::initWithSize(const Size& size, GLView* view)
{
    if (!view)
        view = m_director->getOpenGLView();
    m_glView = view;
    // The view has no visiting camera until the scene is drawn.
    Camera::setVisitingCamera(view, nullptr);

    m_projectionChangedListener =
        m_eventDispatcher->addCustomEventListener(view, "director_projection_changed", [this](EventCustom*) {
            // Registered before the default camera exists, so the callback looks the member up
            // when the event arrives.
            if (m_defaultCamera)
                m_defaultCamera->initDefault(m_glView);
        });
    if (m_projectionChangedListener)
        m_projectionChangedListener->retain();

    m_defaultCamera = Camera::createDefaultCamera(view);
    addChild(m_defaultCamera);
    setContentSize(size);
    return true;
}

const std::vector<Camera*>& Scene::getCameras()
{
    if (m_cameraOrderDirty) {
        std::stable_sort(m_cameras.begin(), m_cameras.end(), [](const Camera* a, const Camera* b) {
            return a->getRenderOrder() < b->getRenderOrder();
        });
        m_cameraOrderDirty = false;
    }
    return m_cameras;
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection)
{
    // The single eye is passed as an array of length one; a null eyeProjection leaves the camera's
    // own projection in use.
    render(renderer, &eyeTransform, eyeProjection, 1);
}

void Scene::render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                   unsigned int multiViewCount)
{
    const Mat4 transform = getNodeToParentTransform();
    // Called for its sorting alone. The loop then indexes m_cameras and reads its size afresh on
    // each turn, so a vector that grows during a visit leaves no stale iterator.
    getCameras();
    // Cameras may enter or leave while the scene is visited.
    for (size_t c = 0; c < m_cameras.size(); ++c) {
        Camera* camera = m_cameras[c];
        if (!camera->isVisible())
            continue;

        Camera::setVisitingCamera(m_glView, camera);
        for (unsigned int eye = 0; eye < multiViewCount; ++eye) {
            // The inverse cancels the camera's own projection P: E * P^-1 * P = E, the projection
            // of the eye.
            if (eyeProjections)
                camera->setAdditionalProjection(eyeProjections[eye] * camera->getProjectionMatrix().getInversed());
            if (eyeTransforms) {
                const Mat4 eyeInverse = eyeTransforms[eye].getInversed();
                camera->setAdditionalTransform(&eyeInverse);
            }
            m_director->pushProjectionMatrix(m_glView, eye);
            // A further window keeps the projection of its own stack.
            if (m_director->getOpenGLView() == getCurrentGLView())
                m_director->loadProjectionMatrix(m_glView, camera->getViewProjectionMatrix(), eye);
        }

        renderer->beginCameraPass();
        camera->beginPass(renderer);
        // The visit fills the renderer's queue and render empties it while this camera's matrices
        // are still on the stacks, which is why the pops come after the pass.
        visit(renderer, transform, 0);
        renderer->render();
        camera->endPass(renderer);

        for (unsigned int eye = 0; eye < multiViewCount; ++eye)
            m_director->popProjectionMatrix(m_glView, eye);
    }
    Camera::setVisitingCamera(m_glView, nullptr);
}

std::string Scene::getDescription() const
{
    return StringUtils::format("<Scene | tag = %d>", m_tag);
}

void Scene::removeAllChildren()
{
    if (!m_defaultCamera) {
        Node::removeAllChildren();
        return;
    }
    // The extra reference keeps the camera alive between leaving the child list and being added
    // again.
    m_defaultCamera->retain();
    Node::removeAllChildren();
    addChild(m_defaultCamera);
    m_defaultCamera->release();
}

}  // namespace engine

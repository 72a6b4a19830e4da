#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Camera;
class EventListenerCustom;

// The root of one window's content. A scene belongs to the GL view it was
// made for, owns a default camera for that view, keeps the cameras that
// entered it and renders itself once per visible camera.
class Scene : public Node {
public:
    // A null view means the main window.
    static Scene* create(GLView* view = nullptr);

    // The scene takes the window size of the view.
    bool initWithView(GLView* view);
    bool initWithSize(const Size& size, GLView* view);

    // Sorted by render order, equal orders by registration.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return m_defaultCamera; }

    // For every visible camera: makes it the visiting camera of the scene's
    // view, sets its projection, visits the scene into the renderer and has
    // the renderer draw.
    virtual void render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                        unsigned int multiViewCount);
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection = nullptr);

    std::string getDescription() const override;
    // Keeps the default camera.
    void removeAllChildren() override;

protected:
    Scene();
    ~Scene() override;

private:
    friend class Camera;

    std::vector<Camera*> m_cameras;
    Camera* m_defaultCamera = nullptr;
    bool m_cameraOrderDirty = true;
    EventListenerCustom* m_projectionChangedListener = nullptr;
};

}  // namespace engine

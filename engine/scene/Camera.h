#pragma once

#include "engine/core/Viewport.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/ViewCamera.h"
#include "engine/scene/Node.h"

namespace engine {

class CameraBackgroundBrush;
class Scene;

// The node that supplies the view and projection with which a scene is
// drawn. Every scene makes a default camera for its window. Two things are
// kept per GL view for all cameras: the camera visiting that view's scene
// right now (registered with the renderer as its ViewCamera), and the view's
// default viewport.
class Camera : public Node, public ViewCamera {
public:
    // A camera set up for the view's window size and projection kind.
    static Camera* createDefaultCamera(GLView* view);

    // The camera visiting the scene of the view; null outside a visit and
    // for a view that never had a scene.
    static Camera* getVisitingCamera(GLView* view);
    static void setVisitingCamera(GLView* view, Camera* camera);
    // The default camera of the view's running scene.
    static Camera* getDefaultCamera(GLView* view);
    // A view without an entry gets (0, 0, 0, 0).
    static const Viewport& getDefaultViewport(GLView* view);
    static void setDefaultViewport(GLView* view, const Viewport& viewport);

    bool initWithGLView(GLView* view);
    // Orthographic for a two-dimensional view, perspective from the eye
    // distance for a three-dimensional one; other kinds change nothing.
    bool initDefault(GLView* view);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    // Field of view in degrees.
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);

    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3::UNIT_Y);

    const Mat4& getProjectionMatrix() const { return m_projection; }
    // The inverse of the camera's world transform, recomputed only when
    // that transform changed.
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    // Multiplied in front of the projection.
    void setAdditionalProjection(const Mat4& matrix);

    // How far in front of the camera a transform's origin lies.
    float getDepthInView(const Mat4& transform) const override;
    // A world point into the main window's coordinates.
    Vec2 projectGL(const Vec3& src) const override;
    bool isRunningSceneDefaultCamera() const override;
    // A point of the main window (z -1 near, 1 far) back into the world.
    Vec3 unprojectGL(const Vec3& src) const;
    void unproject(const Size& size, const Vec3* src, Vec3* dst) const;

    // Nodes whose camera mask shares a bit with the flag are seen.
    unsigned short getCameraFlag() const { return m_cameraFlag; }
    void setCameraFlag(unsigned short flag) { m_cameraFlag = flag; }
    // Cameras draw in ascending depth.
    int8_t getDepth() const { return m_depth; }
    void setDepth(int8_t depth);
    int getRenderOrder() const;

    // Leaves the camera list of the old scene and joins that of the new.
    void setScene(Scene* scene);

    // A pass of the scene through this camera, as steps of the renderer:
    // beginPass sets the window's viewport to the default viewport of the
    // camera's view (keeping the one set before) and clears the background
    // with the brush; endPass puts the viewport back.
    void beginPass(Renderer* renderer);
    void endPass(Renderer* renderer);
    // The brush's background, drawn now.
    void clearBackground();
    // Whether the camera's transform changed in the last visit or apply.
    bool isViewProjectionUpdated() const { return m_viewProjectionUpdated; }
    CameraBackgroundBrush* getBackgroundBrush() const { return m_clearBrush; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Camera();
    ~Camera() override;

private:
    Scene* m_scene = nullptr;
    Mat4 m_projection;
    mutable Mat4 m_view;
    mutable Mat4 m_viewInverse;
    mutable Mat4 m_viewProjection;
    float m_fieldOfView = 0;
    float m_zoomX = 0;
    float m_zoomY = 0;
    float m_aspectRatio = 0;
    float m_nearPlane = 0;
    float m_farPlane = 0;
    mutable bool m_viewProjectionDirty = true;
    bool m_viewProjectionUpdated = false;
    unsigned short m_cameraFlag = 1;
    int8_t m_depth = -1;
    CameraBackgroundBrush* m_clearBrush = nullptr;
    // The viewport of the pass, and the one set before it.
    Viewport m_passViewport;
    int m_oldViewport[4] = {0, 0, 0, 0};
    CustomCommand m_viewportStep;
    CustomCommand m_backgroundStep;
    CustomCommand m_restoreStep;
};

}  // namespace engine

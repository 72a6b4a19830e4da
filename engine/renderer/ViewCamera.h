#pragma once

namespace engine {

class GLView;
class Mat4;
class Vec2;
class Vec3;

// A camera as the renderer sees it. Cameras are nodes of the scene graph,
// above the renderer; the camera visiting a view's scene is registered here
// for that view, so that render commands take their depth under it and the
// renderer culls through it.
class ViewCamera {
public:
    // The camera visiting the scene of the view; null outside a visit and
    // for a view that never had a scene.
    static ViewCamera* getVisiting(GLView* view);
    static void setVisiting(GLView* view, ViewCamera* camera);

    // How far in front of the camera a transform's origin lies.
    virtual float getDepthInView(const Mat4& transform) const = 0;
    // A world point into the main window's coordinates.
    virtual Vec2 projectGL(const Vec3& src) const = 0;
    // Whether this is the default camera of the main window's running scene,
    // the only camera under which the renderer culls.
    virtual bool isRunningSceneDefaultCamera() const = 0;

protected:
    ~ViewCamera() = default;
};

}  // namespace engine

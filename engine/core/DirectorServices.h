#pragma once

#include "engine/core/MatrixStacks.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <cstddef>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// What the layers below the Director (core, renderer, scene graph, windows,
// sound, HTTP) may ask of it. The Director (engine/director) implements it
// and registers how to reach it; lower code calls getDirectorServices() and
// never includes the Director. Types of higher layers appear here only as
// pointers to declared classes.
//
// To let lower code use one more of the Director's operations (the action
// manager, say), declare it here (pure virtual, the Director's signature,
// higher types declared above) and mark the Director's own one `override`.
// A test that needs no real Director registers a stand-in.
class DirectorServices {
public:
    enum class Projection {
        _2D = 0,
        _3D = 1,
        CUSTOM = 2,
    };

    virtual ~DirectorServices() = default;

    virtual Scheduler* getScheduler() const = 0;
    // The one action manager, stepped once a frame ahead of every other
    // per-frame update; every node takes it at construction.
    virtual ActionManager* getActionManager() const = 0;
    virtual EventDispatcher* getEventDispatcher() const = 0;
    // Null once the Director has been reset.
    virtual TextureCache* getTextureCache() const = 0;

    // The main window's view.
    virtual GLView* getOpenGLView() const = 0;
    // Switches the main window's input-method state (text fields attach and
    // detach through it).
    virtual void setIMEKeyboardState(bool open) = 0;
    // The main view first, then the further windows' views.
    virtual const std::vector<GLView*>& getAllViews() const = 0;
    // The main window's running scene.
    virtual Scene* getRunningScene() const = 0;
    virtual Scene* getRunningSceneForView(GLView* view) const = 0;
    // A null view means the current view, else the main view; null for a
    // view of no window.
    virtual Renderer* getRendererForView(GLView* view) const = 0;

    virtual float getContentScaleFactor() const = 0;
    virtual unsigned int getTotalFrames() const = 0;
    virtual float getAnimationInterval() const = 0;

    // Window size in points; a null view means the main view, a view of no
    // window gives (0, 0).
    virtual const Size& getWinSize() const = 0;
    virtual Size getWinSizeForView(GLView* view) const = 0;
    // A window's new size; its two-dimensional projection is applied again.
    virtual void setWinSizeForView(GLView* view, int width, int height) = 0;
    // Stores a window's size without touching the projection.
    virtual void setWinSizeInPointsForView(GLView* view, const Size& size) = 0;
    // The part of the main view's design area that shows.
    virtual Size getVisibleSize() const = 0;
    virtual Vec2 getVisibleOrigin() const = 0;

    // A null view means the current view.
    virtual void setProjection(GLView* view, Projection projection) = 0;
    virtual Projection getProjectionForView(GLView* view) const = 0;
    // The eye distance of the three-dimensional projection.
    virtual float getZEye() const = 0;

    // These act on the stacks of the view whose context is current.
    virtual void pushMatrix(MatrixStackType type) = 0;
    virtual void popMatrix(MatrixStackType type) = 0;
    virtual void loadMatrix(MatrixStackType type, const Mat4& matrix) = 0;
    virtual void loadIdentityMatrix(MatrixStackType type) = 0;
    // A null view means the current view.
    virtual const Mat4& getMatrixForView(GLView* view, MatrixStackType type) const = 0;
    virtual void pushProjectionMatrix(GLView* view, size_t index) = 0;
    virtual void popProjectionMatrix(GLView* view, size_t index) = 0;
    virtual void loadProjectionMatrix(GLView* view, const Mat4& matrix, size_t index) = 0;
    virtual const Mat4& getProjectionMatrixForView(GLView* view, size_t index) const = 0;
    // Every stack of the window back to the identity alone.
    virtual void initMatrixStackForView(GLView* view) = 0;

    // A point in the view's window coordinates (y down) into GL coordinates.
    virtual Vec2 convertToGLForView(const Vec2& point, GLView* view) const = 0;
};

// The Director, made on first use just as Director::getInstance makes it;
// null in a program without a Director.
DirectorServices* getDirectorServices();

// How lower layers reach the Director. The Director registers it before
// main runs in every program it is linked into; tests without a Director may
// register a stand-in.
using DirectorServicesProvider = DirectorServices* (*)();
void setDirectorServicesProvider(DirectorServicesProvider provider);

}  // namespace engine

#pragma once

#include "engine/core/MatrixStacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace engine {

class Console;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class SubWindowBase;

// The single object that owns the engine's per-frame machinery: the
// scheduler, the event dispatcher, the matrix stacks and the running scene
// of the main window, and the lists of further windows and of all GL views.
// Operations that depend on a window take its GL view and answer from the
// main window's own state or from the further window that owns the view.
class Director : public Ref {
public:
    enum class Projection {
        _2D = 0,
        _3D = 1,
        CUSTOM = 2,
    };

    // Created, with its scheduler and event dispatcher, on first use.
    static Director* getInstance();
    static void destroyInstance();

    Scheduler* getScheduler() const { return m_scheduler; }
    // The developer console; it also keeps the engine log's debug strings.
    Console* getConsole() const { return m_console; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }

    // The main window's view; installing it makes it the current view and
    // switches dispatching on.
    GLView* getOpenGLView() const { return m_openGLView; }
    void setOpenGLView(GLView* view);

    // Further windows, in the order they were added.
    void addSubWindow(SubWindowBase* subWindow);
    void removeSubWindow(SubWindowBase* subWindow);
    // The main view first, then the further windows' views.
    const std::vector<GLView*>& getAllViews() const { return m_allViews; }

    // The scene becomes the running one at the next scene switch.
    void pushScene(Scene* scene);
    // The pending scene replaces the running one: the old scene is exited
    // (and cleaned up unless it was pushed), the new one entered.
    void setNextScene();
    Scene* getRunningScene() const { return m_runningScene; }
    Scene* getRunningSceneForView(GLView* view) const;

    // Window size in points; a null view means the main view, a view of no
    // window gives (0, 0).
    const Size& getWinSize() const { return m_winSizeInPoints; }
    Size getWinSizeForView(GLView* view) const;
    // The main window's new size; its two-dimensional projection is
    // applied again.
    void setWinSizeForView(GLView* view, int width, int height);
    // Stores the main window's size without touching the projection.
    void setWinSizeInPointsForView(GLView* view, const Size& size);
    // Loads the projection of that kind for the main view's size onto the
    // current view's stacks and announces "director_projection_changed" to
    // the main view. Nothing happens while the size is still zero.
    void setProjection(GLView* view, Projection projection);
    Projection getProjectionForView(GLView* view) const;
    // The eye distance of the three-dimensional projection.
    float getZEye() const;

    // These act on the stacks of the view whose context is current.
    void pushMatrix(MatrixStackType type);
    void popMatrix(MatrixStackType type);
    void loadMatrix(MatrixStackType type, const Mat4& matrix);
    void loadIdentityMatrix(MatrixStackType type);
    // A null view means the current view; a view of no window reads the
    // main window's model-view top.
    const Mat4& getMatrixForView(GLView* view, MatrixStackType type) const;

    // A null view means the current view; a view of no window is ignored.
    void pushProjectionMatrix(GLView* view, size_t index);
    void popProjectionMatrix(GLView* view, size_t index);
    void loadProjectionMatrix(GLView* view, const Mat4& matrix, size_t index);
    const Mat4& getProjectionMatrixForView(GLView* view, size_t index) const;

    // A null view means the current view, else the main view; null for a
    // view of no window.
    Renderer* getRendererForView(GLView* view) const;

    // A point in the view's window coordinates (y down) into GL coordinates
    // through that view's projection and model-view.
    Vec2 convertToGLForView(const Vec2& point, GLView* view) const;

private:
    Director();
    ~Director() override;

    SubWindowBase* subWindowForView(GLView* view) const;
    // The stacks of the view's window; null for a view of no window.
    MatrixStacks* matrixStacksForView(GLView* view);
    const MatrixStacks* matrixStacksForView(GLView* view) const;

    MatrixStacks m_matrixStacks;
    Scheduler* m_scheduler;
    EventDispatcher* m_eventDispatcher;
    Console* m_console;
    GLView* m_openGLView = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;
    // Retained.
    std::vector<Scene*> m_scenesStack;
    Projection m_projection = Projection::_3D;
    Size m_winSizeInPoints;
    std::vector<SubWindowBase*> m_subWindows;
    std::vector<GLView*> m_allViews;
};

}  // namespace engine

#pragma once

#include "engine/core/MatrixStacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/director/Director.h"
#include "engine/director/StatsLabels.h"
#include "engine/director/SubWindowBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class EventCustom;
class EventDispatcher;
namespace experimental {
class FrameBuffer;
}
class GLViewImpl;
class Renderer;
class Scene;

// A further top-level window with a scene of its own: a borderless native
// view whose context shares the main window's objects (textures, programs,
// buffers), with its own renderer, matrix stacks, projection and scene
// stack. The Director ticks it after the main window in every frame, on the
// main thread. The visibility operations are virtual so that a derived
// window can take over hiding, showing and closing.
class SubWindow : public Ref, public SubWindowBase {
public:
    SubWindow();
    ~SubWindow() override;

    // Hides the window and its shadow; its scene (the running one, or the
    // one waiting for the first frame) becomes invisible.
    virtual void hide();
    // Shows the shadow and the window (raised and focused); its scene
    // becomes visible.
    virtual void show();
    // Restores a minimised window, else focuses it; a scene that is
    // invisible is then shown.
    virtual void activate();
    // Minimised by hiding: for a window without a taskbar entry.
    virtual void minimize();
    // Minimised by the window manager, which keeps it in the taskbar; no
    // frames are drawn until it is restored.
    void iconify();
    virtual void restoreFromMinimize();
    // The window is removed and released at its next tick.
    void requestClose() override;
    virtual void setTopmost(bool on);

    // Creates the hidden window with its GL state and registers it with the
    // Director; false when the view cannot be made (the caller then releases
    // the window).
    bool init(const std::string& viewName, const Size& size, bool resizable, const Size& maxSize,
              const Size& minSize);

    // One frame: a requested close takes effect here, else the window draws.
    void tick() override;
    bool wantsTick() const override;
    // Leaves the Director's list and releases the window.
    void close() override;
    // Draws the running scene and shows it; a window without a visible
    // running scene neither clears nor swaps, so it keeps its last picture.
    // Listeners of "director_after_draw" on this view see the finished frame
    // before it is shown.
    void drawScene();

    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    bool isSceneVisible() const;
    bool isMinimized() const { return m_minimized; }

    GLView* getGLView() const override;
    Scene* getRunningScene() const override { return m_runningScene; }
    Renderer* getRenderer() const override;
    Size getWinSize() const override { return m_winSizeInPoints; }
    Director::Projection getProjection() const override { return m_projection; }
    // The model-view, projection and texture stacks of this window.
    MatrixStacks& getMatrixStacks() override { return m_matrixStacks; }

    Size getWinSizeInPixels() const override;
    void setWinSize(int width, int height) override;
    void setWinSizeValue(const Size& size) override;
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    // A new factor has the statistics labels made again.
    void setContentScaleFactor(float factor);
    // The statistics labels (frame rate, draw calls, vertices) over the
    // window's lower left corner; on when the configuration asks for them.
    bool isDisplayStats() const { return m_displayStats; }
    void setDisplayStats(bool displayStats) { m_displayStats = displayStats; }
    const StatsLabels& getStatsLabels() const { return m_statsLabels; }
    // Seconds per frame the configuration asks of this window.
    float getAnimationInterval() const { return m_animationInterval; }
    // The native window at that size, centred on the primary monitor.
    void resizeWindow(int width, int height);

    void setProjection(Director::Projection projection) override;
    void setViewport();
    void setGLDefaultValues();
    // Every stack holds the identity alone.
    void initMatrixStack() { m_matrixStacks.init(); }

private:
    // The running scene, or before the first frame the scene waiting for it.
    Scene* shownScene() const;
    // Brings the statistics labels up to date and draws them.
    void showStats();
    void createStatsLabel();

    GLViewImpl* m_glView = nullptr;
    Director* m_director;
    EventDispatcher* m_eventDispatcher;
    std::unique_ptr<Renderer> m_renderer;
    bool m_displayStats = false;
    StatsLabels m_statsLabels;
    bool m_statsNeedRefresh = true;
    float m_frameRate = 0;
    // Seconds since the frame-rate text changed.
    float m_accumDt = 0;
    // Smoothed seconds a frame takes to draw.
    float m_secondsPerFrame = 1.0f;
    // Seconds between the starts of the last two drawn frames, and the
    // smoothed value of it.
    float m_frameDeltaTime = 0;
    float m_smoothedFrameTime = 0.016f;
    // When the last drawn frame started (the Director's clock); 0 before.
    int64_t m_lastFrameStart = 0;
    MatrixStacks m_matrixStacks;
    Size m_winSizeInPoints;
    experimental::FrameBuffer* m_defaultFBO = nullptr;
    Director::Projection m_projection = Director::Projection::_3D;
    float m_animationInterval = 0;
    float m_contentScaleFactor = 1.0f;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    // Retained.
    std::vector<Scene*> m_scenesStack;
    bool m_sendCleanupToScene = false;
    bool m_closeRequested = false;
    bool m_minimized = false;
    std::unique_ptr<EventCustom> m_projectionChangedEvent;
};

}  // namespace engine

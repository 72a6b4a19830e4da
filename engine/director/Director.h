#pragma once

#include "engine/core/DirectorServices.h"
#include "engine/core/MatrixStacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/director/StatsLabels.h"
#include "os/NativeWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameGate;

class ActionManager;
class Console;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class SubWindowBase;
class TextureCache;
struct Color4F;

namespace experimental {
class FrameBuffer;
}

// The single object that owns the engine's per-frame machinery: the
// scheduler, the action manager, the event dispatcher, the matrix stacks and the running scene
// of the main window, and the lists of further windows and of all GL views.
// Once per pass of the run loop it draws the main window, frees the frame's
// autoreleased objects and lets every further window draw itself.
// Operations that depend on a window take its GL view and answer from the
// main window's own state or from the further window that owns the view.
// The lower layers reach it as their DirectorServices.
class Director final : public Ref, public DirectorServices {
public:
    // Created, with its scheduler, action manager and event dispatcher, on
    // first use.
    static Director* getInstance();
    // Releases the Director at once, without the purge of end().
    static void destroyInstance();

    Scheduler* getScheduler() const override { return m_scheduler; }
    // Its update is the scheduler's first per-frame callback.
    ActionManager* getActionManager() const override { return m_actionManager; }
    // The developer console; it also keeps the engine log's debug strings.
    Console* getConsole() const { return m_console; }
    // Null once the Director has been reset.
    TextureCache* getTextureCache() const override { return m_textureCache; }
    EventDispatcher* getEventDispatcher() const override { return m_eventDispatcher; }

    // The main window's view, retained. Installing it gathers the GPU facts,
    // takes its design size as the window size, sets up the view's GL state
    // mirrors and default frame buffer, applies the GL defaults, makes it the
    // current view and switches dispatching on.
    GLView* getOpenGLView() const override { return m_openGLView; }
    void setOpenGLView(GLView* view);
    // Nothing without a main view.
    void setIMEKeyboardState(bool open) override;

    // One pass of the run loop: the purge when end() asked for it, else the
    // main window's frame, the end of the frame's autoreleased objects and
    // one step of every further window.
    void mainLoop();
    // Real seconds until a pass has something to do: 0 for the next frame
    // (a purge, a scene to switch to, a window with an undrawn change, the
    // statistics shown, a scheduler step due), infinity when only input or
    // another thread can bring work. The run loop sleeps meanwhile, waking
    // early for input (eventDescriptors, eventsWaiting) or a handed-over
    // function (os::WakeSignal::ofMainLoop).
    float secondsUntilDue();
    // The descriptors of the main window's input (the X connection, the
    // message channel) and of the main loop's wake-up signal.
    std::vector<int> eventDescriptors();
    // The same without the wake-up signal: the windows' own input.
    std::vector<int> windowDescriptors();
    // Whether no window can be seen: each minimised or kept off the screen
    // by the program.
    bool everyWindowAway() const;
    // Whether input already waits where no descriptor shows it.
    bool eventsWaiting();
    // The main window's frame: its events, the scheduler (unless paused),
    // the scene's visit and the renderer's frame. What the frame would draw
    // is submitted, and the window's buffers swapped, only while the window
    // is on the screen and the frame differs from the one it shows.
    void drawScene();
    // The next pass purges the Director: scenes, schedules, listeners and
    // caches go, every further window is asked to close, the main view ends
    // and the Director is deleted.
    void end();

    // The frame interval takes effect in the run loop while the animation
    // runs; the first frame after a start has a delta time of 0.
    void startAnimation();
    void stopAnimation();
    bool isInvalid() const { return m_invalid; }
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const override { return m_animationInterval; }
    // Pausing stops scheduler updates and slows frames to four a second;
    // resuming brings the saved interval back.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Seconds of the main window's last frame.
    float getDeltaTime() const { return m_deltaTime; }
    unsigned int getTotalFrames() const override { return m_totalFrames; }
    // Now, in nanoseconds of the engine's clock.
    int64_t getCurrentTime() const;

    // The statistics labels (frame rate, draw calls, vertices) at the main
    // window's visible origin, over its running scene.
    bool isDisplayStats() const { return m_displayStats; }
    void setDisplayStats(bool displayStats) { m_displayStats = displayStats; }
    const StatsLabels& getStatsLabels() const { return m_statsLabels; }
    float getContentScaleFactor() const override { return m_contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);
    // The main window's background: its default frame buffer's clear colour.
    void setClearColor(const Color4F& color);

    // Set by the main native view on systems without drop-shadow windows.
    bool isWindowsXP() const { return m_isWindowsXP; }
    void setWindowsXP(bool isWindowsXP) { m_isWindowsXP = isWindowsXP; }
    // Whether the main window shows in its normal form; clear while the
    // program runs as the mini window only.
    bool isMainViewShown() const { return m_mainViewShown; }
    void setMainViewShown(bool shown) { m_mainViewShown = shown; }
    // The push-service registration; empty until a push service sets it.
    std::string getPushId() const { return m_pushId; }
    void setPushId(const std::string& id) { m_pushId = id; }

    // Makes the view's window the one drawn into: its context becomes
    // current and the view the current GL view (a null view means the
    // current one). The window and view current before are remembered,
    // unless the view's window is current already.
    void makeViewCurrent(GLView* view);
    // Back to the remembered window and view, which stay remembered.
    void restorePreviousView();

    // Further windows, in the order they were added. A removed window's
    // view is no longer remembered as current or previous: its window is
    // about to go.
    void addSubWindow(SubWindowBase* subWindow);
    void removeSubWindow(SubWindowBase* subWindow);
    // The main view first, then the further windows' views.
    const std::vector<GLView*>& getAllViews() const override { return m_allViews; }

    // The first scene; the animation starts.
    void runWithScene(Scene* scene);
    // The scene becomes the running one at the next scene switch.
    void pushScene(Scene* scene);
    // The pending scene replaces the running one: the old scene is exited
    // (and cleaned up unless it was pushed), the new one entered.
    void setNextScene();
    // The scene switch of any window: the running scene (if any) gets its
    // exit notifications, its cleanup when asked, and is released; the next
    // scene becomes the running one, retained and entered.
    static void switchToNextScene(Scene*& running, Scene*& next, bool cleanupRunning);
    Scene* getRunningScene() const override { return m_runningScene; }
    Scene* getRunningSceneForView(GLView* view) const override;

    // Window size in points; a null view means the main view, a view of no
    // window gives (0, 0).
    const Size& getWinSize() const override { return m_winSizeInPoints; }
    Size getWinSizeForView(GLView* view) const override;
    // Times the content scale factor.
    Size getWinSizeInPixelsForView(GLView* view) const;
    // A window's new size; its two-dimensional projection is applied again.
    void setWinSizeForView(GLView* view, int width, int height) override;
    // Stores a window's size without touching the projection.
    void setWinSizeInPointsForView(GLView* view, const Size& size) override;
    // Loads the projection of that kind for the window's size onto its
    // stacks and announces "director_projection_changed". A null view means
    // the current view. Nothing happens while the size is still zero.
    void setProjection(GLView* view, Projection projection) override;
    Projection getProjectionForView(GLView* view) const override;
    // The viewport covers the view's window (in points); nothing for a null
    // view or a view of no window.
    void setViewport(GLView* view);
    // The eye distance of the three-dimensional projection.
    float getZEye() const override;
    // The part of the main view's design area that shows; zero without a
    // main view.
    Size getVisibleSize() const override;
    Vec2 getVisibleOrigin() const override;
    // Blending for premultiplied alpha, no depth test, the projection again.
    void setGLDefaultValues();

    // These act on the stacks of the view whose context is current.
    void pushMatrix(MatrixStackType type) override;
    void popMatrix(MatrixStackType type) override;
    void loadMatrix(MatrixStackType type, const Mat4& matrix) override;
    void loadIdentityMatrix(MatrixStackType type) override;
    // A null view means the current view; a view of no window reads the
    // main window's model-view top.
    const Mat4& getMatrixForView(GLView* view, MatrixStackType type) const override;

    // A null view means the current view; a view of no window is ignored.
    void pushProjectionMatrix(GLView* view, size_t index) override;
    void popProjectionMatrix(GLView* view, size_t index) override;
    void loadProjectionMatrix(GLView* view, const Mat4& matrix, size_t index) override;
    const Mat4& getProjectionMatrixForView(GLView* view, size_t index) const override;
    size_t getProjectionMatrixStackSizeForView(GLView* view) const;
    // Every stack of the window back to the identity alone.
    void initMatrixStackForView(GLView* view) override;

    // A null view means the current view, else the main view; null for a
    // view of no window.
    Renderer* getRendererForView(GLView* view) const override;

    // A point in the view's window coordinates (y down) into GL coordinates
    // through that view's projection and model-view.
    Vec2 convertToGLForView(const Vec2& point, GLView* view) const override;

    // The built-in PNG picture of the statistics labels' characters.
    static void getFpsImageData(const unsigned char** data, size_t* length);

    // The projection the engine's configuration asks for ("2d", "3d" or
    // "custom"); any other text keeps the given kind.
    static Projection configuredProjection(Projection current);
    // 1 / the configured "engine.x.fps" (animationIntervalForRate).
    static float configuredAnimationInterval(double defaultFps);
    // 1 / fps; a rate that is not a positive number (0 would make the
    // interval infinite) counts as `defaultFps`.
    static float animationIntervalForRate(double fps, double defaultFps);
    // The default pixel format of pictures and the PVR premultiplied-alpha
    // switch, as the engine's configuration asks for them.
    static void applyConfiguredTextureDefaults();
    // The projection matrix of that kind for a window of that size in
    // points; false for the custom kind, which loads no matrix.
    static bool projectionMatrix(Projection projection, const Size& size, Mat4* matrix);
    // Ends the renderer's frame of the window: dropped while the window is
    // not on the screen, drawn anew when the window lost what it showed.
    // True when the frame went to GL and the window's buffers are to swap.
    static bool endFrame(GLView* view, Renderer* renderer);
    // Between frames: the commands whose colours alone changed are drawn
    // again over the last frame, without a visit of the scene, or else
    // marked as any change.
    void drawRecoloured(const FrameGate& gate);

private:
    Director();
    ~Director() override;

    // Reads the frame rate, statistics, projection and texture defaults from
    // the engine's configuration.
    void setDefaultValues();
    void calculateDeltaTime();
    // Builds the statistics labels when due and brings their texts up to
    // date.
    void showStats();
    // The labels into the running scene, at the visible origin.
    void createStatsLabel();
    // The custom event goes to the main view's listeners.
    void dispatchToMainView(const char* eventName, void* userData);
    // Scenes, schedules, listeners, caches and the main view's GL state go.
    void reset();
    void purgeDirector();
    // Waits for the texture loader to end and lets the cache go.
    void releaseTextureCache();

    SubWindowBase* subWindowForView(GLView* view) const;
    // The stacks of the view's window; null for a view of no window.
    MatrixStacks* matrixStacksForView(GLView* view);
    const MatrixStacks* matrixStacksForView(GLView* view) const;

    bool m_purgeDirectorInNextLoop = false;
    MatrixStacks m_matrixStacks;
    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;
    Console* m_console;
    TextureCache* m_textureCache;
    float m_deltaTime = 0;
    GLView* m_openGLView = nullptr;
    float m_animationInterval = 0;
    float m_oldAnimationInterval = 0;
    bool m_displayStats = false;
    // Seconds since the frame-rate text changed, the frame rate and the
    // smoothed frame time it comes from.
    float m_accumDt = 0;
    float m_frameRate = 0;
    float m_smoothedDeltaTime = 0.016f;
    StatsLabels m_statsLabels;
    // The counts the labels show.
    size_t m_shownDrawCalls = SIZE_MAX;
    size_t m_shownVertices = SIZE_MAX;
    // Smoothed seconds a frame takes to draw.
    float m_secondsPerFrame = 0;
    // Blinking commands that could not be drawn alone: the next whole frame
    // draws them and names their boxes.
    std::vector<const void*> m_recolouredForFrame;
    bool m_statsLabelsNeedRebuild = true;
    bool m_paused = false;
    unsigned int m_totalFrames = 0;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;
    // Retained.
    std::vector<Scene*> m_scenesStack;
    int64_t m_lastUpdate = 0;
    bool m_nextDeltaTimeZero = false;
    Projection m_projection = Projection::_3D;
    Size m_winSizeInPoints;
    float m_contentScaleFactor = 1.0f;
    Renderer* m_renderer = nullptr;
    experimental::FrameBuffer* m_defaultFBO = nullptr;
    bool m_invalid = false;
    std::vector<SubWindowBase*> m_subWindows;
    std::vector<GLView*> m_allViews;
    // The window whose context is current, and the window and view before
    // the last switch.
    os::NativeWindow m_currentWindow = 0;
    os::NativeWindow m_previousWindow = 0;
    GLView* m_previousView = nullptr;
    bool m_isWindowsXP = false;
    bool m_mainViewShown = true;
    std::string m_pushId;
};

}  // namespace engine

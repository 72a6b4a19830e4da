/*
 * Runs the program one pass at a time: mainLoop measures the time step, updates the scheduler,
 * switches scenes, draws the main window if its gate opens, clears the autorelease pool and then
 * ticks the sub-windows. Questions about a view's size, projection, matrices or renderer are
 * answered from the Director's own members for the main view and by the matching sub-window for
 * another. The matrix calls that take no view act on the current one, so makeViewCurrent has to
 * come before them. Asking for the end only sets a flag; the next pass tears everything down and
 * gives up the Director's own reference, after which the object may no longer exist.
 */
#include "engine/director/Director.h"

#include "engine/core/AsyncTaskPool.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Clock.h"
#include "engine/core/Configuration.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vec4.h"
#include "engine/director/Application.h"
#include "engine/director/Console.h"
#include "engine/director/FrameGate.h"
#include "engine/director/SubWindowBase.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/GPUInfoReader.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/EventSceneGraphImpl.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/window/GLView.h"
#include "os/WakeSignal.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace engine {

namespace {

Director* s_sharedDirector = nullptr;

constexpr size_t kScenesReserved = 15;
// Sets the 3D camera's distance. A 60 degree view sees 2 * tan(30°) = 1.1547 times its distance in
// height, so at height / 1.1566 it sees 0.998 of the height: nodes at z = 0 appear at almost
// exactly their 2D size.
constexpr float kZEyeDivisor = 1.1566f;
// While paused the program is asked for four frames a second.
constexpr float kPausedAnimationInterval = 1 / 4.0f;

int64_t nowNanoseconds()
{
    return Clock::get()->nanoseconds();
}

DirectorServices* directorServices()
{
    return Director::getInstance();
}

// The layers below reach the Director through DirectorServices. Registered
// before main runs, so that they find it, or make it, just as
// Director::getInstance does.
struct DirectorServicesRegistration {
    DirectorServicesRegistration() { setDirectorServicesProvider(directorServices); }
} s_directorServicesRegistration;

}  // namespace

Director* Director::getInstance()
{
    // Made on first use. The destructor clears the pointer, so a call after the shared Director is
    // gone makes a new one.
    if (!s_sharedDirector)
        s_sharedDirector = new Director();
    return s_sharedDirector;
}

void Director::destroyInstance()
{
    // Gives up one reference instead of deleting. The pointer is cleared by the destructor, so as
    // long as someone else holds the Director, getInstance goes on returning this one.
    if (s_sharedDirector)
        s_sharedDirector->release();
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_eventDispatcher(new EventDispatcher()),
      m_console(new Console()),
      m_textureCache(new TextureCache())
{
    m_eventDispatcher->setSceneGraph(EventSceneGraphImpl::getInstance());
    // Actions step once a frame, ahead of every other per-frame callback;
    // the manager marks a change only for steps that do more than wait.
    ActionManager* actions = m_actionManager;
    // The callbacks hold the manager as a plain pointer, without a reference, so the destructor
    // has to unschedule it before releasing it.
    m_scheduler->scheduleQuietPerFrame([actions](float dt) { actions->update(dt); }, actions,
                                       Scheduler::kPrioritySystem, false,
                                       [actions] { return actions->secondsOfRest(); });
    setDefaultValues();
    m_scenesStack.reserve(kScenesReserved);
    // The first time step is measured from here unless startAnimation sets a later start.
    m_lastUpdate = nowNanoseconds();
    setLogOutlets(m_console, m_scheduler);
    m_renderer = new Renderer();
}

Director::~Director()
{
    // Mostly for a Director deleted without a purge: after reset the scenes, the texture cache and
    // the main view are already null or empty and their steps here do nothing.
    m_statsLabels.clear();
    // The log was given plain pointers to the console and the scheduler, so it must let go of both
    // before either is released.
    setLogOutlets(nullptr, nullptr);
    m_console->release();
    releaseTextureCache();
    // The running scene carries a reference of its own besides the one held by the stack, so a
    // scene that is in both places is released twice.
    if (m_runningScene)
        m_runningScene->release();
    for (Scene* scene : m_scenesStack)
        scene->release();
    // The pool hands its completions to this scheduler: it must not outlive
    // it (a Director deleted without a purge still has its pool).
    AsyncTaskPool::destroyInstance();
    // Nodes that outlive the Director may still hold the scheduler and the
    // manager; the scheduler no longer steps it.
    m_scheduler->unscheduleUpdate(m_actionManager);
    m_actionManager->release();
    m_scheduler->release();
    if (m_defaultFBO)
        m_defaultFBO->release();
    // The commands recoloured since the last frame go with the scenes.
    ChangeMark::takeRecoloured();
    delete m_renderer;
    if (m_openGLView) {
        // The gate is looked up by the view's pointer, so its entry goes before the view can.
        FrameGate::forget(m_openGLView);
        m_openGLView->release();
    }
    m_eventDispatcher->release();
    Configuration::destroyInstance();
    // Another Director may have taken the shared place, or this one may never have had it; then
    // the pointer stays.
    if (s_sharedDirector == this)
        s_sharedDirector = nullptr;
}

void Director::setDefaultValues()
{
    Configuration* configuration = Configuration::getInstance();
    // Both get the same value, so that the saved interval is usable before the first pause: at 60
    // frames a second each is 0.0167 s.
    m_oldAnimationInterval = m_animationInterval = configuredAnimationInterval(60);
    m_displayStats = configuration->getValue("engine.x.display_fps", Value(false)).asBool();
    m_projection = configuredProjection(m_projection);
    applyConfiguredTextureDefaults();
}

void Director::applyConfiguredTextureDefaults()
{
    Configuration* configuration = Configuration::getInstance();
    const std::string pixelFormat =
        configuration->getValue("engine.x.texture.pixel_format_for_png", Value("rgba8888")).asString();
    // Any other text leaves the texture default as it was.
    if (pixelFormat == "rgba8888")
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    else if (pixelFormat == "rgba4444")
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    else if (pixelFormat == "rgba5551")
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
    Image::setPVRImagesHavePremultipliedAlpha(
        configuration->getValue("engine.x.texture.pvrv2_has_alpha_premultiplied", Value(false)).asBool());
}

float Director::configuredAnimationInterval(double defaultFps)
{
    return animationIntervalForRate(
        Configuration::getInstance()->getValue("engine.x.fps", Value(defaultFps)).asDouble(), defaultFps);
}

float Director::animationIntervalForRate(double fps, double defaultFps)
{
    // Zero, negative, infinite and NaN rates fall back to the default, which is itself not
    // checked. A rate of 30 gives 0.0333 s; a rate of 0 with a default of 60 gives 0.0167 s.
    return float(1.0 / (std::isfinite(fps) && fps > 0 ? fps : defaultFps));
}

Director::Projection Director::configuredProjection(Projection current)
{
    // A missing setting counts as "3d", while an unknown text keeps the projection passed in.
    const std::string projection =
        Configuration::getInstance()->getValue("engine.x.gl.projection", Value("3d")).asString();
    if (projection == "3d")
        return Projection::_3D;
    if (projection == "2d")
        return Projection::_2D;
    if (projection == "custom")
        return Projection::CUSTOM;
    return current;
}

// Fills in the matrix for a size in points and returns true; for CUSTOM it returns false and
// leaves the matrix untouched. The 3D case divides by the height, so the size must not be zero.
bool Director::projectionMatrix(Projection projection, const Size& size, Mat4* matrix)
{
    const float width = size.width;
    const float height = size.height;
    switch (projection) {
    case Projection::_2D:
        Mat4::createOrthographicOffCenter(0, width, 0, height, -1024, 1024, matrix);
        return true;
    case Projection::_3D: {
        // For 1280 x 720 the eye stands 720 / 1.1566 = 622.5 in front of the middle of the z = 0
        // plane, and the far plane lies at 622.5 + 360 = 982.5. Content more than 360 behind that
        // plane is therefore cut off.
        const float zeye = height / kZEyeDivisor;
        Mat4 perspective, lookAt;
        Mat4::createPerspective(60, width / height, 10, zeye + height / 2, &perspective);
        Mat4::createLookAt(width / 2, height / 2, zeye, width / 2, height / 2, 0, 0, 1, 0, &lookAt);
        *matrix = perspective * lookAt;
        return true;
    }
    case Projection::CUSTOM:
        break;
    }
    return false;
}

int64_t Director::getCurrentTime() const
{
    return nowNanoseconds();
}

void Director::setOpenGLView(GLView* view)
{
    if (!view)
        return;
    // Comes before the comparison, so it also runs when the same view is set again.
    RenderState::StateBlock::createDefaultForView(view);
    if (view == m_openGLView)
        return;

    Configuration::getInstance()->gatherGPUInfo(readGPUInfo());
    // The new view is retained before the old one is released and before any member points to it.
    view->retain();
    if (m_openGLView) {
        // The erase relies on the old view being in the list, which holds because this method put
        // it there when it was set.
        m_allViews.erase(std::find(m_allViews.begin(), m_allViews.end(), m_openGLView));
        FrameGate::forget(m_openGLView);
        m_openGLView->release();
    }
    m_openGLView = view;
    // The main view goes to the front; addSubWindow appends behind it.
    m_allViews.insert(m_allViews.begin(), view);
    setCurrentGLView(view);
    m_winSizeInPoints = view->getDesignResolutionSize();
    m_statsLabelsNeedRebuild = true;

    GL::createStateCacheForView(view);
    m_renderer->initGLView(view);
    // Needs the size taken above: setProjection does nothing while the width or height is zero.
    setGLDefaultValues();
    m_eventDispatcher->setEnabled(true);

    experimental::FrameBuffer* frameBuffer = experimental::FrameBuffer::getOrCreateDefaultFBO(view);
    // Retained before the old one is released, in case both are the same object.
    frameBuffer->retain();
    if (m_defaultFBO)
        m_defaultFBO->release();
    m_defaultFBO = frameBuffer;
}

void Director::setGLDefaultValues()
{
    // Blending for colours already multiplied by their alpha: the result is source + destination *
    // (1 - source alpha).
    GL::blendFunc(m_openGLView, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_renderer->setDepthTest(false);
    setProjection(m_openGLView, m_projection);
}

void Director::setClearColor(const Color4F& color)
{
    // Without the mark an otherwise still window would keep its old background, as no frame would
    // be due.
    ChangeMark::mark();
    m_renderer->setClearColor(color);
    if (experimental::FrameBuffer* frameBuffer = experimental::FrameBuffer::getOrCreateDefaultFBO(m_openGLView))
        frameBuffer->setClearColor(color);
}

void Director::setContentScaleFactor(float scaleFactor)
{
    if (scaleFactor == m_contentScaleFactor)
        return;
    m_contentScaleFactor = scaleFactor;
    m_statsLabelsNeedRebuild = true;
}

void Director::mainLoop()
{
    if (m_purgeDirectorInNextLoop) {
        // Nothing may touch a member after the purge, because its last step can delete this
        // object. That is why the flag is cleared first and the method returns at once.
        m_purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    drawScene();
    // Cleared after the main window's frame, so objects autoreleased during update and drawing
    // last until the frame is finished.
    PoolManager::getInstance()->getCurrentPool()->clear();

    // A window may leave the list during its step, or add another: every
    // window in the list gets exactly one step, new ones included.
    std::vector<SubWindowBase*> stepped;
    // The search starts again from the front after each step, since a tick may change the list and
    // make an iterator into it useless. With windows A and B, where A's tick adds C, the rounds
    // step A, B and C; if A's tick removes B instead, B is no longer found.
    for (;;) {
        auto next = std::find_if(m_subWindows.begin(), m_subWindows.end(), [&stepped](SubWindowBase* window) {
            return std::find(stepped.begin(), stepped.end(), window) == stepped.end();
        });
        if (next == m_subWindows.end())
            break;
        SubWindowBase* window = *next;
        stepped.push_back(window);
        window->tick();
    }
}

// How long the main loop may rest before the next pass: 0 asks for one at once. A pending purge or
// scene switch, shown statistics, a gate that wants a frame or a sub-window that wants a tick all
// rule out resting.
float Director::secondsUntilDue()
{
    if (m_purgeDirectorInNextLoop || m_nextScene || m_displayStats || FrameGate::of(m_openGLView).wantsFrame())
        return 0;
    for (SubWindowBase* window : m_subWindows) {
        if (window->wantsTick())
            return 0;
    }
    // A paused Director does not update the scheduler, so its timers cannot make a pass due.
    return m_paused ? std::numeric_limits<float>::infinity() : m_scheduler->secondsUntilDue();
}

std::vector<int> Director::eventDescriptors()
{
    std::vector<int> descriptors = windowDescriptors();
    // With the wake signal in the list, a wait on these descriptors can also end without a window
    // event.
    descriptors.push_back(os::WakeSignal::ofMainLoop().descriptor());
    return descriptors;
}

std::vector<int> Director::windowDescriptors()
{
    std::vector<int> descriptors;
    if (m_openGLView)
        m_openGLView->addEventDescriptors(descriptors);
    return descriptors;
}

bool Director::everyWindowAway() const
{
    // A missing view counts as away. Without sub-windows the second test is true, so the main view
    // alone decides.
    const auto away = [](GLView* view) {
        return view == nullptr || view->isMinimised() || !view->isWindowShown();
    };
    if (!away(m_openGLView))
        return false;
    return std::all_of(m_subWindows.begin(), m_subWindows.end(),
                       [&away](const SubWindowBase* window) { return away(window->getGLView()); });
}

bool Director::eventsWaiting()
{
    return m_openGLView && m_openGLView->eventsWaiting();
}

void Director::drawScene()
{
    // Comes first because the matrix calls further down find their stacks through the current
    // view.
    makeViewCurrent(m_openGLView);
    calculateDeltaTime();
    // Events are taken in before the update, so that callbacks in this pass already see the input.
    if (m_openGLView)
        m_openGLView->pollEvents();

    if (!m_paused) {
        dispatchToMainView("director_before_update", this);
        m_scheduler->update(m_deltaTime);
        dispatchToMainView("director_after_update", this);
    }

    // Done after the update and before drawing, so a scene pushed by a callback enters and can be
    // drawn in the same pass. It also happens while paused.
    if (m_nextScene)
        setNextScene();
    // Counts passes, including those whose gate stays shut and draw nothing.
    ++m_totalFrames;
    // A window off the screen, or one where nothing ran that could change
    // it, is neither visited nor drawn.
    FrameGate& gate = FrameGate::of(m_openGLView);
    if (!gate.opens(m_openGLView, true, m_renderer, m_displayStats)) {
        drawRecoloured(gate);
        return;
    }
    // The frame draws every recoloured command as it now is; the window
    // names the boxes of those that blink.
    std::vector<const void*> recoloured;
    ChangeMark::takeRecoloured(&recoloured);
    // Adds the blinking commands kept back by drawRecoloured when it could not repaint them; this
    // frame takes care of them, so the list starts afresh.
    recoloured.insert(recoloured.end(), m_recolouredForFrame.begin(), m_recolouredForFrame.end());
    m_recolouredForFrame.clear();

    m_renderer->beginFrame(!m_displayStats);
    // Paired with the pop after drawing, so that the visit's changes to the modelview stack do not
    // pile up from frame to frame.
    pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    if (m_runningScene) {
        m_openGLView->renderScene(m_runningScene, m_renderer);
        dispatchToMainView("director_after_visit", this);
    }
    // After stopAnimation the scene is still visited but its commands are not rendered.
    if (!m_invalid) {
        if (m_displayStats)
            showStats();
        m_renderer->render();
    }
    const bool drawn = endFrame(m_openGLView, m_renderer);
    dispatchToMainView("director_after_draw", this);
    popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);

    if (!recoloured.empty())
        m_openGLView->setRecolouredBoxes(m_renderer->recolouredBoxes(recoloured));
    // Swapping without a drawn frame would bring up a back buffer this pass did not fill.
    if (drawn)
        m_openGLView->swapBuffers();
    gate.drawn();
    // Smoothed time from the start of the pass to here, one tenth new and nine tenths old: a 20 ms
    // pass after an average of 10 ms shows 11 ms.
    if (m_displayStats)
        m_secondsPerFrame = float(nowNanoseconds() - m_lastUpdate) / 1e9f * 0.1f + m_secondsPerFrame * 0.9f;
}

// Stands in for a full frame when the gate stays shut: just the commands with a new colour are
// painted again. DRAWN is followed by a swap and REFUSED hands the work to a later full frame; any
// other result needs neither.
void Director::drawRecoloured(const FrameGate& gate)
{
    if (!ChangeMark::anyRecoloured())
        return;
    std::vector<const void*> blinking;
    const std::vector<const void*> commands = ChangeMark::takeRecoloured(&blinking);
    // Off the screen nothing is repainted, and the step counts as refused.
    const Renderer::Recoloured result =
        gate.isOnScreen() ? m_renderer->redrawRecoloured(commands) : Renderer::Recoloured::REFUSED;
    // A fade's or a clock's step leaves the blinks' boxes named.
    if (result != Renderer::Recoloured::REFUSED && !blinking.empty())
        m_openGLView->setRecolouredBoxes(m_renderer->recolouredBoxes(blinking));
    if (result == Renderer::Recoloured::DRAWN)
        m_openGLView->swapBuffers();
    else if (result == Renderer::Recoloured::REFUSED) {
        // Drawn as any change: in the next pass, and by the other windows
        // whose commands they may be.
        ChangeMark::mark();
        // Each once: a window off the screen refuses step after step.
        for (const void* command : blinking) {
            if (std::find(m_recolouredForFrame.begin(), m_recolouredForFrame.end(), command) ==
                m_recolouredForFrame.end())
                m_recolouredForFrame.push_back(command);
        }
    }
}

// Tells the renderer the surface size in real pixels before closing the frame, and passes on
// whether anything was drawn.
bool Director::endFrame(GLView* view, Renderer* renderer)
{
    const Size& frame = view->getFrameSize();
    // The size is rounded, not cut off: a width of 1001 at retina factor 1 and zoom 0.75 is 750.75
    // and becomes 751. A 1280 x 720 frame at retina factor 2 and zoom 1 becomes 2560 x 1440.
    const float pixels = float(view->getRetinaFactor()) * view->getFrameZoomFactor();
    renderer->setSurfaceSize(int(std::lround(frame.width * pixels)), int(std::lround(frame.height * pixels)));
    return renderer->endFrame();
}

void Director::showStats()
{
    if (m_statsLabelsNeedRebuild && !m_statsLabels.fps()) {
        createStatsLabel();
        m_statsLabelsNeedRebuild = false;
    }
    m_accumDt += m_deltaTime;
    if (!m_displayStats || !m_statsLabels.exist())
        return;
    // One tenth new and nine tenths old, so a single slow frame moves the rate only partly: a 0.1
    // s step after a steady 0.0167 s gives 0.025 s, shown as about 40 instead of 10.
    m_smoothedDeltaTime = m_deltaTime * 0.1f + m_smoothedDeltaTime * 0.9f;
    m_frameRate = 1 / m_smoothedDeltaTime;
    LabelAtlas* fps = m_statsLabels.fps();
    // The text changes at most about ten times a second, which keeps it readable.
    if (m_accumDt > 0.1f) {
        fps->setString(StringUtils::format("fps:%.1f/%.3f", double(m_frameRate), double(m_secondsPerFrame)));
        m_accumDt = 0;
    }
    const size_t calls = m_renderer->getDrawnBatches();
    const size_t vertices = m_renderer->getDrawnVertices();
    // Labels get new text only when their number has changed.
    if (calls != m_shownDrawCalls) {
        m_statsLabels.calls()->setString(StringUtils::format("calls:%lu", static_cast<unsigned long>(calls)));
        m_shownDrawCalls = calls;
    }
    if (vertices != m_shownVertices) {
        m_statsLabels.vertices()->setString(StringUtils::format("verts:%lu", static_cast<unsigned long>(vertices)));
        m_shownVertices = vertices;
    }
    LabelAtlas* verticesLabel = m_statsLabels.vertices();
    // Laid out again on each call, because the widths change with the digits.
    verticesLabel->setPosition(fps->getPositionX() + fps->getContentSize().width + 10, fps->getPositionY());
    m_statsLabels.calls()->setPosition(verticesLabel->getPositionX() + verticesLabel->getContentSize().width + 10,
                                       fps->getPositionY());
}

void Director::createStatsLabel()
{
    m_statsLabels.create(m_contentScaleFactor);
    if (!m_statsLabels.exist())
        return;
    // The other two labels are children of this one, so adding it to the scene brings all three
    // along.
    LabelAtlas* fps = m_statsLabels.fps();
    fps->addChild(m_statsLabels.calls());
    fps->addChild(m_statsLabels.vertices());
    fps->setPosition(getVisibleOrigin());
    if (m_runningScene)
        m_runningScene->addChild(fps, 9999999);
}

void Director::calculateDeltaTime()
{
    const int64_t now = nowNanoseconds();
    // Used after a start or resume, so that the time spent standing still does not reach the
    // callbacks as one huge step.
    if (m_nextDeltaTimeZero) {
        m_deltaTime = 0;
        m_nextDeltaTimeZero = false;
    } else {
        // Cut to whole microseconds: 16,666,999 ns counts as 16,666 µs. A clock that went
        // backwards yields 0, never a negative step.
        const int64_t microseconds = (now - m_lastUpdate) / 1000;
        m_deltaTime = std::max(0.0f, float(microseconds) / 1000000.0f);
    }
    m_lastUpdate = now;
}

void Director::dispatchToMainView(const char* eventName, void* userData)
{
    if (m_openGLView)
        m_eventDispatcher->dispatchCustomEvent(m_openGLView, eventName, userData);
}

void Director::end()
{
    // The teardown waits for the start of the next pass, so a scene's own callback can call this
    // without being destroyed while it runs. The flag also makes secondsUntilDue return 0.
    m_purgeDirectorInNextLoop = true;
}

void Director::reset()
{
    // The scene leaves first, while the scheduler, the actions and the listeners its callbacks may
    // use are still in place.
    if (m_runningScene) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = nullptr;
    // Just forgotten, not released: pushScene takes its reference for the stack, which is emptied
    // below.
    m_nextScene = nullptr;
    // The commands recoloured since the last frame go with the scenes.
    ChangeMark::takeRecoloured();
    m_recolouredForFrame.clear();

    // Has to go out before the listeners are removed, or nobody would hear it.
    dispatchToMainView("director_reset", nullptr);
    m_scheduler->unscheduleAll();
    // No entry keeps a node alive past the purge.
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();

    for (Scene* scene : m_scenesStack)
        scene->release();
    m_scenesStack.clear();
    stopAnimation();
    m_statsLabels.clear();

    // Work still running in the background (a texture loading, a capture
    // being saved) uses the file utilities: it ends before they go.
    if (m_textureCache)
        m_textureCache->waitForQuit();
    AsyncTaskPool::destroyInstance();

    FontAtlasCache::purgeCachedData();
    BMFontConfiguration::removeCache();
    FontFreeType::shutdownFreeType();
    DrawPrimitives::free();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    GLProgramCache::destroyInstance();
    GLProgramStateCache::destroyInstance();
    FileUtils::destroyInstance();
    UserDefault::destroyInstance();

    GL::removeStateCacheForView(m_openGLView);
    RenderState::StateBlock::removeDefaultForView(m_openGLView);
    // Comes after the scenes and the caches above have been given up. It also clears the pointer,
    // so the destructor does not release the cache again.
    releaseTextureCache();
}

void Director::releaseTextureCache()
{
    // Both reset and the destructor come through here; the cleared pointer makes the second call
    // do nothing.
    if (!m_textureCache)
        return;
    m_textureCache->waitForQuit();
    m_textureCache->release();
    m_textureCache = nullptr;
}

void Director::purgeDirector()
{
    reset();
    // There is no further pass in which the windows could close themselves.
    const std::vector<SubWindowBase*> subWindows = m_subWindows;
    for (SubWindowBase* subWindow : subWindows) {
        subWindow->requestClose();
        subWindow->close();
    }
    m_subWindows.clear();
    if (m_openGLView) {
        // Ending the view gives up the Director's reference.
        FrameGate::forget(m_openGLView);
        m_openGLView->end();
        // Cleared so that the destructor does not release the view a second time.
        m_openGLView = nullptr;
    }
    // Gives up the reference held since creation and may delete the object, so it must stay the
    // last step.
    release();
}

void Director::startAnimation()
{
    m_lastUpdate = nowNanoseconds();
    m_invalid = false;
    if (Application* application = Application::getInstance())
        application->setAnimationInterval(m_animationInterval);
    m_nextDeltaTimeZero = true;
}

void Director::stopAnimation()
{
    // Only stops rendering: passes, updates and scene visits go on until startAnimation clears the
    // flag.
    m_invalid = true;
}

void Director::setAnimationInterval(float seconds)
{
    m_animationInterval = seconds;
    // The restart is what hands the new interval to the application. While stopped the value is
    // just stored, and the next startAnimation passes it on.
    if (!m_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void Director::pause()
{
    // A second pause would otherwise save the slow 0.25 s interval as the one to return to.
    if (m_paused)
        return;
    m_oldAnimationInterval = m_animationInterval;
    setAnimationInterval(kPausedAnimationInterval);
    m_paused = true;
}

void Director::resume()
{
    if (!m_paused)
        return;
    setAnimationInterval(m_oldAnimationInterval);
    m_paused = false;
    m_deltaTime = 0;
    // Set here as well because setAnimationInterval skips the restart, and with it this flag, when
    // the animation is stopped.
    m_nextDeltaTimeZero = true;
}

void Director::makeViewCurrent(GLView* view)
{
    if (!view)
        view = getCurrentGLView();
    if (!view)
        return;
    const os::NativeWindow window = view->getNativeWindow();
    // Saves a context switch when the window is already current, and keeps the remembered previous
    // view from being overwritten with the same one.
    if (window == m_currentWindow)
        return;
    m_previousWindow = m_currentWindow;
    m_previousView = getCurrentGLView();
    m_currentWindow = window;
    setCurrentGLView(view);
    view->makeContextCurrent();
}

void Director::restorePreviousView()
{
    if (!m_previousView)
        return;
    // Goes back one switch at most: makeViewCurrent remembers a single predecessor, not a stack of
    // them.
    m_currentWindow = m_previousWindow;
    setCurrentGLView(m_previousView);
    m_previousView->makeContextCurrent();
}

void Director::addSubWindow(SubWindowBase* subWindow)
{
    // Neither the window nor its view is retained here, so a window has to call removeSubWindow
    // before it goes away.
    m_subWindows.push_back(subWindow);
    m_allViews.push_back(subWindow->getGLView());
}

void Director::removeSubWindow(SubWindowBase* subWindow)
{
    auto window = std::find(m_subWindows.begin(), m_subWindows.end(), subWindow);
    if (window != m_subWindows.end())
        m_subWindows.erase(window);
    GLView* view = subWindow->getGLView();
    FrameGate::forget(view);
    auto listed = std::find(m_allViews.begin(), m_allViews.end(), view);
    if (listed != m_allViews.end())
        m_allViews.erase(listed);
    // This has to precede the check on the previous view: makeViewCurrent records the view being
    // removed as the previous one, and the check below then clears it. Otherwise
    // restorePreviousView could reach a view that is gone.
    if (getCurrentGLView() == view) {
        m_currentWindow = 0;
        makeViewCurrent(m_openGLView);
    }
    if (m_previousView == view) {
        m_previousView = nullptr;
        m_previousWindow = 0;
    }
}

SubWindowBase* Director::subWindowForView(GLView* view) const
{
    if (!view)
        return nullptr;
    for (SubWindowBase* subWindow : m_subWindows) {
        if (subWindow->getGLView() == view)
            return subWindow;
    }
    return nullptr;
}

void Director::runWithScene(Scene* scene)
{
    // The scene does not enter yet; that happens in the next pass, in drawScene.
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene)
{
    // The scene beneath stays on the stack and may run again, so it leaves without cleanup.
    m_sendCleanupToScene = false;
    // This reference belongs to the stack; the running scene gets another one in
    // switchToNextScene.
    scene->retain();
    m_scenesStack.push_back(scene);
    m_nextScene = scene;
}

void Director::setNextScene()
{
    if (!m_nextScene)
        return;
    switchToNextScene(m_runningScene, m_nextScene, m_sendCleanupToScene);
    // At the first scene this builds the statistics labels into it.
    if (m_displayStats)
        showStats();
}

void Director::switchToNextScene(Scene*& running, Scene*& next, bool cleanupRunning)
{
    if (running) {
        running->onExitTransitionDidStart();
        running->onExit();
        if (cleanupRunning)
            running->cleanup();
        // Drops only the reference held for running; a scene still on the stack lives on.
        running->release();
    }
    running = next;
    running->retain();
    // Cleared before onEnter, so that a scene pushed from within onEnter stays pending for the
    // next pass instead of being wiped out.
    next = nullptr;
    ChangeMark::mark();
    running->onEnter();
    running->onEnterTransitionDidFinish();
}

Scene* Director::getRunningSceneForView(GLView* view) const
{
    if (!view)
        return nullptr;
    if (view == m_openGLView)
        return m_runningScene;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getRunningScene() : nullptr;
}

Size Director::getWinSizeForView(GLView* view) const
{
    // Here a null view means the main one, whereas the size in pixels for a null view is zero.
    if (!view || view == m_openGLView)
        return m_winSizeInPoints;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getWinSize() : Size::ZERO;
}

Size Director::getWinSizeInPixelsForView(GLView* view) const
{
    // Points times the scale factor: 960 x 540 at 2 gives 1920 x 1080.
    if (view && view == m_openGLView)
        return Size(m_winSizeInPoints.width * m_contentScaleFactor, m_winSizeInPoints.height * m_contentScaleFactor);
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getWinSizeInPixels() : Size::ZERO;
}

void Director::setWinSizeInPointsForView(GLView* view, const Size& size)
{
    // Stores the size without touching projection or viewport, unlike setWinSizeForView, which
    // also puts the main view into the 2D projection.
    if (view && view == m_openGLView)
        m_winSizeInPoints = size;
    else if (SubWindowBase* subWindow = subWindowForView(view))
        subWindow->setWinSizeValue(size);
}

void Director::setWinSizeForView(GLView* view, int width, int height)
{
    if (view && view == m_openGLView) {
        m_winSizeInPoints = Size(float(width), float(height));
        setProjection(view, Projection::_2D);
    } else if (SubWindowBase* subWindow = subWindowForView(view)) {
        subWindow->setWinSize(width, height);
    }
}

void Director::setProjection(GLView* view, Projection projection)
{
    if (!view)
        view = getCurrentGLView();
    if (!view)
        return;
    if (view != m_openGLView) {
        if (SubWindowBase* subWindow = subWindowForView(view))
            subWindow->setProjection(projection);
        return;
    }
    // A zero size would lead to a division by zero in the aspect ratio. The requested projection
    // is not recorded in that case either.
    if (m_winSizeInPoints.width == 0 || m_winSizeInPoints.height == 0)
        return;

    setViewport(view);
    Mat4 matrix;
    // For CUSTOM both stacks keep their matrices, but the choice is still recorded and announced,
    // so a listener can load its own. The loads act on the current view's stacks, so the main view
    // should be current here.
    if (projectionMatrix(projection, m_winSizeInPoints, &matrix)) {
        loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, matrix);
        loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    }
    m_projection = projection;
    ChangeMark::mark();
    GL::invalidateProgram(view);
    dispatchToMainView("director_projection_changed", this);
}

Director::Projection Director::getProjectionForView(GLView* view) const
{
    if (view && view == m_openGLView)
        return m_projection;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getProjection() : Projection::_3D;
}

void Director::setViewport(GLView* view)
{
    if (!view || (view != m_openGLView && !subWindowForView(view)))
        return;
    const Size size = getWinSizeForView(view);
    view->setViewPortInPoints(0, 0, size.width, size.height);
}

Size Director::getVisibleSize() const
{
    return m_openGLView ? m_openGLView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return m_openGLView ? m_openGLView->getVisibleOrigin() : Vec2::ZERO;
}

float Director::getZEye() const
{
    // The same distance projectionMatrix uses for the 3D camera: 622.5 at a height of 720.
    return m_winSizeInPoints.height / kZEyeDivisor;
}

MatrixStacks* Director::matrixStacksForView(GLView* view)
{
    // The result points into the Director or the sub-window and is not the caller's to free; a
    // null or unlisted view gives null.
    if (view && view == m_openGLView)
        return &m_matrixStacks;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? &subWindow->getMatrixStacks() : nullptr;
}

const MatrixStacks* Director::matrixStacksForView(GLView* view) const
{
    return const_cast<Director*>(this)->matrixStacksForView(view);
}

void Director::pushMatrix(MatrixStackType type)
{
    // Without stacks for the current view the call does nothing. A push and its pop must run with
    // the same view current, or they hit different stacks.
    if (MatrixStacks* stacks = matrixStacksForView(getCurrentGLView()))
        stacks->pushMatrix(type);
}

void Director::popMatrix(MatrixStackType type)
{
    if (MatrixStacks* stacks = matrixStacksForView(getCurrentGLView()))
        stacks->popMatrix(type);
}

void Director::loadMatrix(MatrixStackType type, const Mat4& matrix)
{
    if (MatrixStacks* stacks = matrixStacksForView(getCurrentGLView()))
        stacks->loadMatrix(type, matrix);
}

void Director::loadIdentityMatrix(MatrixStackType type)
{
    loadMatrix(type, Mat4::IDENTITY);
}

const Mat4& Director::getMatrixForView(GLView* view, MatrixStackType type) const
{
    if (!view)
        view = getCurrentGLView();
    const MatrixStacks* stacks = matrixStacksForView(view);
    // A reference has to come back even for an unlisted view, so that case gets the main window's
    // modelview matrix, whichever type was asked for.
    if (!stacks)
        return m_matrixStacks.getMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    return stacks->getMatrix(type);
}

void Director::pushProjectionMatrix(GLView* view, size_t index)
{
    if (MatrixStacks* stacks = matrixStacksForView(view ? view : getCurrentGLView()))
        stacks->pushProjectionMatrix(index);
}

void Director::popProjectionMatrix(GLView* view, size_t index)
{
    if (MatrixStacks* stacks = matrixStacksForView(view ? view : getCurrentGLView()))
        stacks->popProjectionMatrix(index);
}

void Director::loadProjectionMatrix(GLView* view, const Mat4& matrix, size_t index)
{
    if (MatrixStacks* stacks = matrixStacksForView(view ? view : getCurrentGLView()))
        stacks->loadProjectionMatrix(matrix, index);
}

const Mat4& Director::getProjectionMatrixForView(GLView* view, size_t index) const
{
    const MatrixStacks* stacks = matrixStacksForView(view ? view : getCurrentGLView());
    return stacks ? stacks->getProjectionMatrix(index) : Mat4::IDENTITY;
}

size_t Director::getProjectionMatrixStackSizeForView(GLView* view) const
{
    // A null view gives 0 here; it does not stand for the current view as in the calls above.
    const MatrixStacks* stacks = matrixStacksForView(view);
    return stacks ? stacks->getProjectionMatrixStackSize() : 0;
}

void Director::initMatrixStackForView(GLView* view)
{
    if (MatrixStacks* stacks = matrixStacksForView(view))
        stacks->init();
}

Renderer* Director::getRendererForView(GLView* view) const
{
    if (!view)
        view = getCurrentGLView();
    // With no view given and none current, the main renderer is the answer; an unlisted view gets
    // null.
    if (!view || view == m_openGLView)
        return m_renderer;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getRenderer() : nullptr;
}

void Director::setIMEKeyboardState(bool open)
{
    if (m_openGLView)
        m_openGLView->setIMEKeyboardState(open);
}

Vec2 Director::convertToGLForView(const Vec2& point, GLView* view) const
{
    const Mat4 transform = getMatrixForView(view, MatrixStackType::MATRIX_STACK_PROJECTION) *
                           getMatrixForView(view, MatrixStackType::MATRIX_STACK_MODELVIEW);
    // The clip depth of the point (0, 0, 0), read from the matrix's last column. It gives the flat
    // input point a depth to be carried back from.
    const float zClip = transform.m[14] / transform.m[15];
    GLView* target = view ? view : getCurrentGLView();
    const Size glSize = target ? target->getDesignResolutionSize() : m_winSizeInPoints;
    // Maps the point, whose y runs downwards from the top, to the range -1 to 1 with y upwards. In
    // a 1280 x 720 design, (640, 180) becomes (0, 0.5), which under the plain 2D projection comes
    // back as (640, 540).
    const Vec4 clipCoord(2.0f * point.x / glSize.width - 1.0f, 1.0f - 2.0f * point.y / glSize.height, zClip, 1);
    Vec4 glCoord;
    transform.getInversed().transformVector(clipCoord, &glCoord);
    // Undoes the perspective: after the inverse transform the coordinates are still scaled by w.
    const float factor = 1.0f / glCoord.w;
    return Vec2(glCoord.x * factor, glCoord.y * factor);
}

}  // namespace engine

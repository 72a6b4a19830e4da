/*
 * Runs a further top-level window: makes its native view and GL state, draws its scene, and hides,
 * restores or closes it. init() must succeed before the window is ticked, since it makes the view
 * that tick() and drawScene() use unchecked and registers the window with the Director. Scene
 * changes and close requests are deferred: pushScene() and replaceScene() leave a scene in
 * m_nextScene, requestClose() sets a flag, and tick() acts on them. The scene's visibility and
 * m_minimized together tell the frame gate whether the window can be seen.
 */
#include "engine/director/SubWindow.h"

#include "engine/core/Configuration.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/StringUtils.h"
#include "engine/director/FrameGate.h"
#include "engine/platform/DesktopHelpers.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StateBlock.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/window/GLViewImpl.h"
#include "engine/window/WindowShadow.h"
#include "engine/window/layer/WindowLayer.h"

#include <GL/gl.h>

namespace engine {

namespace {

constexpr size_t kScenesReserved = 15;

const char* const kCloseEvent = "glview_sub_window_onClose";
const char* const kMinimizeEvent = "glview_sub_window_min";
const char* const kRestoreEvent = "glview_sub_window_max";
const char* const kAfterDrawEvent = "director_after_draw";

// Frames per second a further window is configured for unless the
// configuration says otherwise.
constexpr double kDefaultFps = 30;

}  // namespace

SubWindow::SubWindow()
    : m_director(Director::getInstance()),
      m_eventDispatcher(m_director->getEventDispatcher()),
      m_renderer(new Renderer()),
      m_projectionChangedEvent(new EventCustom("director_projection_changed"))
{
    m_scenesStack.reserve(kScenesReserved);
    // The event carries this window, so that a listener can tell whose projection changed.
    // setProjection() sends this same object each time.
    m_projectionChangedEvent->setUserData(this);
}

// Also runs after a failed init(), when m_glView is null and the steps that need a view are
// skipped. The listeners go first because their lambdas hold this. The renderer, the labels and
// the frame buffer are given up before end() is called on the view.
SubWindow::~SubWindow()
{
    if (m_glView) {
        // A capture still waiting for this window's frame goes with it.
        for (const char* name : {kCloseEvent, kMinimizeEvent, kRestoreEvent, kAfterDrawEvent})
            m_eventDispatcher->removeCustomEventListenersForView(m_glView, name);
        GL::removeStateCacheForView(m_glView);
        RenderState::StateBlock::removeDefaultForView(m_glView);
    }
    m_renderer.reset();
    m_statsLabels.clear();
    // The reference released here is separate from the one the stack took in pushScene() or
    // replaceScene(), which the loop below gives back.
    if (m_runningScene) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    for (Scene* scene : m_scenesStack)
        scene->release();
    if (m_defaultFBO)
        m_defaultFBO->release();
    if (m_glView)
        m_glView->end();
}

GLView* SubWindow::getGLView() const { return m_glView; }

Renderer* SubWindow::getRenderer() const { return m_renderer.get(); }

bool SubWindow::init(const std::string& viewName, const Size& size, bool resizable, const Size& maxSize,
                     const Size& minSize)
{
    GLViewImpl* view =
        GLViewImpl::createWithRect(viewName, Rect(0, 0, size.width, size.height), 1.0f, resizable, maxSize, minSize);
    // The Director does not know the window yet, so the caller has nothing to undo but its own
    // reference.
    if (!view)
        return false;
    m_glView = view;
    m_glView->retain();
    m_director->addSubWindow(this);
    initMatrixStack();
    m_animationInterval = Director::configuredAnimationInterval(kDefaultFps);
    m_displayStats = Configuration::getInstance()->getValue("engine.x.display_fps", Value(false)).asBool();
    m_projection = Director::configuredProjection(m_projection);
    Director::applyConfiguredTextureDefaults();

    // The GL setup below acts on the current context, so the new view is made current first;
    // restorePreviousView() ends that once the setup is done.
    m_director->makeViewCurrent(m_glView);
    const Size client = m_glView->getWindowSize();
    m_glView->setDesignResolutionSize(client.width, client.height, ResolutionPolicy::FitCover);
    m_glView->setWindowRect(Rect(0, 0, client.width, client.height), true);
    // Must be stored before setGLDefaultValues(), whose setProjection() derives the viewport and
    // the matrix from it.
    m_winSizeInPoints = m_glView->getDesignResolutionSize();
    m_glView->setFrameSize(client.width, client.height);

    // setGLDefaultValues() sets blending for this view and the depth test through the renderer, so
    // the view's state cache and the renderer's view come first.
    GL::createStateCacheForView(m_glView);
    RenderState::StateBlock::createDefaultForView(m_glView);
    m_renderer->initGLView(m_glView);
    setGLDefaultValues();
    m_defaultFBO = experimental::FrameBuffer::getOrCreateDefaultFBO(m_glView);
    if (m_defaultFBO)
        m_defaultFBO->retain();

    // The handler just sets a flag: closing at once could free the window while its own lambda is
    // still running.
    m_eventDispatcher->addCustomEventListener(m_glView, kCloseEvent, [this](EventCustom*) { requestClose(); });
    m_eventDispatcher->addCustomEventListener(m_glView, kMinimizeEvent, [this](EventCustom*) { minimize(); });
    m_eventDispatcher->addCustomEventListener(m_glView, kRestoreEvent,
                                              [this](EventCustom*) { restoreFromMinimize(); });
    m_director->restorePreviousView();

    // The window has no taskbar entry of its own.
    showInTaskbar(m_glView->getNativeWindow(), false);
    return true;
}

// The invisible scene is what holds back drawing: isSceneVisible() then reports false to the gate
// in drawScene().
void SubWindow::hide()
{
    if (m_glView) {
        wndHideWindow(m_glView->getWindow());
        m_glView->getShadow()->hide();
    }
    if (Scene* scene = shownScene())
        scene->setVisible(false);
}

void SubWindow::show()
{
    if (m_glView) {
        m_glView->getShadow()->show();
        wndShowWindow(m_glView->getWindow());
        wndFocusWindow(m_glView->getWindow());
    }
    if (Scene* scene = shownScene())
        scene->setVisible(true);
}

// Leaves m_minimized set; restoreFromMinimize(), the handler of the restore event, clears it.
// After iconify() the scene is still visible and show() is skipped, whereas after minimize() it is
// invisible and show() runs.
void SubWindow::activate()
{
    if (m_glView) {
        if (m_minimized)
            wndRestoreWindow(m_glView->getWindow());
        else
            wndFocusWindow(m_glView->getWindow());
    }
    if (Scene* scene = shownScene(); scene != nullptr && !scene->isVisible())
        show();
}

void SubWindow::minimize()
{
    m_minimized = true;
    hide();
}

// Unlike minimize(), this leaves the scene visible, so m_minimized alone tells the gate that
// nothing can be seen.
void SubWindow::iconify()
{
    m_minimized = true;
    if (m_glView)
        wndIconifyWindow(m_glView->getWindow());
}

void SubWindow::restoreFromMinimize()
{
    m_minimized = false;
    show();
}

void SubWindow::requestClose() { m_closeRequested = true; }

void SubWindow::setTopmost(bool on)
{
    if (m_glView)
        wndSetWindowFloating(m_glView->getWindow(), on);
}

void SubWindow::tick()
{
    if (m_closeRequested) {
        // Cleared before close(), which may free this object. No member may be touched after that
        // call, hence the return.
        m_closeRequested = false;
        close();
        return;
    }
    if (m_glView->windowShouldClose())
        return;
    m_director->makeViewCurrent(m_glView);
    drawScene();
}

bool SubWindow::wantsTick() const
{
    // With statistics on the window asks for every tick, as the figures change even when the scene
    // does not.
    return m_closeRequested || m_nextScene || m_displayStats || FrameGate::of(m_glView).wantsFrame();
}

void SubWindow::close()
{
    // Leaves the list before release(), which may destroy the window, so that the Director is not
    // left with a dangling pointer.
    m_director->removeSubWindow(this);
    release();
}

void SubWindow::drawScene()
{
    // Comes before the gate, so a hidden or minimised window still takes over its new scene, and
    // the visibility asked for below is that scene's.
    if (m_nextScene)
        Director::switchToNextScene(m_runningScene, m_nextScene, m_sendCleanupToScene);
    FrameGate& gate = FrameGate::of(m_glView);
    if (!gate.opens(m_glView, isSceneVisible() && !m_minimized, m_renderer.get(), m_displayStats))
        return;
    const int64_t frameStart = m_director->getCurrentTime();
    // The subtraction is done in 64-bit integers and just the difference becomes a float, which
    // keeps the precision: 20,000,000 ns gives 0.02 s. The first drawn frame has no predecessor
    // and gets 0. Frames stopped by the gate do not move m_lastFrameStart, so the next drawn one
    // spans the whole pause.
    m_frameDeltaTime = m_lastFrameStart ? float(frameStart - m_lastFrameStart) / 1e9f : 0;
    m_lastFrameStart = frameStart;

    m_renderer->beginFrame(!m_displayStats);
    // Paired with the pop below, with no return between them, so the stack does not grow from
    // frame to frame.
    m_matrixStacks.pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_glView->renderScene(m_runningScene, m_renderer.get());
    if (m_displayStats)
        showStats();
    m_renderer->render();
    const bool drawn = Director::endFrame(m_glView, m_renderer.get());
    m_eventDispatcher->dispatchCustomEvent(m_glView, kAfterDrawEvent, m_director);
    m_matrixStacks.popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    if (drawn)
        m_glView->swapBuffers();
    gate.drawn();
    if (m_displayStats) {
        const float drawSeconds = float(m_director->getCurrentTime() - frameStart) / 1e9f;
        // A moving average that gives the new frame a weight of one tenth. From the initial 1.0, a
        // frame of 0.01 s leads to 0.001 + 0.9 = 0.901, so the figure needs some dozens of frames
        // to settle.
        m_secondsPerFrame = drawSeconds * 0.1f + m_secondsPerFrame * 0.9f;
    }
}

void SubWindow::setContentScaleFactor(float factor)
{
    if (factor == m_contentScaleFactor)
        return;
    m_contentScaleFactor = factor;
    // showStats() makes the labels again in the next frame drawn with statistics on, when this
    // window's view is current.
    m_statsNeedRefresh = true;
}

void SubWindow::createStatsLabel()
{
    const float contentScale = m_director->getContentScaleFactor();
    m_statsLabels.create(contentScale);
    if (!m_statsLabels.exist())
        return;
    LabelAtlas* labels[3] = {m_statsLabels.fps(), m_statsLabels.calls(), m_statsLabels.vertices()};
    for (int i = 0; i < 3; ++i) {
        // Rows lie 12 pixels apart, the height of a digit cell. At a content scale of 2 they start
        // at 0, 6 and 12 points.
        labels[i]->setPosition(0, float(12 * i) / contentScale);
        labels[i]->setGLView(m_glView);
    }
}

void SubWindow::showStats()
{
    if (m_statsNeedRefresh) {
        createStatsLabel();
        // Cleared even when no label could be made; another attempt waits until
        // setContentScaleFactor() brings a different factor.
        m_statsNeedRefresh = false;
    }
    m_accumDt += m_frameDeltaTime;
    if (!m_statsLabels.exist())
        return;
    // Frames of a steady 0.02 s settle at a rate of 50. A first frame with a delta of 0 gives
    // 0.0144 s, a rate of about 69. The test below keeps a zero average out of the division.
    m_smoothedFrameTime = 0.9f * m_smoothedFrameTime + 0.1f * m_frameDeltaTime;
    if (m_smoothedFrameTime > 0)
        m_frameRate = 1 / m_smoothedFrameTime;
    // With frames of 0.03 s the sum passes the limit at the fourth, 0.12, which rewrites the text
    // and starts again from 0.
    if (m_accumDt > 0.1f) {
        m_statsLabels.fps()->setString(
            StringUtils::format("%.1f / %.3f", double(m_frameRate), double(m_secondsPerFrame)));
        m_accumDt = 0;
    }
    m_statsLabels.calls()->setString(
        StringUtils::format("GL calls:%6lu", static_cast<unsigned long>(m_renderer->getDrawnBatches())));
    m_statsLabels.vertices()->setString(
        StringUtils::format("GL verts:%6lu", static_cast<unsigned long>(m_renderer->getDrawnVertices())));
    // The labels are not children of the scene. They are visited by hand after renderScene() and
    // before render(), so they go out with the same frame, on top of the scene.
    for (LabelAtlas* label : {m_statsLabels.fps(), m_statsLabels.calls(), m_statsLabels.vertices()})
        label->visit(m_renderer.get(), Mat4::IDENTITY, 0);
}

void SubWindow::pushScene(Scene* scene)
{
    // The covered scene stays on the stack and may run again, so the switch is told not to clean
    // it up.
    m_sendCleanupToScene = false;
    scene->retain();
    m_scenesStack.push_back(scene);
    m_nextScene = scene;
}

void SubWindow::replaceScene(Scene* scene)
{
    // The stack may be empty here, and back() below needs at least one element.
    if (!m_runningScene) {
        pushScene(scene);
        return;
    }
    if (scene == m_nextScene)
        return;
    // A scene still waiting is overwritten below and never reaches the switch, so it is cleaned up
    // here; one that was not running gets no onExit().
    if (m_nextScene) {
        if (m_nextScene->isRunning())
            m_nextScene->onExit();
        m_nextScene->cleanup();
    }
    m_sendCleanupToScene = true;
    // Retained before the old top is released, so that passing the scene already on top cannot
    // destroy it.
    scene->retain();
    m_scenesStack.back()->release();
    m_scenesStack.back() = scene;
    m_nextScene = scene;
}

Scene* SubWindow::shownScene() const { return m_runningScene ? m_runningScene : m_nextScene; }

bool SubWindow::isSceneVisible() const
{
    Scene* scene = shownScene();
    return scene != nullptr && scene->isVisible();
}

Size SubWindow::getWinSizeInPixels() const
{
    return Size(m_winSizeInPoints.width * m_contentScaleFactor, m_winSizeInPoints.height * m_contentScaleFactor);
}

void SubWindow::setWinSize(int width, int height)
{
    // The size goes first, as setProjection() reads it for both the viewport and the matrix.
    setWinSizeValue(Size(float(width), float(height)));
    setProjection(Director::Projection::_2D);
}

void SubWindow::setWinSizeValue(const Size& size) { m_winSizeInPoints = size; }

void SubWindow::resizeWindow(int width, int height)
{
    if (m_glView)
        m_glView->setWindowRect(Rect(0, 0, float(width), float(height)), true);
}

void SubWindow::setViewport()
{
    if (m_glView)
        m_glView->setViewPortInPoints(0, 0, m_winSizeInPoints.width, m_winSizeInPoints.height);
}

void SubWindow::setProjection(Director::Projection projection)
{
    setViewport();
    Mat4 matrix;
    // When no matrix is supplied both stacks keep their contents, yet the mode is still recorded
    // and the event still sent.
    if (Director::projectionMatrix(projection, m_winSizeInPoints, &matrix)) {
        m_matrixStacks.loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, matrix);
        m_matrixStacks.loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    }
    m_projection = projection;
    GL::invalidateProgram(m_glView);
    m_eventDispatcher->dispatchEvent(m_projectionChangedEvent.get(), m_glView);
}

void SubWindow::setGLDefaultValues()
{
    // Blending for colours already multiplied by their alpha: half-transparent red, (0.5, 0, 0)
    // with alpha 0.5, over white gives (1, 0.5, 0.5).
    GL::blendFunc(m_glView, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_renderer->setDepthTest(false);
    setProjection(m_projection);
}

}  // namespace engine

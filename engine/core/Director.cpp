/*
 * Owns the scheduler, event dispatcher, console and scene stack, and routes per-view questions to
 * the right window. The main view's size, projection and matrix stacks are kept here; other views
 * are looked up among the registered sub windows, which keep their own. Scene changes take two
 * steps: pushScene() records the next scene and setNextScene() makes it the running one. Matrix
 * calls without a view argument act on the current GL view, so that must be set before them.
 */
#include "engine/core/Director.h"

#include "engine/core/Console.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SubWindowBase.h"
#include "engine/core/Vec4.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

namespace {

Director* s_sharedDirector = nullptr;

constexpr size_t kScenesReserved = 15;
constexpr float kZEyeDivisor = 1.1566f;

}  // namespace

Director* Director::getInstance()
{
    if (!s_sharedDirector)
        s_sharedDirector = new Director();
    return s_sharedDirector;
}

void Director::destroyInstance()
{
    if (s_sharedDirector) {
        Director* director = s_sharedDirector;
        s_sharedDirector = nullptr;
        director->release();
    }
}

Director::Director()
    : m_scheduler(new Scheduler()), m_eventDispatcher(new EventDispatcher()), m_console(new Console())
{
    m_scenesStack.reserve(kScenesReserved);
    setLogOutlets(m_console, m_scheduler);
}

// The log lets go of the console and scheduler before either is released. Scenes go before the
// scheduler and dispatcher, so both still exist while scenes are torn down. The running scene is
// released apart from the stack because setNextScene() gave it a reference of its own.
Director::~Director()
{
    setLogOutlets(nullptr, nullptr);
    m_console->release();
    if (m_runningScene)
        m_runningScene->release();
    for (Scene* scene : m_scenesStack)
        scene->release();
    m_scheduler->release();
    m_eventDispatcher->release();
}

void Director::setOpenGLView(GLView* view)
{
    if (view == m_openGLView)
        return;
    m_openGLView = view;
    m_allViews.push_back(view);
    setCurrentGLView(view);
    m_eventDispatcher->setEnabled(true);
}

void Director::addSubWindow(SubWindowBase* subWindow)
{
    m_subWindows.push_back(subWindow);
    m_allViews.push_back(subWindow->getGLView());
}

// The sub window must still report the view it was added with, as that pointer is used to find the
// entry in m_allViews.
void Director::removeSubWindow(SubWindowBase* subWindow)
{
    auto window = std::find(m_subWindows.begin(), m_subWindows.end(), subWindow);
    if (window != m_subWindows.end())
        m_subWindows.erase(window);
    auto view = std::find(m_allViews.begin(), m_allViews.end(), subWindow->getGLView());
    if (view != m_allViews.end())
        m_allViews.erase(view);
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

// The scene must not be null. With two pushes before setNextScene(), both scenes stay on the stack
// but only the later one is entered.
void Director::pushScene(Scene* scene)
{
    // The scene being covered remains on the stack, so it must leave without cleanup().
    m_sendCleanupToScene = false;
    scene->retain();
    m_scenesStack.push_back(scene);
    m_nextScene = scene;
}

// Does nothing when no scene is waiting. The old scene finishes both exit callbacks before the new
// one gets its enter callbacks. The waiting scene is held only by the stack's reference until it
// is retained here.
void Director::setNextScene()
{
    if (!m_nextScene)
        return;
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        if (m_sendCleanupToScene)
            m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = m_nextScene;
    m_runningScene->retain();
    // Cleared before the enter callbacks, so that a scene pushed from within them stays waiting
    // for the next call.
    m_nextScene = nullptr;
    m_runningScene->onEnter();
    m_runningScene->onEnterTransitionDidFinish();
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

// Null means the main view here, whereas the matrix getters take null as the current view. An
// unregistered view gets a zero size.
Size Director::getWinSizeForView(GLView* view) const
{
    if (!view || view == m_openGLView)
        return m_winSizeInPoints;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getWinSize() : Size::ZERO;
}

void Director::setWinSizeInPointsForView(GLView* view, const Size& size)
{
    if (view && view == m_openGLView)
        m_winSizeInPoints = size;
}

void Director::setWinSizeForView(GLView* view, int width, int height)
{
    if (!view)
        view = m_openGLView;
    if (!view || view != m_openGLView)
        return;
    m_winSizeInPoints = Size(float(width), float(height));
    setProjection(view, Projection::_2D);
}

// Acts on the main view only. The matrices are loaded through loadMatrix(), which writes to the
// current GL view's stacks, so the main view must be current. With a zero width or height nothing
// changes and no event is sent.
void Director::setProjection(GLView* view, Projection projection)
{
    if (!view)
        view = getCurrentGLView();
    if (!view || view != m_openGLView)
        return;
    const float width = m_winSizeInPoints.width;
    const float height = m_winSizeInPoints.height;
    if (width == 0 || height == 0)
        return;

    switch (projection) {
    case Projection::_2D: {
        // An 800 x 600 window maps x 0 to 800 and y 0 to 600, with the origin at the bottom left.
        Mat4 orthographic;
        Mat4::createOrthographicOffCenter(0, width, 0, height, -1024, 1024, &orthographic);
        loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, orthographic);
        loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::_3D: {
        // For 800 x 600 the eye stands at (400, 300, about 518.8), looking straight at the
        // window's centre on z = 0, and the far plane is at about 818.8.
        const float zeye = getZEye();
        Mat4 perspective, lookAt;
        Mat4::createPerspective(60, width / height, 10, zeye + height / 2, &perspective);
        Mat4::createLookAt(width / 2, height / 2, zeye, width / 2, height / 2, 0, 0, 1, 0, &lookAt);
        loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, perspective * lookAt);
        loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        break;
    }
    // No matrix is loaded, but the mode is still recorded and announced.
    case Projection::CUSTOM:
        break;
    }
    m_projection = projection;
    // Sent after m_projection is stored, so listeners that ask for it get the new mode.
    m_eventDispatcher->dispatchCustomEvent(m_openGLView, "director_projection_changed", this);
}

Director::Projection Director::getProjectionForView(GLView* view) const
{
    if (view && view == m_openGLView)
        return m_projection;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getProjection() : Projection::_3D;
}

float Director::getZEye() const
{
    return m_winSizeInPoints.height / kZEyeDivisor;
}

// Gives null for a null or unregistered view; the push, pop and load methods then do nothing. The
// const overload reuses this lookup.
MatrixStacks* Director::matrixStacksForView(GLView* view)
{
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
    // An unregistered view gets the main view's modelview matrix, whichever type was asked for.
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

// Only sub windows yield a renderer; the main view gives null.
Renderer* Director::getRendererForView(GLView* view) const
{
    if (!view)
        view = getCurrentGLView();
    if (!view || view == m_openGLView)
        return nullptr;
    SubWindowBase* subWindow = subWindowForView(view);
    return subWindow ? subWindow->getRenderer() : nullptr;
}

// Maps a window point with y downward back through the inverse of projection x modelview. In an
// 800 x 600 window under the 2D projection and an identity modelview, (200, 150) becomes clip
// (-0.5, 0.5) and returns as (200, 450).
Vec2 Director::convertToGLForView(const Vec2& point, GLView* view) const
{
    const Mat4 transform = getMatrixForView(view, MatrixStackType::MATRIX_STACK_PROJECTION) *
                           getMatrixForView(view, MatrixStackType::MATRIX_STACK_MODELVIEW);
    // The clip depth of the transformed origin, so the point is unprojected at the origin's depth.
    const float zClip = transform.m[14] / transform.m[15];
    const Size glSize = getWinSizeForView(view);
    const Vec4 clipCoord(2.0f * point.x / glSize.width - 1.0f, 1.0f - 2.0f * point.y / glSize.height, zClip, 1);
    Vec4 glCoord;
    transform.getInversed().transformVector(clipCoord, &glCoord);
    // Under a perspective projection the inverse leaves w different from 1, so x and y must be
    // divided by it.
    const float factor = 1.0f / glCoord.w;
    return Vec2(glCoord.x * factor, glCoord.y * factor);
}

}  // namespace engine

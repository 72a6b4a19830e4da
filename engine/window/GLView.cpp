/*
 * Converts between window pixels and design points for a view, and turns raw pointer input into
 * touch events. updateDesignResolutionSize derives the two scales and the viewport rectangle from
 * frame size, design size and policy; the viewport, scissor and touch code then works from those
 * results. Touches live in a table shared by all views: a begin takes a slot, moves update it, an
 * end or cancel empties it. Window features such as zoom and event polling have neutral defaults
 * here for subclasses to override.
 */
#include "engine/window/GLView.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/core/Touch.h"
#include "engine/renderer/ScissorLimit.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "os/MessageBox.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// The touch table shared by every view: a slot per simultaneous touch, the
// slots in use as bits, and the slot of each raw touch id.
constexpr int TOUCH_SLOTS = static_cast<int>(EventTouch::kMaxTouches);
// handleTouchesBegin fills a slot's pointer, its bit and its id's map entry together, and
// handleTouchesOfEndOrCancel clears the three together. Changing one without the others leaks a
// slot or leaves an id pointing at an empty one.
Touch* g_touches[TOUCH_SLOTS] = {};
unsigned int g_indexBitsUsed = 0;
std::map<intptr_t, int> g_touchIdReorderMap;

// Read when a window is created, so new values have no effect on windows that already exist.
GLContextAttrs g_glContextAttrs;

// Takes the lowest clear bit and sets it at once: with slots 0 and 2 in use (bits 101) it returns
// 1 and leaves 111. With no slot left it returns -1 and changes nothing.
int takeUnusedIndex()
{
    for (int i = 0; i < TOUCH_SLOTS; ++i) {
        const unsigned int bit = 1u << i;
        if (!(g_indexBitsUsed & bit)) {
            g_indexBitsUsed |= bit;
            return i;
        }
    }
    return -1;
}

void freeIndex(int index)
{
    g_indexBitsUsed &= ~(1u << index);
}

void dispatchTouches(GLView* view, EventTouch::EventCode code, const std::vector<Touch*>& touches, int button)
{
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    event.setMouseButton(button);
    getDirectorServices()->getEventDispatcher()->dispatchEvent(&event, view);
}

} // namespace

GLView::GLView() = default;

GLView::~GLView() = default;

// A node in no view is judged by the Director's main view. With no view at all the answer is true.
bool GLView::showsFramesOf(const Node* node)
{
    GLView* view = node->getGLView();
    if (view == nullptr && getDirectorServices() != nullptr)
        view = getDirectorServices()->getOpenGLView();
    return view == nullptr || view->isShowingFrames();
}

void GLView::setCursorShape(int) {}

bool GLView::windowShouldClose()
{
    return false;
}

void GLView::pollInputEvents()
{
    pollEvents();
}

void GLView::pollEvents() {}

const Size& GLView::getFrameSize() const
{
    return m_screenSize;
}

// The design size is overwritten too, so a design resolution set earlier is lost and must be set
// again after this call. The policy stays, but with two equal positive sizes each scale comes out
// as 1.
void GLView::setFrameSize(float width, float height)
{
    m_designResolutionSize = m_screenSize = Size(width, height);
    updateDesignResolutionSize();
    getDirectorServices()->setWinSizeForView(this, static_cast<int>(width), static_cast<int>(height));
}

void GLView::setFrameZoomFactor(float) {}

float GLView::getFrameZoomFactor() const
{
    return 1.0f;
}

void GLView::setCursorVisible(bool) {}

int GLView::getRetinaFactor() const
{
    return 1;
}

bool GLView::setContentScaleFactor(float)
{
    return false;
}

float GLView::getContentScaleFactor() const
{
    return 1.0f;
}

bool GLView::isRetinaDisplay() const
{
    return false;
}

// Take a 1000x600 frame and a 400x300 design: the raw scales are 2.5 and 2. FitCover uses 2.5 and
// gets a 1000x750 viewport at (0, -75), the overflow split between top and bottom. FitContain uses
// 2 and gets 800x600 at (100, 0), with a bar on either side. The glViewport call acts on the
// current context, so this view's own must be current.
void GLView::updateDesignResolutionSize()
{
    // Zero sizes would spoil the divisions below; the previous scales and viewport stay in force
    // instead.
    if (m_screenSize.width <= 0 || m_screenSize.height <= 0 || m_designResolutionSize.width <= 0 ||
        m_designResolutionSize.height <= 0)
        return;
    m_scaleX = m_screenSize.width / m_designResolutionSize.width;
    m_scaleY = m_screenSize.height / m_designResolutionSize.height;
    switch (m_resolutionPolicy) {
    case ResolutionPolicy::FitCover: m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY); break;
    case ResolutionPolicy::FitContain: m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY); break;
    case ResolutionPolicy::FitHeight:
        m_scaleX = m_scaleY;
        // The design size itself changes here: 1000x600 over 400x300 gives a scale of 2 and a
        // design width of 1000 / 2 = 500. Rounding up keeps the design from ending a fraction of a
        // point short of the frame.
        m_designResolutionSize.width = std::ceil(m_screenSize.width / m_scaleX);
        break;
    case ResolutionPolicy::FitWidth:
        m_scaleY = m_scaleX;
        m_designResolutionSize.height = std::ceil(m_screenSize.height / m_scaleY);
        break;
    case ResolutionPolicy::FitStretch:
    case ResolutionPolicy::Unset: break;
    }
    const float viewPortWidth = m_designResolutionSize.width * m_scaleX;
    const float viewPortHeight = m_designResolutionSize.height * m_scaleY;
    m_viewPortRect.setRect((m_screenSize.width - viewPortWidth) / 2, (m_screenSize.height - viewPortHeight) / 2,
                           viewPortWidth, viewPortHeight);

    DirectorServices* director = getDirectorServices();
    director->setWinSizeInPointsForView(this, m_designResolutionSize);
    director->setProjection(this, director->getProjectionForView(this));
    glViewport(0, 0, static_cast<GLsizei>(m_screenSize.width), static_cast<GLsizei>(m_screenSize.height));
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width == 0.0f || height == 0.0f)
        return;
    m_designResolutionSize.setSize(width, height);
    m_resolutionPolicy = policy;
    updateDesignResolutionSize();
}

const Size& GLView::getDesignResolutionSize() const
{
    return m_designResolutionSize;
}

// FitCover can push part of the design outside the frame. What remains visible is the frame
// divided by the scale: 1000x600 at 2.5 shows 400x240 of a 400x300 design.
Size GLView::getVisibleSize() const
{
    if (m_resolutionPolicy == ResolutionPolicy::FitCover)
        return Size(m_screenSize.width / m_scaleX, m_screenSize.height / m_scaleY);
    return m_designResolutionSize;
}

// The hidden part is split evenly, so with 400x240 visible of 400x300 the visible area starts at
// (0, 30).
Vec2 GLView::getVisibleOrigin() const
{
    if (m_resolutionPolicy == ResolutionPolicy::FitCover) {
        const Size visible = getVisibleSize();
        return Vec2((m_designResolutionSize.width - visible.width) / 2,
                    (m_designResolutionSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const
{
    return Rect(getVisibleOrigin(), getVisibleSize());
}

void GLView::setViewPortInPoints(float x, float y, float w, float h)
{
    setViewPortInPoints(x, y, w, h, 1.0f);
}

// With scale 2, viewport origin 100 and factor 1.5, x = 50 becomes (50 * 2 + 100) * 1.5 = 300.
// Width and height are lengths and take no origin. Camera receives the result; glViewport is not
// called here.
void GLView::setViewPortInPoints(float x, float y, float w, float h, float factor)
{
    Viewport viewport;
    viewport.left = (x * m_scaleX + m_viewPortRect.origin.x) * factor;
    viewport.bottom = (y * m_scaleY + m_viewPortRect.origin.y) * factor;
    viewport.width = w * m_scaleX * factor;
    viewport.height = h * m_scaleY * factor;
    Camera::setDefaultViewport(this, viewport);
}

void GLView::setScissorInPoints(float x, float y, float w, float h)
{
    setScissorInPoints(x, y, w, h, 1.0f);
}

void GLView::setScissorInPoints(float x, float y, float w, float h, float factor)
{
    const PixelBox box = ScissorLimit::apply(scissorPixels(x, y, w, h, factor));
    // Edges can come out crossed, from a negative width for one. glScissor rejects a negative size
    // and keeps the old box, so the size is held at 0, which lets nothing be drawn.
    glScissor(box.x0, box.y0, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0));
}

PixelBox GLView::scissorPixels(float x, float y, float w, float h) const
{
    return scissorPixels(x, y, w, h, 1.0f);
}

PixelBox GLView::scissorPixels(float x, float y, float w, float h, float factor) const
{
    // Each edge maps to a pixel edge the same way: a width cut on its own
    // lost a column where the left edge had a fraction, so a view at a
    // fractional place left a 1-pixel seam at the edge of a box it was
    // clipped to.
    // A pixel edge read back from GL and turned into points and back can land
    // a hair under it.
    const auto toPixel = [factor](float point, float scale, float origin) {
        // With x = 10.5 and w = 20.5 at scale 1 the edges floor to 10 and 31, giving 21 columns,
        // where the width floored alone would give 20. The added 1e-3 lifts an edge of 29.9999 to
        // pixel 30.
        return static_cast<GLint>(std::floor((point * scale + origin) * factor + 1e-3f));
    };
    return {toPixel(x, m_scaleX, m_viewPortRect.origin.x), toPixel(y, m_scaleY, m_viewPortRect.origin.y),
            toPixel(x + w, m_scaleX, m_viewPortRect.origin.x), toPixel(y + h, m_scaleY, m_viewPortRect.origin.y)};
}

bool GLView::isScissorEnabled()
{
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

Rect GLView::getScissorRect() const
{
    return getScissorRect(1.0f);
}

// Undoes the steps of scissorPixels in reverse: pixel 300 with factor 1, origin 100 and scale 2 is
// design x 100. The box is read from the current context, so it already carries the ScissorLimit
// and the pixel rounding.
Rect GLView::getScissorRect(float factor) const
{
    GLfloat box[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, box);
    return Rect((box[0] / factor - m_viewPortRect.origin.x) / m_scaleX,
                (box[1] / factor - m_viewPortRect.origin.y) / m_scaleY, box[2] / factor / m_scaleX,
                box[3] / factor / m_scaleY);
}

void GLView::setViewName(const std::string& viewName)
{
    m_viewName = viewName;
}

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[], int button)
{
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        // An id that is already down keeps its slot and gets no second BEGAN.
        if (g_touchIdReorderMap.count(ids[i]))
            continue;
        const int index = takeUnusedIndex();
        if (index < 0)
            continue; // every slot is taken
        Touch* touch = g_touches[index] = new Touch(this);
        touch->setTouchInfo(index, (xs[i] - m_viewPortRect.origin.x) / m_scaleX,
                            (ys[i] - m_viewPortRect.origin.y) / m_scaleY);
        g_touchIdReorderMap[ids[i]] = index;
        touches.push_back(touch);
    }
    if (!touches.empty())
        dispatchTouches(this, EventTouch::EventCode::BEGAN, touches, button);
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[], const float fs[],
                               const float ms[])
{
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        // An id that never began or has already ended is skipped. One that began in another view
        // is found, and this view's listeners get the move.
        auto found = g_touchIdReorderMap.find(ids[i]);
        if (found == g_touchIdReorderMap.end())
            continue;
        Touch* touch = g_touches[found->second];
        if (!touch)
            return;
        touch->setTouchInfo(found->second, (xs[i] - m_viewPortRect.origin.x) / m_scaleX,
                            (ys[i] - m_viewPortRect.origin.y) / m_scaleY, fs ? fs[i] : 0.0f, ms ? ms[i] : 0.0f);
        touches.push_back(touch);
    }
    if (!touches.empty())
        dispatchTouches(this, EventTouch::EventCode::MOVED, touches, 0);
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesMove(num, ids, xs, ys, nullptr, nullptr);
}

void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[], int button)
{
    handleTouchesOfEndOrCancel(TouchPhase::Ended, num, ids, xs, ys, button);
}

void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[], int button)
{
    handleTouchesOfEndOrCancel(TouchPhase::Cancelled, num, ids, xs, ys, button);
}

// Takes each touch out of the table before the event goes out, so a listener that starts new input
// finds the slots free. The release waits until after the dispatch, since the listeners are still
// handed these touches.
void GLView::handleTouchesOfEndOrCancel(TouchPhase phase, int num, const intptr_t ids[], const float xs[],
                                        const float ys[], int button)
{
    std::vector<Touch*> touches;
    bool broken = false;
    for (int i = 0; i < num; ++i) {
        auto found = g_touchIdReorderMap.find(ids[i]);
        if (found == g_touchIdReorderMap.end())
            continue;
        const int index = found->second;
        Touch* touch = g_touches[index];
        if (!touch) {
            broken = true;
            break;
        }
        touch->setTouchInfo(index, (xs[i] - m_viewPortRect.origin.x) / m_scaleX,
                            (ys[i] - m_viewPortRect.origin.y) / m_scaleY);
        touches.push_back(touch);
        g_touches[index] = nullptr;
        freeIndex(index);
        g_touchIdReorderMap.erase(found);
    }
    // A slot mapped without a touch ends the call without a dispatch; the
    // touches already taken out of the table are freed all the same.
    if (!broken && !touches.empty()) {
        dispatchTouches(this,
                        phase == TouchPhase::Ended ? EventTouch::EventCode::ENDED : EventTouch::EventCode::CANCELLED,
                        touches, button);
    }
    for (Touch* touch : touches)
        touch->release();
}

void GLView::renderScene(Scene* scene, Renderer* renderer)
{
    if (scene && renderer)
        scene->render(renderer, Mat4::IDENTITY, nullptr);
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs)
{
    g_glContextAttrs = attrs;
}

const GLContextAttrs& GLView::getGLContextAttrs()
{
    return g_glContextAttrs;
}

GLView* GLView::getCurrentGLView()
{
    // The namespace must be written out: the bare name would find this member and call itself
    // without end.
    return engine::getCurrentGLView();
}

void GLView::setCurrentGLView(GLView* view)
{
    engine::setCurrentGLView(view);
}

void messageBox(const char* text, const char* caption)
{
    // Logged first, because the modal box holds the caller until it is closed.
    log("%s: %s", caption, text);
    os::showMessageBox(text, caption);
}

} // namespace engine

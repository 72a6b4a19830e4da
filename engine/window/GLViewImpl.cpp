/*
 * Backs a GLView with a window of the wnd layer, a shadow window and, for the main window, a
 * message channel. initWithRect builds these in a fixed order, and end or the destructor takes
 * them down. m_window is null without a window, so methods test it before use. The first window
 * created becomes the main one and has its context made current; later ones are sub-windows. Frame
 * sizes pass through pixelFactor on their way to window pixels.
 */
#include "engine/window/GLViewImpl.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Utils.h"
#include "engine/renderer/FrameDamage.h"
#include "engine/renderer/GLEntryPoints.h"
#include "engine/renderer/Renderer.h"
#include "engine/window/GLViewImplCallbacks.h"
#include "engine/window/GLViewLayer.h"
#include "engine/window/GLViewRegistry.h"
#include "engine/window/WindowShadow.h"
#include "engine/window/layer/WindowLayer.h"
#include "os/MessageChannel.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cfloat>
#include <cmath>

namespace engine {

namespace {

constexpr int SHADOW = WindowShadow::MARGIN;

}  // namespace

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable, const Size& maxSize, const Size& minSize)
{
    auto* view = new GLViewImpl();
    return autoreleasedIf(view, view->initWithRect(viewName, rect, frameZoomFactor, resizable, maxSize, minSize));
}

GLViewImpl::GLViewImpl()
    : m_shadow(std::make_unique<WindowShadow>())
{
    m_viewName = "engine";
    GLViewRegistry::add(this);
    GLViewLayer::start();
}

// The view leaves the registry first, so callbacks fired during the teardown no longer find it.
// The log hook and the channel's handler both hold a pointer to this view and must go before it
// does. A sub-window does not stop the layer, which the main window still needs.
GLViewImpl::~GLViewImpl()
{
    GLViewRegistry::remove(this);
    receiveLogLines(false);
    m_channel.reset();
    // The shadow lives on the layer's connection: it goes first.
    m_shadow.reset();
    if (m_window)
        wndDestroyWindow(m_window);
    if (!m_isSubWindow)
        GLViewLayer::stop();
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                              const Size& maxSize, const Size& minSize)
{
    setViewName(viewName);
    m_frameZoomFactor = frameZoomFactor;
    // Without the layer (no X display, most often) nothing else can be
    // asked of it: its one reason is the whole message.
    if (!GLViewLayer::isStarted()) {
        messageBox(GLViewLayer::startError().c_str(), GLViewLayer::kNoWindowCaption);
        return false;
    }

    const GLContextAttrs& attrs = getGLContextAttrs();
    // Starts from the defaults so that hints of an earlier window do not carry over. The window
    // gets no decorations, as hitTest supplies caption and borders, and is created hidden so that
    // it does not appear half set up.
    wndDefaultWindowHints();
    wndWindowHint(WND_RESIZABLE, resizable ? 1 : 0);
    wndWindowHint(WND_RED_BITS, attrs.redBits);
    wndWindowHint(WND_GREEN_BITS, attrs.greenBits);
    wndWindowHint(WND_BLUE_BITS, attrs.blueBits);
    wndWindowHint(WND_ALPHA_BITS, attrs.alphaBits);
    wndWindowHint(WND_DEPTH_BITS, attrs.depthBits);
    wndWindowHint(WND_STENCIL_BITS, attrs.stencilBits);
    wndWindowHint(WND_DECORATED, 0);
    wndWindowHint(WND_VISIBLE, 0);

    // The casts cut off fractions: a frame width of 801 at zoom 1.25 comes to 1001.25 and asks for
    // 1001 pixels.
    const int neededWidth = static_cast<int>(rect.size.width * m_frameZoomFactor);
    const int neededHeight = static_cast<int>(rect.size.height * m_frameZoomFactor);
    if (WndWindow* first = GLViewLayer::firstWindow()) {
        m_window = wndCreateWindow(neededWidth, neededHeight, viewName.c_str(), nullptr, first);
        m_isSubWindow = true;
    } else {
        m_window = wndCreateWindow(neededWidth, neededHeight, viewName.c_str(), nullptr, nullptr);
        GLViewLayer::setFirstWindow(m_window);
        wndMakeContextCurrent(m_window);
    }
    if (!m_window) {
        messageBox(GLViewLayer::noWindowText(m_lastError).c_str(), GLViewLayer::kNoWindowCaption);
        return false;
    }

    int x = 0, y = 0;
    wndGetWindowPos(m_window, &x, &y);
    m_shadow->create(x - SHADOW, y - SHADOW, neededWidth + 2 * SHADOW, neededHeight + 2 * SHADOW);
    wndSetPaintCallback(GLViewImplCallbacks::onShadowPaint);

    if (m_isSubWindow) {
        // The sub-window itself has not been shown yet, so its shadow must not appear either.
        m_shadow->hide();
    } else {
        wndShowWindow(m_window);
        GLViewImplCallbacks::installCopyData(m_window);
        openMessageChannel();
        receiveLogLines(true);
        m_shadow->placeBelow(m_window);
    }

    Rect frame = rect;
    int clientWidth = 0, clientHeight = 0;
    wndGetWindowSize(m_window, &clientWidth, &clientHeight);
    // The window may not get the size asked for: 960 pixels instead of 1000 at zoom 1.25 make a
    // frame of 768. An axis that matches keeps the value from rect, because dividing 1001 by 1.25
    // would turn 801 into 800.8.
    if (clientWidth != neededWidth)
        frame.size.width = clientWidth / m_frameZoomFactor;
    if (clientHeight != neededHeight)
        frame.size.height = clientHeight / m_frameZoomFactor;

    GLViewImplCallbacks::install(m_window);
    setFrameSize(frame.size.width, frame.size.height);
    wndSetWindowSizeLimits(m_window, static_cast<int>(minSize.width), static_cast<int>(minSize.height),
                           static_cast<int>(maxSize.width), static_cast<int>(maxSize.height));

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (utils::parseFloatLimited(version) < 1.5) {
        messageBox(GLViewLayer::oldGLText(version).c_str(), GLViewLayer::kOldGLCaption);
        return false;
    }
    initGlew();
    // Lets the vertex shader set the point size through gl_PointSize; otherwise the fixed
    // glPointSize value would apply.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);

    if (!m_isSubWindow)
        centerWindow();
    return true;
}

bool GLViewImpl::initGlew()
{
    if (checkGLEntryPoints())
        return true;
    messageBox("您的显卡不支持帧缓冲,请更新显卡驱动以尝试解决此问题.", "OpenGL错误");
    return false;
}

// Clearing m_window keeps the destructor from destroying the window a second time. release may
// delete the view, so nothing may touch it afterwards.
void GLViewImpl::end()
{
    if (m_window) {
        wndSetWindowShouldClose(m_window, 1);
        wndDestroyWindow(m_window);
        m_window = nullptr;
    }
    release();
}

void GLViewImpl::setCursorShape(int shape)
{
    if (!m_window)
        return;
    wndSetCursor(m_window, GLViewLayer::standardCursor(shape));
}

bool GLViewImpl::isOpenGLReady()
{
    return m_window != nullptr;
}

void GLViewImpl::swapBuffers()
{
    if (!m_window)
        return;
    DirectorServices* director = getDirectorServices();
    Renderer* renderer = director ? director->getRendererForView(this) : nullptr;
    // A frame drawn in part goes to the screen only where it changed, and
    // the back buffer, never swapped then, keeps the frame for the next one
    // to change. A frame drawn whole (the first, after an expose, a resize,
    // a show or a read-back) is swapped: the back buffer takes the window's
    // size at a swap, and its content is lost, so the next frame copies the
    // whole picture into it.
    const bool inPart = renderer && !renderer->isDrawnWhole() && wndCanShowBackBufferPart(m_window);
    if (inPart) {
        int width = 0, height = 0;
        bool maximized = false;
        wndGetKnownWindowState(m_window, &width, &height, &maximized);
        // The boxes are fitted to the window size the layer already knows. A box from (10, 20) to
        // (110, 50) is shown as 100 by 30 pixels at (10, 20).
        for (const PixelBox& box : FrameDamage::forShowing(renderer->getDrawnBoxes(), PixelBox{0, 0, width, height}))
            wndShowBackBufferPart(m_window, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    } else {
        wndSwapBuffers(m_window);
    }
    if (renderer)
        renderer->setWindowKeepsFrames(inPart);
}

// Box y counts from the bottom, the published numbers from the top: in a window 600 high, a box
// from y 100 to 150 becomes y = 600 - 150 = 450 with height 50. A list that turns empty is still
// sent once, so that it replaces the old boxes.
void GLViewImpl::setRecolouredBoxes(const std::vector<PixelBox>& boxes)
{
    if (!m_window)
        return;
    int width = 0, height = 0;
    bool maximized = false;
    wndGetKnownWindowState(m_window, &width, &height, &maximized);
    // x, y, width, height of each, from the window's top left corner.
    std::vector<long> numbers;
    for (const PixelBox& box : boxes) {
        if (box.empty())
            continue;
        numbers.insert(numbers.end(),
                       {long(box.x0), long(height - box.y1), long(box.x1 - box.x0), long(box.y1 - box.y0)});
    }
    // Steps of a blink recolour the same boxes again and again.
    if (numbers == m_recolouredNumbers)
        return;
    m_recolouredNumbers = numbers;
    wndSetWindowNumbers(m_window, "_QUORVAN_RECOLOURED_BOXES", numbers);
}

void GLViewImpl::setIMEKeyboardState(bool) {}

void GLViewImpl::makeContextCurrent()
{
    if (m_window)
        wndMakeContextCurrent(m_window);
}

bool GLViewImpl::windowShouldClose()
{
    return !m_window || wndWindowShouldClose(m_window);
}

bool GLViewImpl::isShowingFrames()
{
    return m_window != nullptr && wndWindowOnScreen(m_window);
}

bool GLViewImpl::isMinimised() const
{
    return m_window != nullptr && wndWindowIconifiedKnown(m_window);
}

bool GLViewImpl::takeRedrawRequest()
{
    return m_window != nullptr && wndTakeWindowDamage(m_window);
}

void GLViewImpl::pollEvents()
{
    // Takes no window: it serves the whole layer. The channel, opened only for the main window, is
    // polled after it.
    wndPollEvents();
    if (m_channel)
        m_channel->poll();
}

void GLViewImpl::addEventDescriptors(std::vector<int>& descriptors)
{
    wndAddEventDescriptors(descriptors);
    if (m_channel)
        m_channel->addDescriptors(descriptors);
}

bool GLViewImpl::eventsWaiting()
{
    return wndEventsWaiting();
}

// The base call comes first because it stores m_screenSize, which updateFrameSize turns into
// window pixels.
void GLViewImpl::setFrameSize(float width, float height)
{
    GLView::setFrameSize(width, height);
    updateFrameSize();
}

void GLViewImpl::updateFrameSize()
{
    if (!m_window || m_screenSize.width <= 0 || m_screenSize.height <= 0)
        return;
    wndSetWindowSize(m_window, static_cast<int>(m_screenSize.width * pixelFactor()),
                     static_cast<int>(m_screenSize.height * pixelFactor()));
}

// Asks only for a new window size; the frame size, design resolution and scales are not touched
// here. A difference below FLT_EPSILON counts as no change and asks for no resize.
void GLViewImpl::setFrameZoomFactor(float zoomFactor)
{
    if (std::fabs(m_frameZoomFactor - zoomFactor) < FLT_EPSILON)
        return;
    m_frameZoomFactor = zoomFactor;
    updateFrameSize();
}

float GLViewImpl::getFrameZoomFactor() const
{
    return m_frameZoomFactor;
}

int GLViewImpl::getRetinaFactor() const
{
    return m_retinaFactor;
}

void GLViewImpl::setCursorVisible(bool visible)
{
    if (m_window)
        wndSetInputMode(m_window, WND_CURSOR, visible ? WND_CURSOR_NORMAL : WND_CURSOR_HIDDEN);
}

// This override and the three scissor ones below must use the same pixelFactor, or a scissor read
// back in points would not match the one that was set.
void GLViewImpl::setViewPortInPoints(float x, float y, float w, float h)
{
    GLView::setViewPortInPoints(x, y, w, h, pixelFactor());
}

void GLViewImpl::setScissorInPoints(float x, float y, float w, float h)
{
    GLView::setScissorInPoints(x, y, w, h, pixelFactor());
}

PixelBox GLViewImpl::scissorPixels(float x, float y, float w, float h) const
{
    return GLView::scissorPixels(x, y, w, h, pixelFactor());
}

Rect GLViewImpl::getScissorRect() const
{
    return GLView::getScissorRect(pixelFactor());
}

// When initWithRect calls this there is no window yet, so the name is only stored and the title
// comes from wndCreateWindow.
void GLViewImpl::setViewName(const std::string& viewName)
{
    GLView::setViewName(viewName);
    if (m_window)
        wndSetWindowTitle(m_window, viewName.c_str());
}

os::NativeWindow GLViewImpl::getNativeWindow()
{
    return m_window ? wndGetNativeWindow(m_window) : 0;
}

// A close request closes nothing by itself: the flag is taken back, and an event, named
// differently for main window and sub-window, leaves the decision to the listeners.
void GLViewImpl::onClose()
{
    if (m_window)
        wndSetWindowShouldClose(m_window, 0);
    dispatchToSelf(m_isSubWindow ? "glview_sub_window_onClose" : "glview_window_onClose");
}

void GLViewImpl::dispatchToSelf(const char* eventName, void* userData)
{
    eventDispatcher()->dispatchCustomEvent(this, eventName, userData);
}

EventDispatcher* GLViewImpl::eventDispatcher()
{
    return getDirectorServices()->getEventDispatcher();
}

} // namespace engine

#include "engine/window/GLViewImpl.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventMouse.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Utils.h"
#include "engine/window/CopyDataRecord.h"
#include "engine/window/GLViewRegistry.h"
#include "engine/window/KeyCodeMap.h"
#include "engine/window/WindowShadow.h"
#include "engine/window/layer/WindowLayer.h"
#include "os/MessageChannel.h"
#include "os/WindowClasses.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace engine {

namespace {

// The first layer window a view created: every later window shares its
// context. Forgotten when the layer shuts down with the main view.
WndWindow* s_firstWindow = nullptr;
// Whether a view has started the window layer (and it has not been shut
// down since).
bool s_layerStarted = false;
Size s_monitorSize;
// One cursor per standard shape, kept until the layer shuts down.
std::map<int, WndCursor*> s_cursors;
// The main view, which receives the program's own log lines as copy data
// with data word 1, like messages from other programs.
GLViewImpl* s_logView = nullptr;

constexpr unsigned long kLogDataWord = 1;

void sendLogLineToMainView(const char* text)
{
    if (s_logView != nullptr && text != nullptr)
        wndDeliverCopyData(s_logView->getWindow(), kLogDataWord, static_cast<unsigned int>(std::strlen(text) + 1), text);
}

constexpr int SHADOW = WindowShadow::MARGIN;

// Private-use characters that some keyboards send for function keys; they
// are not text.
constexpr unsigned int FUNCTION_KEY_CHARACTERS[] = {0xF700, 0xF701, 0xF702, 0xF703, 0xF728,
                                                    0xF729, 0xF72B, 0xF72C, 0xF72D, 0xF739};

// While a handler runs, its view is the current GL view and its window's
// context the current context; both return to what they were afterwards.
class ViewSwitch {
public:
    ViewSwitch(GLView* view, WndWindow* window)
        : m_previousView(GLView::getCurrentGLView()), m_previousContext(wndGetCurrentContext())
    {
        GLView::setCurrentGLView(view);
        if (m_previousContext != window)
            wndMakeContextCurrent(window);
    }
    ~ViewSwitch()
    {
        GLView::setCurrentGLView(m_previousView);
        if (wndGetCurrentContext() != m_previousContext)
            wndMakeContextCurrent(m_previousContext);
    }
    ViewSwitch(const ViewSwitch&) = delete;
    ViewSwitch& operator=(const ViewSwitch&) = delete;

    GLView* previousView() const { return m_previousView; }

private:
    GLView* m_previousView;
    WndWindow* m_previousContext;
};

EventDispatcher* dispatcher()
{
    return getDirectorServices()->getEventDispatcher();
}

void startLayer()
{
    wndInit();
    s_layerStarted = true;
}

} // namespace

// The window layer's callbacks: each finds the view of its window.
struct GLViewImplCallbacks {
    static void onError(int code, const char* description)
    {
        const auto& views = GLViewRegistry::views();
        if (views.empty())
            return;
        GLViewImpl* view = views.front();
        const char* text = code == WND_API_UNAVAILABLE ? "你的显卡驱动不支持 OpenGL 2.0,请更新显卡驱动再尝试!" : description;
        char line[1024];
        // While the view is still being created the errors collect for its
        // failure box.
        if (view->m_window) {
            std::snprintf(line, sizeof line, "MORVIKError #%d Happen, %s", code, text);
            view->m_lastError = line;
        } else {
            std::snprintf(line, sizeof line, "MORVIKError #%d Happen, %s\n", code, text);
            view->m_lastError += line;
        }
    }

    static int onHitTest(WndWindow* window, int x, int y)
    {
        GLViewImpl* view = GLViewRegistry::find(window);
        return view ? view->hitTest(x, y) : 0;
    }

    static void onCaptionDoubleClick(WndWindow* window)
    {
        for (GLViewImpl* view : GLViewRegistry::views()) {
            if (view->m_window == window)
                view->toggleMaximize(window);
        }
    }

    static void onShadowPaint(os::NativeWindow shadow)
    {
        GLViewImpl* view = GLViewRegistry::findByShadow(shadow);
        if (!view)
            return;
        const Size size = view->getWindowSize();
        view->m_shadow->paintFocused(static_cast<int>(size.width), static_cast<int>(size.height));
    }

    // Runs the handler on the view of the window, when there is one.
    template <typename Handler>
    static void route(WndWindow* window, Handler handler)
    {
        if (GLViewImpl* view = GLViewRegistry::find(window))
            handler(view);
    }

    static void install(WndWindow* window)
    {
        wndSetMouseButtonCallback(window, [](WndWindow* w, int button, int action, int) {
            route(w, [&](GLViewImpl* view) { view->onMouseButton(button, action); });
        });
        wndSetCursorPosCallback(window, [](WndWindow* w, double x, double y) {
            route(w, [&](GLViewImpl* view) { view->onCursorPos(x, y); });
        });
        wndSetCursorEnterCallback(window, [](WndWindow* w, int entered) {
            route(w, [&](GLViewImpl* view) { view->onCursorEnter(entered != 0); });
        });
        wndSetScrollCallback(window, [](WndWindow* w, double x, double y) {
            route(w, [&](GLViewImpl* view) { view->onScroll(x, y); });
        });
        wndSetCharCallback(window, [](WndWindow* w, unsigned int codepoint) {
            route(w, [&](GLViewImpl* view) { view->onChar(codepoint); });
        });
        wndSetKeyCallback(window, [](WndWindow* w, int key, int, int action, int) {
            route(w, [&](GLViewImpl* view) { view->onKey(key, action); });
        });
        wndSetWindowPosCallback(window, [](WndWindow* w, int x, int y) {
            route(w, [&](GLViewImpl* view) { view->onWindowPos(x, y); });
        });
        wndSetWindowSizeCallback(window, [](WndWindow* w, int width, int height) {
            route(w, [&](GLViewImpl* view) { view->onWindowSize(width, height); });
        });
        wndSetWindowIconifyCallback(window, [](WndWindow* w, int iconified) {
            route(w, [&](GLViewImpl* view) { view->onIconify(iconified != 0); });
        });
        wndSetWindowFocusCallback(window, [](WndWindow* w, int focused) {
            route(w, [&](GLViewImpl* view) { view->onFocus(focused != 0); });
        });
        wndSetWindowCloseCallback(window, [](WndWindow* w) { route(w, [](GLViewImpl* view) { view->onClose(); }); });
        wndSetHitTestCallback(window, onHitTest);
        wndSetCaptionDoubleClickCallback(window, onCaptionDoubleClick);
    }

    // Only the main window takes copy data.
    static void installCopyData(WndWindow* window)
    {
        wndSetCopyDataCallback(window, [](WndWindow* w, unsigned long dataWord, unsigned int size, const void* data) {
            route(w, [&](GLViewImpl* view) { view->onCopyData(dataWord, size, data); });
        });
    }
};

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable, const Size& maxSize, const Size& minSize)
{
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, rect, frameZoomFactor, resizable, maxSize, minSize)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl::GLViewImpl()
    : m_shadow(std::make_unique<WindowShadow>())
{
    m_viewName = "engine";
    GLViewRegistry::add(this);
    if (!s_layerStarted) {
        wndSetErrorCallback(GLViewImplCallbacks::onError);
        startLayer();
    }
}

GLViewImpl::~GLViewImpl()
{
    GLViewRegistry::remove(this);
    if (s_logView == this) {
        setLogWindowHook(nullptr);
        s_logView = nullptr;
    }
    m_channel.reset();
    // The shadow lives on the layer's connection: it goes first.
    m_shadow.reset();
    if (m_window)
        wndDestroyWindow(m_window);
    if (!m_isSubWindow) {
        wndTerminate();
        s_layerStarted = false;
        s_firstWindow = nullptr;
        s_cursors.clear();
    }
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                              const Size& maxSize, const Size& minSize)
{
    setViewName(viewName);
    m_frameZoomFactor = frameZoomFactor;

    const GLContextAttrs& attrs = getGLContextAttrs();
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

    const int neededWidth = static_cast<int>(rect.size.width * m_frameZoomFactor);
    const int neededHeight = static_cast<int>(rect.size.height * m_frameZoomFactor);
    if (s_firstWindow) {
        m_window = wndCreateWindow(neededWidth, neededHeight, viewName.c_str(), nullptr, s_firstWindow);
        m_isSubWindow = true;
    } else {
        m_window = wndCreateWindow(neededWidth, neededHeight, viewName.c_str(), nullptr, nullptr);
        s_firstWindow = m_window;
        wndMakeContextCurrent(m_window);
    }
    if (!m_window) {
        const std::string text =
            m_lastError.empty() ? std::string("无法创建窗口:\n") : "无法创建窗口!因为:\n" + m_lastError;
        messageBox(text.c_str(), "启动程序失败");
        return false;
    }

    int x = 0, y = 0;
    wndGetWindowPos(m_window, &x, &y);
    m_shadow->create(x - SHADOW, y - SHADOW, neededWidth + 2 * SHADOW, neededHeight + 2 * SHADOW);
    wndSetPaintCallback(GLViewImplCallbacks::onShadowPaint);

    if (m_isSubWindow) {
        m_shadow->hide();
    } else {
        wndShowWindow(m_window);
        GLViewImplCallbacks::installCopyData(m_window);
        openMessageChannel();
        s_logView = this;
        setLogWindowHook(sendLogLineToMainView);
        m_shadow->placeBelow(m_window);
    }

    Rect frame = rect;
    int clientWidth = 0, clientHeight = 0;
    wndGetWindowSize(m_window, &clientWidth, &clientHeight);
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
        char text[256];
        std::snprintf(text, sizeof text,
                      "本程序需要 OpenGL 1.5 或以上版本才能运行 (当前显卡 OpenGL 版本是 %s). "
                      "请尝试升级显卡驱动后以解决此问题.",
                      version ? version : "");
        messageBox(text, "OpenGL 版本太低");
        return false;
    }
    initGlew();
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);

    if (!m_isSubWindow)
        centerWindow();
    return true;
}

bool GLViewImpl::initGlew()
{
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        messageBox(reinterpret_cast<const char*>(glewGetErrorString(result)), "OpenGL error");
        return false;
    }
    if (GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader)
        log("Ready for GLSL");
    else
        log("Not totally ready :(");
    if (glewIsSupported("GL_VERSION_2_0"))
        log("Ready for OpenGL 2.0");
    else
        log("OpenGL 2.0 not supported");

    if (glGenFramebuffers)
        return true;
    log("OpenGL: glGenFramebuffers is nullptr, try to detect an extension");
    bool supported = true;
    if (GLEW_ARB_framebuffer_object) {
        // The extension's entry points carry the core names: loaded already.
        log("OpenGL: ARB_framebuffer_object is supported");
        supported = glGenFramebuffers != nullptr;
    } else if (GLEW_EXT_framebuffer_object) {
        log("OpenGL: EXT_framebuffer_object is supported");
        glIsRenderbuffer = glIsRenderbufferEXT;
        glBindRenderbuffer = glBindRenderbufferEXT;
        glDeleteRenderbuffers = glDeleteRenderbuffersEXT;
        glGenRenderbuffers = glGenRenderbuffersEXT;
        glRenderbufferStorage = glRenderbufferStorageEXT;
        glGetRenderbufferParameteriv = glGetRenderbufferParameterivEXT;
        glIsFramebuffer = glIsFramebufferEXT;
        glBindFramebuffer = glBindFramebufferEXT;
        glDeleteFramebuffers = glDeleteFramebuffersEXT;
        glGenFramebuffers = glGenFramebuffersEXT;
        glCheckFramebufferStatus = glCheckFramebufferStatusEXT;
        glFramebufferTexture1D = glFramebufferTexture1DEXT;
        glFramebufferTexture2D = glFramebufferTexture2DEXT;
        glFramebufferTexture3D = glFramebufferTexture3DEXT;
        glFramebufferRenderbuffer = glFramebufferRenderbufferEXT;
        glGetFramebufferAttachmentParameteriv = glGetFramebufferAttachmentParameterivEXT;
        glGenerateMipmap = glGenerateMipmapEXT;
    } else {
        log("OpenGL: No framebuffers extension is supported");
        log("OpenGL: Any call to Fbo will crash!");
        supported = false;
    }
    if (!supported)
        messageBox("您的显卡不支持帧缓冲,请更新显卡驱动以尝试解决此问题.", "OpenGL错误");
    return supported;
}

void GLViewImpl::openMessageChannel()
{
    m_channel = std::make_unique<os::MessageChannel>();
    const bool opened = m_channel->open(os::MAIN_WINDOW_CLASS, [this](const os::ChannelMessage& message) {
        if (message.kind != os::ChannelMessage::Kind::CopyData || !m_window)
            return std::int64_t(0);
        wndDeliverCopyData(m_window, message.id, static_cast<unsigned int>(message.bytes.size()),
                           message.bytes.data());
        return std::int64_t(1);
    });
    if (!opened) {
        log("The main window takes no messages from other programs: its channel cannot be opened");
        m_channel.reset();
    }
}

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
    WndCursor*& cursor = s_cursors[shape];
    if (!cursor)
        cursor = wndCreateStandardCursor(shape);
    wndSetCursor(m_window, cursor);
}

bool GLViewImpl::isOpenGLReady()
{
    return m_window != nullptr;
}

void GLViewImpl::swapBuffers()
{
    if (m_window)
        wndSwapBuffers(m_window);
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

void GLViewImpl::pollEvents()
{
    wndPollEvents();
    if (m_channel)
        m_channel->poll();
}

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

void GLViewImpl::setViewPortInPoints(float x, float y, float w, float h)
{
    GLView::setViewPortInPoints(x, y, w, h, pixelFactor());
}

void GLViewImpl::setScissorInPoints(float x, float y, float w, float h)
{
    GLView::setScissorInPoints(x, y, w, h, pixelFactor());
}

Rect GLViewImpl::getScissorRect() const
{
    return GLView::getScissorRect(pixelFactor());
}

void GLViewImpl::setViewName(const std::string& viewName)
{
    GLView::setViewName(viewName);
    if (m_window)
        wndSetWindowTitle(m_window, viewName.c_str());
}

os::NativeWindow GLViewImpl::getWin32Window()
{
    return m_window ? wndGetNativeWindow(m_window) : 0;
}

void GLViewImpl::setWindowRect(const Rect& rect, bool centre)
{
    m_savedWindowRect = rect;
    if (!m_window)
        return;
    int x = static_cast<int>(rect.origin.x);
    int y = static_cast<int>(rect.origin.y);
    const int width = static_cast<int>(rect.size.width);
    const int height = static_cast<int>(rect.size.height);
    if (centre) {
        WndMonitor* monitor = wndGetPrimaryMonitor();
        if (!monitor)
            return;
        const WndVideoMode mode = wndGetVideoMode(monitor);
        x = (mode.width - width) / 2;
        y = (mode.height - height) / 2;
    }
    wndSetWindowMonitor(m_window, nullptr, x, y, width, height, -1);
}

void GLViewImpl::maximize()
{
    if (m_window)
        wndMaximizeWindow(m_window);
}

void GLViewImpl::minimize()
{
    if (m_window)
        wndIconifyWindow(m_window);
}

void GLViewImpl::restore()
{
    if (m_window)
        wndRestoreWindow(m_window);
}

void GLViewImpl::toggleMaximize(WndWindow* window)
{
    if (wndGetWindowAttrib(window, WND_MAXIMIZED))
        wndRestoreWindow(window);
    else
        wndMaximizeWindow(window);
}

bool GLViewImpl::isMaximized()
{
    return m_window && wndGetWindowAttrib(m_window, WND_MAXIMIZED) == 1;
}

void GLViewImpl::showMaximized()
{
    maximize();
}

void GLViewImpl::minimizeAndHide()
{
    if (!m_window)
        return;
    wndIconifyWindow(m_window);
    wndHideWindow(m_window);
}

void GLViewImpl::centerWindow()
{
    WndMonitor* monitor = wndGetPrimaryMonitor();
    if (!m_window || !monitor)
        return;
    const WndVideoMode mode = wndGetVideoMode(monitor);
    int width = 0, height = 0;
    wndGetWindowSize(m_window, &width, &height);
    wndSetWindowMonitor(m_window, nullptr, (mode.width - width) / 2, (mode.height - height) / 2, width, height, -1);
}

void GLViewImpl::enterFullMonitor()
{
    WndMonitor* monitor = wndGetPrimaryMonitor();
    if (!m_window || !monitor)
        return;
    m_isFullMonitor = true;
    int x = 0, y = 0, width = 0, height = 0;
    wndGetWindowPos(m_window, &x, &y);
    wndGetWindowSize(m_window, &width, &height);
    m_savedWindowRect.setRect(float(x), float(y), float(width), float(height));
    const WndVideoMode mode = wndGetVideoMode(monitor);
    wndSetWindowMonitor(m_window, monitor, 0, 0, mode.width, mode.height, mode.refreshRate);
}

void GLViewImpl::exitFullMonitor()
{
    if (!m_window || !wndGetPrimaryMonitor())
        return;
    wndSetWindowMonitor(m_window, nullptr, static_cast<int>(m_savedWindowRect.origin.x),
                        static_cast<int>(m_savedWindowRect.origin.y), static_cast<int>(m_savedWindowRect.size.width),
                        static_cast<int>(m_savedWindowRect.size.height), -1);
    m_isFullMonitor = false;
}

void GLViewImpl::resizeCentered(int width, int height, bool resizable)
{
    WndMonitor* monitor = wndGetPrimaryMonitor();
    if (!m_window || !monitor)
        return;
    int x = 0, y = 0, currentWidth = 0, currentHeight = 0;
    wndGetWindowPos(m_window, &x, &y);
    wndGetWindowSize(m_window, &currentWidth, &currentHeight);
    m_savedWindowRect.setRect(float(x), float(y), float(currentWidth), float(currentHeight));
    if (resizable)
        wndSetWindowSizeLimits(m_window, 680, 520, 8000, 6000);
    else
        wndSetWindowSizeLimits(m_window, width, height, width, height);
    const WndVideoMode mode = wndGetVideoMode(monitor);
    wndSetWindowMonitor(m_window, nullptr, (mode.width - width) / 2, (mode.height - height) / 2, width, height, -1);
}

Size GLViewImpl::getWindowSize()
{
    if (!m_window)
        return Size(800, 600);
    int width = 0, height = 0;
    wndGetWindowSize(m_window, &width, &height);
    return Size(float(width), float(height));
}

Size GLViewImpl::getMonitorSize()
{
    if (s_monitorSize.width > 0)
        return s_monitorSize;
    if (!wndGetPrimaryMonitor() && !s_layerStarted)
        startLayer();
    if (WndMonitor* monitor = wndGetPrimaryMonitor()) {
        const WndVideoMode mode = wndGetVideoMode(monitor);
        s_monitorSize = Size(float(mode.width), float(mode.height));
    } else {
        s_monitorSize = Size(800, 600);
    }
    return s_monitorSize;
}

void GLViewImpl::onClose()
{
    if (m_window)
        wndSetWindowShouldClose(m_window, 0);
    dispatchToSelf(m_isSubWindow ? "glview_sub_window_onClose" : "glview_window_onClose");
}

int GLViewImpl::hitTest(int x, int y)
{
    if (!m_window)
        return 0;
    int width = 0, height = 0;
    wndGetWindowSize(m_window, &width, &height);
    const bool inCaptionWidth = x < width - m_captionRightMargin;
    // A maximised window can only be dragged by its caption band.
    if (isMaximized())
        return y <= m_captionHeight && inCaptionWidth ? WND_HIT_CAPTION : 0;
    if (y > m_borderWidth && y <= m_captionHeight && inCaptionWidth)
        return WND_HIT_CAPTION;
    const bool top = y < m_borderWidth;
    const bool bottom = y > height - m_borderWidth;
    if (x < m_borderWidth)
        return top ? WND_HIT_TOP_LEFT : bottom ? WND_HIT_BOTTOM_LEFT : WND_HIT_LEFT;
    if (x > width - m_borderWidth)
        return top ? WND_HIT_TOP_RIGHT : bottom ? WND_HIT_BOTTOM_RIGHT : WND_HIT_RIGHT;
    return top ? WND_HIT_TOP : bottom ? WND_HIT_BOTTOM : 0;
}

void GLViewImpl::onCursorEnter(bool entered)
{
    m_pointerOutside = !entered;
    // While a button is held the window keeps getting the pointer's moves.
    if (!entered && !m_captured)
        dispatchPointerGone();
}

void GLViewImpl::dispatchPointerGone()
{
    ViewSwitch scope(this, m_window);
    EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE, this);
    event.setCursorPosition(kCursorOutside, kCursorOutside);
    dispatcher()->dispatchEvent(&event, this);
}

Vec2 GLViewImpl::cursorInDesignPoints() const
{
    return Vec2((m_mouseX - m_viewPortRect.origin.x) / m_scaleX,
                (m_viewPortRect.origin.y + m_viewPortRect.size.height - m_mouseY) / m_scaleY);
}

void GLViewImpl::dispatchToSelf(const char* eventName, void* userData)
{
    dispatcher()->dispatchCustomEvent(this, eventName, userData);
}

void GLViewImpl::onMouseButton(int button, int action)
{
    ViewSwitch scope(this, m_window);
    if (button == WND_MOUSE_BUTTON_LEFT || button == WND_MOUSE_BUTTON_RIGHT) {
        intptr_t id = 0;
        if (action == WND_PRESS) {
            m_captured = true;
            if (m_viewPortRect.equals(Rect::ZERO) || m_viewPortRect.containsPoint(Vec2(m_mouseX, m_mouseY)))
                handleTouchesBegin(1, &id, &m_mouseX, &m_mouseY, button);
        } else if (action == WND_RELEASE && m_captured) {
            m_captured = false;
            handleTouchesEnd(1, &id, &m_mouseX, &m_mouseY, button);
        }
    }
    // A press dragged out of the window ends outside it.
    if (action == WND_RELEASE && !m_captured && m_pointerOutside)
        dispatchPointerGone();
    EventMouse::MouseEventType type;
    switch (action) {
    case WND_PRESS: type = EventMouse::MouseEventType::MOUSE_DOWN; break;
    case WND_RELEASE: type = EventMouse::MouseEventType::MOUSE_UP; break;
    case WND_DOUBLE_CLICK: type = EventMouse::MouseEventType::MOUSE_DOUBLE_CLICK; break;
    default: return;
    }
    const Vec2 cursor = cursorInDesignPoints();
    EventMouse event(type, this);
    event.setCursorPosition(cursor.x, cursor.y);
    event.setMouseButton(button);
    dispatcher()->dispatchEvent(&event, this);
}

void GLViewImpl::onCursorPos(double x, double y)
{
    ViewSwitch scope(this, m_window);
    m_mouseX = static_cast<float>(x / m_frameZoomFactor);
    m_mouseY = static_cast<float>(y / m_frameZoomFactor);
    if (m_captured) {
        intptr_t id = 0;
        handleTouchesMove(1, &id, &m_mouseX, &m_mouseY);
    }
    const Vec2 cursor = cursorInDesignPoints();
    EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE, this);
    event.setCursorPosition(cursor.x, cursor.y);
    if (wndGetMouseButton(m_window, WND_MOUSE_BUTTON_LEFT) == WND_PRESS)
        event.setMouseButton(EventMouse::kButtonLeft);
    else if (wndGetMouseButton(m_window, WND_MOUSE_BUTTON_RIGHT) == WND_PRESS)
        event.setMouseButton(EventMouse::kButtonRight);
    else if (wndGetMouseButton(m_window, WND_MOUSE_BUTTON_MIDDLE) == WND_PRESS)
        event.setMouseButton(EventMouse::kButtonMiddle);
    dispatcher()->dispatchEvent(&event, this);
    // Kept by the view that was current when the move began, which the
    // application asks while it checks what lies under the cursor.
    if (GLView* previous = scope.previousView())
        previous->setLastCursorPosition(cursor);
}

void GLViewImpl::onScroll(double x, double y)
{
    ViewSwitch scope(this, m_window);
    const Vec2 cursor = cursorInDesignPoints();
    EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL, this);
    event.setScrollData(static_cast<float>(x), -static_cast<float>(y));
    event.setCursorPosition(cursor.x, cursor.y);
    dispatcher()->dispatchEvent(&event, this);
}

void GLViewImpl::onChar(unsigned int codepoint)
{
    if (std::find(std::begin(FUNCTION_KEY_CHARACTERS), std::end(FUNCTION_KEY_CHARACTERS), codepoint) !=
        std::end(FUNCTION_KEY_CHARACTERS))
        return;
    std::string text;
    if (StringUtils::UTF32ToUTF8(std::u32string(1, static_cast<char32_t>(codepoint)), text))
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

void GLViewImpl::onKey(int key, int action)
{
    const EventKeyboard::KeyCode code = engineKeyCode(key);
    if (action != WND_REPEAT) {
        EventKeyboard event(code, action == WND_PRESS);
        dispatcher()->dispatchEvent(&event, this);
    }
    if (action == WND_RELEASE)
        return;
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    switch (code) {
    case EventKeyboard::KeyCode::KEY_ENTER:
    case EventKeyboard::KeyCode::KEY_KP_ENTER: ime->dispatchInsertText("\n", 1); break;
    case EventKeyboard::KeyCode::KEY_TAB: ime->dispatchInsertText("\t", 1); break;
    case EventKeyboard::KeyCode::KEY_BACKSPACE: ime->dispatchDeleteBackward(); break;
    case EventKeyboard::KeyCode::KEY_ESCAPE:
    case EventKeyboard::KeyCode::KEY_HOME:
    case EventKeyboard::KeyCode::KEY_DELETE:
    case EventKeyboard::KeyCode::KEY_END:
    case EventKeyboard::KeyCode::KEY_LEFT_ARROW:
    case EventKeyboard::KeyCode::KEY_RIGHT_ARROW: ime->dispatchControlKey(code); break;
    default: break;
    }
}

void GLViewImpl::onWindowPos(int x, int y)
{
    // The viewport returns to the whole window, in points.
    const Size size = getDirectorServices()->getWinSizeForView(this);
    setViewPortInPoints(0, 0, size.width, size.height);
    m_shadow->move(x - SHADOW, y - SHADOW);
}

void GLViewImpl::onWindowSize(int width, int height)
{
    if (width == 0 || height == 0 || m_resolutionPolicy == ResolutionPolicy::Unset)
        return;
    const int w = static_cast<int>(width / m_frameZoomFactor);
    const int h = static_cast<int>(height / m_frameZoomFactor);
    GLView* previous = getCurrentGLView();
    setCurrentGLView(this);
    setDesignResolutionSize(float(w), float(h), m_resolutionPolicy);
    // The window has this size already: asking the server for it again
    // would answer with one more size change, and two sizes in flight (the
    // user's and an older one of the program's) would then chase each
    // other for ever.
    GLView::setFrameSize(float(w), float(h));
    if (m_isSubWindow) {
        dispatchToSelf("glview_sub_window_resized");
    } else {
        dispatchToSelf("glview_window_resized");
        dispatchToSelf("glview_window_resized_connect");
    }
    setCurrentGLView(previous);
    m_shadow->resize(width + 2 * SHADOW, height + 2 * SHADOW);
    const Size client = getWindowSize();
    m_shadow->paintFocused(static_cast<int>(client.width), static_cast<int>(client.height));
}

void GLViewImpl::onIconify(bool iconified)
{
    // The main window's minimise and restore concern the application
    // delegate (background and foreground), not the view's listeners.
    if (m_isSubWindow)
        dispatchToSelf(iconified ? "glview_sub_window_min" : "glview_sub_window_max");
}

void GLViewImpl::onFocus(bool focused)
{
    dispatchToSelf(focused ? "glview_window_focused" : "glview_window_unfocused");
    const Size client = getWindowSize();
    if (focused)
        m_shadow->paintFocused(static_cast<int>(client.width), static_cast<int>(client.height));
    else
        m_shadow->paintUnfocused(static_cast<int>(client.width), static_cast<int>(client.height));
    m_shadow->placeBelow(m_window);
}

void GLViewImpl::onCopyData(unsigned long dataWord, unsigned int size, const void* data)
{
    CopyDataRecord record{static_cast<std::uint32_t>(dataWord), size, data};
    dispatchToSelf("glview_window_onCopyData", &record);
}

} // namespace engine

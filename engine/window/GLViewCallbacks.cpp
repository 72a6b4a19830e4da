/*
 * Hands what the window layer reports, from mouse and keys to resizing and closing, to the view
 * that owns the window. The handlers keep no view pointer: each call looks the view up through
 * GLViewRegistry, so a window whose view has been unregistered is ignored.
 * GLViewImpl::initWithRect calls install for the window it creates, and installCopyData for the
 * main window alone.
 */
#include "engine/window/GLViewImplCallbacks.h"

#include "engine/window/GLViewImpl.h"
#include "engine/window/GLViewRegistry.h"
#include "engine/window/WindowShadow.h"
#include "engine/window/layer/WindowLayer.h"

namespace engine {

namespace {

// Runs the handler on the view of the window, when there is one.
template <typename Handler>
void route(WndWindow* window, Handler handler)
{
    if (GLViewImpl* view = GLViewRegistry::find(window))
        handler(view);
}

}  // namespace

// The layer needs an answer even for a window without a view: 0, which GLViewImpl::hitTest also
// returns for a point on neither caption nor border.
int GLViewImplCallbacks::onHitTest(WndWindow* window, int x, int y)
{
    GLViewImpl* view = GLViewRegistry::find(window);
    return view ? view->hitTest(x, y) : 0;
}

void GLViewImplCallbacks::onCaptionDoubleClick(WndWindow* window)
{
    for (GLViewImpl* view : GLViewRegistry::views()) {
        if (view->m_window == window)
            view->toggleMaximize(window);
    }
}

// The layer names the shadow's own window here, not the view's, so the lookup goes by shadow. The
// size handed on is the view's window size, without the margins that initWithRect adds when it
// creates the shadow.
void GLViewImplCallbacks::onShadowPaint(os::NativeWindow shadow)
{
    GLViewImpl* view = GLViewRegistry::findByShadow(shadow);
    if (!view)
        return;
    const Size size = view->getWindowSize();
    view->m_shadow->paintFocused(static_cast<int>(size.width), static_cast<int>(size.height));
}

void GLViewImplCallbacks::install(WndWindow* window)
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

// Must run before openMessageChannel and receiveLogLines, whose messages are both delivered as
// copy data to this window. The log line "ok" arrives with data word 1 and size 3, the closing
// zero counted.
void GLViewImplCallbacks::installCopyData(WndWindow* window)
{
    wndSetCopyDataCallback(window, [](WndWindow* w, unsigned long dataWord, unsigned int size, const void* data) {
        route(w, [&](GLViewImpl* view) { view->onCopyData(dataWord, size, data); });
    });
}

}  // namespace engine

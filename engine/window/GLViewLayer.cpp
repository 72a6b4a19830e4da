#include "engine/window/GLViewLayer.h"

#include "engine/window/GLViewImpl.h"
#include "engine/window/GLViewImplCallbacks.h"
#include "engine/window/GLViewRegistry.h"
#include "engine/window/layer/WindowLayer.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {

namespace {

// The first layer window a view created: every later window shares its
// context. Forgotten when the layer shuts down with the main view.
WndWindow* s_firstWindow = nullptr;
// Whether a view has started the window layer (and it has not been shut
// down since).
bool s_started = false;
// Why the layer could not start the last time it was tried.
std::string s_startError;
// One cursor per standard shape, kept until the layer shuts down.
std::map<int, WndCursor*> s_cursors;

// Mesa's software rasteriser spreads every draw over a thread per core;
// the program redraws small boxes, for which waking those threads costs
// more than they save (measured live with nine chart panes): unless the
// environment gives a count (LP_NUM_THREADS), it rasterises on the drawing
// thread. Read when the driver starts, so set before the first display.
void setSoftwareRasteriserThreads()
{
    setenv("LP_NUM_THREADS", "0", 0);
}

}  // namespace

bool GLViewLayer::start()
{
    if (s_started)
        return true;
    setSoftwareRasteriserThreads();
    wndSetErrorCallback(GLViewImplCallbacks::onError);
    s_startError.clear();
    s_started = wndInit();
    return s_started;
}

const std::string& GLViewLayer::startError()
{
    return s_startError;
}

bool GLViewLayer::isStarted()
{
    return s_started;
}

void GLViewLayer::stop()
{
    wndTerminate();
    s_started = false;
    s_firstWindow = nullptr;
    s_cursors.clear();
}

WndWindow* GLViewLayer::firstWindow()
{
    return s_firstWindow;
}

void GLViewLayer::setFirstWindow(WndWindow* window)
{
    s_firstWindow = window;
}

WndCursor* GLViewLayer::standardCursor(int shape)
{
    WndCursor*& cursor = s_cursors[shape];
    if (!cursor)
        cursor = wndCreateStandardCursor(shape);
    return cursor;
}

std::string GLViewLayer::noWindowText(const std::string& lastError)
{
    return lastError.empty() ? std::string("无法创建窗口:\n") : "无法创建窗口!因为:\n" + lastError;
}

std::string GLViewLayer::oldGLText(const char* version)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "本程序需要 OpenGL 1.5 或以上版本才能运行 (当前显卡 OpenGL 版本是 %s). "
                  "请尝试升级显卡驱动后以解决此问题.",
                  version ? version : "");
    return text;
}

void GLViewImplCallbacks::onError(int code, const char* description)
{
    // The layer tells why it cannot start in one error, before any window.
    if (!s_started) {
        s_startError = description;
        return;
    }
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

}  // namespace engine

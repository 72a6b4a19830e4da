#pragma once

// GoogleTest and the layer's test client first: Xlib's macros clash with them.
#include "engine/window/layer/LayerFixture.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/CurrentGLView.h"
#include "engine/director/Director.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/PoolManager.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"
#include "engine/window/GLViewImpl.h"
#include "engine/window/GLViewLayer.h"
#include "support/GLContextObjects.h"
#include "support/TempHome.h"

#include <sys/stat.h>

#include <chrono>

// Native views on an X server of the test's own (no window manager unless
// the test starts one), with a runtime folder of the test's own for the
// main window's message channel.
class NativeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        // A layer an earlier case left connected would make the windows on
        // that case's server, not on this one.
        wndTerminate();
        ASSERT_EQ(chmod(runtimeFolder.path().c_str(), 0700), 0);
        // The views' layer connects afresh, to this server: a case of
        // another fixture may have left it connected to the program's
        // shared one, where the test's client would not find the windows.
        engine::GLViewLayer::stop();
        director = engine::Director::getInstance();
    }

    void TearDown() override
    {
        dropGLContextObjects();
        // Further windows first: the main view takes the window layer down.
        // Each view's GL state mirrors go with it, as a window's own
        // clean-up does.
        for (auto view = views.rbegin(); view != views.rend(); ++view) {
            engine::GL::removeStateCacheForView(*view);
            engine::RenderState::StateBlock::removeDefaultForView(*view);
            (*view)->end();
        }
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        engine::Director::destroyInstance();
        engine::setCurrentGLView(nullptr);
    }

    // A view whose design resolution is its window's size, as the program
    // sets it up; the first one made is the Director's main view.
    engine::GLViewImpl* createView(int width, int height)
    {
        engine::GLViewImpl* view = engine::GLViewImpl::createWithRect(
            "test", engine::Rect(0, 0, float(width), float(height)), 1.0f, true, engine::Size(8000, 6000),
            engine::Size(100, 100));
        if (!view)
            return nullptr;
        view->retain();
        // The view's own requests are done before another client acts.
        XSync(wndGetNativeDisplay(), False);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        view->setDesignResolutionSize(float(width), float(height), engine::ResolutionPolicy::FitCover);
        if (views.empty())
            director->setOpenGLView(view);
        views.push_back(view);
        return view;
    }

    // Records the custom event's name whenever the view gets it.
    void listen(engine::GLView* view, const std::string& name)
    {
        director->getEventDispatcher()->addCustomEventListener(
            view, name, [this, name](engine::EventCustom*) { events.push_back(name); });
    }

    // Polls the main view (the layer and the channel) until the condition
    // holds; false when it never does within 30 s of real time (the window
    // manager answers late on a loaded machine).
    bool pumpUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            XSync(wndGetNativeDisplay(), False);
            views.front()->pollEvents();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            usleep(5000);
        }
    }

    // A few rounds of polling, for what must not happen.
    void pump()
    {
        for (int round = 0; round < 5; ++round) {
            XSync(wndGetNativeDisplay(), False);
            views.front()->pollEvents();
            usleep(2000);
        }
    }

    // Client position and size of a window as the server has them.
    std::vector<int> geometry(Window window)
    {
        int x, y, width, height;
        client->geometry(window, x, y, width, height);
        return {x, y, width, height};
    }

    PrivateXServer server;
    TempFolder runtimeFolder;
    ScopedEnv runtime{"XDG_RUNTIME_DIR", runtimeFolder.path().c_str()};
    std::unique_ptr<XClient> client = std::make_unique<XClient>();
    engine::Director* director = nullptr;
    std::vector<engine::GLViewImpl*> views;
    std::vector<std::string> events;
};

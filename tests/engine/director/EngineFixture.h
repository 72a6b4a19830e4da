#pragma once

#include "engine/core/CurrentGLView.h"
#include "engine/director/Director.h"
#include "engine/core/PoolManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/SubWindowBase.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StateBlock.h"
#include "support/FakeGLView.h"
#include "support/GLContextObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>


// Records what a visit hands to the renderer and when it is asked to draw.
class RecordingRenderer : public engine::Renderer {
public:
    void addCommand(engine::RenderCommand*) override { log.push_back("command"); }
    void render() override { log.push_back("render"); }

    std::vector<std::string> log;
};

// A further window as the Director sees it.
class FakeSubWindow : public engine::SubWindowBase {
public:
    explicit FakeSubWindow(engine::GLView* view) : view(view) {}

    engine::GLView* getGLView() const override { return view; }
    engine::Scene* getRunningScene() const override { return runningScene; }
    engine::Renderer* getRenderer() const override { return renderer; }
    engine::Size getWinSize() const override { return winSize; }
    engine::Size getWinSizeInPixels() const override { return engine::Size(winSize.width * 2, winSize.height * 2); }
    void setWinSize(int width, int height) override
    {
        winSize = engine::Size(float(width), float(height));
        setProjection(engine::Director::Projection::_2D);
    }
    void setWinSizeValue(const engine::Size& size) override { winSize = size; }
    engine::Director::Projection getProjection() const override { return projection; }
    void setProjection(engine::Director::Projection kind) override
    {
        projection = kind;
        calls.push_back("projection " + std::to_string(int(kind)));
    }
    engine::MatrixStacks& getMatrixStacks() override { return stacks; }
    void tick() override
    {
        calls.push_back("tick");
        if (onTick)
            onTick();
    }
    void requestClose() override { calls.push_back("close"); }
    void close() override
    {
        calls.push_back("closed now");
        engine::Director::getInstance()->removeSubWindow(this);
    }

    engine::GLView* view;
    engine::Scene* runningScene = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::Size winSize;
    engine::Director::Projection projection = engine::Director::Projection::_2D;
    engine::MatrixStacks stacks;
    // What the Director asked of this window, in order.
    std::vector<std::string> calls;
    std::function<void()> onTick;
};

// Every test starts with a fresh Director whose main view is fakeView(0),
// 800 x 600 points with the two-dimensional projection, and ends with the
// frame's autoreleased objects freed.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 8; ++i)
            fakeView(i)->reset();
        director = engine::Director::getInstance();
        director->setOpenGLView(mainView);
        mainView->setFrameSize(800, 600);
    }

    void TearDown() override
    {
        clearFrame();
        // A case without a window still fills the program caches (a camera's
        // depth brush asks for its program); programs made outside the next
        // case's context would draw nothing there.
        dropGLContextObjects();
        engine::GL::removeStateCacheForView(mainView);
        engine::RenderState::StateBlock::removeDefaultForView(mainView);
        engine::Director::destroyInstance();
        engine::setCurrentGLView(nullptr);
    }

    static void clearFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    FakeGLView* const mainView = fakeView(0);
    engine::Director* director = nullptr;
};

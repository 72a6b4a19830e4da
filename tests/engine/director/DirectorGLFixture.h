#pragma once

#include "support/GLContextObjects.h"
#include "support/GLWindows.h"

#include "EngineFixture.h"

#include "engine/core/PoolManager.h"
#include "engine/director/Director.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"

// A Director whose main view stands for a real window, whose context is
// current.
class DirectorGLTest : public GLWindowsTest {
protected:
    void SetUp() override
    {
        GLWindowsTest::SetUp();
        // The views outlive the cases: one that an earlier case took off the
        // screen or closed comes back as never used.
        for (int i = 0; i < 8; ++i)
            fakeView(i)->reset();
        ASSERT_NE(makeCurrentWindow(64, 64), nullptr);
        director = engine::Director::getInstance();
        director->setOpenGLView(mainView);
        director->setWinSizeForView(mainView, 64, 64);
    }
    void TearDown() override
    {
        dropGLContextObjects();
        engine::GL::removeStateCacheForView(mainView);
        engine::RenderState::StateBlock::removeDefaultForView(mainView);
        engine::Director::destroyInstance();
        engine::setCurrentGLView(nullptr);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        GLWindowsTest::TearDown();
    }

    engine::GLView* const mainView = fakeView(0);
    engine::Director* director = nullptr;
};


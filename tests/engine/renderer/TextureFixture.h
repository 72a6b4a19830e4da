#pragma once

// A Director whose main view stands for a real window with a current GL
// context (so that the GPU facts are known), and the default programs that
// textures take. The window layer starts and ends with each test, as in the
// renderer's tests of the same program. Pictures are written into a temporary
// folder.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <gtest/gtest.h>

#include "engine/window/layer/WindowLayer.h"
#include "support/FakeGLView.h"
#include "support/KeepGLDriver.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/PoolManager.h"
#include "engine/director/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/Texture2D.h"

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wndSetErrorCallback([](int code, const char* text) { ADD_FAILURE() << "window layer " << code << ": " << text; });
        ASSERT_TRUE(wndInit());
        window = wndCreateWindow(64, 64, "textures", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        wndMakeContextCurrent(window);
        mainView->reset();
        director = engine::Director::getInstance();
        director->setOpenGLView(mainView);
        director->setWinSizeForView(mainView, 64, 64);
    }

    void TearDown() override
    {
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::AUTO);
        clearFrame();
        engine::GLProgramCache::destroyInstance();
        engine::GL::removeStateCacheForView(mainView);
        engine::RenderState::StateBlock::removeDefaultForView(mainView);
        engine::Director::destroyInstance();
        engine::setCurrentGLView(nullptr);
        wndMakeContextCurrent(nullptr);
        wndTerminate();
    }

    static void clearFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A picture file in the temporary folder; its full path.
    std::string writePicture(const std::string& name, const Bytes& bytes)
    {
        return folder.write(name, std::string(bytes.begin(), bytes.end()));
    }

    // Level 0 of the texture as RGBA bytes, read back from GL.
    static Bytes readTexture(const engine::Texture2D* texture)
    {
        Bytes pixels(size_t(texture->getPixelsWide() * texture->getPixelsHigh() * 4));
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static GLint textureParameter(const engine::Texture2D* texture, GLenum name)
    {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    WndWindow* window = nullptr;
    FakeGLView* const mainView = fakeView(0);
    engine::Director* director = nullptr;
    TempFolder folder;
};

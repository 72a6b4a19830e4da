#pragma once

// A Director whose main view stands for a real window with a current GL
// context (so that the GPU facts are known), and the default programs that
// textures take. Pictures are written into a temporary folder.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include "support/FakeGLView.h"
#include "support/GLWindows.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/Director.h"
#include "engine/core/PoolManager.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/Texture2D.h"

class TextureTest : public GLWindowsTest {
protected:
    void SetUp() override
    {
        GLWindowsTest::SetUp();
        ASSERT_NE(makeCurrentWindow(64, 64), nullptr);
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
        GLWindowsTest::TearDown();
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

    FakeGLView* const mainView = fakeView(0);
    engine::Director* director = nullptr;
    TempFolder folder;
};

#pragma once

// Font tests that make atlas pages: a Director whose main view stands for a
// real window with a GL context. FreeType, the atlas cache and the bitmap-font
// cache start empty in every test.

#include "engine/renderer/TextureFixture.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontTestSupport.h"

#include <vector>

class FontGLTest : public TextureTest {
protected:
    void TearDown() override
    {
        engine::FontAtlasCache::purgeCachedData();
        engine::BMFontConfiguration::removeCache();
        clearFrame();
        engine::FontFreeType::shutdownFreeType();
        TextureTest::TearDown();
    }

    // The page as one byte per pixel (A8), or luminance and alpha (AI88).
    static std::vector<unsigned char> readPage(const engine::Texture2D* page, bool twoBytes = false)
    {
        std::vector<unsigned char> pixels(size_t(page->getPixelsWide() * page->getPixelsHigh() * (twoBytes ? 2 : 1)));
        glBindTexture(GL_TEXTURE_2D, page->getName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, twoBytes ? GL_LUMINANCE_ALPHA : GL_ALPHA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

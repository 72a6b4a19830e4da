/*
 * Checks that creating the Director supplies the shared texture cache and turns the default alpha
 * pixel format from AUTO into RGBA8888.
 */
#include "engine/director/Director.h"

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

namespace {

using engine::Texture2D;

TEST(DirectorTextures, TheDirectorOwnsTheCacheAndSetsTheDefaultPixelFormat)
{
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::AUTO);
    engine::Director* director = engine::Director::getInstance();
    ASSERT_NE(director->getTextureCache(), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance(), director->getTextureCache());
    // No configuration file names a format: pictures become RGBA8888.
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    engine::Director::destroyInstance();
    // The default format is class-wide and outlives the Director, so it is put back for later
    // tests.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::AUTO);
}

}  // namespace

/*
 * Loads small generated pictures through the TextureCache singleton, at once or on its loader
 * thread, and checks which requests share a texture. Pictures are written into a temporary folder
 * that is also a search path, so the same file can be asked for by full path or by bare name.
 * Asynchronous requests for uncached files are answered only while scheduler frames run, so those
 * tests run frames until a callback counter reaches its target. Requests for cached or missing
 * files are answered inside the call itself. The tests also cover nine-patch and ETC1 pictures,
 * dropped callbacks, the debug listing and restarting after the loader has quit.
 */
#include "TextureFixture.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using engine::Texture2D;
using engine::TextureCache;

// A 2 x 2 grey PNG.
Bytes greyPng(uint8_t value)
{
    PngPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.colorType = PNG_COLOR_TYPE_GRAY;
    // Grey takes one byte a pixel, so four bytes fill the 2 x 2 picture.
    picture.rows.assign(4, value);
    return pngBytes(picture);
}

// A 10 x 10 nine-patch PNG: markers on the top row at 3..6 and on the left
// column at 2..7.
Bytes ninePatchPng()
{
    PngPicture picture;
    picture.width = 10;
    picture.height = 10;
    picture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Everything starts transparent, and the markers set only the alpha byte, the last of each
    // pixel's four. On the top row x = 3 is byte 3 * 4 + 3 = 15; in the left column y = 2 is byte
    // 2 * 40 + 3 = 83.
    picture.rows.assign(10 * 10 * 4, 0);
    for (int x = 3; x <= 6; ++x)
        picture.rows[size_t(x * 4 + 3)] = 255;
    for (int y = 2; y <= 7; ++y)
        picture.rows[size_t(y * 10 * 4 + 3)] = 255;
    return pngBytes(picture);
}

// A 4 x 4 PKM picture of one ETC1 block.
Bytes pkmPicture()
{
    Bytes block;
    // Two 4-byte halves make the 8 bytes that ETC1 uses for a 4 x 4 block.
    putBigEndian(block, 0xFF000000u, 4);
    putBigEndian(block, 0, 4);
    return pkmBytes(4, 4, block);
}

class TextureCacheTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        cache = TextureCache::getInstance();
        ASSERT_NE(cache, nullptr);
        // Lets the tests name a picture as "b.png" and have it found in the temporary folder.
        engine::FileUtils::getInstance()->addSearchPath(folder.path(), true);
    }

    void TearDown() override
    {
        // FileUtils is a singleton that neither TearDown destroys, so the paths are emptied here
        // to keep this test's folder out of the next test.
        engine::FileUtils::getInstance()->setSearchPaths({});
        TextureTest::TearDown();
    }

    // Runs frames until the callback count reaches `count` (the loader
    // thread needs a moment per file).
    void runFramesUntil(const int& calls, int count)
    {
        // `calls` is a reference because the callbacks raise it while update() runs. The loop
        // gives up after 2000 frames, about ten seconds of sleeping, without reporting a failure,
        // so callers check the count or the result themselves.
        for (int frame = 0; frame < 2000 && calls < count; ++frame) {
            director->getScheduler()->update(1.0f / 60);
            if (calls < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TextureCache* cache = nullptr;
};

TEST_F(TextureCacheTest, OneTexturePerNameWithNearestFiltering)
{
    const std::string path = writePicture("a.png", greyPng(9));
    Texture2D* texture = cache->addImage(path, false);
    ASSERT_NE(texture, nullptr);
    // The second argument differs, yet the cached texture comes back and keeps the nearest
    // filtering of its first load, as checked below.
    EXPECT_EQ(cache->addImage(path, true), texture);
    EXPECT_EQ(cache->getTextureForKey(path), texture);
    EXPECT_EQ(cache->getTextureFilePath(texture), path);
    EXPECT_EQ(texture->getPath(), path);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");

    // A failed load returns null and leaves no entry behind, so the count stays at 1.
    EXPECT_EQ(cache->addImage(folder.path("missing.png"), false), nullptr);
    EXPECT_EQ(cache->addImage("missing.png", true), nullptr);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");
}

TEST_F(TextureCacheTest, RelativeNamesFindTexturesCachedUnderTheirFullPath)
{
    const std::string path = writePicture("b.png", greyPng(9));
    // With true the texture is stored under its full path, though it was asked for by its bare
    // name. Lookup and removal by bare name have to resolve to that same entry.
    Texture2D* texture = cache->addImage("b.png", true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->getTextureFilePath(texture), path);
    EXPECT_EQ(cache->getTextureForKey("b.png"), texture);
    cache->removeTextureForKey("b.png");
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
}

TEST_F(TextureCacheTest, NinePatchPicturesGetTheirInsets)
{
    const std::string path = writePicture("button.9.png", ninePatchPng());
    Texture2D* texture = cache->addImage(path, false);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->isContain9PatchInfo());
    // The markers run over x 3..6 and y 2..7 with both ends included, so the sizes are 6 - 3 + 1 =
    // 4 and 7 - 2 + 1 = 6.
    const engine::Rect insets = texture->getSpriteFrameCapInset(nullptr);
    EXPECT_FLOAT_EQ(insets.origin.x, 3);
    EXPECT_FLOAT_EQ(insets.origin.y, 2);
    EXPECT_FLOAT_EQ(insets.size.width, 4);
    EXPECT_FLOAT_EQ(insets.size.height, 6);

    // The same bytes under a name without ".9" give no insets: the file name decides, not the
    // pixels.
    const std::string plain = writePicture("button.png", ninePatchPng());
    EXPECT_FALSE(cache->addImage(plain, false)->isContain9PatchInfo());
}

TEST_F(TextureCacheTest, EtcPictureTakesItsAlphaCompanion)
{
    const std::string path = writePicture("pic.pkm", pkmPicture());
    // The companion's name is the picture's full name plus "@alpha". It must exist before
    // addImage, which looks for it while loading.
    writePicture("pic.pkm@alpha", pkmPicture());
    Texture2D* texture = cache->addImage(path, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->getAlphaTextureName(), 0u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    const std::string alone = writePicture("alone.pkm", pkmPicture());
    EXPECT_EQ(cache->addImage(alone, false)->getAlphaTextureName(), 0u);
}

TEST_F(TextureCacheTest, AsynchronousLoadGivesTheSameTextureAsASynchronousOne)
{
    const std::string path = writePicture("c.png", greyPng(50));
    int calls = 0;
    Texture2D* loaded = nullptr;
    cache->addImageAsync("c.png", [&](Texture2D* texture) {
        ++calls;
        loaded = texture;
    });
    // A file that is not cached yet is never answered inside the call; the callback waits for a
    // later frame.
    EXPECT_EQ(calls, 0);
    runFramesUntil(calls, 1);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(textureParameter(loaded, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(cache->addImage("c.png", true), loaded);

    // Cached under its full path: answered before returning.
    Texture2D* again = nullptr;
    cache->addImageAsync(path, [&](Texture2D* texture) { again = texture; });
    EXPECT_EQ(again, loaded);
    // Emptying the autorelease pool drops references that were only waiting for the end of the
    // frame. The one left is the cache's own, so the asynchronous load leaked none.
    clearFrame();
    EXPECT_EQ(loaded->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, SynchronousThenAsynchronousGivesOneTexture)
{
    // Loading with true stores the full path, which is the key the asynchronous request looks up.
    // It is therefore answered without running a frame.
    Texture2D* first = cache->addImage(writePicture("d.png", greyPng(1)), true);
    Texture2D* second = nullptr;
    cache->addImageAsync("d.png", [&](Texture2D* texture) { second = texture; });
    EXPECT_EQ(second, first);
}

TEST_F(TextureCacheTest, MissingFileIsAnsweredAtOnceWithNull)
{
    bool called = false;
    // Starts as a non-null address that is never read through, so a null afterwards can only have
    // come from the callback.
    Texture2D* result = reinterpret_cast<Texture2D*>(&called);
    cache->addImageAsync("none.png", [&](Texture2D* texture) {
        called = true;
        result = texture;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(result, nullptr);
}

TEST_F(TextureCacheTest, TwoRequestsForOneNewFileShareTheFirstTexture)
{
    writePicture("e.png", greyPng(3));
    int calls = 0;
    Texture2D* results[2] = {};
    // Both requests are made before any frame runs, so the second cannot find the first one's
    // texture in the cache yet. The two answers must still agree, with a single entry stored.
    cache->addImageAsync("e.png", [&](Texture2D* texture) { results[calls++] = texture; });
    cache->addImageAsync("e.png", [&](Texture2D* texture) { results[calls++] = texture; });
    runFramesUntil(calls, 2);
    ASSERT_EQ(calls, 2);
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");
}

TEST_F(TextureCacheTest, UnboundRequestsStillFillTheCache)
{
    writePicture("f.png", greyPng(4));
    writePicture("g.png", greyPng(5));
    int calls = 0;
    cache->addImageAsync("f.png", [&](Texture2D*) { ++calls; });
    cache->addImageAsync("g.png", [&](Texture2D*) { ++calls; });
    // Only the callback for "f.png" is dropped. Its file is still loaded and cached, and the
    // callback for "g.png" still runs, which makes `calls` 1.
    cache->unbindImageAsync("f.png");
    // This request is made last, so its answer is taken as the sign that the earlier ones have
    // been handled.
    int marker = 0;
    cache->addImageAsync("g.png", [&](Texture2D*) { ++marker; });
    runFramesUntil(marker, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(cache->getTextureForKey("f.png"), nullptr);

    cache->addImageAsync("h.png", [&](Texture2D*) { ++calls; });  // missing: answered at once
    EXPECT_EQ(calls, 2);
    writePicture("i.png", greyPng(6));
    cache->addImageAsync("i.png", [&](Texture2D*) { ++calls; });
    // Drops the callbacks registered so far but not the one added on the next line. So `marker`
    // reaches 2 while `calls` stays at 2.
    cache->unbindAllImageAsync();
    cache->addImageAsync("i.png", [&](Texture2D*) { ++marker; });
    runFramesUntil(marker, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_NE(cache->getTextureForKey("i.png"), nullptr);
}

TEST_F(TextureCacheTest, RelativeAndFullNamesAreTwoEntries)
{
    writePicture("j.png", greyPng(7));
    // With false the texture is stored under the name as given. The asynchronous request looks for
    // the full path, misses this entry and loads a second texture.
    Texture2D* byName = cache->addImage("j.png", false);
    ASSERT_NE(byName, nullptr);
    int calls = 0;
    Texture2D* byPath = nullptr;
    cache->addImageAsync("j.png", [&](Texture2D* texture) {
        ++calls;
        byPath = texture;
    });
    runFramesUntil(calls, 1);
    ASSERT_NE(byPath, nullptr);
    EXPECT_NE(byPath, byName);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 2>");
}

TEST_F(TextureCacheTest, InfoListsEveryTexture)
{
    const std::string path = writePicture("k.png", greyPng(8));
    Texture2D* texture = cache->addImage(path, false);
    ASSERT_NE(texture, nullptr);
    // The grey picture became RGBA8888, the Director's default.
    const std::string info = cache->getCachedTextureInfo();
    // A 2 x 2 picture at 32 bits a pixel takes 16 bytes, which is listed as 0 KB. The reference
    // count of 1 is the cache's own.
    EXPECT_NE(info.find("\"" + path + "\" rc=1 id=" + std::to_string(texture->getName()) + " 2 x 2 @ 32 bpp => 0 KB\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("TextureCache dumpDebugInfo: 1 textures, for 0 KB (0.00 MB)\n"), std::string::npos) << info;

    cache->removeAllTextures();
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");
}

TEST_F(TextureCacheTest, ImagesGivenDirectlyAreCachedUnderTheirKey)
{
    // The test owns this image and releases it at the end. The second addImageObject call with the
    // same key returns the cached texture.
    auto* image = new engine::Image;
    const Bytes png = greyPng(2);
    ASSERT_TRUE(image->initWithImageData(png.data(), ptrdiff_t(png.size())));
    Texture2D* texture = cache->addImageObject(image, "qr-code");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->addImageObject(image, "qr-code"), texture);
    EXPECT_EQ(cache->getTextureForKey("qr-code"), texture);
    image->release();
}

TEST_F(TextureCacheTest, QuittingDropsPendingRequestsAndALaterRequestStartsAgain)
{
    writePicture("l.png", greyPng(1));
    int calls = 0;
    cache->addImageAsync("l.png", [&](Texture2D*) { ++calls; });
    // Quitting discards the request, so the frame after it delivers nothing.
    cache->waitForQuit();
    director->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(calls, 0);

    // The same file is asked for again and must be loaded by a restarted loader. A count of 1, not
    // 2, shows that the discarded callback never comes back.
    cache->addImageAsync("l.png", [&](Texture2D*) { ++calls; });
    runFramesUntil(calls, 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace

#include "engine/renderer/TextureFixture.h"

#include "GifBytes.h"

#include "Classes/Gif/Bitmap.h"
#include "Classes/Gif/GIFMovie.h"
#include "Classes/Gif/InstantGif.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"

#include <string>

namespace {

using engine::Texture2D;

// Two frames of 100 ms on a 3 x 2 screen: red, then a green left column.
GifSpec twoFrames()
{
    GifSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.globalMap = {kRed, kGreen, kBlue};
    spec.frames = {solidFrame(0, 0, 3, 2, 0), solidFrame(0, 0, 1, 2, 1)};
    return spec;
}

// RGBA bytes of a 3 x 2 picture whose pixels are red but for the columns
// given in green.
Bytes picture(bool greenLeftColumn)
{
    Bytes pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.insert(pixels.end(), {uint8_t(greenLeftColumn && x == 0 ? 0 : 255),
                                         uint8_t(greenLeftColumn && x == 0 ? 255 : 0), 0, 255});
    return pixels;
}

class InstantGifTest : public TextureTest {
protected:
    std::string writeGif(const std::string& name, const GifSpec& spec)
    {
        return folder.write(name, gifBytes(spec));
    }
};

TEST_F(InstantGifTest, TheFirstFrameShowsAtOnceAndLaterFramesAsTimePasses)
{
    const std::string path = writeGif("two.gif", twoFrames());
    InstantGif* gif = InstantGif::create(path);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->getContentSize(), engine::Size(3, 2));
    Texture2D* first = gif->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(readTexture(first), picture(false));
    EXPECT_EQ(textureParameter(first, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_FALSE(first->hasPremultipliedAlpha());

    // 50 ms: still frame 0; a stall of 1.5 s is ignored; 60 ms more: frame 1.
    gif->update(0.05f);
    EXPECT_EQ(gif->getTexture(), first);
    gif->update(1.5f);
    EXPECT_EQ(gif->getMovie()->currentTime(), 50u);
    gif->update(0.06f);
    ASSERT_NE(gif->getTexture(), first);
    EXPECT_EQ(readTexture(gif->getTexture()), picture(true));
    // The sprite holds the only reference to its texture.
    EXPECT_EQ(gif->getTexture()->getReferenceCount(), 1u);
}

TEST_F(InstantGifTest, ARunningAnimationIsUpdatedEveryFrame)
{
    engine::Scene* scene = engine::Scene::create(mainView);
    director->pushScene(scene);
    director->setNextScene();
    InstantGif* gif = InstantGif::create(writeGif("two.gif", twoFrames()));
    ASSERT_NE(gif, nullptr);
    scene->addChild(gif);
    director->getScheduler()->update(0.11f);
    EXPECT_EQ(gif->getMovie()->getCurrentIndex(), 1);
    EXPECT_EQ(readTexture(gif->getTexture()), picture(true));
}

TEST_F(InstantGifTest, EverySpriteHasATextureKeyOfItsOwnThatGoesWithIt)
{
    const std::string path = writeGif("two.gif", twoFrames());
    InstantGif* first = InstantGif::create(path);
    InstantGif* second = InstantGif::create(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const uint32_t number = first->getInstanceNumber();
    EXPECT_EQ(second->getInstanceNumber(), number + 1);
    const std::string key = first->getGifFrameName(3);
    EXPECT_EQ(key, path + "_instant_" + std::to_string(number));
    EXPECT_EQ(second->getGifFrameName(0), path + "_instant_" + std::to_string(number + 1));

    // Asked to use the cache, the cached texture under the key comes back.
    engine::Image image;
    const Bytes pixels = picture(false);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), ptrdiff_t(pixels.size()), 3, 2, 8, false));
    engine::TextureCache* cache = director->getTextureCache();
    Texture2D* cached = cache->addImageObject(&image, key);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(first->createTexture(nullptr, 0, true), cached);
    EXPECT_EQ(cached->getReferenceCount(), 1u);

    // Without a usable canvas, or for frame -1, no texture is made.
    Bitmap empty;
    EXPECT_EQ(second->createTexture(&empty, 0, false), nullptr);
    const Bitmap* canvas = second->getMovie()->bitmap();
    EXPECT_EQ(second->createTexture(canvas, -1, false), nullptr);
    Texture2D* made = second->createTexture(canvas, 0, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cache->getTextureForKey(second->getGifFrameName(0)), nullptr);
    made->release();

    // The sprite takes its key out of the cache when it goes.
    clearFrame();
    EXPECT_EQ(cache->getTextureForKey(key), nullptr);
}

TEST_F(InstantGifTest, WhatIsNoGifOrCannotBeDecodedMakesNoSprite)
{
    const std::string whole = gifBytes(twoFrames());
    for (const std::string& bytes : {std::string("GIF8"), std::string("\x89PNG\r\n\x1a\n....."),
                                     whole.substr(0, whole.size() - 20)})
        EXPECT_EQ(InstantGif::create(folder.write("bad.gif", bytes)), nullptr) << bytes.size();
    EXPECT_EQ(InstantGif::create(folder.path("absent.gif")), nullptr);

    // A GIF of one frame is a still sprite.
    GifSpec still = twoFrames();
    still.frames.pop_back();
    InstantGif* gif = InstantGif::create(writeGif("still.gif", still));
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(readTexture(gif->getTexture()), picture(false));
}

}  // namespace

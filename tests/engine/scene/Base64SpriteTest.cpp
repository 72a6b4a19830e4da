/*
 * Checks that a picture given as base64 text becomes a sprite whose texture is cached under the
 * caller's key, and that unusable text gives null. Real pictures are encoded here first, so the
 * whole way back is covered.
 */
#include "engine/scene/SpriteFixture.h"

#include "engine/core/Base64.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Base64Sprite.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>

using namespace engine;

namespace {

std::string base64Of(const Bytes& bytes)
{
    // The encoder allocates the buffer and the caller frees it, so the text is copied into a
    // string first.
    char* text = nullptr;
    base64Encode(bytes.data(), unsigned(bytes.size()), &text);
    std::string result(text);
    std::free(text);
    return result;
}

using Base64SpriteTest = SpriteTest;

TEST_F(Base64SpriteTest, APictureIsDecodedOnceAndCachedUnderItsKey)
{
    PngPicture png;
    png.width = 4;
    png.height = 3;
    // 4 x 3 pixels of three bytes each.
    png.rows.assign(4 * 3 * 3, 90);
    Sprite* sprite = utils::createSpriteFromBase64Cached(base64Of(pngBytes(png)), "avatar:7");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 3));
    Texture2D* cached = TextureCache::getInstance()->getTextureForKey("avatar:7");
    EXPECT_EQ(sprite->getTexture(), cached);

    // Later calls with the key take the cached texture, whatever the text.
    Sprite* again = utils::createSpriteFromBase64Cached("", "avatar:7");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture(), cached);
}

TEST_F(Base64SpriteTest, TextThatIsNoPictureGivesNothing)
{
    // The failures may write to stderr; the output is caught and dropped, and the capture must be
    // closed before another can begin.
    testing::internal::CaptureStderr();
    EXPECT_EQ(utils::createSpriteFromBase64Cached("", "empty"), nullptr);
    EXPECT_EQ(utils::createSpriteFromBase64Cached(base64Of(Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'}), "text"), nullptr);
    EXPECT_EQ(utils::createSpriteFromBase64Cached("a=", "broken"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("text"), nullptr);
}

}  // namespace

/*
 * Tests how pictures, raw data and text become GL textures, mostly by uploading something small
 * and reading pixels and parameters back. Picture and Texture wrap the reference-counted engine
 * objects, so these are released even when an ASSERT leaves a test early. The default alpha pixel
 * format and the content scale factor are settings outside the texture, so tests that depend on
 * them set them just before the step concerned. Unusable input is expected to be reported by a
 * false return value.
 */
#include "TextureFixture.h"
#include "support/ReleaseFontConfiguration.h"

#include "engine/core/Configuration.h"
#include "engine/core/FontDefinition.h"
#include "engine/core/Image.h"

#include <gtest/gtest.h>

namespace {

using engine::Image;
using engine::Texture2D;
using PixelFormat = Texture2D::PixelFormat;

// A decoded picture, released at the end of the test.
class Picture {
public:
    // Decodes an encoded picture. A failed decode is reported but does not stop the test.
    explicit Picture(const Bytes& bytes) : image(new Image)
    {
        EXPECT_TRUE(image->initWithImageData(bytes.data(), ptrdiff_t(bytes.size())));
    }
    // Takes raw RGBA, so there must be width * height * 4 bytes.
    Picture(int width, int height, const Bytes& rgba) : image(new Image)
    {
        EXPECT_TRUE(image->initWithRawData(rgba.data(), ptrdiff_t(rgba.size()), width, height, 8, false));
    }
    ~Picture() { image->release(); }
    // A copy would release the same image a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    Image* image;
};

// A texture released at the end of the test.
struct Texture {
    Texture() : texture(new Texture2D) {}
    ~Texture() { texture->release(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture2D* operator->() const { return texture; }

    Texture2D* texture;
};

// The alignment is context state, not part of a texture, so this reads what the last upload left
// set.
GLint unpackAlignment()
{
    GLint value = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    return value;
}

using Texture2DTest = TextureTest;

TEST_F(Texture2DTest, PictureBecomesATextureOfItsPixels)
{
    const Bytes pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    Picture picture(2, 2, pixels);
    Texture texture;
    ASSERT_TRUE(texture->initWithImage(picture.image));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    // 1 means the picture fills the full width of the texture, without padding.
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1);
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_NE(texture->getGLProgram(), nullptr);
    EXPECT_EQ(readTexture(texture.texture), pixels);
    EXPECT_EQ(textureParameter(texture.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(texture.texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->getDescription(), "<Texture2D | Name = " + std::to_string(texture->getName()) +
                                             " | Dimensions = 2 x 2 | Coordinates = (1.00, 1.00)>");
}

TEST_F(Texture2DTest, DefaultAlphaFormatDecidesWhatColourPicturesBecome)
{
    Bytes colour;
    for (int i = 0; i < 16 * 8; ++i)
        colour.insert(colour.end(), {128, 128, 128});
    Picture jpeg(jpegBytes(16, 8, 3, colour));

    // AUTO keeps the picture's own format, here three bytes per pixel without alpha.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO);
    Texture kept;
    ASSERT_TRUE(kept->initWithImage(jpeg.image));
    EXPECT_EQ(kept->getPixelFormat(), PixelFormat::RGB888);

    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    Texture converted;
    ASSERT_TRUE(converted->initWithImage(jpeg.image));
    EXPECT_EQ(converted->getPixelFormat(), PixelFormat::RGBA8888);
    // Byte 3 is the alpha of the first pixel; the conversion fills it in as opaque.
    EXPECT_EQ(readTexture(converted.texture)[3], 255);
}

TEST_F(Texture2DTest, UnpackAlignmentFollowsTheRowLength)
{
    // Keeps three bytes per pixel. Converted to RGBA, a row would be 12 bytes and the odd length
    // tested here would be lost.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO);
    Picture rgb(tgaBytes(2, 3, 3, 24, false, Bytes(27, 7)));
    Texture odd;
    ASSERT_TRUE(odd->initWithImage(rgb.image));
    // A row is 3 * 3 = 9 bytes; of the alignments GL allows, 1, 2, 4 and 8, only 1 divides it.
    EXPECT_EQ(unpackAlignment(), 1);
    EXPECT_EQ(readTexture(odd.texture)[0], 7);

    Picture rgba(4, 4, Bytes(64, 1));
    Texture even;
    ASSERT_TRUE(even->initWithImage(rgba.image));
    // A row is 4 * 4 = 16 bytes, so the largest alignment, 8, fits.
    EXPECT_EQ(unpackAlignment(), 8);
}

TEST_F(Texture2DTest, PictureWiderThanTheGLAllowsGivesNoTexture)
{
    // One past the limit, whatever the limit is on the GL running the test; the height of 1 keeps
    // the buffer small.
    const int tooWide = engine::Configuration::getInstance()->getMaxTextureSize() + 1;
    Picture picture(tooWide, 1, Bytes(size_t(tooWide) * 4, 0));
    Texture texture;
    EXPECT_FALSE(texture->initWithImage(picture.image));
    EXPECT_EQ(texture->getName(), 0u);
}

TEST_F(Texture2DTest, FailedUploadReportsFailure)
{
    const Bytes pixels(16, 0);
    Texture texture;
    // A negative width, although the data would be right for a 2 by 2 picture.
    EXPECT_FALSE(texture->initWithData(pixels.data(), 16, PixelFormat::RGBA8888, -2, 2, engine::Size()));
    // A compressed level of the wrong length.
    EXPECT_FALSE(texture->initWithData(pixels.data(), 3, PixelFormat::S3TC_DXT1, 4, 4, engine::Size()));
    EXPECT_FALSE(texture->initWithData(pixels.data(), 16, PixelFormat::PVRTC4, 4, 4, engine::Size()));
    EXPECT_FALSE(texture->initWithMipmaps(nullptr, 0, PixelFormat::RGBA8888, 1, 1));
}

TEST_F(Texture2DTest, CompressedPicturesStayCompressedWhenTheGLSamplesThem)
{
    if (!engine::Configuration::getInstance()->supportsS3TC())
        GTEST_SKIP() << "the GL has no S3TC";
    // The eight bytes are one DXT1 block, which covers the whole 4 by 4 picture.
    Picture dds(ddsBytes("DXT1", 4, 4, 1, {0x00, 0xF8, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(dds.image->getRenderFormat(), PixelFormat::S3TC_DXT1);
    Texture texture;
    ASSERT_TRUE(texture->initWithImage(dds.image));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::S3TC_DXT1);
    const Bytes pixels = readTexture(texture.texture);
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{255, 0, 0, 255}));
}

TEST_F(Texture2DTest, MipmappedPicturesUploadEveryLevel)
{
    // Room for three levels at four bytes per pixel: 64 for 4 by 4, 16 for 2 by 2 and 4 for 1 by 1
    // make 84.
    Bytes data(84, 200);
    Picture pvr(pvr2Bytes(0x12, 4, 4, 84, data));
    Texture texture;
    ASSERT_TRUE(texture->initWithImage(pvr.image));
    EXPECT_TRUE(texture->hasMipmaps());
    // The minifying filter has to name the mipmaps, or the smaller levels would never be sampled.
    EXPECT_EQ(textureParameter(texture.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
}

TEST_F(Texture2DTest, ContentSizeIsInPoints)
{
    Picture picture(200, 100, Bytes(200 * 100 * 4, 0));
    Texture texture;
    ASSERT_TRUE(texture->initWithImage(picture.image));
    // Set after the texture was made, so the size in points must be worked out on request: 200 / 2
    // = 100 and 100 / 2 = 50. The size in pixels stays.
    director->setContentScaleFactor(2);
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 100);
    EXPECT_FLOAT_EQ(texture->getContentSize().height, 50);
    EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, 200);
}

TEST_F(Texture2DTest, FilteringChosenBeforeTheTextureExistsApplies)
{
    Texture texture;
    texture->setAliasTexParameters();
    // No GL texture exists yet, so the choice has to be remembered until the upload creates one.
    EXPECT_EQ(texture->getName(), 0u);
    Picture picture(1, 1, Bytes(4, 0));
    ASSERT_TRUE(texture->initWithImage(picture.image));
    EXPECT_EQ(textureParameter(texture.texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(textureParameter(texture.texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(Texture2DTest, UpdateReplacesARectangle)
{
    Picture picture(2, 1, Bytes(8, 0));
    Texture texture;
    // Without a GL texture there is nothing to update.
    EXPECT_FALSE(texture->updateWithData(nullptr, 0, 0, 1, 1));
    ASSERT_TRUE(texture->initWithImage(picture.image));
    const Bytes red = {255, 0, 0, 255};
    // One pixel at x 1, y 0: the left pixel must keep its zeros.
    EXPECT_TRUE(texture->updateWithData(red.data(), 1, 0, 1, 1));
    EXPECT_EQ(readTexture(texture.texture), (Bytes{0, 0, 0, 0, 255, 0, 0, 255}));
}

TEST_F(Texture2DTest, AlphaTextureMakesColoursPremultiplied)
{
    Texture texture;
    Texture alpha;
    Picture picture(1, 1, Bytes(4, 0));
    ASSERT_TRUE(alpha->initWithImage(picture.image));
    EXPECT_EQ(texture->getAlphaTextureName(), 0u);
    // Null is accepted when no alpha texture was set, and leaves the premultiplied flag off.
    texture->setAlphaTexture(nullptr);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    texture->setAlphaTexture(alpha.texture);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getAlphaTextureName(), alpha->getName());
}

TEST_F(Texture2DTest, CapInsetsOfTheTextureAndOfFrames)
{
    Texture texture;
    EXPECT_FALSE(texture->isContain9PatchInfo());
    // Serves only as a key: a distinct non-null address with no sprite frame behind it, so it must
    // not be dereferenced.
    auto* frame = reinterpret_cast<engine::SpriteFrame*>(&texture);
    // Null stands for the texture itself; its insets also answer for a frame that has none of its
    // own.
    texture->addSpriteFrameCapInset(nullptr, engine::Rect(1, 2, 3, 4));
    EXPECT_TRUE(texture->isContain9PatchInfo());
    EXPECT_FLOAT_EQ(texture->getSpriteFrameCapInset(frame).origin.y, 2);
    texture->addSpriteFrameCapInset(frame, engine::Rect(5, 6, 7, 8));
    EXPECT_FLOAT_EQ(texture->getSpriteFrameCapInset(frame).origin.y, 6);
    // Insets added for a frame leave those of the texture alone.
    EXPECT_FLOAT_EQ(texture->getSpriteFrameCapInset(nullptr).origin.y, 2);
}

TEST_F(Texture2DTest, TextTexture)
{
    engine::FontDefinition definition;
    definition.fontName = "DejaVu Sans";
    definition.fontSize = 20;
    definition.fontFillColor = engine::Color3B(0, 0, 255);
    Texture texture;
    ASSERT_TRUE(texture->initWithString("Quorvan", definition));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_GT(texture->getPixelsWide(), texture->getPixelsHigh());
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    const Bytes pixels = readTexture(texture.texture);
    // The fill colour is stored unscaled by alpha, in line with the premultiplied flag being off.
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 3), (Bytes{0, 0, 255}));

    // The box is in points: at a content scale factor of 2 it has twice
    // the pixels.
    definition.dimensions = engine::Size(50, 30);
    director->setContentScaleFactor(2);
    Texture scaled;
    ASSERT_TRUE(scaled->initWithString("Q", definition));
    // 50 * 2 = 100 wide and, below, 30 * 2 = 60 high; the box sets the size, not the single
    // letter.
    EXPECT_EQ(scaled->getPixelsWide(), 100);
    EXPECT_EQ(scaled->getPixelsHigh(), 60);

    Texture empty;
    EXPECT_FALSE(empty->initWithString("", definition));
    // An alignment value that is not accepted makes the call fail, just as the empty string does.
    definition.vertAlignment = engine::TextVAlignment(3);
    EXPECT_FALSE(empty->initWithString("Q", definition));
}

}  // namespace

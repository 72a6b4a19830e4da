/*
 * Builds particle systems from descriptions and checks where their texture comes from: picture
 * data packed into the description, a file in the description's folder, or a texture already
 * cached under the name. The helpers make a tiny PNG and wrap it as a description carries it,
 * compressed and then base64-encoded. A description that cannot be used yields a null system
 * rather than a half-built one.
 */
#include "PropertyList.h"
#include "engine/renderer/TextureFixture.h"

#include "engine/core/Base64.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "support/Gzip.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A 2 x 1 PNG: green, then blue.
std::string pngFile()
{
    // Six bytes make two pixels of three channels each. The height is left at the picture's
    // default, which the tests read back as 1.
    PngPicture picture;
    picture.width = 2;
    picture.rows = {0, 255, 0, 0, 0, 255};
    const Bytes bytes = pngBytes(picture);
    return std::string(bytes.begin(), bytes.end());
}

std::string base64(const std::vector<uint8_t>& bytes)
{
    // base64Encode allocates the text and leaves it to the caller, who copies it by its length and
    // then gives it back with free.
    char* text = nullptr;
    const unsigned int length = base64Encode(bytes.data(), unsigned(bytes.size()), &text);
    std::string out(text, length);
    std::free(text);
    return out;
}

// Descriptions whose textures are files or pictures written into them.
class ParticleDescriptionTest : public TextureTest {};

// No file called missing.png is written, so the texture can come only from the packed data. The
// broken strings further down fail at successive stages: "%%%" is not base64, the bytes 1, 2, 3
// decode but do not unpack, and the last one unpacks to something that is no picture.
TEST_F(ParticleDescriptionTest, APictureInTheDescriptionIsDecodedAndCachedUnderTheFilesName)
{
    const std::string packed = base64(compressed(pngFile()));
    const std::string file = "effects/open.plist";
    ParticleSystemQuad* system = ParticleSystemQuad::create(file, plist({{"maxParticles", "10"},
                                                                         {"emitterType", "0"},
                                                                         {"particleLifespan", "1"},
                                                                         {"blendFuncSource", "1"},
                                                                         {"blendFuncDestination", "771"},
                                                                         {"textureFileName", "missing.png"},
                                                                         {"textureImageData", packed}}));
    ASSERT_NE(system, nullptr);
    Texture2D* texture = system->getTexture();
    ASSERT_NE(texture, nullptr);
    // The cache key is the description's path followed directly by the picture's path in the same
    // folder.
    EXPECT_EQ(director->getTextureCache()->getTextureForKey(file + "effects/missing.png"), texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    // A straight-alpha texture turns the premultiplied pair into (770, 771).
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{770, 771}));

    // Damaged picture data refuses the description; empty data leaves the
    // system without a texture.
    for (const std::string& broken : {std::string("%%%"), base64({1, 2, 3}), base64(compressed("not a picture"))})
        EXPECT_EQ(ParticleSystemQuad::create(file, plist({{"maxParticles", "1"}, {"textureImageData", broken}})),
                  nullptr);
    ParticleSystemQuad* bare =
        ParticleSystemQuad::create(file, plist({{"maxParticles", "1"}, {"textureImageData", ""}}));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
}

TEST_F(ParticleDescriptionTest, TheTextureFileIsLookedForBesideTheDescription)
{
    folder.write("dot.png", pngFile());
    const std::string description = folder.path("fire.plist");
    // Only dot.png beside fire.plist exists. The second name points to a folder that was not made,
    // yet its last part is found in the description's own folder.
    for (const char* name : {"dot.png", "elsewhere/dot.png"}) {
        ParticleSystemQuad* system = ParticleSystemQuad::create(
            description, plist({{"maxParticles", "3"}, {"particleLifespan", "1"}, {"textureFileName", name}}));
        ASSERT_NE(system, nullptr) << name;
        ASSERT_NE(system->getTexture(), nullptr) << name;
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 2);
    }
    // The pop-up notice is back as it was.
    EXPECT_TRUE(FileUtils::getInstance()->isPopupNotify());
}

// A resource pack's picture is cached under its name and is no file: a
// description read from the pack finds it in its folder all the same.
TEST_F(ParticleDescriptionTest, ATextureCachedUnderItsNameIsTakenFromTheCache)
{
    auto* image = new Image();
    const std::string png = pngFile();
    ASSERT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), ptrdiff_t(png.size())));
    // The key is the folder handed to createWithDictionary below joined with the texture's file
    // name, "res/particle/" and "dot.png"; with any other key the lookup would miss. The image may
    // be released afterwards, as the texture no longer needs it.
    Texture2D* cached = director->getTextureCache()->addImageObject(image, "res/particle/dot.png");
    image->release();
    ASSERT_NE(cached, nullptr);

    const ValueMap description{
        {"maxParticles", Value(4)}, {"particleLifespan", Value(1)}, {"textureFileName", Value("dot.png")}};
    ParticleSystemQuad* system = ParticleSystemQuad::createWithDictionary(description, "res/particle/");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), cached);
    EXPECT_EQ(system->getTotalParticles(), 4);
    // An empty dictionary describes no system and is refused.
    EXPECT_EQ(ParticleSystemQuad::createWithDictionary(ValueMap{}, "res/particle/"), nullptr);
}

}  // namespace

/*
 * Checks which requests FontAtlasCache answers with an atlas it already has, and who owns the
 * result. A request returns a reference to the atlas stored under a key built from its source and
 * settings; releaseFontAtlas gives one back, and with the last one the entry goes. Requests that
 * fail store nothing. Purging empties the cache but leaves the callers their references, so the
 * tests pair requests with releaseFontAtlas, except after a purge, when they release the old
 * atlases directly.
 */
#include "engine/scene/FontGLFixture.h"

#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Value.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/TTFConfig.h"

#include <string>
#include <vector>

using engine::FontAtlas;
using engine::FontAtlasCache;
using engine::FontFreeType;
using engine::GlyphCollection;
using engine::TTFConfig;

namespace {

class FontAtlasCacheTest : public FontGLTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the font is registered on top of it.
        FontGLTest::SetUp();
        registerFont("mem/latin.ttf", latinSpec());
    }

    void TearDown() override
    {
        // FileUtils is a shared instance, so an alias left in it could change how later tests
        // resolve file names. Resetting it here also covers a test that an ASSERT ended early.
        engine::FileUtils::getInstance()->setFilenameLookupDictionary(engine::ValueMap());
        FontGLTest::TearDown();
    }

    // The page-0 image of a grid picture of the size.
    std::string writeGrid(const std::string& name, int width, int height)
    {
        // A plain RGBA fill is enough, since the tests use only the picture's size and identity.
        // The result is the path to request it by.
        PngPicture picture;
        picture.width = width;
        picture.height = height;
        picture.colorType = PNG_COLOR_TYPE_RGBA;
        picture.rows.assign(size_t(width * height * 4), 200);
        return writePicture(name, pngBytes(picture));
    }
};

TEST_F(FontAtlasCacheTest, LabelsOfOneFontAndSizeShareOneAtlasUntilTheLastGivesItBack)
{
    const TTFConfig config("mem/latin.ttf", 14);
    FontAtlas* first = FontAtlasCache::getFontAtlasTTF(config);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    FontAtlas* second = FontAtlasCache::getFontAtlasTTF(config);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Marks the shared atlas, so that later requests can be told apart: the same atlas still has
    // the letter, a new one does not.
    first->prepareLetterDefinitions(u"A");

    // first, second and third are the same pointer, so only the number of releases counts. From
    // here the references go from 2 to 1, back to 2 with the third request, then to 1 and 0.
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(first));
    FontAtlas* third = FontAtlasCache::getFontAtlasTTF(config);
    EXPECT_EQ(third, first);
    EXPECT_TRUE(hasDefinition(*third, u'A'));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(third));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(second));
    clearFrame();

    // The last one gone, the next request starts a new atlas.
    FontAtlas* fresh = FontAtlasCache::getFontAtlasTTF(config);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getReferenceCount(), 1u);
    // The letter is tested and not the address, because a new atlas may be placed where the freed
    // one was.
    EXPECT_FALSE(hasDefinition(*fresh, u'A'));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(fresh));
}

TEST_F(FontAtlasCacheTest, TheKeyIsSizeToTwoDecimalsOutlineDistanceFieldAndFile)
{
    // alias.ttf now resolves to the registered font; the alias row below matches only if the key
    // uses the resolved name.
    engine::ValueMap lookup;
    lookup["alias.ttf"] = engine::Value("mem/latin.ttf");
    engine::FileUtils::getInstance()->setFilenameLookupDictionary(lookup);

    // Sizes enter the key with two decimals: 14.004 counts as 14.00 and matches 14, while 14.01
    // stays apart. In the longer configs the arguments after nullptr are the distance field, the
    // outline size and four style flags.
    const struct {
        const char* name;
        TTFConfig first;
        TTFConfig second;
        bool shared;
    } cases[] = {
        {"same config", TTFConfig("mem/latin.ttf", 14), TTFConfig("mem/latin.ttf", 14), true},
        {"sizes equal to two decimals", TTFConfig("mem/latin.ttf", 14), TTFConfig("mem/latin.ttf", 14.004f), true},
        {"sizes apart", TTFConfig("mem/latin.ttf", 14), TTFConfig("mem/latin.ttf", 14.01f), false},
        {"outline", TTFConfig("mem/latin.ttf", 14), TTFConfig("mem/latin.ttf", 14, GlyphCollection::DYNAMIC, nullptr,
                                                              false, 2),
         false},
        {"distance field", TTFConfig("mem/latin.ttf", 14),
         TTFConfig("mem/latin.ttf", 14, GlyphCollection::DYNAMIC, nullptr, true), false},
        {"an outline turns the distance field off",
         TTFConfig("mem/latin.ttf", 14, GlyphCollection::DYNAMIC, nullptr, false, 2),
         TTFConfig("mem/latin.ttf", 14, GlyphCollection::DYNAMIC, nullptr, true, 2), true},
        {"the lookup dictionary names the file", TTFConfig("mem/latin.ttf", 14), TTFConfig("alias.ttf", 14), true},
        {"the style flags are the label's", TTFConfig("mem/latin.ttf", 14),
         TTFConfig("mem/latin.ttf", 14, GlyphCollection::DYNAMIC, nullptr, false, 0, true, true, true, true), true},
    };
    for (const auto& c : cases) {
        FontAtlas* first = FontAtlasCache::getFontAtlasTTF(c.first);
        // Both atlases are held at the same time, so equal pointers can only mean one shared
        // atlas.
        FontAtlas* second = FontAtlasCache::getFontAtlasTTF(c.second);
        ASSERT_TRUE(first && second) << c.name;
        EXPECT_EQ(first == second, c.shared) << c.name;
        // A shared atlas is released twice here, once for each request, so that the next row
        // starts without it.
        FontAtlasCache::releaseFontAtlas(first);
        FontAtlasCache::releaseFontAtlas(second);
        clearFrame();
    }

    // Equal keys do not show which of the two effects was dropped, so here the font itself is
    // asked: the outline stays.
    const TTFConfig both("mem/latin.ttf", 14, GlyphCollection::DYNAMIC, nullptr, true, 2);
    FontAtlas* outlined = FontAtlasCache::getFontAtlasTTF(both);
    ASSERT_TRUE(outlined);
    auto* font = static_cast<FontFreeType*>(outlined->getFont());
    EXPECT_FALSE(font->isDistanceFieldEnabled());
    EXPECT_EQ(font->getOutlineSize(), 2);
    FontAtlasCache::releaseFontAtlas(outlined);
}

TEST_F(FontAtlasCacheTest, OnlyAtlasesOfTheCacheAreGivenBack)
{
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(nullptr));
    FontFreeType* font = FontFreeType::create("mem/latin.ttf", 14, GlyphCollection::DYNAMIC, nullptr);
    ASSERT_TRUE(font);
    FontAtlas* own = font->createFontAtlas();
    ASSERT_TRUE(own);
    // The font made this atlas directly and the cache does not know it, so the call returns false
    // and takes no reference. The test has to release its own.
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(own));
    EXPECT_EQ(own->getReferenceCount(), 1u);
    own->release();
}

TEST_F(FontAtlasCacheTest, AFontThatCannotBeMadeLeavesNothingCached)
{
    LogCapture log;
    EXPECT_EQ(FontAtlasCache::getFontAtlasTTF(TTFConfig(folder.path("missing.ttf"), 14)), nullptr);
    // This file can be loaded; the size of zero is what makes the request fail.
    EXPECT_EQ(FontAtlasCache::getFontAtlasTTF(TTFConfig("mem/latin.ttf", 0)), nullptr);
    EXPECT_EQ(FontAtlasCache::getFontAtlasCharMap(folder.path("missing.png"), 8, 8, 32), nullptr);
    EXPECT_EQ(FontAtlasCache::getFontAtlasFNT(folder.path("missing.fnt"), engine::Vec2::ZERO), nullptr);
    const std::string logged = log.text();
    EXPECT_NE(logged.find("missing.ttf"), std::string::npos);
    EXPECT_NE(logged.find("missing.png"), std::string::npos);
    EXPECT_NE(logged.find("missing.fnt"), std::string::npos);
    // Writing the file later makes the request succeed: nothing was kept.
    writeGrid("missing.png", 16, 16);
    // 16 by 16 pixels in cells of 8 give four characters, starting at 32. A remembered failure
    // would return null here.
    FontAtlas* atlas = FontAtlasCache::getFontAtlasCharMap(folder.path("missing.png"), 8, 8, 32);
    ASSERT_TRUE(atlas);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(FontAtlasCacheTest, CharMapsAreKeyedByGridAndImageOrTexture)
{
    // 64 by 32 pixels hold eight cells of 16 by 16.
    const std::string grid = writeGrid("grid.png", 64, 32);
    FontAtlas* a = FontAtlasCache::getFontAtlasCharMap(grid, 16, 16, 48);
    FontAtlas* same = FontAtlasCache::getFontAtlasCharMap(grid, 16, 16, 48);
    FontAtlas* otherStart = FontAtlasCache::getFontAtlasCharMap(grid, 16, 16, 65);
    ASSERT_TRUE(a && otherStart);
    EXPECT_EQ(a, same);
    EXPECT_NE(a, otherStart);

    // Now the same image is asked for by texture. Path and texture make different keys, so a
    // second atlas appears although cell size and start agree.
    engine::Texture2D* texture = a->getTexture(0);
    FontAtlas* byTexture = FontAtlasCache::getFontAtlasCharMap(texture, 16, 16, 48);
    ASSERT_TRUE(byTexture);
    EXPECT_NE(byTexture, a);
    EXPECT_EQ(FontAtlasCache::getFontAtlasCharMap(texture, 16, 16, 48), byTexture);
    // Five requests, five releases: a and same are one atlas, and the request inside the EXPECT_EQ
    // above took a second reference to byTexture.
    for (FontAtlas* atlas : {a, same, otherStart, byTexture, byTexture})
        EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(atlas));
}

TEST_F(FontAtlasCacheTest, FilteringSwitchesForEveryCachedAtlas)
{
    // Two sizes give two cache entries, so a switch that reached only one of them would show.
    FontAtlas* small = FontAtlasCache::getFontAtlasTTF(TTFConfig("mem/latin.ttf", 12));
    FontAtlas* large = FontAtlasCache::getFontAtlasTTF(TTFConfig("mem/latin.ttf", 30));
    ASSERT_TRUE(small && large);
    FontAtlasCache::setAliasTexParametersForAll();
    EXPECT_EQ(textureParameter(small->getTexture(0), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(large->getTexture(0), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    FontAtlasCache::setAntiAliasTexParametersForAll();
    EXPECT_EQ(textureParameter(small->getTexture(0), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(large->getTexture(0), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    FontAtlasCache::releaseFontAtlas(small);
    FontAtlasCache::releaseFontAtlas(large);
}

TEST_F(FontAtlasCacheTest, PurgingPurgesEveryTrueTypeAtlasAndForgetsThemAll)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(TTFConfig("mem/latin.ttf", 14));
    FontAtlas* grid = FontAtlasCache::getFontAtlasCharMap(writeGrid("grid.png", 32, 32), 16, 16, 48);
    ASSERT_TRUE(atlas && grid);
    std::vector<void*> purged;
    // Records the atlas that the event carries as user data. A single entry shows that the
    // TrueType atlas was purged once and the char map not at all.
    director->getEventDispatcher()->addCustomEventListener(
        mainView, FontAtlas::CMD_PURGE_FONTATLAS,
        [&purged](engine::EventCustom* event) { purged.push_back(event->getUserData()); });
    FontAtlasCache::purgeCachedData();
    EXPECT_EQ(purged, std::vector<void*>{atlas});
    EXPECT_EQ(atlas->getTextureCount(), 0u);
    // The char map keeps its image.
    EXPECT_EQ(grid->getTextureCount(), 1u);
    // Forgotten: a new request makes a new atlas; the old ones are no
    // longer the cache's to take back.
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(atlas));
    FontAtlas* fresh = FontAtlasCache::getFontAtlasTTF(TTFConfig("mem/latin.ttf", 14));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getReferenceCount(), 1u);
    FontAtlasCache::releaseFontAtlas(fresh);
    // The cache has dropped its entries but not the references it handed out, so these two are
    // released directly.
    atlas->release();
    grid->release();
}

}  // namespace

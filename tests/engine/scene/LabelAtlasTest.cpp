/*
 * Checks two uses of an image cut into equal cells: LabelAtlas, which turns each byte of its text
 * into a textured quad, and FontCharMap, which turns the cells into the letters of a font atlas.
 * Both number the cells row by row from a first character. The fixture makes the textures and
 * keeps its references to the plain ones until TearDown, so that tests can compare against them.
 */
#include "engine/scene/FontGLFixture.h"

#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/FontCharMap.h"
#include "engine/scene/LabelAtlas.h"

#include <string>

using engine::Color3B;
using engine::FontAtlas;
using engine::FontCharMap;
using engine::LabelAtlas;
using engine::LetterDefinition;
using engine::Quad;
using engine::Size;
using engine::Texture2D;

namespace {

class LabelAtlasTest : public FontGLTest {
protected:
    void TearDown() override
    {
        // Drops the references that plainTexture() collected, before the base class clears the
        // caches and the frame.
        for (Texture2D* texture : textures)
            texture->release();
        FontGLTest::TearDown();
    }

    // A plain (straight-alpha) texture of the size.
    Texture2D* plainTexture(int width, int height)
    {
        std::vector<unsigned char> pixels(size_t(width * height * 4), 255);
        auto* texture = new Texture2D();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot be used in
        // a function that returns one.
        EXPECT_TRUE(texture->initWithData(pixels.data(), ptrdiff_t(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                                          width, height, Size(float(width), float(height))));
        textures.push_back(texture);
        return texture;
    }

    // A texture from an RGBA picture, whose alpha the picture loader
    // premultiplies.
    Texture2D* premultipliedTexture(int width, int height)
    {
        // The result is not added to textures, so TearDown does not release it. All channels are
        // 128, which makes the picture half transparent.
        PngPicture picture;
        picture.width = width;
        picture.height = height;
        picture.colorType = PNG_COLOR_TYPE_RGBA;
        picture.rows.assign(size_t(width * height * 4), 128);
        return engine::TextureCache::getInstance()->addImage(writePicture("grid.png", pngBytes(picture)), true);
    }

    // The label is not released by the tests. A failed init is reported but the label is still
    // returned.
    static LabelAtlas* labelOf(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight, int first)
    {
        LabelAtlas* label = LabelAtlas::create();
        EXPECT_TRUE(label->initWithString(text, texture, itemWidth, itemHeight, first));
        return label;
    }

    std::vector<Texture2D*> textures;
};

TEST_F(LabelAtlasTest, EachByteIsTheCellOfItsDistanceFromTheFirstCharacter)
{
    // The 80 x 12 image holds 80 / 8 = 10 columns and one row. '1' is one past '0', so it takes
    // column 1, from u = 0.1 to 0.2.
    LabelAtlas* label = labelOf("12", plainTexture(80, 12), 8, 12, '0');
    EXPECT_TRUE(label->getContentSize().equals(Size(16, 12)));
    EXPECT_EQ(label->getQuadsToDraw(), 2);
    EXPECT_EQ(label->getItemsPerRow(), 10);
    EXPECT_EQ(label->getItemsPerColumn(), 1);
    const Quad* quads = label->getTextureAtlas()->getQuads();
    // "1": column 1 of 10.
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 0.1f);
    EXPECT_FLOAT_EQ(quads[0].tr.texCoords.u, 0.2f);
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(quads[0].bl.texCoords.v, 1);
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 0.2f);
    // Vertices in points, one item wide each, from the baseline up.
    EXPECT_EQ(quads[0].bl.vertices.x, 0);
    EXPECT_EQ(quads[0].bl.vertices.y, 0);
    EXPECT_EQ(quads[0].tr.vertices.x, 8);
    EXPECT_EQ(quads[0].tr.vertices.y, 12);
    EXPECT_EQ(quads[1].bl.vertices.x, 8);
    EXPECT_EQ(quads[1].br.vertices.x, 16);
    EXPECT_EQ(label->getDescription(), "<LabelAtlas | Tag = -1, Label = '12'>");
}

TEST_F(LabelAtlasTest, GridRowsFollowTheCellIndexAndBytesBelowTheFirstWrap)
{
    // 4 columns, 2 rows of 8 x 8.
    LabelAtlas* label = labelOf("E/", plainTexture(32, 16), 8, 8, 'A');
    const Quad* quads = label->getTextureAtlas()->getQuads();
    // 'E' is cell 4: row 1, column 0.
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].bl.texCoords.v, 1);
    // '/' is 18 below 'A': cell 238, row 59, column 2, far below the image.
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 0.5f);
    // The distance is taken as one byte: 47 - 65 + 256 = 238, and 238 = 59 * 4 + 2. The coordinate
    // is neither clamped nor refused, so v comes to 29.5.
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.v, 59 * 0.5f);
}

TEST_F(LabelAtlasTest, ALongerTextGrowsTheAtlasFirst)
{
    LabelAtlas* label = labelOf("1", plainTexture(80, 12), 8, 12, '0');
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 1);
    // Ten quads do not fit the capacity of 1, so the atlas has to grow before they are written.
    label->setString("0123456789");
    EXPECT_GE(label->getTextureAtlas()->getCapacity(), 10);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 10);
    EXPECT_EQ(label->getQuadsToDraw(), 10);
    EXPECT_EQ(label->getString(), "0123456789");
    EXPECT_FLOAT_EQ(label->getTextureAtlas()->getQuads()[9].tl.texCoords.u, 0.9f);
    label->setString("7");
    // A shorter text lowers the number of quads drawn, so the nine old ones no longer show.
    EXPECT_EQ(label->getQuadsToDraw(), 1);
    EXPECT_TRUE(label->getContentSize().equals(Size(8, 12)));
}

TEST_F(LabelAtlasTest, PremultipliedTexturesCarryOpacityInTheColour)
{
    Texture2D* premultiplied = premultipliedTexture(80, 12);
    ASSERT_TRUE(premultiplied);
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
    LabelAtlas* label = labelOf("1", premultiplied, 8, 12, '0');
    EXPECT_TRUE(label->isOpacityModifyRGB());
    // The texture's colour already contains its alpha, so the source factor is GL_ONE;
    // GL_SRC_ALPHA would apply the alpha twice.
    EXPECT_EQ(label->getBlendFunc(), (engine::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    label->setColor(Color3B(200, 100, 50));
    label->setOpacity(128);
    EXPECT_EQ(label->getColor(), Color3B(200, 100, 50));
    // Each channel is scaled by 128 / 255 and truncated: 200 gives 100, 100 gives 50 and 50 gives
    // 25. getColor() still returns the colour as it was set.
    EXPECT_EQ(label->getDisplayedColor(), Color3B(100, 50, 25));

    LabelAtlas* plain = labelOf("1", plainTexture(80, 12), 8, 12, '0');
    EXPECT_FALSE(plain->isOpacityModifyRGB());
    EXPECT_EQ(plain->getBlendFunc(), (engine::BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    plain->setColor(Color3B(200, 100, 50));
    plain->setOpacity(128);
    EXPECT_EQ(plain->getDisplayedColor(), Color3B(200, 100, 50));
    // With straight alpha the colour stays whole and the opacity travels in the vertex alpha
    // instead.
    EXPECT_EQ(plain->getTextureAtlas()->getQuads()[0].tl.colors.a, 128);
}

TEST_F(LabelAtlasTest, GridsWithoutTextureOrCellSizeAreRefusedWithALogLine)
{
    Texture2D* texture = plainTexture(80, 12);
    // The last two rows have a valid texture, so only the cell size can be what is refused.
    const struct {
        const char* name;
        Texture2D* texture;
        int width;
        int height;
    } cases[] = {
        {"no texture", nullptr, 8, 12},
        {"no width", texture, 0, 12},
        {"negative height", texture, 8, -12},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(LabelAtlas::create()->initWithString("12", c.texture, c.width, c.height, '0')) << c.name;
        EXPECT_NE(log.text().find("atlas node"), std::string::npos) << c.name;
    }
}

class FontCharMapTest : public LabelAtlasTest {
protected:
    // Reports a missing character without stopping, and returns whatever the lookup left in the
    // letter.
    static LetterDefinition letterOf(const FontAtlas& atlas, char16_t c)
    {
        LetterDefinition letter;
        EXPECT_TRUE(hasDefinition(atlas, c, &letter)) << int(c);
        return letter;
    }

    // Shared by the texture and the property-list tests, which must yield the same atlas. 128 / 32
    // by 64 / 32 is 4 columns and 2 rows, so the eight codes 65 to 72 exist and their neighbours
    // do not. Code 69 is cell 4, the start of row 1, at (0, 32); code 68 ends row 0 at U = 96.
    static void expectGridOf128By64(const FontAtlas& atlas)
    {
        EXPECT_EQ(atlas.getLineHeight(), 32);
        for (char16_t c = 65; c <= 72; ++c)
            EXPECT_TRUE(letterOf(atlas, c).validDefinition) << int(c);
        EXPECT_FALSE(hasDefinition(atlas, 64));
        EXPECT_FALSE(hasDefinition(atlas, 73));
        const LetterDefinition e = letterOf(atlas, 69);
        EXPECT_EQ(e.U, 0);
        EXPECT_EQ(e.V, 32);
        EXPECT_EQ(e.width, 32);
        EXPECT_EQ(e.height, 32);
        EXPECT_EQ(e.xAdvance, 32);
        EXPECT_EQ(letterOf(atlas, 68).U, 96);
    }
};

TEST_F(FontCharMapTest, CellsAreCharactersRowByRowFromTheFirst)
{
    FontCharMap* font = FontCharMap::create(plainTexture(128, 64), 32, 32, 65);
    ASSERT_TRUE(font);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_TRUE(atlas);
    expectGridOf128By64(*atlas);
    // The page is the very texture passed in, which plainTexture() stored last, not a copy.
    EXPECT_EQ(atlas->getTexture(0), textures.back());
    // The caller owns the atlas from createFontAtlas() and has to release it; the font itself is
    // not released here.
    atlas->release();
}

TEST_F(FontCharMapTest, APropertyListNamesTheImageBesideItAndTheGrid)
{
    writePicture("maps/grid.png", whitePngBytes(128, 64));
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>version</key><integer>1</integer>"
        "<key>textureFilename</key><string>grid.png</string>"
        "<key>itemWidth</key><integer>32</integer>"
        "<key>itemHeight</key><integer>32</integer>"
        "<key>firstChar</key><integer>65</integer>"
        "</dict></plist>\n";
    // The list gives a bare file name, so the image must be looked up in the list's own folder,
    // maps.
    FontCharMap* font = FontCharMap::create(writePicture("maps/grid.plist", Bytes(xml.begin(), xml.end())));
    ASSERT_TRUE(font);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_TRUE(atlas);
    expectGridOf128By64(*atlas);
    atlas->release();
}

TEST_F(FontCharMapTest, CodesEndAtTheLastUtf16UnitAndEmptyCellsAreRefused)
{
    // The grid has eight cells but only four codes are left, 0xFFFC to 0xFFFF. The last is cell 3,
    // at U = 3 * 32 = 96. In 16 bits the other four would wrap to 0 to 3, whose two ends are
    // checked below.
    FontCharMap* font = FontCharMap::create(plainTexture(128, 64), 32, 32, 0xFFFC);
    ASSERT_TRUE(font);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(hasDefinition(*atlas, 0xFFFF));
    EXPECT_EQ(letterOf(*atlas, 0xFFFF).U, 96);
    // Nothing wraps around to the smallest codes.
    EXPECT_FALSE(hasDefinition(*atlas, 0));
    EXPECT_FALSE(hasDefinition(*atlas, 3));
    atlas->release();

    // One capture covers all four refusals, and its text is read once after the last of them.
    LogCapture log;
    EXPECT_EQ(FontCharMap::create(plainTexture(128, 64), 0, 32, 65), nullptr);
    EXPECT_EQ(FontCharMap::create(plainTexture(128, 64), 32, -1, 65), nullptr);
    EXPECT_EQ(FontCharMap::create(folder.path("missing.png"), 32, 32, 65), nullptr);
    EXPECT_EQ(FontCharMap::create(folder.path("missing.plist")), nullptr);
    const std::string logged = log.text();
    EXPECT_NE(logged.find("cells of 0 x 32"), std::string::npos) << logged;
    EXPECT_NE(logged.find("missing.png"), std::string::npos) << logged;
    EXPECT_NE(logged.find("missing.plist"), std::string::npos) << logged;
}

}  // namespace

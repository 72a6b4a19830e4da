/*
 * Checks how FontAtlas places glyphs on its texture pages and what it records about them.
 * prepareLetterDefinitions renders characters it does not have yet, sets them side by side in rows
 * on 512 by 512 pages and opens another page when one is full. For layout it stores position,
 * size, offsets and advance. The tests read back both results, definitions through letterOf and
 * page bytes through readPage. The last tests follow a purge, which drops pages and definitions
 * and sends events to the windows.
 */
#include "engine/scene/FontGLFixture.h"

#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/director/EngineFixture.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

using engine::FontAtlas;
using engine::FontFreeType;
using engine::GlyphCollection;
using engine::LetterDefinition;
using engine::Texture2D;

namespace {

// Lists the atlases that atlasOf makes, so that TearDown can release them even when an ASSERT ends
// a test early.
class FontAtlasTest : public FontGLTest {
protected:
    void TearDown() override
    {
        // The atlases go first, while the setup of the base fixture they were made in still
        // stands.
        for (FontAtlas* atlas : atlases)
            atlas->release();
        atlases.clear();
        FontGLTest::TearDown();
    }

    // The atlas of a new font; the test holds its one reference.
    FontAtlas* atlasOf(const std::string& name, float size, int outline = 0, bool distanceField = false,
                       GlyphCollection glyphs = GlyphCollection::DYNAMIC)
    {
        FontFreeType* font = FontFreeType::create(name, size, glyphs, nullptr, distanceField, outline);
        // ASSERT needs a function that returns void, so a failure is reported with EXPECT and a
        // null result. Callers assert on the result before they use it.
        EXPECT_NE(font, nullptr) << name;
        if (!font)
            return nullptr;
        FontAtlas* atlas = font->createFontAtlas();
        EXPECT_NE(atlas, nullptr);
        // A listed atlas is released in TearDown, so a test that gives up the reference itself
        // must not get its atlas from here.
        if (atlas)
            atlases.push_back(atlas);
        return atlas;
    }

    static LetterDefinition letterOf(const FontAtlas& atlas, char16_t c)
    {
        LetterDefinition letter;
        // A missing definition fails the test but does not stop it; the caller then goes on with a
        // default LetterDefinition.
        EXPECT_TRUE(hasDefinition(atlas, c, &letter)) << "no definition of " << int(c);
        return letter;
    }

    static GLint magFilter(const Texture2D* page) { return textureParameter(page, GL_TEXTURE_MAG_FILTER); }

    std::vector<FontAtlas*> atlases;
};

TEST_F(FontAtlasTest, PagesAreA8AndAnOutlineMakesThemAI88WithTallerLines)
{
    const std::string name = registerFont("mem/latin.ttf", latinSpec());
    FontAtlas* plain = atlasOf(name, 20);
    ASSERT_TRUE(plain);
    ASSERT_NE(plain->getTexture(0), nullptr);
    EXPECT_EQ(plain->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::A8);
    EXPECT_EQ(plain->getTexture(0)->getPixelsWide(), 512);
    EXPECT_EQ(plain->getTexture(0)->getPixelsHigh(), 512);
    EXPECT_EQ(plain->getLineHeight(), 20);

    FontAtlas* outlined = atlasOf(name, 20, 2);
    ASSERT_TRUE(outlined);
    EXPECT_EQ(outlined->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::AI88);
    // The outline adds its 2 pixels above and below the line: 20 + 2 * 2.
    EXPECT_EQ(outlined->getLineHeight(), 24);
}

TEST_F(FontAtlasTest, AGlyphLandsInItsCellWithTheEdgeExtensionAround)
{
    FontAtlas* atlas = atlasOf(registerFont("mem/latin.ttf", latinSpec()), 20);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"A"));
    const LetterDefinition a = letterOf(*atlas, u'A');
    EXPECT_TRUE(a.validDefinition);
    EXPECT_EQ(a.U, 0);
    EXPECT_EQ(a.V, 0);
    // The glyph is 10 by 14 pixels, and one pixel of edge on all four sides makes the cell 12 by
    // 16.
    EXPECT_EQ(a.width, 12);
    EXPECT_EQ(a.height, 16);
    // Bearing 2 and the glyph top 2 below the ascender, less half the
    // edge extension.
    EXPECT_EQ(a.offsetX, 1);
    EXPECT_EQ(a.offsetY, 1);
    EXPECT_EQ(a.xAdvance, 14);
    EXPECT_EQ(a.textureID, 0);

    const std::vector<unsigned char> page = readPage(atlas->getTexture(0));
    // The scan runs past the cell to the right and below, so stray ink there is caught too. Rows
    // are 512 bytes apart, with one byte per pixel.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inGlyph = x >= 1 && x < 11 && y >= 1 && y < 15;
            ASSERT_EQ(page[size_t(y * 512 + x)], inGlyph ? 255 : 0) << x << ", " << y;
        }
    }
}

TEST_F(FontAtlasTest, OnlyNewCharactersArePrepared)
{
    FontAtlas* atlas = atlasOf(registerFont("mem/latin.ttf", latinSpec()), 20);
    ASSERT_TRUE(atlas);
    // The result tells whether the text brought anything new, so a letter repeated within one text
    // still gives true and a text of known letters gives false.
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"AA"));
    EXPECT_FALSE(atlas->prepareLetterDefinitions(u"A"));
    // A is known by now and takes no second cell. Its cell is 12 wide, so with the gap V starts at
    // 12 + 1 = 13.
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"AV"));
    // V came after A, one pixel apart.
    EXPECT_EQ(letterOf(*atlas, u'V').U, 13);
    EXPECT_FALSE(atlas->prepareLetterDefinitions(u"VA"));
}

TEST_F(FontAtlasTest, ASpaceIsValidWithoutSizeAndMovesThePenByOnePixel)
{
    FontAtlas* atlas = atlasOf(registerFont("mem/latin.ttf", latinSpec()), 20);
    ASSERT_TRUE(atlas);
    atlas->prepareLetterDefinitions(u" ");
    const LetterDefinition space = letterOf(*atlas, u' ');
    EXPECT_TRUE(space.validDefinition);
    EXPECT_EQ(space.width, 0);
    EXPECT_EQ(space.height, 0);
    // The advance comes from the font even though there is nothing to draw.
    EXPECT_EQ(space.xAdvance, 5);
    // The space's cell is 0 wide, and only the gap after it moves V to U = 1.
    atlas->prepareLetterDefinitions(u"V");
    EXPECT_EQ(letterOf(*atlas, u'V').U, 1);
}

TEST_F(FontAtlasTest, GlyphsFillRowsThenPages)
{
    // 100-pixel blocks in 102-pixel cells: four to a row, five rows to a
    // page (a sixth would pass 512), the 21st glyph opens page 1.
    FontAtlas* atlas = atlasOf(registerFont("mem/blocks.ttf", blockSpec()), 100);
    ASSERT_TRUE(atlas);
    // 36 characters: 20 fill page 0, and the other 16 take four rows of page 1.
    const std::u16string text = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_TRUE(atlas->prepareLetterDefinitions(text));
    EXPECT_EQ(atlas->getTextureCount(), 2u);

    // Multisets compare the cells without fixing which letter goes where, yet still show two
    // letters that were given the same place.
    std::multiset<std::pair<float, float>> cells[2];
    for (char16_t c : text) {
        const LetterDefinition letter = letterOf(*atlas, c);
        ASSERT_TRUE(letter.validDefinition);
        // Checked before the ID is used as an index into the two-element array.
        ASSERT_TRUE(letter.textureID == 0 || letter.textureID == 1);
        cells[letter.textureID].insert({letter.U, letter.V});
    }
    std::multiset<std::pair<float, float>> expected[2];
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Cells are 102 wide with one pixel between them, so columns start at 0, 103, 206 and
            // 309; a fifth at 412 would end at 514. Rows follow each other without a gap, 102
            // apart.
            expected[0].insert({float(column * 103), float(row * 102)});
            if (row < 4)
                expected[1].insert({float(column * 103), float(row * 102)});
        }
    }
    EXPECT_EQ(cells[0], expected[0]);
    EXPECT_EQ(cells[1], expected[1]);

    // Both pages hold their glyphs down to the last row.
    const std::vector<unsigned char> first = readPage(atlas->getTexture(0));
    const std::vector<unsigned char> second = readPage(atlas->getTexture(1));
    // 408 = 4 * 102 is the top of the last row on page 0, 306 = 3 * 102 that on page 1. In the
    // last column, which starts at 309, the ink runs from 310 to 409, so 409 is filled and 410 is
    // the empty edge.
    for (const auto& [page, rowTop] : {std::pair{&first, 408}, std::pair{&second, 306}}) {
        EXPECT_EQ((*page)[size_t((rowTop + 1) * 512 + 1)], 255) << rowTop;
        EXPECT_EQ((*page)[size_t((rowTop + 100) * 512 + 309 + 100)], 255) << rowTop;
        EXPECT_EQ((*page)[size_t((rowTop + 50) * 512 + 309 + 101)], 0) << rowTop;
    }
}

TEST_F(FontAtlasTest, PagesOpenedAfterSwitchingToAliasFilteringFollowIt)
{
    FontAtlas* atlas = atlasOf(registerFont("mem/blocks.ttf", blockSpec()), 100);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(magFilter(atlas->getTexture(0)), GL_LINEAR);
    // Changes the page that exists; the atlas also has to remember the choice for pages it opens
    // later.
    atlas->setAliasTexParameters();
    EXPECT_EQ(magFilter(atlas->getTexture(0)), GL_NEAREST);
    // More blocks than page 0 can hold, so page 1 is opened only after the switch.
    atlas->prepareLetterDefinitions(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_NE(atlas->getTexture(1), nullptr);
    EXPECT_EQ(magFilter(atlas->getTexture(1)), GL_NEAREST);
    atlas->setAntiAliasTexParameters();
    EXPECT_EQ(magFilter(atlas->getTexture(0)), GL_LINEAR);
    EXPECT_EQ(magFilter(atlas->getTexture(1)), GL_LINEAR);
}

TEST_F(FontAtlasTest, Gb2312FacesAreAskedByTheCodePageForm)
{
    FontAtlas* atlas = atlasOf(registerFont("mem/gb.ttf", gb2312Spec()), 20);
    ASSERT_TRUE(atlas);
    // U+4E2D is 0xD6D0 in code page 936; 'A' is asked as itself; U+0E01 has
    // no code-page form and is not asked at all.
    atlas->prepareLetterDefinitions(u"\u4E2DA\u0E01");
    const LetterDefinition zhong = letterOf(*atlas, u'\u4E2D');
    EXPECT_TRUE(zhong.validDefinition);
    EXPECT_EQ(zhong.xAdvance, 20);
    EXPECT_EQ(letterOf(*atlas, u'A').xAdvance, 14);
    // There is no entry at all, unlike for a glyph that is too large, which gets an entry marked
    // invalid.
    EXPECT_FALSE(hasDefinition(*atlas, u'\u0E01'));
}

TEST_F(FontAtlasTest, ADistanceFieldCellHasTheMarginAndTheFieldAroundTheGlyph)
{
    FontAtlas* atlas = atlasOf(registerFont("mem/latin.ttf", latinSpec()), 20, 0, true);
    ASSERT_TRUE(atlas);
    atlas->prepareLetterDefinitions(u"A");
    const LetterDefinition a = letterOf(*atlas, u'A');
    // Ten pixels of glyph, three of field margin on both sides and one of edge on both sides make
    // 18. The offsets move back by the same 3 + 1.
    EXPECT_EQ(a.width, 10 + 6 + 2);
    EXPECT_EQ(a.height, 14 + 6 + 2);
    EXPECT_EQ(a.offsetX, 2 - 3 - 1);
    EXPECT_EQ(a.offsetY, 16 - 14 - 3 - 1);

    // The field starts one pixel in; the glyph three pixels further.
    const std::vector<unsigned char> page = readPage(atlas->getTexture(0));
    // Takes field coordinates and skips the edge pixel. The glyph then covers columns 3 to 12 and
    // rows 3 to 16.
    auto at = [&](int x, int y) { return int(page[size_t((1 + y) * 512 + 1 + x)]); };
    // The centre of column 8 is 4.5 pixels from the glyph's right side, the nearest one, so the
    // value should be about 128 + 4.5 * 16 = 200.
    EXPECT_GT(at(3 + 5, 3 + 7), 160) << "inside";
    // Two pixels left of the glyph the centre lies 1.5 pixels outside.
    EXPECT_NEAR(at(3 - 2, 3 + 7), 128 - 24, 4);
    // Falling outward, rising inward.
    for (int x = 0; x < 5; ++x)
        EXPECT_LT(at(x, 3 + 7), at(x + 1, 3 + 7)) << x;
}

TEST_F(FontAtlasTest, AnOutlinedPageHoldsOutlineAndGlyphInItsTwoChannels)
{
    FontAtlas* atlas = atlasOf(registerFont("mem/latin.ttf", latinSpec()), 20, 2);
    ASSERT_TRUE(atlas);
    atlas->prepareLetterDefinitions(u"A");
    const LetterDefinition a = letterOf(*atlas, u'A');
    // The outline widens the 10 by 14 glyph by 2 on all sides to 14 by 18; the edge adds its usual
    // 2.
    EXPECT_EQ(a.width, 14 + 2);
    EXPECT_EQ(a.height, 18 + 2);
    const std::vector<unsigned char> page = readPage(atlas->getTexture(0), true);
    // Two bytes per pixel: the first holds the outline, filled under the glyph as well, and the
    // second the glyph alone. The 1s skip the edge.
    auto pixel = [&](int x, int y) { return &page[size_t(((1 + y) * 512 + 1 + x) * 2)]; };
    EXPECT_EQ(pixel(7, 9)[0], 255);
    EXPECT_EQ(pixel(7, 9)[1], 255);
    // Column 0 belongs to the outline only; the glyph starts at column 2.
    EXPECT_EQ(pixel(0, 9)[0], 255);
    EXPECT_EQ(pixel(0, 9)[1], 0);
}

TEST_F(FontAtlasTest, AGlyphLargerThanAPageIsLoggedAndNotDrawn)
{
    TinyFontSpec spec = latinSpec();
    // At size 100 this glyph is too wide for a 512-pixel page.
    spec.glyphs.push_back({u'W', 0, 0, 6000, 700, 6000});
    FontAtlas* atlas = atlasOf(registerFont("mem/wide.ttf", spec), 100);
    ASSERT_TRUE(atlas);
    // Created after the atlas, so it holds only what preparing the letters logs.
    LogCapture log;
    atlas->prepareLetterDefinitions(u"AWV");
    EXPECT_NE(log.text().find("larger than a page"), std::string::npos);
    // W keeps an entry marked invalid, while the letters before and after it in the text are
    // placed as usual.
    EXPECT_FALSE(letterOf(*atlas, u'W').validDefinition);
    EXPECT_TRUE(letterOf(*atlas, u'A').validDefinition);
    EXPECT_TRUE(letterOf(*atlas, u'V').validDefinition);
}

TEST_F(FontAtlasTest, PresetCollectionsArePreparedWhenTheAtlasIsMade)
{
    // No call to prepareLetterDefinitions is needed: the collection is filled by the time
    // createFontAtlas returns.
    FontAtlas* nehe = atlasOf(kDejaVuSans, 12, 0, false, GlyphCollection::NEHE);
    ASSERT_TRUE(nehe);
    int count = 0;
    // Counts definitions below U+0100: 0x21 to 0x7E are 94 characters, and the space makes 95.
    for (char16_t c = 0; c < 0x100; ++c)
        count += hasDefinition(*nehe, c);
    // "!" to "~" and the space.
    EXPECT_EQ(count, 95);
    EXPECT_TRUE(hasDefinition(*nehe, u' '));
    EXPECT_FALSE(hasDefinition(*nehe, u'\u00E9'));

    FontAtlas* ascii = atlasOf(kDejaVuSans, 12, 0, false, GlyphCollection::ASCII);
    ASSERT_TRUE(ascii);
    count = 0;
    // U+00A1 to U+00FE are another 94, hence 95 + 94 = 189.
    for (char16_t c = 0; c < 0x100; ++c)
        count += hasDefinition(*ascii, c);
    // Those and U+00A1 to U+00FE.
    EXPECT_EQ(count, 189);
    EXPECT_TRUE(hasDefinition(*ascii, u'\u00FE'));
    EXPECT_FALSE(hasDefinition(*ascii, u'\u00FF'));
}

TEST_F(FontAtlasTest, ChineseRendersThroughTheInstalledCjkFont)
{
    FontAtlas* atlas = atlasOf(kWenQuanYi, 16);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"中文字"));
    const std::vector<unsigned char> page = readPage(atlas->getTexture(0));
    for (char16_t c : std::u16string(u"中文字")) {
        const LetterDefinition letter = letterOf(*atlas, c);
        ASSERT_TRUE(letter.validDefinition) << int(c);
        EXPECT_GT(letter.width, 2);
        EXPECT_GT(letter.height, 2);
        EXPECT_GT(letter.xAdvance, 0);
        // The limits are loose because shapes depend on the installed font; they only rule out
        // blank cells.
        int inked = 0;
        // U and V are in page pixels here, so the definition's rectangle can index the page
        // directly.
        for (int y = int(letter.V); y < int(letter.V + letter.height); ++y) {
            for (int x = int(letter.U); x < int(letter.U + letter.width); ++x)
                inked += page[size_t(y * 512 + x)] > 128;
        }
        EXPECT_GT(inked, 4) << int(c);
    }
}

TEST_F(FontAtlasTest, APurgeEmptiesTheAtlasAndTellsEveryWindowPurgeThenReset)
{
    // A second window, to see that the events go beyond the main one.
    FakeSubWindow other(fakeView(1));
    director->addSubWindow(&other);
    FontAtlas* atlas = atlasOf(registerFont("mem/latin.ttf", latinSpec()), 20);
    ASSERT_TRUE(atlas);
    atlas->prepareLetterDefinitions(u"AV");

    std::vector<std::string> heard;
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    for (engine::GLView* view : {static_cast<engine::GLView*>(mainView), other.view}) {
        for (const char* name : {FontAtlas::CMD_PURGE_FONTATLAS, FontAtlas::CMD_RESET_FONTATLAS}) {
            const std::string label = std::string(name) + (view == mainView ? " main" : " other");
            // label is captured by value because it ends with the loop pass. An event that carries
            // something other than the atlas gets a suffix, which makes the comparison below fail.
            dispatcher->addCustomEventListener(view, name, [&heard, label, atlas](engine::EventCustom* event) {
                heard.push_back(label + (event->getUserData() == atlas ? "" : " (other data)"));
            });
        }
    }
    atlas->purgeTexturesAtlas();
    // Both windows hear the purge before either hears the reset.
    EXPECT_EQ(heard, (std::vector<std::string>{"__cc_PURGE_FONTATLAS main", "__cc_PURGE_FONTATLAS other",
                                               "__cc_RESET_FONTATLAS main", "__cc_RESET_FONTATLAS other"}));
    EXPECT_EQ(atlas->getTextureCount(), 0u);
    EXPECT_FALSE(hasDefinition(*atlas, u'A'));

    // Characters asked again start a fresh first page at its top.
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"V"));
    EXPECT_NE(atlas->getTexture(0), nullptr);
    EXPECT_EQ(letterOf(*atlas, u'V').U, 0);
    // other is a local object, so the director has to let go of it before the test returns.
    director->removeSubWindow(&other);
}

TEST_F(FontAtlasTest, AnAtlasGivenBackDuringItsPurgeIsNotTouchedAfterwards)
{
    // Made without atlasOf, because TearDown would release the atlas a second time.
    FontFreeType* font = FontFreeType::create(registerFont("mem/latin.ttf", latinSpec()), 20,
                                              GlyphCollection::DYNAMIC, nullptr);
    ASSERT_TRUE(font);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_TRUE(atlas);
    atlas->prepareLetterDefinitions(u"A");
    bool resetHeard = false;
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // Gives up the test's one reference in the middle of the purge.
    dispatcher->addCustomEventListener(mainView, FontAtlas::CMD_PURGE_FONTATLAS,
                                       [atlas](engine::EventCustom*) { atlas->release(); });
    dispatcher->addCustomEventListener(mainView, FontAtlas::CMD_RESET_FONTATLAS,
                                       [&resetHeard, atlas](engine::EventCustom* event) {
                                           // Only the address is compared; the atlas may be gone
                                           // by now and must not be dereferenced.
                                           resetHeard = event->getUserData() == atlas;
                                       });
    atlas->purgeTexturesAtlas();
    EXPECT_TRUE(resetHeard);
}

}  // namespace

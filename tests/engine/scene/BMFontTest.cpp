/*
 * Checks that bitmap font descriptions, in text and in binary form, turn into a parsed
 * configuration, and that such a configuration and its page image turn into a font atlas. The
 * parser tests write a description into a temporary folder, parse it and read the dictionaries
 * back, without any picture. The atlas tests put a 64 x 64 picture beside the description and go
 * on through FontFNT and FontAtlasCache. Configurations from loadFile and atlases from the cache
 * are shared by key, so the tests have to empty the one and release the other.
 */
#include "engine/scene/FontGLFixture.h"

#include "engine/director/EngineFixture.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontFNT.h"
#include "support/TempFolder.h"

#include <functional>
#include <string>

using engine::BMFontConfiguration;
using engine::BMFontDef;
using engine::FontAtlas;
using engine::FontFNT;
using engine::LetterDefinition;
using engine::Rect;

namespace {

// The values are chosen so that mix-ups show: four different paddings, a negative xoffset, uneven
// runs of spaces, and an id, 70000, that does not fit 16 bits. The binary test repeats most of
// these numbers field by field, so a change here has to be made there and in expectTinyFont as
// well.
const char* const kTextFont =
    "info face=\"Tiny\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=1,2,3,4 spacing=1,1\n"
    "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=3\n"
    "char id=65   x=10    y=20    width=8     height=12    xoffset=-1    yoffset=3     xadvance=9     page=0  chnl=15\n"
    "char id=86 x=20 y=20 width=8 height=12 xoffset=0 yoffset=3 xadvance=8 page=0 chnl=15\n"
    "char id=70000 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65  second=86  amount=-2\n";

// The binary form: the blocks in order, each (type, content).
std::string binaryFont(const std::vector<std::pair<int, std::string>>& blocks)
{
    std::string out = "BMF";
    out += char(3);
    for (const auto& [type, content] : blocks) {
        out += char(type);
        const uint32_t size = uint32_t(content.size());
        // The size goes out low byte first, and the cast to char keeps the low eight bits of each
        // shift: 20 becomes 14 00 00 00 in hexadecimal.
        for (int i = 0; i < 4; ++i)
            out += char(size >> (8 * i));
        out += content;
    }
    return out;
}

// Writes the lowest bytes of the value, least significant first, so le(18, 2) gives 12 00 in
// hexadecimal. A negative number arrives as its two's complement: -1 cut to two bytes is ff ff,
// which reads back as -1 from a signed 16-bit field.
std::string le(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
    return out;
}

// A record is 20 bytes long: 4 for the id, 14 for the seven numbers and 2 closing zero bytes. A
// block carries no count of its records, so the length of each must stay exact.
std::string charRecord(uint32_t id, int x, int y, int w, int h, int xoffset, int yoffset, int xadvance)
{
    return le(id, 4) + le(uint32_t(x), 2) + le(uint32_t(y), 2) + le(uint32_t(w), 2) + le(uint32_t(h), 2) +
           le(uint32_t(xoffset), 2) + le(uint32_t(yoffset), 2) + le(uint32_t(xadvance), 2) + std::string(2, '\0');
}

// 4 + 4 + 2 bytes without any filling, so the number of pairs follows from the block size divided
// by 10.
std::string kerningRecord(uint32_t first, uint32_t second, int amount)
{
    return le(first, 4) + le(second, 4) + le(uint32_t(amount), 2);
}

class BMFontConfigurationTest : public EngineTest {
protected:
    void TearDown() override
    {
        // loadFile keeps what it has parsed until removeCache is called, so without this line a
        // configuration would stay cached after its test.
        BMFontConfiguration::removeCache();
        EngineTest::TearDown();
    }

    // Goes through create and leaves the cached way, loadFile, to its own test. The result is null
    // for a refused file, so callers check it before use.
    BMFontConfiguration* parse(const std::string& name, const std::string& content)
    {
        return BMFontConfiguration::create(folder.write(name, content));
    }

    // A missing character fails the test but does not end it: the caller gets a default
    // definition, and the end iterator is not dereferenced. ASSERT_NE is no choice here, since it
    // needs a function that returns void.
    static BMFontDef definitionOf(const BMFontConfiguration& configuration, unsigned id)
    {
        auto it = configuration.getFontDefDictionary().find(id);
        EXPECT_NE(it, configuration.getFontDefDictionary().end()) << "no character " << id;
        return it == configuration.getFontDefDictionary().end() ? BMFontDef() : it->second;
    }

    static int kerning(const BMFontConfiguration& configuration, unsigned first, unsigned second)
    {
        const auto& kernings = configuration.getKerningDictionary();
        // A pair is stored under one number, the first id in the upper half and the second in the
        // lower: 65 and 86 give 65 * 65536 + 86 = 4259926. A missing pair reads as 0, just like a
        // pair whose amount is 0.
        auto it = kernings.find(first * 65536 + second);
        return it == kernings.end() ? 0 : it->second;
    }

    // The tiny font of "fonts/tiny.fnt" as both forms describe it: its
    // size, padding, line height, atlas and the character 'A'.
    void expectTinyFont(BMFontConfiguration& font)
    {
        EXPECT_EQ(font.getFontSize(), 16);
        // The four numbers run top, right, bottom, left, so 1,2,3,4 ends with 4 on the left.
        EXPECT_EQ(font.getPadding().top, 1);
        EXPECT_EQ(font.getPadding().left, 4);
        EXPECT_EQ(font.getCommonHeight(), 18);
        // The page name is taken relative to the font file, so callers must write the font into
        // "fonts/" for this to match.
        EXPECT_EQ(font.getAtlasName(), folder.path("fonts/tiny.png"));
        const BMFontDef a = definitionOf(font, 65);
        EXPECT_TRUE(a.rect.equals(Rect(10, 20, 8, 12)));
        EXPECT_EQ(a.xOffset, -1);
        EXPECT_EQ(a.yOffset, 3);
        EXPECT_EQ(a.xAdvance, 9);
    }

    TempFolder folder;
};

TEST_F(BMFontConfigurationTest, TheTextFormReadsInfoCommonPageCharactersAndKerning)
{
    BMFontConfiguration* font = parse("fonts/tiny.fnt", kTextFont);
    ASSERT_TRUE(font);
    expectTinyFont(*font);
    EXPECT_EQ(font->getPadding().right, 2);
    EXPECT_EQ(font->getPadding().bottom, 3);
    // The configuration keeps 70000, although it is too large for a UTF-16 unit; it is the atlas
    // that leaves it out.
    EXPECT_EQ(font->getCharacterSet(), (std::set<unsigned>{65, 86, 70000}));
    EXPECT_EQ(kerning(*font, 65, 86), -2);
}

TEST_F(BMFontConfigurationTest, ALastLineWithoutItsNewlineIsNotRead)
{
    // The added pair is the reverse of the one already in the font, so the two lookups tell a lost
    // last line from a font that was not read at all. The same text with a newline then yields the
    // pair.
    const std::string withoutNewline = std::string(kTextFont) + "kerning first=86 second=65 amount=-3";
    BMFontConfiguration* font = parse("cut.fnt", withoutNewline);
    ASSERT_TRUE(font);
    EXPECT_EQ(kerning(*font, 65, 86), -2);
    EXPECT_EQ(kerning(*font, 86, 65), 0);
    font = parse("whole.fnt", withoutNewline + "\n");
    ASSERT_TRUE(font);
    EXPECT_EQ(kerning(*font, 86, 65), -3);
}

TEST_F(BMFontConfigurationTest, TheBinaryFormReadsEveryBlockAndSkipsUnknownOnes)
{
    // The size takes two bytes and five zero bytes follow, so the paddings start at byte 7 and the
    // name comes after them.
    std::string info = le(16, 2) + std::string(5, '\0') + "\x01\x02\x03\x04" + "Tiny";
    // The page block holds two names, each closed by a zero byte, and the first becomes the atlas
    // name. Block 9 stands before the characters, so they are found only if the reader steps over
    // an unknown type by its size.
    const std::string content = binaryFont({
        {1, info},
        {2, le(18, 2) + le(14, 2) + le(64, 2) + le(64, 2) + le(1, 2) + std::string(5, '\0')},
        {3, std::string("tiny.png") + '\0' + "other.png" + '\0'},
        {9, "unknown block"},
        {4, charRecord(65, 10, 20, 8, 12, -1, 3, 9) + charRecord(86, 20, 20, 8, 12, 0, 3, 8)},
        {5, kerningRecord(65, 86, -2) + kerningRecord(86, 65, -1) + kerningRecord(65, 65, 1)},
    });
    BMFontConfiguration* font = parse("fonts/tiny.fnt", content);
    ASSERT_TRUE(font);
    expectTinyFont(*font);
    // A 30-byte kerning block holds three pairs.
    EXPECT_EQ(font->getKerningDictionary().size(), 3u);
    EXPECT_EQ(kerning(*font, 65, 86), -2);
    EXPECT_EQ(kerning(*font, 86, 65), -1);
    EXPECT_EQ(kerning(*font, 65, 65), 1);
}

TEST_F(BMFontConfigurationTest, AConfigurationIsParsedOncePerFileName)
{
    const std::string path = folder.write("tiny.fnt", kTextFont);
    BMFontConfiguration* first = BMFontConfiguration::loadFile(path);
    ASSERT_TRUE(first);
    // The file changes under the same path, so a second parse would give 99. The same pointer and
    // the old size 16 show that the cache answered.
    writeWholeFile(path, "info face=\"Changed\" size=99\n");
    EXPECT_EQ(BMFontConfiguration::loadFile(path), first);
    EXPECT_EQ(first->getFontSize(), 16);
    BMFontConfiguration::removeCache();
    // The frame is cleared after the cache is emptied, and from here on the test no longer touches
    // the first pointer.
    clearFrame();
    BMFontConfiguration* again = BMFontConfiguration::loadFile(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getFontSize(), 99);
}

TEST_F(BMFontConfigurationTest, DamagedFilesAreRefusedOrTheirBadPartsSkippedWithALogLine)
{
    // The good line has id 66 and the damaged character lines have 65, so a set of just 66 proves
    // both that the bad line was dropped and that reading went on after it.
    const std::string goodLine = "char id=66 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n";
    using Check = std::function<void(const BMFontConfiguration*)>;
    const Check refused = [](const BMFontConfiguration* font) { EXPECT_EQ(font, nullptr); };
    // The damage is skipped; the good character after it is read.
    const Check skipped = [](const BMFontConfiguration* font) {
        // A failed ASSERT leaves only this lambda, so the loop still runs the remaining cases.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getCharacterSet(), std::set<unsigned>{66});
    };
    // Each text case breaks one rule: 40000 exceeds the signed 16-bit limit of 32767, and
    // 99999999999 exceeds the 32-bit limit of 4294967295. The string with a leading zero byte is
    // built with its length, 15, because it would otherwise end at that byte and equal the empty
    // case.
    const struct {
        const char* name;
        std::string content;
        Check check;
    } cases[] = {
        {"empty.fnt", "", refused},
        {"zero-first-byte.fnt", std::string("\0info face=\"x\"\n", 15), refused},
        {"missing-key.fnt", "char id=65 x=1 y=2 width=3 height=4 xoffset=0 xadvance=5\n" + goodLine, skipped},
        {"keys-out-of-order.fnt", "char x=1 id=65 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n" + goodLine,
         skipped},
        {"offset-beyond-16-bits.fnt", "char id=65 x=1 y=2 width=3 height=4 xoffset=40000 yoffset=0 xadvance=5\n" +
                                          goodLine,
         skipped},
        {"negative-size.fnt", "char id=65 x=1 y=2 width=-3 height=4 xoffset=0 yoffset=0 xadvance=5\n" + goodLine,
         skipped},
        {"absurd-position.fnt", "char id=65 x=1e30 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n" + goodLine,
         skipped},
        {"negative-id.fnt", "char id=-1 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n" + goodLine,
         skipped},
        {"id-beyond-32-bits.fnt",
         "char id=99999999999 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n" + goodLine, skipped},
        {"overlong-line.fnt", "char id=65 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5 " +
                                  std::string(600, 'z') + "\n" + goodLine,
         skipped},
        {"kerning-without-amount.fnt", "kerning first=65 second=66\n" + goodLine,
         [](const BMFontConfiguration* font) {
             ASSERT_NE(font, nullptr);
             // A pair without its amount is dropped entirely; it is not stored with 0, which the
             // kerning helper could not tell apart.
             EXPECT_TRUE(font->getKerningDictionary().empty());
         }},
        {"page-without-quotes.fnt", "page id=0 file=tiny.png\n" + goodLine,
         [](const BMFontConfiguration* font) {
             ASSERT_NE(font, nullptr);
             EXPECT_TRUE(font->getAtlasName().empty());
         }},
        {"binary-block-past-the-end.fnt",
         binaryFont({{2, le(18, 2)}, {4, charRecord(66, 1, 2, 3, 4, 0, 0, 5)}}) + "\x04\xff\xff\x00\x00" +
             charRecord(67, 1, 2, 3, 4, 0, 0, 5),
         [](const BMFontConfiguration* font) {
             ASSERT_NE(font, nullptr);
             // The last block claims far more bytes than follow it, so character 67 is not taken,
             // while what the earlier blocks gave stays. A common block of only two bytes is
             // enough for the line height.
             EXPECT_EQ(font->getCommonHeight(), 18);
             EXPECT_EQ(font->getCharacterSet(), std::set<unsigned>{66});
         }},
        {"binary-header-cut-short.fnt", binaryFont({{4, charRecord(66, 1, 2, 3, 4, 0, 0, 5)}}) + "\x05\x0a", skipped},
        {"binary-page-without-end.fnt", binaryFont({{3, "tiny.png"}, {4, charRecord(66, 1, 2, 3, 4, 0, 0, 5)}}),
         [](const BMFontConfiguration* font) {
             ASSERT_NE(font, nullptr);
             // The name has no closing zero byte, so it is not taken, yet the block's size still
             // leads to the characters after it.
             EXPECT_TRUE(font->getAtlasName().empty());
             EXPECT_EQ(font->getCharacterSet(), std::set<unsigned>{66});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        BMFontConfiguration* font = parse(c.name, c.content);
        // The log is read before the check runs, so it holds what the parsing wrote. A line is
        // expected for accepted files too, since a part of each was skipped.
        const std::string logged = log.text();
        c.check(font);
        EXPECT_NE(logged.find("bitmap font"), std::string::npos) << logged;
    }
    LogCapture log;
    EXPECT_EQ(BMFontConfiguration::create(folder.path("missing.fnt")), nullptr);
    EXPECT_NE(log.text().find("missing.fnt"), std::string::npos);
}

// Bitmap fonts with their page image, which needs a GL context.
class FontFNTTest : public FontGLTest {
protected:
    // The font file beside a 64 x 64 page image.
    std::string writeFont(const std::string& name, const std::string& content, bool withImage = true)
    {
        // FontFNT::create already gives null when the page image is missing, so the picture has to
        // be there before the font is made.
        if (withImage)
            writePicture("tiny.png", whitePngBytes(64, 64));
        return writePicture(name, Bytes(content.begin(), content.end()));
    }

    // A missing letter fails the test, but the caller still gets a default definition to go on
    // with.
    static LetterDefinition letterOf(const FontAtlas& atlas, char16_t c)
    {
        LetterDefinition letter;
        EXPECT_TRUE(hasDefinition(atlas, c, &letter)) << int(c);
        return letter;
    }
};

// In "AVA" only the pair A, V is in the file. The first letter has nothing before it, the V moves
// by -2, and the pair V, A counts as 0.
TEST_F(FontFNTTest, TheAtlasTakesTheFilesCharactersAsTheyStandOnThePageImage)
{
    FontFNT* font = FontFNT::create(writeFont("tiny.fnt", kTextFont));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getOriginalFontSize(), 16);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getLineHeight(), 18);
    ASSERT_NE(atlas->getTexture(0), nullptr);
    EXPECT_EQ(atlas->getTexture(0)->getPixelsWide(), 64);

    const LetterDefinition a = letterOf(*atlas, u'A');
    EXPECT_TRUE(a.validDefinition);
    // U and V are pixel positions on the page image, not fractions of its size, and equal the
    // file's x and y.
    EXPECT_EQ(a.U, 10);
    EXPECT_EQ(a.V, 20);
    EXPECT_EQ(a.width, 8);
    EXPECT_EQ(a.height, 12);
    EXPECT_EQ(a.offsetX, -1);
    EXPECT_EQ(a.offsetY, 3);
    EXPECT_EQ(a.xAdvance, 9);
    // 70000 is no UTF-16 unit: no letter, not even one cut to 16 bits.
    EXPECT_FALSE(hasDefinition(*atlas, char16_t(70000 & 0xFFFF)));
    // The kerning pair moves the second letter: one entry per letter.
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"AVA"), (std::vector<int>{0, -2, 0}));
    // The atlas comes with a reference that the caller must give back, unlike the font from
    // create.
    atlas->release();
}

TEST_F(FontFNTTest, AnotherSizeScalesTheLineHeightButNotTheLetters)
{
    FontFNT* font = FontFNT::create(writeFont("tiny.fnt", kTextFont));
    ASSERT_TRUE(font);
    // The new size is set before the atlas is made. The line height grows by 32 / 16, from 18 to
    // 36, while the letters keep their measures on the page image.
    font->setFontSize(32);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getLineHeight(), 36);
    EXPECT_EQ(letterOf(*atlas, u'A').width, 8);
    EXPECT_EQ(letterOf(*atlas, u'A').xAdvance, 9);
    atlas->release();
}

TEST_F(FontFNTTest, TheImageOffsetMovesEveryLetterAndKeysTheCache)
{
    const std::string path = writeFont("tiny.fnt", kTextFont);
    FontAtlas* plain = engine::FontAtlasCache::getFontAtlasFNT(path, engine::Vec2::ZERO);
    // The offset is added to the place on the image: 10 + 4 = 14 and 20 + 6 = 26. It also belongs
    // to the key, so one path gives two atlases.
    FontAtlas* moved = engine::FontAtlasCache::getFontAtlasFNT(path, engine::Vec2(4, 6));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(moved);
    EXPECT_NE(plain, moved);
    EXPECT_EQ(letterOf(*moved, u'A').U, 14);
    EXPECT_EQ(letterOf(*moved, u'A').V, 26);
    EXPECT_EQ(engine::FontAtlasCache::getFontAtlasFNT(path, engine::Vec2(4, 6)), moved);
    EXPECT_EQ(moved->getReferenceCount(), 2u);
    // One release for each get above, one for the plain atlas and two for the moved one; a missing
    // release would leave an atlas in the cache for later tests.
    for (FontAtlas* atlas : {plain, moved, moved})
        EXPECT_TRUE(engine::FontAtlasCache::releaseFontAtlas(atlas));
}

TEST_F(FontFNTTest, FontsWithoutSizeImageCharactersOrLineHeightAreRefusedWithALogLine)
{
    const std::string chars = "char id=65 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n";
    const std::string page = "page id=0 file=\"tiny.png\"\n";
    // The last column tells where a font fails. A bad size, page or image stops create itself,
    // while missing characters or a bad line height stop only createFontAtlas.
    const struct {
        const char* name;
        std::string content;
        bool withImage;
        bool fontMade;
    } cases[] = {
        {"size-zero.fnt", "info face=\"x\" size=0\ncommon lineHeight=18\n" + page + chars, true, false},
        {"no-page.fnt", "info face=\"x\" size=16\ncommon lineHeight=18\n" + chars, true, false},
        {"missing-image.fnt", "info face=\"x\" size=16\ncommon lineHeight=18\n" + page + chars, false, false},
        {"no-characters.fnt", "info face=\"x\" size=16\ncommon lineHeight=18\n" + page, true, true},
        {"line-height-zero.fnt", "info face=\"x\" size=16\ncommon lineHeight=0\n" + page + chars, true, true},
        {"line-height-negative.fnt", "info face=\"x\" size=16\ncommon lineHeight=-4\n" + page + chars, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave tiny.png in the fixture's folder, so the case without an image
        // writes its font into a fresh folder.
        TempFolder images;
        const std::string path = c.withImage ? writeFont(c.name, c.content)
                                             : images.write(c.name, c.content);
        LogCapture log;
        FontFNT* font = FontFNT::create(path);
        EXPECT_EQ(font != nullptr, c.fontMade);
        if (font) {
            EXPECT_EQ(font->createFontAtlas(), nullptr);
        }
        EXPECT_NE(log.text().find("bitmap font"), std::string::npos);
        EXPECT_EQ(engine::FontAtlasCache::getFontAtlasFNT(path, engine::Vec2::ZERO), nullptr);
    }
}

}  // namespace

/*
 * Opens FreeType faces from registered bytes and from files and checks their sizes, metrics,
 * bitmaps, kerning and refusals. The tiny fonts measure 1000 units to the em, so a metric becomes
 * units x size / 1000 pixels, and size 20 gives whole numbers. Each open() hands out an owned
 * face; the bytes behind it live by different rules for registered names and for files, which two
 * of the tests tell apart.
 */
#include "engine/director/EngineFixture.h"
#include "engine/scene/FontTestSupport.h"
#include "support/TempFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

using engine::FontFreeType;
using engine::GlyphCollection;
using engine::Rect;

namespace {

struct ReleaseFont {
    void operator()(FontFreeType* font) const { font->release(); }
};
using FontPtr = std::unique_ptr<FontFreeType, ReleaseFont>;

class FontFreeTypeTest : public EngineTest {
protected:
    // The faces a test opened are locals of its body and are gone by now, even after a failed
    // ASSERT, so FreeType shuts down after them.
    void TearDown() override
    {
        FontFreeType::shutdownFreeType();
        EngineTest::TearDown();
    }

    // The outline comes before the distance field here but after it in create(). A refused font
    // gives an empty pointer, whose deleter does not run, so tests can check the result as a bool.
    static FontPtr open(const std::string& name, float size, int outline = 0, bool distanceField = false)
    {
        return FontPtr(FontFreeType::create(name, size, GlyphCollection::DYNAMIC, nullptr, distanceField, outline));
    }

    TempFolder folder;
};

TEST_F(FontFreeTypeTest, SizesArePixelsAt72DotsPerInchTimesTheContentScale)
{
    const std::string name = registerFont("mem/latin.ttf", latinSpec());
    FontPtr font = open(name, 12);
    ASSERT_TRUE(font);
    // 12 x 64 in 26.6 at 72 dpi: 12 pixels per em.
    EXPECT_EQ(font->getFontFace()->size->metrics.x_ppem, 12);
    EXPECT_EQ(font->getFontFace()->size->metrics.y_ppem, 12);

    director->setContentScaleFactor(2);
    FontPtr doubled = open(name, 12);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->getFontFace()->size->metrics.y_ppem, 24);
}

TEST_F(FontFreeTypeTest, LineHeightAscenderAndGlyphBoxesComeFromTheFace)
{
    FontPtr font = open(registerFont("mem/latin.ttf", latinSpec()), 20);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getFontMaxHeight(), 20);
    EXPECT_EQ(font->getFontAscender(), 16);

    long width = 0;
    long height = 0;
    Rect rect;
    int advance = 0;
    // The glyph spans 100 to 600 units across and 0 to 700 up, which at 20 pixels is 2 to 12 and 0
    // to 14.
    const unsigned char* bitmap = font->getGlyphBitmap(u'A', width, height, rect, advance);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 14);
    // Relative to the pen and the baseline, y down.
    EXPECT_TRUE(rect.equals(Rect(2, -14, 10, 14)));
    EXPECT_EQ(advance, 14);
    // The block's edges fall on whole pixels, so none is partly covered.
    for (long i = 0; i < width * height; ++i)
        ASSERT_EQ(bitmap[i], 255) << "pixel " << i;

    // The space has an advance and no pixels.
    font->getGlyphBitmap(u' ', width, height, rect, advance);
    EXPECT_EQ(width * height, 0);
    EXPECT_EQ(advance, 5);
}

TEST_F(FontFreeTypeTest, KerningHasOneEntryPerLetterStartingWithZero)
{
    FontPtr font = open(registerFont("mem/latin.ttf", latinSpec()), 20);
    ASSERT_TRUE(font);
    // Entry i is the kerning between letters i - 1 and i: -100 units for A-V make -2 pixels, -50
    // for V-A make -1, and A-space has no pair.
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"AVA "), (std::vector<int>{0, -2, -1, 0}));
    EXPECT_EQ(font->getHorizontalKerningForChars(u'A', u'V'), -2);
    // A character the face lacks has no kerning.
    EXPECT_EQ(font->getHorizontalKerningForChars(u'A', u'Q'), 0);
    EXPECT_TRUE(font->getHorizontalKerningForTextUTF16(u"").empty());
}

TEST_F(FontFreeTypeTest, AnOutlineSurroundsTheGlyphInTheFirstByteOfEachPixel)
{
    FontPtr font = open(registerFont("mem/latin.ttf", latinSpec()), 20, 2);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getOutlineSize(), 2);

    long width = 0;
    long height = 0;
    Rect rect;
    int advance = 0;
    const unsigned char* image = font->getGlyphBitmap(u'A', width, height, rect, advance);
    ASSERT_NE(image, nullptr);
    // The 10 x 14 block grown by the 2-pixel stroke on every side.
    EXPECT_EQ(width, 14);
    EXPECT_EQ(height, 18);
    EXPECT_TRUE(rect.equals(Rect(0, -14, 14, 18))) << rect.origin.x << " " << rect.origin.y;
    EXPECT_EQ(advance, 14);
    // Each pixel has two bytes, outline then glyph, so pixel (7, 9) of the 14-wide image starts at
    // byte (9 * 14 + 7) * 2 = 266.
    auto outline = [&](long x, long y) { return int(image[(y * width + x) * 2]); };
    auto glyph = [&](long x, long y) { return int(image[(y * width + x) * 2 + 1]); };
    EXPECT_EQ(outline(7, 9), 255);
    EXPECT_EQ(glyph(7, 9), 255);
    // Left of the block only the stroke covers.
    EXPECT_EQ(outline(0, 9), 255);
    EXPECT_EQ(glyph(0, 9), 0);
    // Round joins leave the outermost corner partly covered.
    EXPECT_LT(outline(0, 0), 255);
    EXPECT_EQ(glyph(0, 0), 0);
}

TEST_F(FontFreeTypeTest, TheDistanceFieldIsNotUsedWithAnOutline)
{
    const std::string name = registerFont("mem/latin.ttf", latinSpec());
    FontPtr both = open(name, 20, 2, true);
    ASSERT_TRUE(both);
    EXPECT_FALSE(both->isDistanceFieldEnabled());
    FontPtr field = open(name, 20, 0, true);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isDistanceFieldEnabled());
}

TEST_F(FontFreeTypeTest, AFaceWithOnlyAGb2312MapIsAskedByItsCodes)
{
    FontPtr font = open(registerFont("mem/gb.ttf", gb2312Spec()), 20);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getEncoding(), FontFreeType::Encoding::GB2312);
    long width = 0;
    long height = 0;
    Rect rect;
    int advance = 0;
    // The code passed is the GB2312 one, not U+4E2D. Its advance of 1000 units makes 20 pixels.
    ASSERT_NE(font->getGlyphBitmap(0xD6D0, width, height, rect, advance), nullptr);
    EXPECT_EQ(advance, 20);
}

TEST_F(FontFreeTypeTest, RegisteredBytesStayAfterTheLastFaceAndTheFirstBytesWin)
{
    const std::string good = makeTinyFont(latinSpec());
    const std::string junk(200, 'x');
    auto add = [](const std::string& name, const std::string& bytes) {
        FontFreeType::addFontData(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };

    // If later bytes replaced earlier ones, this name would open junk and be refused. The second
    // name has the reverse order, so there the junk must stay.
    add("mem/good-first.ttf", good);
    add("mem/good-first.ttf", junk);
    EXPECT_TRUE(open("mem/good-first.ttf", 20));
    // The face is gone; the registered bytes are not.
    EXPECT_TRUE(open("mem/good-first.ttf", 20));

    add("mem/junk-first.ttf", junk);
    add("mem/junk-first.ttf", good);
    LogCapture log;
    EXPECT_FALSE(open("mem/junk-first.ttf", 20));
    EXPECT_NE(log.text().find("mem/junk-first.ttf"), std::string::npos);

    // Shutting FreeType down forgets registered fonts too.
    FontFreeType::shutdownFreeType();
    // TearDown shuts FreeType down once more after this, so two shutdowns in a row have to work.
    EXPECT_FALSE(open("mem/good-first.ttf", 20));
}

TEST_F(FontFreeTypeTest, AFontFilesBytesAreSharedByItsFacesAndDroppedWithTheLast)
{
    const std::string path = folder.write("latin.ttf", makeTinyFont(latinSpec()));
    FontPtr first = open(path, 20);
    ASSERT_TRUE(first);
    // With the file deleted, open() can succeed only from bytes still in memory.
    std::remove(path.c_str());
    // The second face of the file, even at another size, reads no file.
    FontPtr second = open(path, 30);
    EXPECT_TRUE(second);
    first.reset();
    second.reset();
    // With the last face the bytes went: the file is asked for again.
    EXPECT_FALSE(open(path, 20));
}

TEST_F(FontFreeTypeTest, DamagedFontsAndAbsurdSizesAreRefusedWithALogLine)
{
    const std::string good = makeTinyFont(latinSpec());
    std::string noCharacterMap = good;
    // The new tag is as long as the old one, so nothing in the file moves; the table directory
    // merely lists no character map.
    noCharacterMap.replace(noCharacterMap.find("cmap"), 4, "cmaq");
    // A font file starts with a 12-byte header and one 16-byte record per table, whose bytes 8 to
    // 11 hold the offset, high byte first. Writing 0x7F to byte 8 makes the offset at least
    // 0x7F000000.
    std::string tablesPastTheEnd = good;
    // Every table's offset points far beyond the file.
    for (size_t record = 12; record + 16 <= 12 + 9 * 16 && record + 16 <= tablesPastTheEnd.size(); record += 16)
        tablesPastTheEnd[record + 8] = char(0x7F);

    // The size and outline rows use good bytes, so only the number can cause the refusal.
    // Not-a-number compares false with everything and would slip through a test such as size <= 0;
    // 3e9 exceeds the largest 32-bit int.
    const struct {
        const char* name;
        std::string bytes;
        float size;
        int outline;
    } cases[] = {
        {"empty.ttf", "", 20, 0},
        {"junk.ttf", std::string(300, '\x5a'), 20, 0},
        {"cut-short.ttf", good.substr(0, good.size() / 3), 20, 0},
        {"tables-past-the-end.ttf", tablesPastTheEnd, 20, 0},
        {"no-character-map.ttf", noCharacterMap, 20, 0},
        {"size-zero.ttf", good, 0, 0},
        {"size-negative.ttf", good, -12, 0},
        {"size-not-a-number.ttf", good, std::numeric_limits<float>::quiet_NaN(), 0},
        {"size-infinite.ttf", good, std::numeric_limits<float>::infinity(), 0},
        {"size-beyond-a-page.ttf", good, 600, 0},
        {"size-absurd.ttf", good, 3e9f, 0},
        {"lines-beyond-a-page.ttf", good, 510, 0},
        {"outline-beyond-a-page.ttf", good, 20, 300},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, c.bytes);
        LogCapture log;
        FontPtr font = open(path, c.size, c.outline);
        // text() ends the capture, so it is called once and its result kept. GoogleTest allows one
        // capture of standard error at a time, and the next round starts its own.
        const std::string logged = log.text();
        EXPECT_FALSE(font) << c.name;
        EXPECT_NE(logged.find(c.name), std::string::npos) << c.name << " logged: " << logged;
    }
    LogCapture log;
    EXPECT_FALSE(open(folder.path("missing.ttf"), 20));
    EXPECT_NE(log.text().find("missing.ttf"), std::string::npos);
}

TEST_F(FontFreeTypeTest, InstalledLatinAndChineseFontsRenderTheirScripts)
{
    FontPtr latin = open(kDejaVuSans, 16);
    ASSERT_TRUE(latin) << kDejaVuSans;
    FontPtr chinese = open(kWenQuanYi, 16);
    ASSERT_TRUE(chinese) << kWenQuanYi;
    for (const auto& [font, code] : {std::pair{latin.get(), 0x41u}, {chinese.get(), 0x4E2Du}, {chinese.get(), 0x6587u}}) {
        long width = 0;
        long height = 0;
        Rect rect;
        int advance = 0;
        const unsigned char* bitmap = font->getGlyphBitmap(code, width, height, rect, advance);
        ASSERT_NE(bitmap, nullptr) << std::hex << code;
        EXPECT_GT(width * height, 0) << std::hex << code;
        EXPECT_GT(advance, 0) << std::hex << code;
        // Counts pixels more than half covered, because a blank bitmap would pass the checks
        // above.
        int inked = 0;
        for (long i = 0; i < width * height; ++i)
            inked += bitmap[i] > 128;
        EXPECT_GT(inked, 0) << std::hex << code;
    }
}

}  // namespace

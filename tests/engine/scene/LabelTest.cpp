/*
 * Checks what a label reports about itself, without reading pixels: its type, size, font settings,
 * letter sprites, effects and the references it holds on atlases. With the block font a line of n
 * letters at size s is n * s wide and s high, so expected sizes can be worked out by hand. Layout
 * is put off until something asks for it, which is why some tests call getContentSize() and drop
 * the result before they look at the font size or the children. Labels belong to the frame's pool,
 * so a test that calls clearFrame() and still needs one retains it first.
 */
#include "engine/scene/LabelFixture.h"

#include "engine/core/FontDefinition.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/DrawVertexStore.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFixture.h"

using engine::Label;
using engine::LabelEffect;
using engine::Size;

namespace {

using Type = Label::LabelType;
using Overflow = Label::Overflow;

// A character map of three 4 x 4 items, for the characters '0' to '2'.
Label* gridLabel(const std::string& text)
{
    Label* label = Label::create();
    // The 12 x 4 texture gives the three cells. EXPECT is used because gtest's ASSERT macros
    // return without a value, which a function returning a pointer cannot do.
    EXPECT_TRUE(label->setCharMap(plainTexture(12, 4), 4, 4, '0'));
    label->setString(text);
    return label;
}

TEST_F(LabelTest, AMissingFontFileFallsBackToTheSystemFontOfThatName)
{
    Label* fallback = Label::create("Ab", "no-such-font.ttf", 20);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->getLabelType(), Type::STRING_TEXTURE);
    EXPECT_EQ(fallback->getSystemFontName(), "no-such-font.ttf");
    EXPECT_FLOAT_EQ(fallback->getSystemFontSize(), 20);
    // The platform draws it with a font it has instead.
    EXPECT_GT(fallback->getContentSize().width, 0);
    EXPECT_GT(fallback->getContentSize().height, 0);

    // Asked for a TrueType font outright, the label is not made at all; only Label::create turns
    // the missing file into a font name.
    EXPECT_EQ(Label::createWithTTF("Ab", "no-such-font.ttf", 20), nullptr);
    Label* memory = Label::create("AB", kBlockFont, 10);
    EXPECT_EQ(memory->getLabelType(), Type::TTF);
    EXPECT_FLOAT_EQ(memory->getContentSize().width, 20);
}

TEST_F(LabelTest, AFontThatCannotBeLoadedLeavesAnEmptySystemFontLabel)
{
    // The name is registered but no font stands behind it, so the file seems to exist and only
    // loading it fails. That gives an empty label, where a missing file gives nullptr.
    engine::FileUtils::addVirtualFile("mem/nothing.ttf");
    LogCapture log;
    Label* label = Label::createWithTTF("text", "mem/nothing.ttf", 12);
    log.text();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getLabelType(), Type::STRING_TEXTURE);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getFontAtlas(), nullptr);

    // The same for a label that had a font.
    Label* blocks = blockLabel("AB");
    LogCapture again;
    EXPECT_FALSE(blocks->setTTFConfig(engine::TTFConfig("mem/nothing.ttf", 12)));
    again.text();
    EXPECT_EQ(blocks->getLabelType(), Type::STRING_TEXTURE);
    EXPECT_EQ(blocks->getString(), "");
}

TEST_F(LabelTest, AnEmptyTextHasNoSize)
{
    for (Label* label : {blockLabel(""), Label::createWithSystemFont("", "DejaVu Sans", 12)}) {
        EXPECT_EQ(label->getContentSize(), Size::ZERO);
        EXPECT_EQ(label->getStringNumLines(), 0);
    }
}

TEST_F(LabelTest, ATrailingNewlineCountsAsALineOnlyWithLetters)
{
    EXPECT_EQ(Label::createWithSystemFont("A\n", "DejaVu Sans", 12)->getStringNumLines(), 1);
    EXPECT_EQ(blockLabel("A\n")->getStringNumLines(), 2);
}

TEST_F(LabelTest, LinesOfTwentyWithSpacingFive)
{
    Label* label = blockLabel("A\nB\nC", 20);
    label->setLineSpacing(5);
    EXPECT_EQ(label->getStringNumLines(), 3);
    // Spacing goes between lines and not after the last: 3 * 20 + 2 * 5 = 70.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 70);
}

TEST_F(LabelTest, TheResizeHeightOverflowLetsTheTextSetTheHeight)
{
    Label* label = blockLabel("AB CD EF", 10, Size(30, 15));
    label->setOverflow(Overflow::RESIZE_HEIGHT);
    // The height of 15 given at creation is dropped, and so is the one passed to setDimensions()
    // below: in this mode 0 stands for a height that the text decides.
    EXPECT_FLOAT_EQ(label->getDimensions().height, 0);
    EXPECT_TRUE(label->isWrapEnabled());
    label->enableWrap(false);
    EXPECT_TRUE(label->isWrapEnabled());
    label->setDimensions(30, 15);
    EXPECT_FLOAT_EQ(label->getDimensions().height, 0);
    EXPECT_EQ(label->getStringNumLines(), 3);
    // "AB CD" would need 50 of the 30 available, so each word gets a line of its own: three lines
    // of 10.
    EXPECT_EQ(label->getContentSize(), Size(30, 30));
}

TEST_F(LabelTest, ACharacterMapLabelRefusesToShrink)
{
    Label* label = gridLabel("012");
    label->setOverflow(Overflow::SHRINK);
    EXPECT_EQ(label->getOverflow(), Overflow::NONE);
    label->setOverflow(Overflow::CLAMP);
    EXPECT_EQ(label->getOverflow(), Overflow::CLAMP);
}

TEST_F(LabelTest, TheDescriptionEndsWithTheText)
{
    Label* label = blockLabel("AB");
    label->setTag(5);
    EXPECT_EQ(label->getDescription(), "<Label | Tag = 5, Label = >AB");
}

TEST_F(LabelTest, MeasuringLettersStopsAfterTheOneThatPassesTheWidth)
{
    Label* label = gridLabel("012");
    // 4 + 1 per letter: 5 and 10 stay within 10, 15 passes it.
    EXPECT_FLOAT_EQ(label->measureLettersWidth(10), 15);
    // The first letter already passes 4 and is still counted, so the result can exceed the limit
    // asked for.
    EXPECT_FLOAT_EQ(label->measureLettersWidth(4), 5);
    EXPECT_FLOAT_EQ(label->measureLettersWidth(100), 15);
    // A character the map lacks ends the count.
    label->setString("0x1");
    // The count stops at the x and does not skip it: the '1' behind it has a cell, and adding it
    // would give 10.
    EXPECT_FLOAT_EQ(label->measureLettersWidth(100), 5);
    label->setString("");
    EXPECT_FLOAT_EQ(label->measureLettersWidth(100), 0);
}

TEST_F(LabelTest, ABitmapFontLabelDrawsAtTheFilesSizeOrScaledToAnother)
{
    writePicture("tiny.png", whitePngBytes(64, 64));
    // A and V advance by 9 and 8 and kern by -2; lines of 18 at size 16.
    const std::string file = folder.write("tiny.fnt",
                                          "info face=\"Tiny\" size=16\n"
                                          "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=1\n"
                                          "page id=0 file=\"tiny.png\"\n"
                                          "char id=65 x=10 y=20 width=8 height=12 xoffset=0 yoffset=3 xadvance=9 page=0\n"
                                          "char id=86 x=20 y=20 width=8 height=12 xoffset=0 yoffset=3 xadvance=8 page=0\n"
                                          "kerning first=65 second=86 amount=-2\n");
    Label* label = Label::create();
    ASSERT_TRUE(label->setBMFontFilePath(file));
    label->setString("AV");
    EXPECT_EQ(label->getLabelType(), Type::BMFONT);
    // 9 - 2 + 8 = 15 wide, and one line of 18.
    EXPECT_EQ(label->getContentSize(), Size(15, 18));
    ASSERT_TRUE(label->setBMFontFilePath(file, engine::Vec2::ZERO, 32));
    // Twice the file's size doubles the advances to 18 and 16 and the line to 36. The kerning
    // enters as the file's -2, so the width is 18 - 2 + 16 = 32 and not 30.
    EXPECT_EQ(label->getContentSize(), Size(32, 36));
    EXPECT_FLOAT_EQ(label->getLineHeight(), 36);

    LogCapture log;
    EXPECT_FALSE(label->setBMFontFilePath(folder.write("broken.fnt", "nonsense")));
    log.text();
    EXPECT_EQ(label->getLabelType(), Type::STRING_TEXTURE);
}

TEST_F(LabelTest, BoldAddsOneToTheKerningOnce)
{
    Label* label = blockLabel("AB");
    label->enableBold();
    // The second call must change nothing, or a single disableEffect() could not bring the kerning
    // back to 0.
    label->enableBold();
    EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 1);
    EXPECT_TRUE(label->isShadowEnabled());
    // The extra kerning follows the last letter too: 2 * (10 + 1) = 22.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 22);
    label->disableEffect(LabelEffect::BOLD);
    EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 0);
    EXPECT_FALSE(label->isShadowEnabled());

    label->setAdditionalKerning(3);
    // Bold is off by now, so clearing all effects must not take its 1 away from the kerning the
    // caller has set.
    label->disableEffect();
    EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 3);
}

TEST_F(LabelTest, ShrinkingStepsTheFontDownUntilTheLinesFitAndNewDimensionsRestoreIt)
{
    // Three lines of 20 need 60; at 10 they fill the 30.
    Label* label = blockLabel("A\nB\nC", 20, Size(200, 30));
    label->setOverflow(Overflow::SHRINK);
    EXPECT_EQ(label->getContentSize(), Size(200, 30));
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 10);

    label->setDimensions(200, 70);
    // The size first asked for is remembered while the label is shrunk and comes back with the new
    // dimensions. The layout that follows keeps it, since three lines of 20 need 60 of the 70.
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20);
    label->getContentSize();
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20);
}

TEST_F(LabelTest, ShrinkingOneLineStepsDownUntilEveryLetterIsInside)
{
    // With wrapping off the text stays on one line, so the width alone decides. At size 6 the last
    // centre would be at 5.5 * 6 = 33, past 30; at 5 it is at 27.5.
    Label* label = blockLabel("ABCDEF", 20, Size(30, 0));
    label->enableWrap(false);
    label->setOverflow(Overflow::SHRINK);
    label->getContentSize();
    // The sixth letter's centre, 5.5 x the size, must stay within 30.
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 5);
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* letter = label->getLetter(i);
        ASSERT_TRUE(letter) << i;
        EXPECT_LE(letter->getPositionX(), 30) << i;
    }
}

TEST_F(LabelTest, AWidthNoLetterFitsEndsAtTheSmallestSizeWithTheTextKept)
{
    for (bool wrap : {false, true}) {
        Label* label = blockLabel("ABC", 20, Size(1, 0));
        label->enableWrap(wrap);
        label->setOverflow(Overflow::SHRINK);
        // Even at size 1 the three letters cannot sit within a width of 1 on one line, so the
        // stepping has to end at a lower limit and not at a fit.
        label->getContentSize();
        EXPECT_EQ(label->getLabelType(), Type::TTF) << wrap;
        EXPECT_EQ(label->getString(), "ABC");
        EXPECT_GE(label->getTTFConfig().fontSize, 1);
        // Laid out for good: asking again changes nothing.
        const float settled = label->getTTFConfig().fontSize;
        label->getStringNumLines();
        EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, settled);
    }
}

TEST_F(LabelTest, LetterSpritesSitOnTheirGlyphsAndGoWithTheirText)
{
    Label* label = blockLabel("AB\nC");
    // Indices count the characters of the text with its newline, so C is letter 3. A character
    // without a glyph and an index past the end both give nullptr.
    EXPECT_EQ(label->getLetter(2), nullptr);  // the newline
    EXPECT_EQ(label->getLetter(9), nullptr);
    engine::Sprite* a = label->getLetter(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(label->getLetter(0), a);
    engine::Sprite* b = label->getLetter(1);
    engine::Sprite* c = label->getLetter(3);
    ASSERT_TRUE(b && c);
    EXPECT_FLOAT_EQ(b->getPositionX() - a->getPositionX(), 10);
    EXPECT_FLOAT_EQ(a->getPositionY() - c->getPositionY(), 10);
    EXPECT_EQ(label->getChildrenCount(), 3u);

    label->setString("A");
    // The new text takes effect at layout: the sprites of B and C leave the label, while A's is
    // kept and used again.
    label->getContentSize();
    EXPECT_EQ(label->getChildrenCount(), 1u);
    EXPECT_EQ(label->getLetter(0), a);

    // The label must forget a letter sprite that is removed as a child, or the next getLetter()
    // would hand out the old pointer. The new sprite is not compared with a, as it could get the
    // same address.
    label->removeChild(a);
    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getChildrenCount(), 1u);
}

TEST_F(LabelTest, SystemFontLabelsHaveNoLetters)
{
    Label* label = Label::createWithSystemFont("AB", "DejaVu Sans", 12);
    EXPECT_EQ(label->getLetter(0), nullptr);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 0);
}

TEST_F(LabelTest, AFontDefinitionSetsTheSystemFontAndItsShadow)
{
    engine::FontDefinition definition;
    definition.fontName = "DejaVu Sans";
    definition.fontSize = 14;
    definition.alignment = engine::TextHAlignment::RIGHT;
    definition.dimensions = Size(100, 20);
    definition.fontFillColor = engine::Color3B(10, 20, 30);
    definition.fontAlpha = 200;
    definition.shadow.shadowEnabled = true;
    definition.shadow.shadowOffset = Size(3, -3);
    definition.shadow.shadowOpacity = 0.5f;
    Label* label = Label::create();
    label->setFontDefinition(definition);
    EXPECT_EQ(label->getSystemFontName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 14);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(label->getDimensions(), Size(100, 20));
    // The fill colour and the separate alpha are joined into one text colour.
    EXPECT_EQ(label->getTextColor(), engine::Color4B(10, 20, 30, 200));
    EXPECT_TRUE(label->isShadowEnabled());
}

TEST_F(LabelTest, OutlineAndGlowChangeTheAtlasOfATrueTypeLabel)
{
    Label* label = blockLabel("AB");
    engine::FontAtlas* plain = label->getFontAtlas();
    label->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
    EXPECT_EQ(label->getTTFConfig().outlineSize, 2);
    // Outlined glyphs are other pictures than plain ones, so the label moves to an atlas of their
    // own.
    EXPECT_NE(label->getFontAtlas(), plain);
    label->disableEffect(LabelEffect::OUTLINE);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
    EXPECT_EQ(label->getTTFConfig().outlineSize, 0);

    label->enableGlow(engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::GLOW);
    EXPECT_TRUE(label->getTTFConfig().distanceFieldEnabled);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20);
}

TEST_F(LabelTest, LabelsOfOneFontShareTheAtlasAndGiveItBack)
{
    Label* first = blockLabel("AB");
    Label* second = blockLabel("CD");
    first->retain();
    ASSERT_EQ(first->getFontAtlas(), second->getFontAtlas());
    engine::FontAtlas* atlas = first->getFontAtlas();
    EXPECT_EQ(atlas->getReferenceCount(), 2u);
    // The same config again keeps one reference.
    first->setTTFConfig(first->getTTFConfig());
    EXPECT_EQ(atlas->getReferenceCount(), 2u);
    clearFrame();
    // Emptying the pool frees the second label; the first lives on through its retain() and keeps
    // one reference.
    EXPECT_EQ(atlas->getReferenceCount(), 1u);
    first->release();
}

TEST_F(LabelTest, ALabelGivesBackAnAtlasTheCacheHasForgotten)
{
    Label* label = blockLabel("AB");
    label->retain();
    engine::FontAtlas* atlas = label->getFontAtlas();
    // The test's own reference keeps the atlas alive to be counted after the label has gone. Were
    // the label to give its reference back only through the cache, which no longer knows the
    // atlas, the count would stay at 2.
    atlas->retain();
    engine::FontAtlasCache::purgeCachedData();
    label->release();
    clearFrame();
    EXPECT_EQ(atlas->getReferenceCount(), 1u);
    atlas->release();
}

TEST_F(LabelTest, APurgedAtlasIsFetchedAgainAndTheLettersFollow)
{
    Label* label = blockLabel("AB");
    label->onEnter();
    engine::Sprite* letter = label->getLetter(1);
    ASSERT_TRUE(letter);
    // The label holds the only reference: giving it back deletes the atlas
    // in the middle of the purge.
    label->getFontAtlas()->purgeTexturesAtlas();
    // The pointer has to be fetched again, as the old atlas no longer exists.
    engine::FontAtlas* renewed = label->getFontAtlas();
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->getReferenceCount(), 1u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20);
    EXPECT_EQ(label->getLetter(1), letter);
    ASSERT_TRUE(renewed->getTexture(0));
    // The sprite object survives, so it must be pointed at the new page or it would go on drawing
    // from the old one.
    EXPECT_EQ(letter->getTexture(), renewed->getTexture(0));
    label->onExit();
}

TEST_F(LabelTest, UnderlineAndStrikeThroughFollowEachLine)
{
    Label* label = blockLabel("AB\nC", 20);
    label->enableUnderline();
    label->getContentSize();
    engine::DrawNode* underline = nullptr;
    for (engine::Node* child : label->getChildren()) {
        if (auto* node = dynamic_cast<engine::DrawNode*>(child))
            underline = node;
    }
    ASSERT_TRUE(underline);
    EXPECT_EQ(underline->getLocalZOrder(), 100000);
    // Two lines of 20 high: lines 20 / 6 wide at y 20 and 0.
    EXPECT_FLOAT_EQ(underline->getLineWidth(), 20.0f / 6);
    auto lineYs = [&] {
        std::vector<std::pair<float, float>> ys;
        const engine::DrawVertexStore& lines = underline->getLines();
        // Each line is two vertices, start then end. The pairs hold the line's y and the x where
        // it ends, which is 40 under "AB" and 20 under "C".
        for (int i = 0; i + 1 < lines.getCount(); i += 2)
            ys.emplace_back(lines.getVertices()[i].position.y, lines.getVertices()[i + 1].position.x);
        return ys;
    };
    EXPECT_EQ(lineYs(), (std::vector<std::pair<float, float>>{{20, 40}, {0, 20}}));

    label->enableStrikethrough();
    label->getContentSize();
    // Half a line height above the underline: 20 + 10 and 0 + 10. The same node is used, and its
    // lines are replaced and not added to, so there are still two.
    EXPECT_EQ(lineYs(), (std::vector<std::pair<float, float>>{{30, 40}, {10, 20}}));

    // The draw node leaves the label with the effect, so underline must not be used from here on.
    label->disableEffect(LabelEffect::STRIKETHROUGH);
    for (engine::Node* child : label->getChildren())
        EXPECT_EQ(dynamic_cast<engine::DrawNode*>(child), nullptr);
}

}  // namespace

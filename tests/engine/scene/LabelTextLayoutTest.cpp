/*
 * Checks how a label's text is cut into lines, measured, aligned, tested for overflow and shrunk,
 * over an atlas filled by hand so that the expected numbers can be worked out on paper. A test
 * sets layout fields that the helper class makes public, calls lay(), and reads the results back
 * from fields of the same object. lay() breaks the lines first and computes the offsets after
 * that. Settings stay in the object between calls, so a test that lays text twice carries over
 * what it does not reset. The content scale factor lives in the Director singleton, which is
 * destroyed after each test.
 */
#include "engine/director/Director.h"
#include "engine/scene/Font.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/LabelTextLayout.h"

#include <gtest/gtest.h>

namespace {

using engine::LabelTextLayout;

// A font whose atlas the test fills by hand.
class HandFont : public engine::Font {
public:
    // The layout under test builds its own atlas with new, so the font has none to offer.
    engine::FontAtlas* createFontAtlas() override { return nullptr; }
};
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

// A label's layout data over an atlas whose letters a to z (and the space)
// are 10 pixels wide and advance by 10, the CJK characters of "中文字" 20,
// and whose line height is 20. Font size changes that shrinking applies are
// recorded, not carried out.
class TestLayout : public LabelTextLayout {
public:
    // Fills the atlas before any text is laid. Each group of letters starts from a copy of the
    // first definition, so a change to that one reaches the undrawable and the wide letters too.
    TestLayout()
    {
        engine::LetterDefinition letter;
        letter.width = 10;
        letter.height = 20;
        letter.xAdvance = 10;
        letter.validDefinition = true;
        for (char16_t c = u'a'; c <= u'z'; ++c)
            m_atlas->addLetterDefinition(c, letter);
        m_atlas->addLetterDefinition(u' ', letter);
        // '#' has an entry in the atlas that is marked as not drawable, while '?' has no entry at
        // all. The tests need both, as they are two ways for a unit to have no letter.
        engine::LetterDefinition undrawable = letter;
        undrawable.validDefinition = false;
        m_atlas->addLetterDefinition(u'#', undrawable);
        engine::LetterDefinition wide = letter;
        wide.width = 20;
        wide.xAdvance = 20;
        for (char16_t c : std::u16string(u"中文字"))
            m_atlas->addLetterDefinition(c, wide);
        m_fontAtlas = m_atlas;
        // Set by hand, apart from the letters' height of 20; the expected y positions and text
        // heights are multiples of it.
        m_lineHeight = 20;
    }
    // Gives up the reference that came with new. The body runs before the members are destroyed,
    // so m_font still exists while the atlas goes.
    ~TestLayout() override { m_atlas->release(); }

    // Lays the text with the word measure or the character measure as the token length. The
    // character measure also wins when m_lineBreakWithoutSpaces is set, whatever byWord says. The
    // offsets come last because aligning a line needs its width.
    void lay(const std::u16string& text, bool byWord = true)
    {
        m_utf16Text = text;
        layoutTextLines(byWord && !m_lineBreakWithoutSpaces ? &LabelTextLayout::wordTokenLength
                                                            : &LabelTextLayout::charTokenLength);
        computeLineOffsets();
    }

    const Size& getLayoutSize() const override { return m_contentSize; }
    void setLayoutSize(const Size& contentSize) override { m_contentSize = contentSize; }
    float getRenderingFontSize() const override { return fontSize; }
    // Only notes the size. getRenderingFontSize() goes on returning the starting size, so a test
    // can compare the list of requests with it.
    void scaleFontSizeDown(float size) override { appliedSizes.push_back(size); }
    void updateColor() override {}
    void removeLetterSprite(engine::LabelLetter*) override {}

    engine::FontAtlas* atlas() const { return m_atlas; }

    using LabelTextLayout::m_additionalKerning;
    using LabelTextLayout::m_currentLabelType;
    using LabelTextLayout::m_enableWrap;
    using LabelTextLayout::m_hAlignment;
    using LabelTextLayout::m_horizontalKernings;
    using LabelTextLayout::m_labelHeight;
    using LabelTextLayout::m_labelWidth;
    using LabelTextLayout::m_letterOffsetY;
    using LabelTextLayout::m_lettersInfo;
    using LabelTextLayout::m_lineHeight;
    using LabelTextLayout::m_lineSpacing;
    using LabelTextLayout::m_linesOffsetX;
    using LabelTextLayout::m_linesWidth;
    using LabelTextLayout::m_maxLineWidth;
    using LabelTextLayout::m_numberOfLines;
    using LabelTextLayout::m_tailoredBottomY;
    using LabelTextLayout::m_tailoredTopY;
    using LabelTextLayout::m_textDesiredHeight;
    using LabelTextLayout::m_vAlignment;

    Size m_contentSize;
    float fontSize = 20;
    std::vector<float> appliedSizes;

private:
    // Must stay declared before m_atlas, whose initializer takes this font: members are built in
    // the order of their declaration.
    HandFont m_font;
    engine::FontAtlas* m_atlas = new engine::FontAtlas(m_font);
};

class LabelLayout : public ::testing::Test {
protected:
    // Drops the Director with its content scale factor; otherwise the factor of 2 set by one test
    // would halve the positions in the tests after it.
    void TearDown() override { engine::Director::destroyInstance(); }

    TestLayout layout;
};

using Widths = std::vector<float>;

TEST_F(LabelLayout, NewlinesStartLinesAndGetPlaceholders)
{
    // The newlines are units 2 and 3 and keep invalid entries, so an index into the text is also
    // an index into m_lettersInfo. 'c' is unit 4 on the third line, at y = -2 * 20 = -40, and 'd'
    // follows one advance later at x = 10.
    layout.lay(u"ab\n\ncd");
    EXPECT_EQ(layout.m_numberOfLines, 3);
    EXPECT_EQ(layout.m_linesWidth, (Widths{20, 0, 20}));
    EXPECT_FALSE(layout.m_lettersInfo[2].valid);
    EXPECT_FALSE(layout.m_lettersInfo[3].valid);
    EXPECT_EQ(layout.m_lettersInfo[3].utf16Char, u'\n');
    EXPECT_EQ(layout.m_lettersInfo[4].lineIndex, 2);
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[4].positionY, -40);
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[5].positionX, 10);
}

TEST_F(LabelLayout, WithoutWrappingOnlyNewlinesBreak)
{
    layout.m_enableWrap = false;
    // Would allow one letter per line if wrapping were on; with it off, all seven units stay
    // together at 7 * 10 = 70.
    layout.m_maxLineWidth = 15;
    layout.lay(u"abc def");
    EXPECT_EQ(layout.m_numberOfLines, 1);
    EXPECT_EQ(layout.m_linesWidth, (Widths{70}));
}

TEST_F(LabelLayout, WordModeBreaksBeforeTheWordAndKeepsTheSpace)
{
    // "aaa" and the space reach 40; "bbb" would reach 70, so the whole word moves down. The space
    // stays behind and counts in the first line's width.
    layout.m_maxLineWidth = 50;
    layout.lay(u"aaa bbb");
    EXPECT_EQ(layout.m_linesWidth, (Widths{40, 30}));
    EXPECT_EQ(layout.m_lettersInfo[4].lineIndex, 1);
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[4].positionX, 0);
}

TEST_F(LabelLayout, CharacterModeBreaksBeforeTheLetterThatPassesTheWidth)
{
    // Three letters, the space and the first 'b' reach exactly 50, which still fits; the next 'b'
    // would reach 60 and starts the second line.
    layout.m_maxLineWidth = 50;
    layout.lay(u"aaa bbb", false);
    EXPECT_EQ(layout.m_linesWidth, (Widths{50, 20}));
    EXPECT_EQ(layout.m_lettersInfo[4].lineIndex, 0);
    EXPECT_EQ(layout.m_lettersInfo[5].lineIndex, 1);
}

TEST_F(LabelLayout, WordWiderThanTheLineIsCutIntoPieces)
{
    // Three letters take 30 and a fourth would reach 40, so the word measure returns 3 and the
    // eight letters fall into pieces of 3, 3 and 2.
    layout.m_maxLineWidth = 35;
    layout.lay(u"abcdefgh");
    EXPECT_EQ(layout.m_linesWidth, (Widths{30, 30, 20}));
    EXPECT_EQ(layout.wordTokenLength(u"abcdefgh", 0, 8), 3);

    // The word measure cuts the word even without wrapping; the pieces stay
    // on their line.
    layout.m_enableWrap = false;
    layout.lay(u"abcdefgh");
    EXPECT_EQ(layout.m_linesWidth, (Widths{80}));
}

TEST_F(LabelLayout, WordTokensStopAtSpacesAndStandAloneForCJK)
{
    // The second argument is the index to start from and the third the length of the whole text,
    // not of the rest: the space at index 2 is measured with 5 as well.
    EXPECT_EQ(layout.wordTokenLength(u"ab cd", 0, 5), 2);
    EXPECT_EQ(layout.wordTokenLength(u"ab cd", 2, 5), 1);
    EXPECT_EQ(layout.wordTokenLength(u"\u4e2d\u6587", 0, 2), 1);
    EXPECT_EQ(layout.wordTokenLength(u"ab\u4e2d", 0, 3), 2);
    // A unit the atlas lacks ends the word.
    EXPECT_EQ(layout.wordTokenLength(u"ab?cd", 0, 5), 2);
    EXPECT_EQ(layout.charTokenLength(u"abc", 0, 3), 1);
}

TEST_F(LabelLayout, LetterAfterABackspaceNeitherMovesThePenNorBreaks)
{
    // The 'a' already fills the 10 pixels. The 'b' stands at x = 10 and would end at 20, yet it
    // neither opens a second line nor adds to the width, because the backspace comes before it.
    layout.m_maxLineWidth = 10;
    layout.lay(u"a\bb", false);
    EXPECT_EQ(layout.m_numberOfLines, 1);
    EXPECT_FALSE(layout.m_lettersInfo[1].valid);
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[2].positionX, 10);
    EXPECT_EQ(layout.m_linesWidth, (Widths{10}));
}

TEST_F(LabelLayout, UnitsWithoutADrawableLetterTakeNoRoom)
{
    // '#' has an undrawable definition, '?' has none and the carriage return is a control unit.
    // All three keep an invalid entry, so 'b' is still found at index 4 but stands right after
    // 'a', at x = 10.
    layout.lay(u"a#?\rb");
    EXPECT_EQ(layout.m_linesWidth, (Widths{20}));
    for (int i : {1, 2, 3})
        EXPECT_FALSE(layout.m_lettersInfo[size_t(i)].valid) << i;
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[4].positionX, 10);
}

TEST_F(LabelLayout, KerningIsAddedBeforeEachAdvance)
{
    // One value per unit of the text, by index. It shifts the letter itself, while the additional
    // kerning is added after each advance, the last one included: the width is 30 + 10 + 1 = 41.
    layout.m_horizontalKernings = {0, 3, 5};
    layout.m_additionalKerning = 1;
    layout.lay(u"abc");
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[1].positionX, 14);  // 3 + 10 + 1
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[2].positionX, 30);  // + 5 + 10 + 1
    EXPECT_EQ(layout.m_linesWidth, (Widths{41}));
}

TEST_F(LabelLayout, HorizontalOffsetsFollowTheAlignment)
{
    // The lines are 60 and 80 wide. Centred, they get half of the free room, (100 - 60) / 2 = 20
    // and (100 - 80) / 2 = 10; aligned right they get all of it, 40 and 20.
    layout.m_labelWidth = 100;
    layout.m_hAlignment = TextHAlignment::CENTER;
    layout.lay(u"aaaaaa\naaaaaaaa");
    EXPECT_EQ(layout.m_linesOffsetX, (Widths{20, 10}));
    layout.m_hAlignment = TextHAlignment::RIGHT;
    layout.lay(u"aaaaaa\naaaaaaaa");
    EXPECT_EQ(layout.m_linesOffsetX, (Widths{40, 20}));
    layout.m_hAlignment = TextHAlignment::LEFT;
    layout.lay(u"aaaaaa\naaaaaaaa");
    EXPECT_EQ(layout.m_linesOffsetX, (Widths{0, 0}));
}

TEST_F(LabelLayout, WithoutAWidthTheLongestLineSetsIt)
{
    // No label width is set, so the longer line's 80 becomes the content width and the shorter
    // line is centred in that: (80 - 60) / 2 = 10.
    layout.m_hAlignment = TextHAlignment::CENTER;
    layout.lay(u"aaaaaa\naaaaaaaa");
    EXPECT_FLOAT_EQ(layout.m_contentSize.width, 80);
    EXPECT_EQ(layout.m_linesOffsetX, (Widths{10, 0}));
}

TEST_F(LabelLayout, HeightCountsLinesAndSpacing)
{
    // Spacing counts between lines only, not after the last: 3 * 20 + 2 * 5 = 70.
    layout.m_lineSpacing = 5;
    layout.lay(u"a\nb\nc");
    EXPECT_FLOAT_EQ(layout.m_textDesiredHeight, 70);
    EXPECT_FLOAT_EQ(layout.m_contentSize.height, 70);
    // Running it again leaves exactly one width per line.
    layout.lay(u"a\nb\nc");
    EXPECT_EQ(layout.m_linesWidth.size(), 3u);
}

TEST_F(LabelLayout, VerticalOffsetOfTheLetters)
{
    // The offset is where the top of the text lies, measured upwards from the label's bottom: 100
    // at the top, (100 + 40) / 2 = 70 in the centre, and the text's own height of 40 at the
    // bottom. The alignment does not affect line breaking, so computing the offsets again is
    // enough.
    layout.m_labelHeight = 100;
    layout.lay(u"a\nb");  // 40 high
    layout.m_vAlignment = TextVAlignment::TOP;
    layout.computeLineOffsets();
    EXPECT_FLOAT_EQ(layout.m_letterOffsetY, 100);
    layout.m_vAlignment = TextVAlignment::CENTER;
    layout.computeLineOffsets();
    EXPECT_FLOAT_EQ(layout.m_letterOffsetY, 70);
    layout.m_vAlignment = TextVAlignment::BOTTOM;
    layout.computeLineOffsets();
    EXPECT_FLOAT_EQ(layout.m_letterOffsetY, 40);
}

TEST_F(LabelLayout, HeightTest)
{
    // Two lines of 20 exactly fill a height of 40, which is no overflow; one pixel less is.
    layout.m_labelHeight = 40;
    layout.lay(u"a\nb");
    EXPECT_FALSE(layout.overflowsHeight());
    layout.m_labelHeight = 39;
    layout.lay(u"a\nb");
    EXPECT_TRUE(layout.overflowsHeight());
}

TEST_F(LabelLayout, WidthTest)
{
    layout.m_enableWrap = false;
    layout.lay(u"aaaa");
    EXPECT_FALSE(layout.overflowsWidth());  // no fixed width

    // The test looks at letter centres, here 5, 15, 25 and 35, not at right edges. With a width of
    // 35 the last centre lies on the limit and still passes, although the letter ends at 40.
    layout.m_labelWidth = 30;
    layout.lay(u"aaaa");
    EXPECT_TRUE(layout.overflowsWidth());  // the fourth letter's centre is at 35

    layout.m_labelWidth = 35;
    layout.lay(u"aaaa");
    EXPECT_FALSE(layout.overflowsWidth());

    // With wrapping, only letters of a line wider than the content count.
    layout.m_enableWrap = true;
    // By characters the text now wraps into lines of 30 and 10, neither wider than the content.
    layout.m_maxLineWidth = 30;
    layout.m_labelWidth = 30;
    layout.lay(u"aaaa", false);
    EXPECT_FALSE(layout.overflowsWidth());
}

TEST_F(LabelLayout, TailoredEdgesOfTheText)
{
    // The letters are as high as their lines, so the edges of the text are those of the 40 high
    // content and nothing is cut off.
    layout.lay(u"a\nb");
    EXPECT_FLOAT_EQ(layout.m_tailoredTopY, 40);
    EXPECT_FLOAT_EQ(layout.m_tailoredBottomY, 0);
}

TEST_F(LabelLayout, PositionsAreInPointsOfTheContentScaleFactor)
{
    // Atlas sizes are pixels and results are points, so everything halves: an advance of 10
    // becomes 5 and a line height of 20 becomes 10. 'c' is unit 3, after the newline.
    engine::Director::getInstance()->setContentScaleFactor(2);
    layout.lay(u"ab\nc");
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[1].positionX, 5);
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[3].positionY, -10);
    EXPECT_EQ(layout.m_linesWidth, (Widths{10, 5}));
    EXPECT_FLOAT_EQ(layout.m_textDesiredHeight, 20);
}

TEST_F(LabelLayout, AWidthNarrowerThanOneLetterStillPlacesALetterOnEveryLine)
{
    struct Case {
        std::u16string text;
        bool byWord;
        int lines;
    };
    const Case cases[] = {
        {u"abc", false, 3},
        // The word measure cuts before a third letter only: a, b, cd.
        {u"abcd", true, 3},
        {u"中文字", false, 3},
        {u"中文字", true, 3},
        // A word of two letters stays whole; the space gets a line of its own.
        {u"ab cd", true, 3},
    };
    for (const Case& c : cases) {
        // Less than any letter's advance, so no token ever fits. A line must then accept its first
        // token anyway.
        layout.m_maxLineWidth = 3;
        layout.lay(c.text, c.byWord);
        EXPECT_EQ(layout.m_numberOfLines, c.lines) << int(c.byWord);
        std::vector<int> lettersPerLine(size_t(layout.m_numberOfLines), 0);
        for (size_t i = 0; i < c.text.size(); ++i) {
            // None of the texts has a newline or an undrawable unit, so an invalid entry is an
            // error. The assertion ends the test before such an entry's line index is used as a
            // subscript.
            ASSERT_TRUE(layout.m_lettersInfo[i].valid) << i;
            ++lettersPerLine[size_t(layout.m_lettersInfo[i].lineIndex)];
        }
        for (int count : lettersPerLine)
            EXPECT_GE(count, 1);
    }
}

TEST_F(LabelLayout, CJKCharactersAreOneLetterAndOneTokenEach)
{
    // Two characters take 40; the third would reach 60. Without any space, the word measure can
    // still break between them, since each is a token of its own.
    layout.m_maxLineWidth = 45;
    layout.lay(u"中文字");
    EXPECT_EQ(layout.m_linesWidth, (Widths{40, 20}));
    EXPECT_EQ(layout.m_lettersInfo[2].lineIndex, 1);
    EXPECT_FLOAT_EQ(layout.m_lettersInfo[1].positionX, 20);
}

TEST_F(LabelLayout, ShrinkingStepsTheFontSizeDownByWholePoints)
{
    using Type = LabelTextLayout::LabelType;
    struct Case {
        Type type;
        float fontSize;
        float labelHeight;
        // The sizes expected in scaleFontSizeDown(), in order; empty when it must not be called.
        std::vector<float> applied;
    };
    const Case cases[] = {
        // 3 lines of 20 need 60: 19, 18 and 17 give 57, 54, 51; 16 gives 48.
        {Type::TTF, 20, 50, {16}},
        {Type::TTF, 20, 60, {}},
        // Never fits: a TrueType font keeps the smallest size tried, a
        // bitmap font goes down to 0.
        {Type::TTF, 20, 0.5f, {1}},
        {Type::BMFONT, 20, 0.5f, {0}},
        // Whole steps from 12.5 never reach 0: nothing is applied.
        {Type::TTF, 12.5f, 0.5f, {}},
    };
    for (const Case& c : cases) {
        // A fresh layout for each case, since appliedSizes only grows and the font size and label
        // type would carry over.
        TestLayout shrinking;
        shrinking.m_currentLabelType = c.type;
        shrinking.fontSize = c.fontSize;
        shrinking.m_labelHeight = c.labelHeight;
        shrinking.lay(u"a\nb\nc");
        // The member function passed in is the overflow test that decides whether a size still is
        // too large. From 12.5 the steps end at 0.5, where the three lines are still 3 * 20 * 0.5
        // / 12.5 = 2.4 high.
        shrinking.shrinkLabelToContentSize(&LabelTextLayout::overflowsHeight);
        EXPECT_EQ(shrinking.appliedSizes, c.applied) << c.fontSize << " in " << c.labelHeight;
        // The shared atlas and the line height are as they were.
        engine::LetterDefinition letter;
        ASSERT_TRUE(shrinking.atlas()->getLetterDefinitionForChar(u'a', letter));
        EXPECT_FLOAT_EQ(letter.width, 10);
        EXPECT_EQ(letter.xAdvance, 10);
        EXPECT_FLOAT_EQ(shrinking.m_lineHeight, 20);
    }
}

}  // namespace

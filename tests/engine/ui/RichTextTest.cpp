/*
 * Checks a rich text in three stages: mark-up parsed into elements, elements laid out as rows of
 * labels and sprites, and touches on links. Parsing tests read the element list directly and need
 * no layout. Layout tests push elements in a block font whose glyphs are as wide as the font size,
 * so that row breaks and positions can be worked out by counting characters, and compare them
 * through placed, which formats the text first. Link tests build on the same fixture, with a
 * touchable widget underneath to show which touches pass through. Formatting creates the renderers
 * and also decides whether the text takes touches, so it has to come before a press.
 */
#include "engine/ui/WidgetFixture.h"

#include "engine/scene/LabelFixture.h"

#include "engine/core/FileUtils.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontTestSupport.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementNewLine.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "support/TestApplication.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Log = std::vector<std::string>;

// The label tests' block font (every glyph s wide and s high at size s, the
// space advance only, the CJK characters of "中文" too) with '(' and '-' as
// blocks as well, under a name of its own.
constexpr const char* kBlocks = "mem/richblocks.ttf";

TinyFontSpec blockSpec()
{
    TinyFontSpec spec = labelBlockSpec();
    // The opening bracket begins the word in the punctuation test, so it needs a visible block
    // with the same measures as the letters, or the widths counted there would not hold.
    for (uint32_t code : {uint32_t('('), uint32_t('-')})
        spec.glyphs.push_back({code, 0, 0, 1000, 1000, 1000});
    return spec;
}

class RichTextTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The font is registered under the same path that is then added as a virtual file, so
        // kBlocks works as a font file name without a file on disk.
        registerFont(kBlocks, blockSpec());
        FileUtils::addVirtualFile(kBlocks);
    }

    void TearDown() override
    {
        // The order matters: the cached atlases hold fonts opened through FreeType, so the cache
        // is emptied while the library is still running, and the base fixture is taken down last.
        clearFrame();
        FontAtlasCache::purgeCachedData();
        FontFreeType::shutdownFreeType();
        WidgetTest::TearDown();
    }

    // A rich text of the given width (wrapping) or unbounded (width 0), its
    // lower left corner at (100, 100) of the scene.
    RichText* richText(float width = 0, float height = 100)
    {
        RichText* text = RichText::create();
        text->setAnchorPoint(Vec2::ZERO);
        if (width > 0) {
            // Without this the widget takes its size from its content, and the width set next
            // would not act as a limit for wrapping. A width of 0 skips both calls and leaves the
            // rows unbounded.
            text->ignoreContentAdaptWithSize(false);
            text->setContentSize(Size(width, height));
        }
        text->setPosition(Vec2(100, 100));
        scene->addChild(text);
        return text;
    }

    // As richText, wrapping by character.
    RichText* charWrapped(float width, float height)
    {
        RichText* text = richText(width, height);
        ValueMap defaults;
        defaults[RichText::KEY_WRAP_MODE] = Value(RichText::WRAP_PER_CHAR);
        // The wrap mode is set before the caller pushes elements, so it is in place when the text
        // is first formatted.
        text->setDefaults(defaults);
        return text;
    }

    static RichElementText* run(const std::string& text, float size = 10, uint32_t flags = 0,
                                const std::string& url = "")
    {
        // At the default size of 10 each block is 10 wide, so a run of n letters measures 10 x n.
        return RichElementText::create(0, Color3B::WHITE, 255, text, kBlocks, size, flags, url);
    }

    // What the last formatting placed: each renderer as "text@x,y" for a
    // label, "image WxH@x,y" for a sprite.
    static Log placed(RichText* text)
    {
        // Callers may change elements and go straight to placed, since pending changes are laid
        // out here. With nothing pending the call leaves the earlier placement as it is.
        text->formatText();
        Log log;
        for (Node* node : text->getProtectedChildren()) {
            // Positions are relative to the rich text's lower left corner, not the scene. They are
            // cut to whole numbers, which loses nothing as long as tests choose sizes that give
            // whole positions.
            const Vec2& at = node->getPosition();
            const std::string where = "@" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
            // A renderer that is not a label is logged as an image, by its laid-out size and not
            // by its file name.
            if (auto* label = dynamic_cast<Label*>(node)) {
                log.push_back(label->getString() + where);
            } else {
                const Size& size = node->getContentSize();
                log.push_back("image " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) +
                              where);
            }
        }
        return log;
    }

    // The cast is unchecked, so the caller must know that the element at this index is a text;
    // images and line breaks have to be tested with equalType first.
    static const RichElementText& textAt(RichText* text, size_t index)
    {
        return static_cast<const RichElementText&>(*text->getElements().at(index));
    }
};

// The mark-up read into elements.

TEST_F(RichTextTest, PlainMarkupIsOneTextInTheDefaultFontSizeAndColour)
{
    RichText* text = RichText::create();
    // The text has no tag around it, so this also shows that mark-up need not have a root element.
    ASSERT_TRUE(text->initWithXML("hello"));
    ASSERT_EQ(text->getElements().size(), 1u);
    const RichElementText& hello = textAt(text, 0);
    EXPECT_EQ(hello.getText(), "hello");
    EXPECT_EQ(hello.getFontName(), "Verdana");
    EXPECT_EQ(hello.getFontSize(), 12);
    EXPECT_EQ(hello.getColor(), Color3B::WHITE);
    EXPECT_EQ(hello.getFlags(), 0u);
}

TEST_F(RichTextTest, TheDefaultsMakeTheOuterFontElement)
{
    RichText* text = RichText::create();
    ValueMap defaults;
    // Given as a string on purpose: the parser of the defaults has to turn it into the float
    // checked at the end.
    defaults[RichText::KEY_FONT_SIZE] = Value("12.5");
    defaults[RichText::KEY_FONT_FACE] = Value(kBlocks);
    defaults[RichText::KEY_FONT_COLOR_STRING] = Value("#00ff00");
    defaults["SOMETHING_ELSE"] = Value(1);
    ASSERT_TRUE(text->initWithXML("x", defaults));
    const RichElementText& x = textAt(text, 0);
    EXPECT_EQ(x.getFontSize(), 12.5f);
    EXPECT_EQ(x.getFontName(), kBlocks);
    EXPECT_EQ(x.getColor(), Color3B(0, 255, 0));
    // Keys the rich text does not know are dropped and not kept beside the known ones.
    EXPECT_EQ(text->getDefaults().count("SOMETHING_ELSE"), 0u);
    // Stored in the key's own type.
    EXPECT_EQ(text->getDefaults().at(RichText::KEY_FONT_SIZE).getType(), Value::Type::FLOAT);
}

TEST_F(RichTextTest, TagsStyleTheTextInsideThemOnly)
{
    struct Case {
        const char* markup;
        float size;
        uint32_t flags;
        Color3B color;
    };
    // Nested tags multiply their factors: two small tags give 12 x 0.8 x 0.8 = 7.68, and one big
    // tag gives 12 x 1.25 = 15. Flags of nested tags are joined, as in the bold italic case.
    const Case cases[] = {
        {"<b>x</b>", 12, RichElementText::BOLD_FLAG, Color3B::WHITE},
        {"<i>x</i>", 12, RichElementText::ITALICS_FLAG, Color3B::WHITE},
        {"<u>x</u>", 12, RichElementText::UNDERLINE_FLAG, Color3B::WHITE},
        {"<del>x</del>", 12, RichElementText::STRIKETHROUGH_FLAG, Color3B::WHITE},
        {"<small><small>x</small></small>", 12 * 0.8f * 0.8f, 0, Color3B::WHITE},
        {"<big>x</big>", 15, 0, Color3B::WHITE},
        {"<font size='20' color='#f00'><b><i>x</i></b></font>", 20,
         RichElementText::BOLD_FLAG | RichElementText::ITALICS_FLAG, Color3B(255, 0, 0)},
        // A tag nobody registered is passed over; its text keeps the style around it.
        {"<font color='#0f0'><blink>x</blink></font>", 12, 0, Color3B(0, 255, 0)},
    };
    for (const Case& c : cases) {
        RichText* text = RichText::create();
        // The y behind each sample stands outside its tags, so every case also proves that the
        // style is dropped at the closing tag.
        ASSERT_TRUE(text->initWithXML(std::string(c.markup) + "y")) << c.markup;
        ASSERT_EQ(text->getElements().size(), 2u) << c.markup;
        const RichElementText& x = textAt(text, 0);
        EXPECT_EQ(x.getText(), "x") << c.markup;
        EXPECT_FLOAT_EQ(x.getFontSize(), c.size) << c.markup;
        EXPECT_EQ(x.getFlags(), c.flags) << c.markup;
        EXPECT_EQ(x.getColor(), c.color) << c.markup;
        // After the tag the style is the outer one again.
        const RichElementText& y = textAt(text, 1);
        EXPECT_EQ(y.getFontSize(), 12) << c.markup;
        EXPECT_EQ(y.getFlags(), 0u) << c.markup;
        EXPECT_EQ(y.getColor(), Color3B::WHITE) << c.markup;
    }
}

TEST_F(RichTextTest, EffectTagsCarryTheirColoursAndSizes)
{
    RichText* text = RichText::create();
    ASSERT_TRUE(text->initWithXML("<outline color='#102030' size='3'>a</outline>"
                                  "<shadow color='#400' offsetWidth='4' offsetHeight='-5' blurRadius='2'>b</shadow>"
                                  "<shadow offsetWidth='4'>c</shadow>"
                                  "<glow color='#00f'>d</glow>"));
    ASSERT_EQ(text->getElements().size(), 4u);
    const RichElementText& a = textAt(text, 0);
    EXPECT_EQ(a.getFlags(), RichElementText::OUTLINE_FLAG);
    EXPECT_EQ(a.getOutlineColor(), Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(a.getOutlineSize(), 3);
    const RichElementText& b = textAt(text, 1);
    EXPECT_EQ(b.getFlags(), RichElementText::SHADOW_FLAG);
    // In the three-digit form each digit is doubled, so #400 is 0x44, 0, 0.
    EXPECT_EQ(b.getShadowColor(), Color3B(0x44, 0, 0));
    EXPECT_EQ(b.getShadowOffset(), Size(4, -5));
    EXPECT_EQ(b.getShadowBlurRadius(), 2);
    // The offset needs both of its parts.
    EXPECT_EQ(textAt(text, 2).getShadowOffset(), Size(0, 0));
    const RichElementText& d = textAt(text, 3);
    EXPECT_EQ(d.getFlags(), RichElementText::GLOW_FLAG);
    EXPECT_EQ(d.getGlowColor(), Color3B(0, 0, 255));
}

TEST_F(RichTextTest, ALinkTakesTheAnchorStyleOfTheDefaults)
{
    RichText* plain = RichText::create();
    ASSERT_TRUE(plain->initWithXML("<a href='https://example.com/a'>x</a>"));
    const RichElementText& x = textAt(plain, 0);
    // With no defaults set, a link is blue and carries the link flag alone, without an underline.
    EXPECT_EQ(x.getColor(), Color3B(0, 0, 255));
    EXPECT_EQ(x.getFlags(), RichElementText::URL_FLAG);
    EXPECT_EQ(x.getUrl(), "https://example.com/a");

    RichText* styled = RichText::create();
    ValueMap defaults;
    // Each anchor key adds its own flag to the link flag, so colour, bold, line and shadow can be
    // set independently of each other.
    defaults[RichText::KEY_ANCHOR_FONT_COLOR_STRING] = Value("#ff0000");
    defaults[RichText::KEY_ANCHOR_TEXT_BOLD] = Value(true);
    defaults[RichText::KEY_ANCHOR_TEXT_LINE] = Value(RichText::VALUE_TEXT_LINE_UNDER);
    defaults[RichText::KEY_ANCHOR_TEXT_STYLE] = Value(RichText::VALUE_TEXT_STYLE_SHADOW);
    ASSERT_TRUE(styled->initWithXML("<a href='u'>x</a>", defaults));
    const RichElementText& y = textAt(styled, 0);
    EXPECT_EQ(y.getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(y.getFlags(), RichElementText::URL_FLAG | RichElementText::BOLD_FLAG |
                                RichElementText::UNDERLINE_FLAG | RichElementText::SHADOW_FLAG);
    // The shadow's unset keys have their defaults.
    EXPECT_EQ(y.getShadowOffset(), Size(2, -2));
}

TEST_F(RichTextTest, ImagesAndBreaksBecomeElementsOfTheirOwn)
{
    RichText* text = RichText::create();
    ASSERT_TRUE(text->initWithXML("<font color='#f00'><a href='u'><img src='a.png' width='20' height='-3'/></a>"
                                  "<br/><img src=''/><img/></font>"));
    // Five tags leave two elements: font and a only style what is inside them, and an img with an
    // empty or absent src gives nothing.
    ASSERT_EQ(text->getElements().size(), 2u);
    ASSERT_TRUE(text->getElements().at(0)->equalType(RichElement::Type::IMAGE));
    const auto& image = static_cast<const RichElementImage&>(*text->getElements().at(0));
    EXPECT_EQ(image.getFilePath(), "a.png");
    EXPECT_EQ(image.getWidth(), 20);
    // A negative size is not kept as written: -3 becomes -1, the same for a size that cannot be
    // used.
    EXPECT_EQ(image.getHeight(), -1);
    EXPECT_EQ(image.getUrl(), "u");
    // The image stands inside the link, so it takes the link's blue over the red of the font tag
    // around it. The line break comes after the link has closed and is red again.
    EXPECT_EQ(image.getColor(), Color3B(0, 0, 255));
    ASSERT_TRUE(text->getElements().at(1)->equalType(RichElement::Type::NEWLINE));
    EXPECT_EQ(text->getElements().at(1)->getColor(), Color3B(255, 0, 0));
}

TEST_F(RichTextTest, BrokenMarkupFails)
{
    RichText* text = RichText::create();
    // An attribute without a value and a tag that is not closed both stop the parse. The init
    // method reports this as false, the create method as a null pointer, so callers of either must
    // check the result.
    EXPECT_FALSE(text->initWithXML("<b x>y</b>"));
    EXPECT_EQ(RichText::createWithXML("<img src='a.png' <br/>"), nullptr);
}

TEST_F(RichTextTest, ColourTexts)
{
    // Eight digits are accepted but the last two have no effect on the colour. Digits may be of
    // either case: 1A, 2b, 3C are 26, 43, 60. Names, empty texts and bad digits give white. The
    // first character is skipped without being compared with '#', which is why x0f0 is green.
    const std::pair<const char*, Color3B> cases[] = {
        {"#f00", Color3B(255, 0, 0)},       {"#ff000080", Color3B(255, 0, 0)}, {"#00ff00", Color3B(0, 255, 0)},
        {"#1A2b3C", Color3B(26, 43, 60)},   {"red", Color3B::WHITE},           {"", Color3B::WHITE},
        {"#ggg", Color3B::WHITE},           {"x0f0", Color3B(0, 255, 0)},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(RichText::color3BWithString(text), colour) << text;
}

// Layout.

TEST_F(RichTextTest, WordWrappingBreaksAtSpacesAndDropsTheSpace)
{
    RichText* text = richText(100, 50);
    // "hello world" would take 11 x 10 = 110 of the 100 units, so the row ends after hello; "world
    // foo" takes 90 and fits.
    text->pushBackElement(run("hello world foo"));
    // Rows of 10, from the top of the 50-high box down.
    EXPECT_EQ(placed(text), (Log{"hello@0,40", "world foo@0,30"}));
    EXPECT_EQ(text->getContentSize(), Size(100, 50));
    EXPECT_EQ(text->getTextHeight(), 20);
}

TEST_F(RichTextTest, ALongWordStaysWholeAtTheStartOfARowElseMovesDown)
{
    RichText* text = richText(100, 50);
    // Twelve letters measure 120 in a box 100 wide. Behind "ab" only 80 are left, so the last word
    // starts a new row, where it again runs over the edge.
    text->pushBackElement(run("abcdefghijkl"));
    text->pushBackElement(run("ab"));
    text->pushBackElement(run("abcdefghijkl"));
    // The first runs past the right edge; the second word follows it on a
    // new row; the third moves down whole.
    EXPECT_EQ(placed(text), (Log{"abcdefghijkl@0,40", "ab@0,30", "abcdefghijkl@0,20"}));
}

TEST_F(RichTextTest, AWordThatBeginsWithPunctuationAtTheStartOfARowIsNotBrokenBeforeIt)
{
    // A break before the first character would cut nothing and come back
    // at every row; the word is placed whole instead.
    RichText* text = richText(50, 50);
    // The word is 90 wide in a box of 50, and the bracket at its front is itself a place where a
    // break could be tried.
    text->pushBackElement(run("(abcdefgh"));
    EXPECT_EQ(placed(text), (Log{"(abcdefgh@0,40"}));
}

TEST_F(RichTextTest, CharacterWrappingFillsEachRow)
{
    RichText* text = charWrapped(35, 50);
    // Three blocks of 10 fit into 35; a fourth would need 40.
    text->pushBackElement(run("abcdefgh"));
    EXPECT_EQ(placed(text), (Log{"abc@0,40", "def@0,30", "gh@0,20"}));
}

TEST_F(RichTextTest, CharacterWrappingNarrowerThanOneCharacterPlacesOnePerRowAndEnds)
{
    RichText* text = charWrapped(5, 50);
    // No character fits into a width of 5, so each row must still take one; a row that took none
    // would leave the rest as long as before and the wrapping would not end.
    text->pushBackElement(run("abc"));
    EXPECT_EQ(placed(text), (Log{"a@0,40", "b@0,30", "c@0,20"}));
}

TEST_F(RichTextTest, WrappingCountsChineseCharactersNotBytes)
{
    RichText* byChar = charWrapped(25, 50);
    // Each of these characters is three bytes in UTF-8 and one block wide. A width of 25 holds two
    // of them, and a cut counted in bytes could split a character.
    byChar->pushBackElement(run("中文中文中"));
    EXPECT_EQ(placed(byChar), (Log{"中文@0,40", "中文@0,30", "中@0,20"}));

    // By word, a CJK character is a place to break.
    RichText* byWord = richText(30, 50);
    // The text has no space, yet three characters fill the 30 units and the other two move down.
    byWord->pushBackElement(run("中文中文中"));
    EXPECT_EQ(placed(byWord), (Log{"中文中@0,40", "文中@0,30"}));
}

TEST_F(RichTextTest, RowsAreSpacedByTheLineSpacingAndTheVerticalSpace)
{
    RichText* text = richText(100, 100);
    text->setLineSpacing(5);
    for (int i = 0; i < 3; ++i) {
        text->pushBackElement(run("ab", 20));
        text->pushBackElement(RichElementNewLine::create(0, Color3B::WHITE, 255));
    }
    text->formatText();
    // 20 + (20 + 5) + (20 + 5); the empty fourth row adds nothing.
    EXPECT_EQ(text->getTextHeight(), 70);
    // The line spacing lies between rows only: the first starts at 100 - 20 = 80, the next at 80 -
    // 5 - 20 = 55.
    EXPECT_EQ(placed(text), (Log{"ab@0,80", "ab@0,55", "ab@0,30"}));

    RichText* spaced = richText(100, 100);
    ValueMap defaults;
    defaults[RichText::KEY_VERTICAL_SPACE] = Value(3);
    spaced->setDefaults(defaults);
    spaced->pushBackElement(run("ab", 20));
    spaced->pushBackElement(RichElementNewLine::create(0, Color3B::WHITE, 255));
    spaced->pushBackElement(run("ab", 20));
    // The vertical space also comes above the first row, unlike the line spacing: 100 - 3 - 20 =
    // 77, then 77 - 3 - 20 = 54.
    EXPECT_EQ(placed(spaced), (Log{"ab@0,77", "ab@0,54"}));
}

TEST_F(RichTextTest, UnboundedRowsGiveTheSumOfTheirWidths)
{
    RichText* text = richText();
    text->pushBackElement(run("abc"));
    text->pushBackElement(RichElementNewLine::create(0, Color3B::WHITE, 255));
    text->pushBackElement(run("ab"));
    text->pushBackElement(run("cde", 20));
    // Without a box the first row sits at 0 and later ones go below it. The second row is 10
    // lower, the height of the row above it, although it is 20 high itself.
    EXPECT_EQ(placed(text), (Log{"abc@0,0", "ab@0,-10", "cde@20,-10"}));
    // The width adds up the runs of both rows to 110 and is not the widest row, which would be 80.
    // The height is 10 for the first row plus 20 for the second, set by its tallest run.
    EXPECT_EQ(text->getContentSize(), Size(30 + 20 + 60, 30));
    EXPECT_EQ(text->getTextHeight(), 30);
}

TEST_F(RichTextTest, ImagesTakeTheirGivenSizeAndFallBackToSpriteFrames)
{
    const std::string file = pictureFile("picture.png", 10, 8);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
        sheet(frame2("icon", "{{0,0},{6,4}}"), 2, "{8,8}"), plainTexture(8, 8)));

    RichText* text = richText();
    RichElementImage* wide = RichElementImage::create(0, Color3B::WHITE, 255, file);
    // Only the width is given, so the height stays the picture's own 8 and is not scaled along
    // with it.
    wide->setWidth(20);
    text->pushBackElement(wide);
    text->pushBackElement(RichElementImage::create(0, Color3B::WHITE, 255, "icon"));
    // Neither a file nor a frame: left out, the rest laid out as usual.
    text->pushBackElement(RichElementImage::create(0, Color3B::WHITE, 255, "missing.png"));
    text->pushBackElement(run("a"));
    // Each renderer starts where the one before ends: the frame at 20, the letter at 20 + 6 = 26.
    // The image that was left out takes no room.
    EXPECT_EQ(placed(text), (Log{"image 20x8@0,0", "image 6x4@20,0", "a@26,0"}));
}

TEST_F(RichTextTest, FormattingRunsOnceAfterEachChange)
{
    RichText* text = richText(100, 50);
    text->pushBackElement(run("ab"));
    EXPECT_EQ(placed(text).size(), 1u);
    // Changing the spacing alone does not lay the text out again.
    text->setLineSpacing(50);
    text->pushBackElement(RichElementNewLine::create(0, Color3B::WHITE, 255));
    text->pushBackElement(run("cd"));
    // The new spacing takes effect with the layout that the added elements cause: 40 - 50 - 10 =
    // -20. The old renderers are replaced, as "ab" is listed once.
    EXPECT_EQ(placed(text), (Log{"ab@0,40", "cd@0,-20"}));
}

TEST_F(RichTextTest, ACloneIsAPlainWidget)
{
    RichText* text = richText(100, 50);
    text->pushBackElement(run("ab"));
    Widget* copy = text->clone();
    // The copy is made as the base widget with the size carried over, so code that clones a rich
    // text must not cast the result back to RichText.
    EXPECT_EQ(copy->getDescription(), "Widget");
    EXPECT_EQ(copy->getContentSize(), Size(100, 50));
}

// Links.

class RichTextLinkTest : public RichTextTest {
protected:
    // "go here" with the link on "here" (x 130 to 170, y 140 to 150 of the
    // scene), over a touchable widget that covers it all.
    void SetUp() override
    {
        RichTextTest::SetUp();
        below = Widget::create();
        below->setName("below");
        below->setAnchorPoint(Vec2::ZERO);
        below->setContentSize(Size(400, 400));
        below->setTouchEnabled(true);
        belowLog.listen(below);
        // The lower z order puts this widget behind the text, so a touch reaches it only if the
        // text lets the touch through.
        scene->addChild(below, -1);
    }

    // The mark-up in the block font at size 10, 200 x 50, lower left corner
    // at the point; links go to `opened` unless the system is to open them.
    RichText* linkText(const std::string& markup, bool handled = true, const Vec2& at = Vec2(100, 100))
    {
        ValueMap defaults;
        defaults[RichText::KEY_FONT_FACE] = Value(kBlocks);
        defaults[RichText::KEY_FONT_SIZE] = Value(10);
        RichText::OpenUrlHandler handler;
        // An empty handler leaves the opening of links to the application.
        if (handled)
            handler = [this](const std::string& url) { opened.push_back(url); };
        RichText* text = RichText::createWithXML(markup, defaults, handler);
        EXPECT_NE(text, nullptr);
        text->setAnchorPoint(Vec2::ZERO);
        text->ignoreContentAdaptWithSize(false);
        // The box is set before the formatting below, so the row hangs from the top of the 50
        // units: with the corner at y 100 it spans 140 to 150.
        text->setContentSize(Size(200, 50));
        text->setPosition(at);
        scene->addChild(text);
        // Formatted at once because no scene is drawn here: the link's renderer and the touch
        // setting must exist before the test presses.
        text->formatText();
        return text;
    }

    Widget* below = nullptr;
    TouchLog belowLog;
    Log opened;
};

TEST_F(RichTextLinkTest, APressAndReleaseOnALinkOpensIt)
{
    RichText* text = linkText("go <a href='https://example.com/here'>here</a>");
    // Nobody switched touch on; formatting did so because the text holds a link.
    EXPECT_TRUE(text->isTouchEnabled());
    EXPECT_FALSE(text->isSwallowTouches());
    press(150, 145);
    EXPECT_TRUE(text->isHighlighted());
    // The release is slightly off the press point but still on the link, which counts as a click.
    release(152, 146);
    EXPECT_EQ(opened, (Log{"https://example.com/here"}));
    // The touch was not swallowed.
    EXPECT_EQ(belowLog.entries, (Log{"began below", "ended below", "click below"}));

    // Off the link (on "go") the text claims nothing.
    press(105, 145);
    // "go" covers x 100 to 120, outside the link, so the count of opened links stays at one from
    // the first press.
    release(105, 145);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(text->isHighlighted());
}

TEST_F(RichTextLinkTest, MovingOffTheLinkOrFarDoesNotOpenIt)
{
    linkText("go <a href='https://example.com/here'>here</a>");
    // Out of the renderer and back.
    press(150, 145);
    // The link ends at y 150, so 160 is outside it. Coming back before the release does not
    // restore the click.
    move(150, 160);
    move(150, 145);
    release(150, 145);
    // Within a long link but more than 100 units away.
    linkText("<a href='https://far'>abcdefghijklmnopqrst</a>", true, Vec2(0, 300));
    press(10, 345);
    // Twenty letters make the link 200 wide, so x 150 is still on it, but 140 units from the
    // press. That distance alone ends the click, even though the finger returns to where it
    // started.
    move(150, 345);
    move(10, 345);
    release(10, 345);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RichTextLinkTest, WithoutAHandlerTheApplicationOpensWebAddressesOnly)
{
    {
        // The block ends this application before the next one is made, so the two do not exist
        // side by side.
        RecordingApplication application;
        linkText("go <a href='https://example.com/here'>here</a>", false);
        press(150, 145);
        release(150, 145);
        EXPECT_EQ(application.urls, (Log{"https://example.com/here"}));
    }
    // The application's own opener refuses what is not a web address.
    TestApplication application;
    RichText* text = linkText("<a href='file:///etc/passwd'>x</a>", false);
    // Here openUrl is called directly, without a touch, so that its return value can be checked;
    // false means the address was refused.
    EXPECT_FALSE(text->openUrl("file:///etc/passwd"));
    EXPECT_FALSE(text->openUrl("javascript:alert(1)"));
}

TEST_F(RichTextLinkTest, WithoutLinksTouchIsOff)
{
    RichText* plain = linkText("no links");
    EXPECT_FALSE(plain->isTouchEnabled());
    plain->setTouchEnabled(true);
    // Something has to change for formatText to run again; the added line break causes that
    // without adding a link. The new formatting then overrides the touch setting made by hand.
    plain->pushBackElement(RichElementNewLine::create(0, Color3B::WHITE, 255));
    plain->formatText();
    EXPECT_FALSE(plain->isTouchEnabled());
}

}  // namespace

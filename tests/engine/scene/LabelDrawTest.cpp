/*
 * Draws labels with the real renderer and checks the pixels that come back. A test builds a label,
 * usually sets it down by its lower-left corner, and calls draw(), which renders the node and
 * copies the window into frame. The ink and colour helpers look only at that copy, so draw() has
 * to run before them. With the block font, letter i of a size 10 label placed at x covers x + 10 *
 * i to x + 10 * (i + 1), which gives the points to sample.
 */
#include "engine/renderer/RendererFixture.h"

#include "engine/core/FileUtils.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontTestSupport.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFixture.h"

#include <algorithm>
#include <vector>

using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::Vec2;

namespace {

// Labels drawn into a real 64 x 64 window (one pixel per point, cleared
// to black) and read back.
class LabelDrawTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        registerFont(kBlockFont, labelBlockSpec());
        engine::FileUtils::addVirtualFile(kBlockFont);
    }

    void TearDown() override
    {
        // Labels refer to font atlases and atlases to fonts, so the pool is emptied first, then
        // the caches, then FreeType. The base teardown comes last because atlas pages are GL
        // textures.
        clearFrame();
        engine::FontAtlasCache::purgeCachedData();
        engine::BMFontConfiguration::removeCache();
        engine::FontFreeType::shutdownFreeType();
        RendererTest::TearDown();
    }

    // The identity transform makes node units window pixels. The window is not cleared here, so a
    // test that draws twice calls renderer->clear() in between; otherwise the second picture would
    // land on the first.
    void draw(engine::Node* node)
    {
        node->setGLView(view);
        node->visit(renderer.get(), engine::Mat4::IDENTITY, 0);
        renderer->render();
        glFinish();
        frame.assign(size_t(kWidth * kHeight * 4), 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    }

    // Read from the last frame drawn; y from the bottom.
    Pixel at(int x, int y) const
    {
        // Four bytes a pixel, bottom row first: (15, 15) starts at (15 * 64 + 15) * 4 = 3900. The
        // point must lie inside the window, as nothing clamps it.
        const unsigned char* p = &frame[size_t((y * kWidth + x) * 4)];
        return {{p[0], p[1], p[2], p[3]}};
    }
    bool inked(int x, int y) const
    {
        const Pixel p = at(x, y);
        return p[0] > 40 || p[1] > 40 || p[2] > 40;
    }
    // Whether any pixel of the rectangle (inclusive) has ink.
    bool inkIn(int x0, int y0, int x1, int y1) const
    {
        // Clipped to the window, so callers may pass bounds that run past it. A rectangle left
        // empty counts as having no ink.
        for (int y = std::max(y0, 0); y <= std::min(y1, kHeight - 1); ++y) {
            for (int x = std::max(x0, 0); x <= std::min(x1, kWidth - 1); ++x) {
                if (inked(x, y))
                    return true;
            }
        }
        return false;
    }

    // A label with its lower-left corner at the point.
    static Label* placed(Label* label, float x, float y)
    {
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(x, y);
        return label;
    }

    std::vector<unsigned char> frame;
};

TEST_F(LabelDrawTest, LatinAndChineseWrapAtTheWidthWithInkOnEveryLine)
{
    constexpr float kWrapWidth = 40;
    // A height of 0 leaves the height to the text. Letters are indexed by character, not by byte:
    // "Gold " takes 0 to 4, the Chinese characters 5 and 6, the space 7 and "Au" 8 and 9.
    Label* label = Label::createWithTTF("Gold \xe9\xbb\x84\xe9\x87\x91 Au", kWenQuanYi, 12, Size(kWrapWidth, 0));
    ASSERT_TRUE(label);
    ASSERT_EQ(label->getLabelType(), Label::LabelType::TTF);
    const int lines = label->getStringNumLines();
    // "Gold ", the two characters, "Au".
    ASSERT_EQ(lines, 3);
    const float lineHeight = label->getLineHeight();
    const Size size = label->getContentSize();
    EXPECT_FLOAT_EQ(size.width, kWrapWidth);
    EXPECT_FLOAT_EQ(size.height, lines * lineHeight);
    // The Chinese characters start the second line, "A" the third.
    EXPECT_LT(label->getLetter(5)->getPositionX(), 12);
    EXPECT_LT(label->getLetter(8)->getPositionX(), 12);

    const int left = 2;
    const int top = 62;
    draw(placed(label, float(left), float(top) - size.height));
    for (int line = 0; line < lines; ++line) {
        const int bandTop = top - int(line * lineHeight) - 1;
        const int bandBottom = top - int((line + 1) * lineHeight) + 1;
        EXPECT_TRUE(inkIn(left, bandBottom, left + int(kWrapWidth), bandTop)) << "line " << line;
    }
    // Nothing past the wrapping width, nothing below the last line.
    EXPECT_FALSE(inkIn(left + int(kWrapWidth) + 1, 0, kWidth - 1, kHeight - 1));
    EXPECT_FALSE(inkIn(0, 0, kWidth - 1, top - int(lines * lineHeight) - 2));
}

TEST_F(LabelDrawTest, LettersTakeTheTextColourAndAHiddenLetterVanishes)
{
    Label* label = placed(Label::createWithTTF("AB", kBlockFont, 10), 10, 10);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->getLetter(1)->setVisible(false);
    draw(label);
    EXPECT_TRUE(near(at(15, 15), Pixel{{255, 0, 0, 255}}));
    EXPECT_FALSE(inkIn(21, 10, 30, 20));
    EXPECT_FALSE(inkIn(0, 0, 63, 8));
}

TEST_F(LabelDrawTest, TheShadowIsDrawnBelowTheTextAtItsOffset)
{
    Label* label = placed(Label::createWithTTF("A", kBlockFont, 10), 10, 20);
    // y grows upwards, so -4 moves the shadow down. The point (15, 25) lies in both blocks and
    // must be white, which shows the text on top; (22, 18) lies in the shadow alone.
    label->enableShadow(Color4B(0, 255, 0, 255), Size(4, -4));
    draw(label);
    // The block covers about 10..20 by 20..30; the shadow 14..24 by 16..26.
    EXPECT_TRUE(near(at(15, 25), Pixel{{255, 255, 255, 255}}));
    EXPECT_TRUE(near(at(22, 18), Pixel{{0, 255, 0, 255}}));
    EXPECT_FALSE(inked(8, 25));
}

TEST_F(LabelDrawTest, AnOutlineSurroundsTheLetters)
{
    Label* label = placed(Label::createWithTTF("A", kBlockFont, 10), 20, 20);
    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    draw(label);
    const Size size = label->getContentSize();
    const int midY = 20 + int(size.height / 2);
    // Red at the left edge, white text inside.
    bool red = false;
    // The edge's exact pixel is not fixed, so x 18 to 25 are tried until one is red. The low green
    // limit keeps white text, with green at 255, from passing.
    for (int x = 18; x < 26 && !red; ++x)
        red = at(x, midY)[0] > 150 && at(x, midY)[1] < 80;
    EXPECT_TRUE(red);
    EXPECT_TRUE(near(at(20 + int(size.width / 2), midY), Pixel{{255, 255, 255, 255}}, 8));
}

// Plain labels carry their text colour in their vertices; a label with a
// letter sprite multiplies it in its program. Both must give one picture.
struct ColourCase {
    const char* name;
    Color4B text;
    engine::Color3B color;
    uint8_t opacity;
};

TEST_F(LabelDrawTest, APlainLabelDrawsTheSamePixelsAsThroughTheColourUniform)
{
    const ColourCase cases[] = {
        {"white", Color4B(255, 255, 255, 255), engine::Color3B(255, 255, 255), 255},
        {"coloured text", Color4B(200, 100, 50, 255), engine::Color3B(255, 255, 255), 255},
        {"translucent text", Color4B(30, 160, 240, 128), engine::Color3B(255, 255, 255), 255},
        {"tinted label", Color4B(255, 255, 255, 255), engine::Color3B(90, 200, 10), 255},
        {"faded label", Color4B(200, 100, 50, 255), engine::Color3B(255, 255, 255), 180},
        {"tinted and faded", Color4B(255, 255, 255, 255), engine::Color3B(90, 200, 10), 100},
    };
    for (const ColourCase& c : cases) {
        // Asking for a letter creates its sprite, and that moves the whole label from vertex
        // colours to the colour uniform.
        auto drawn = [&](bool letterSprite) {
            Label* label = placed(Label::createWithTTF("AB", kBlockFont, 10), 10, 10);
            label->setTextColor(c.text);
            label->setColor(c.color);
            label->setOpacity(c.opacity);
            // A letter sprite takes the label's tint as a colour of its own.
            if (letterSprite)
                label->getLetter(0)->setColor(c.color);
            // Without this the second run would blend over the first, and the translucent cases
            // would differ for that reason alone.
            renderer->clear();
            draw(label);
            return frame;
        };
        const std::vector<unsigned char> plain = drawn(false);
        const std::vector<unsigned char> sprite = drawn(true);
        // The colours are the same byte for byte. Batched text blends
        // premultiplied, so the window's alpha stays opaque under it, where
        // the letter sprite's straight blend leaves 255 - a + a * a / 255.
        bool sameColours = plain.size() == sprite.size();
        bool opaque = true;
        // Every fourth byte is alpha, and only the plain picture's is checked: for an alpha of 128
        // the sprite's blend would leave 255 - 128 + 64 = 191 there.
        for (size_t i = 0; sameColours && i < plain.size(); ++i) {
            if (i % 4 == 3)
                opaque = opaque && plain[i] == 255;
            else
                sameColours = plain[i] == sprite[i];
        }
        EXPECT_TRUE(sameColours) << c.name;
        EXPECT_TRUE(opaque) << c.name;
        EXPECT_TRUE(std::any_of(plain.begin(), plain.end(), [](unsigned char b) { return b > 0; })) << c.name;
    }
}

TEST_F(LabelDrawTest, PlainLabelsOfOneFontShareADrawCallEachInItsOwnColour)
{
    engine::Node* parent = engine::Node::create();
    const Color4B colours[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        Label* label = placed(Label::createWithTTF("A", kBlockFont, 10), 5 + 20 * float(i), 10);
        label->setTextColor(colours[i]);
        parent->addChild(label);
    }
    renderer->clearDrawStats();
    draw(parent);
    // The colour sits in the vertices, so three colours need no state change between the labels.
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    for (int i = 0; i < 3; ++i) {
        const Color4B& c = colours[i];
        EXPECT_EQ(at(10 + 20 * i, 15), (Pixel{{c.r, c.g, c.b, 255}})) << i;
    }
}

// The vertices follow the text colour and the label's effects after the
// label has been drawn: no colour is applied twice.
TEST_F(LabelDrawTest, ColourAndEffectChangesAfterADrawShowInTheNextDraw)
{
    Label* label = placed(Label::createWithTTF("A", kBlockFont, 10), 20, 20);
    label->retain();
    label->setTextColor(Color4B(255, 0, 0, 255));
    draw(label);
    ASSERT_EQ(at(25, 25), (Pixel{{255, 0, 0, 255}}));

    // If the new colour were multiplied onto vertices still holding red, green and blue would stay
    // 0 and the pixel would read (200, 0, 0).
    label->setTextColor(Color4B(200, 100, 50, 255));
    renderer->clear();
    draw(label);
    EXPECT_EQ(at(25, 25), (Pixel{{200, 100, 50, 255}}));

    label->enableOutline(Color4B(0, 0, 255, 255), 2);
    renderer->clear();
    draw(label);
    EXPECT_TRUE(near(at(20 + int(label->getContentSize().width / 2), 20 + int(label->getContentSize().height / 2)),
                     Pixel{{200, 100, 50, 255}}, 8));

    label->disableEffect(engine::LabelEffect::OUTLINE);
    // Called for its effect: the letter sprite switches the label to the colour uniform. Vertices
    // still holding (200, 100, 50) would then turn the green into (0, 100, 0).
    label->getLetter(0);
    label->setTextColor(Color4B(0, 255, 0, 255));
    renderer->clear();
    draw(label);
    EXPECT_EQ(at(25, 25), (Pixel{{0, 255, 0, 255}}));
    label->release();
}

TEST_F(LabelDrawTest, ClampingDropsTheLettersPastAFixedWidth)
{
    Label* label = placed(Label::createWithTTF("ABCD", kBlockFont, 10, Size(25, 10)), 0, 20);
    // Without wrapping all four letters stay on one line: C covers x 20 to 30 and D 30 to 40.
    label->enableWrap(false);
    label->setOverflow(Label::Overflow::CLAMP);
    draw(label);
    EXPECT_TRUE(inkIn(0, 20, 10, 30));
    // D's centre lies past 25: it is not drawn.
    EXPECT_FALSE(inkIn(33, 0, 63, 63));
}

TEST_F(LabelDrawTest, ACharacterMapLabelDrawsItsCells)
{
    // Cells 0 to 2: red, green, blue.
    Label* label = Label::create();
    // '0' names the first cell. The text runs backwards to show that cells are picked by character
    // and not by place in the text.
    ASSERT_TRUE(label->setCharMap(textureOf(3, 1, {0xFF0000, 0x00FF00, 0x0000FF}), 1, 1, '0'));
    label->setString("210");
    label->setScale(16);
    draw(placed(label, 0, 0));
    EXPECT_TRUE(near(at(8, 8), Pixel{{0, 0, 255, 255}}));
    EXPECT_TRUE(near(at(24, 8), Pixel{{0, 255, 0, 255}}));
    EXPECT_TRUE(near(at(40, 8), Pixel{{255, 0, 0, 255}}));
    EXPECT_FALSE(inkIn(49, 0, 63, 63));
}

TEST_F(LabelDrawTest, ASystemFontLabelDrawsItsRenderedText)
{
    Label* label = placed(Label::createWithSystemFont("Hi", "DejaVu Sans", 20), 4, 4);
    label->setTextColor(Color4B(0, 0, 255, 255));
    draw(label);
    // The size depends on the font the platform supplies, so the bounds come from the label.
    const Size size = label->getContentSize();
    ASSERT_GT(size.width, 0);
    EXPECT_TRUE(inkIn(4, 4, 4 + int(size.width), 4 + int(size.height)));
    EXPECT_FALSE(inkIn(6 + int(size.width), 0, 63, 63));
}

}  // namespace

/*
 * Checks the sprite that cuts its picture into nine slices and stretches the middle ones. Each
 * test builds a frame over a 64 x 64 texture, sets insets or a size, and reads back the centre
 * rectangle, the insets or the vertices. Insets are given in the untrimmed picture, the centre
 * rectangle within the texture rectangle, so the two differ for trimmed frames. Both measure y
 * from the top. Polygon sprites, copies and repeated initialisation are covered as well.
 */
#include "engine/scene/SpriteFixture.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Compares each side with a tolerance, because the rectangles come out of float arithmetic.
void expectRectNear(const Rect& actual, float x, float y, float width, float height)
{
    EXPECT_NEAR(actual.origin.x, x, 1e-4);
    EXPECT_NEAR(actual.origin.y, y, 1e-4);
    EXPECT_NEAR(actual.size.width, width, 1e-4);
    EXPECT_NEAR(actual.size.height, height, 1e-4);
}

class Scale9SpriteTest : public SpriteTest {
protected:
    // A nine-slice sprite of a frame: the rectangle of a 64 x 64 texture, its
    // offset and untrimmed size, with the insets.
    Scale9Sprite* ninePatch(const Rect& rect, const Rect& insets, const Vec2& offset = Vec2::ZERO,
                            Size untrimmed = Size::ZERO)
    {
        // A width of zero, as in the default, stands for an untrimmed frame whose picture is as
        // large as its rectangle.
        if (untrimmed.width == 0)
            untrimmed = rect.size;
        frame = SpriteFrame::createWithTexture(texture, rect, false, offset, untrimmed);
        auto* sprite = Scale9Sprite::create();
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns the sprite.
        EXPECT_TRUE(sprite->initWithSpriteFrame(frame, insets));
        return sprite;
    }

    Texture2D* texture = nullptr;
    // The frame of the latest ninePatch() call, kept so that a test can compare it by address.
    SpriteFrame* frame = nullptr;

    void SetUp() override
    {
        SpriteTest::SetUp();
        texture = plainTexture(64, 64);
    }
};

TEST_F(Scale9SpriteTest, ZeroInsetsLeaveAThirdOfEachSide)
{
    Scale9Sprite* sprite = ninePatch(Rect(0, 0, 30, 30), Rect::ZERO);
    expectRectNear(sprite->getCenterRect(), 10, 10, 10, 10);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 10);
    EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 10);
    EXPECT_EQ(sprite->getOriginalSize(), Size(30, 30));
}

TEST_F(Scale9SpriteTest, InsetsBeyondTheFrameAreReset)
{
    Scale9Sprite* sprite = ninePatch(Rect(0, 0, 30, 30), Rect(5, 5, 100, 100));
    // Origin and size are judged separately. The origin of 5 fits, but 5 + 100 goes beyond 30, so
    // just the size falls back to 1. That leaves 30 - 5 - 1 = 24 on the right and at the bottom.
    expectRectNear(sprite->getCapInsets(), 5, 5, 1, 1);
    expectRectNear(sprite->getCenterRect(), 5, 5, 1, 1);
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 24);
    EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 24);

    sprite->setCapInsets(Rect(40, 50, 10, 10));
    // Here the origin lies outside and falls back to 0; from there the size of 10 fits and is
    // kept.
    expectRectNear(sprite->getCapInsets(), 0, 0, 10, 10);
}

TEST_F(Scale9SpriteTest, PreferredSizeStretchesTheMiddleOnly)
{
    Scale9Sprite* sprite = ninePatch(Rect(0, 0, 30, 30), Rect::ZERO);
    sprite->setPreferredSize(Size(100, 40));
    EXPECT_EQ(sprite->getContentSize(), Size(100, 40));
    // A sliced sprite keeps four vertices for each of its nine quads in a row, so the vertex array
    // can be read as quads. Quad 4 is the centre.
    const auto* quads = reinterpret_cast<const Quad*>(sprite->getPolygonInfo().getVertices());
    // The corners keep 10 points, the centre takes the rest.
    EXPECT_NEAR(quads[0].tr.vertices.x, 10, 1e-4);
    // The centre spans 100 - 2 * 10 = 80 points in width and 40 - 2 * 10 = 20 in height, so its
    // far corner is at (90, 30).
    EXPECT_NEAR(quads[4].tr.vertices.x, 90, 1e-4);
    EXPECT_NEAR(quads[4].tr.vertices.y, 30, 1e-4);
    EXPECT_NEAR(quads[8].tr.vertices.x, 100, 1e-4);
}

TEST_F(Scale9SpriteTest, SimpleRenderingAndBackKeepTheBorderWidths)
{
    Scale9Sprite* sprite = ninePatch(Rect(0, 0, 30, 30), Rect(4, 6, 20, 15));
    sprite->setScale9Enabled(Scale9Sprite::RenderingType::SIMPLE);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    sprite->setScale9Enabled(Scale9Sprite::RenderingType::SLICE);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    // The insets must survive the time as a simple quad, or the sprite would come back with equal
    // thirds.
    expectRectNear(sprite->getCenterRect(), 4, 6, 20, 15);

    // Without slicing nothing stretches: the picture keeps its size.
    sprite->setNineSliceMode(false);
    sprite->setPreferredSize(Size(60, 60));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    // The picture of 30 points sits in the middle of the 60: (60 - 30) / 2 = 15.
    EXPECT_NEAR(sprite->getQuad().bl.vertices.x, 15, 1e-4);
    sprite->setNineSliceMode(true);
    expectRectNear(sprite->getCenterRect(), 4, 6, 20, 15);
}

TEST_F(Scale9SpriteTest, TrimmedFramesKeepTheCornersOfTheUntrimmedPicture)
{
    // 20 x 20 cut from a 30 x 30 picture, 2 right of and 1 above its centre:
    // the texture rectangle starts 7 from the left and 4 from the top.
    Scale9Sprite* sprite = ninePatch(Rect(0, 0, 20, 20), Rect(10, 10, 10, 10), Vec2(2, 1), Size(30, 30));
    // The insets start at 10 in the untrimmed picture, which is 10 - 7 = 3 and 10 - 4 = 6 within
    // the texture rectangle.
    expectRectNear(sprite->getCenterRect(), 3, 6, 10, 10);
    // Insets reaching outside the texture rectangle are cut at its edges.
    sprite->setCapInsets(Rect(2, 2, 26, 26));
    // The insets run from 2 to 28, the texture rectangle from 7 to 27 across and from 4 to 24
    // down, so the whole rectangle becomes the centre.
    expectRectNear(sprite->getCenterRect(), 0, 0, 20, 20);
    // The reported insets still refer to the untrimmed picture: 2 on the left and 30 - 2 - 26 = 2
    // on the right.
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 2);
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 2);
}

TEST_F(Scale9SpriteTest, APolygonSpriteOnlyRecordsItsInsets)
{
    const std::string shape = polygonFrame("shape.png", {{"spriteSize", text("{30,30}")},
                                                         {"spriteSourceSize", text("{30,30}")},
                                                         {"textureRect", text("{{0,0},{30,30}}")},
                                                         {"vertices", text("0 0 30 0 0 30")},
                                                         {"verticesUV", text("0 0 30 0 0 30")}});
    // The frame has to be in the cache before the sprite is created, as the sprite finds it by
    // name.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(sheet(shape, 3, "{64,64}"), texture));
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("shape.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
    sprite->setScale9Enabled(Scale9Sprite::RenderingType::SIMPLE);
    sprite->setNineSliceMode(false);
    // Both calls above must have no effect: slicing would replace the polygon's own triangles with
    // quads.
    EXPECT_EQ(sprite->getRenderingType(), Scale9Sprite::RenderingType::SLICE);
    EXPECT_TRUE(sprite->isStretchEnabled());
    sprite->setCapInsets(Rect(3, 4, 5, 6));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 3);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
}

TEST_F(Scale9SpriteTest, ATexturesOwnNinePatchInsetsWin)
{
    // Registered without a frame, the insets belong to the texture as a whole and take the place
    // of those passed to ninePatch().
    texture->addSpriteFrameCapInset(nullptr, Rect(3, 3, 4, 4));
    Scale9Sprite* sprite = ninePatch(Rect(0, 0, 12, 12), Rect(1, 1, 1, 1));
    EXPECT_TRUE(sprite->isPatch9());
    // The marker border is left out of the picture.
    expectRectNear(sprite->getTextureRect(), 1.3f, 1.3f, 10, 10);
    expectRectNear(sprite->getCapInsets(), 3, 3, 4, 4);
}

TEST_F(Scale9SpriteTest, AnUnknownFrameNameGivesNullAndALogLine)
{
    // The capture must be on before the call, since the message goes to stderr; reading it below
    // ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("unknown.png"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not allocate Scale9Sprite()"), std::string::npos);
}

TEST_F(Scale9SpriteTest, ACopyLooksTheSame)
{
    Scale9Sprite* original = ninePatch(Rect(0, 0, 30, 30), Rect(4, 6, 20, 15));
    original->setPreferredSize(Size(80, 50));
    original->setPosition(7, 9);
    original->setColor(Color3B(10, 20, 30));
    original->setOpacity(100);
    original->setBrightState(2);
    Scale9Sprite* copy = Scale9Sprite::create();
    original->copyTo(copy);
    // The copy shares the frame itself, so the addresses are equal.
    EXPECT_EQ(copy->getSpriteFrame(), frame);
    expectRectNear(copy->getCenterRect(), 4, 6, 20, 15);
    EXPECT_EQ(copy->getContentSize(), Size(80, 50));
    EXPECT_EQ(copy->getPosition(), Vec2(7, 9));
    EXPECT_EQ(copy->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getOriginalSize(), Size(30, 30));
    EXPECT_EQ(copy->getBrightState(), 2);
}

// Initialising a sliced sprite again frees its slices: the colour update
// that a texture of another kind brings must reach the sprite's own quad,
// not the freed slices (the sanitizer build sees any write into them).
TEST_F(Scale9SpriteTest, ASlicedSpriteCanBeInitialisedAgain)
{
    const auto sliced = [this] {
        Scale9Sprite* sprite = ninePatch(Rect(0, 0, 30, 30), Rect::ZERO);
        EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
        return sprite;
    };
    // Three ways back to a fresh state: without arguments, with a rectangle but no texture, and as
    // the target of a copy with a different texture. Each one gets a newly sliced sprite.
    const std::vector<std::function<void(Scale9Sprite*)>> reinitialisations = {
        [](Scale9Sprite* sprite) { sprite->init(); },
        [](Scale9Sprite* sprite) { sprite->init(nullptr, Rect(0, 0, 8, 8), Rect::ZERO); },
        [](Scale9Sprite* sprite) {
            // The capture of this is needed for plainTexture(). The insets of the source are zero,
            // so the target changes its slices along with its texture.
            Scale9Sprite* other = Scale9Sprite::create();
            Texture2D* another = plainTexture(16, 16);
            other->initWithSpriteFrame(
                SpriteFrame::createWithTexture(another, Rect(0, 0, 16, 16), false, Vec2::ZERO, Size(16, 16)),
                Rect::ZERO);
            other->copyTo(sprite);
        },
    };
    for (const auto& reinitialise : reinitialisations) {
        Scale9Sprite* sprite = sliced();
        reinitialise(sprite);
        sprite->setColor(Color3B(10, 20, 30));
        const PolygonInfo& polygon = sprite->getPolygonInfo();
        const bool sliceMode = sprite->getRenderMode() == Sprite::RenderMode::SLICE9;
        // The vertex count has to match the mode the sprite ends in, 9 * 4 = 36 or a single quad.
        // A count left over from before would point past the new vertices.
        EXPECT_EQ(polygon.getVertCount(), sliceMode ? 36 : 4);
        // The new colour must show up in the vertices that are drawn.
        EXPECT_EQ(polygon.getVertices()[0].colors.r, 10);
    }
}

}  // namespace

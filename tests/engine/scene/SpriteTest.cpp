/*
 * Checks how a sprite turns a texture, a rectangle or a cached frame into textured vertices, and
 * how flipping, stretching, slicing and shading change them. Each test builds a sprite on a
 * texture of known size, calls one or two setters and compares corners with numbers worked out by
 * hand, mostly through corner(). Several tests keep a reference or pointer to the sprite's
 * vertices across setters, so they also need those vertices to be rewritten in place.
 * SpriteGeometry is an alias of the fixture SpriteTest, which gives the suite its own name while
 * sharing the set-up.
 */
#include "engine/scene/SpriteFixture.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <cmath>

using namespace engine;

namespace {

// The quad's corners, each as (x, y) and (u, v).
struct Corner {
    float x, y, u, v;
};

::testing::AssertionResult corner(const Vertex& vertex, Corner expected)
{
    // One tolerance serves positions and texture coordinates alike. It is far below one texel even
    // in the widest texture here, 1 / 64 or about 0.0156, so an edge that is off by a texel still
    // fails.
    const float tolerance = 1e-4f;
    if (std::fabs(vertex.vertices.x - expected.x) > tolerance || std::fabs(vertex.vertices.y - expected.y) > tolerance ||
        std::fabs(vertex.texCoords.u - expected.u) > tolerance || std::fabs(vertex.texCoords.v - expected.v) > tolerance)
        return ::testing::AssertionFailure()
               << "(" << vertex.vertices.x << ", " << vertex.vertices.y << " / " << vertex.texCoords.u << ", "
               << vertex.texCoords.v << ") is not (" << expected.x << ", " << expected.y << " / " << expected.u
               << ", " << expected.v << ")";
    return ::testing::AssertionSuccess();
}

using SpriteGeometry = SpriteTest;

TEST_F(SpriteGeometry, WithoutATextureASpriteShowsTheSharedWhiteTexture)
{
    Sprite* first = Sprite::create();
    Sprite* second = Sprite::createWithTexture(nullptr, Rect(0, 0, 10, 6));
    // ASSERT ends the test here, before a null sprite would be dereferenced below.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Texture2D* white = TextureCache::getInstance()->getTextureForKey(Sprite::WHITE_TEXTURE_KEY);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(first->getTexture(), white);
    EXPECT_EQ(second->getTexture(), white);
    EXPECT_EQ(white->getPixelsWide(), 2);
    // Two by two pixels of four bytes each make the 16 bytes, all at 255.
    EXPECT_EQ(readTexture(white), Bytes(16, 255));
    // The white texture is stretched over the rectangle.
    EXPECT_EQ(second->getContentSize(), Size(10, 6));
    // The rectangle is measured against the 2 pixel texture, so its right edge lies at u = 10 / 2
    // = 5, well past 1, while its top edge stays at v = 0.
    EXPECT_TRUE(corner(second->getQuad().tr, {10, 6, 5, 0}));
    EXPECT_EQ(second->getBlendFunc(), (BlendFunc{770, 771}));
}

TEST_F(SpriteGeometry, TextureRectanglesBecomeVerticesAndTextureCoordinates)
{
    Texture2D* texture = plainTexture(64, 32);
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(16, 8, 8, 4));
    // A reference, not a copy: the checks after the flip read the new coordinates through it.
    const Quad& quad = sprite->getQuad();
    // y grows upwards but v grows downwards, so the bottom edge takes the larger v: 16 / 64 = 0.25
    // and (8 + 4) / 32 = 0.375. The top right has (16 + 8) / 64 = 0.375 and 8 / 32 = 0.25.
    EXPECT_TRUE(corner(quad.bl, {0, 0, 0.25f, 0.375f}));
    EXPECT_TRUE(corner(quad.tr, {8, 4, 0.375f, 0.25f}));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // A flip leaves the positions alone and swaps the v of the top and bottom edges.
    sprite->setFlippedY(true);
    EXPECT_TRUE(corner(quad.bl, {0, 0, 0.25f, 0.25f}));
    EXPECT_TRUE(corner(quad.tr, {8, 4, 0.375f, 0.375f}));

    // Turned by a quarter, the rectangle lies 4 wide and 8 high in the texture.
    Sprite* turned = Sprite::createWithTexture(texture, Rect(16, 8, 8, 4), true);
    const Quad& turnedQuad = turned->getQuad();
    // In the texture the piece spans u from 16 / 64 to 20 / 64 and v from 8 / 32 to 16 / 32. Going
    // right along the sprite therefore raises v from 0.25 to 0.5, and going up raises u from 0.25
    // to 0.3125.
    EXPECT_TRUE(corner(turnedQuad.bl, {0, 0, 0.25f, 0.25f}));
    EXPECT_TRUE(corner(turnedQuad.br, {8, 0, 0.25f, 0.5f}));
    EXPECT_TRUE(corner(turnedQuad.tl, {0, 4, 0.3125f, 0.25f}));
    EXPECT_TRUE(corner(turnedQuad.tr, {8, 4, 0.3125f, 0.5f}));
}

TEST_F(SpriteGeometry, PointsBecomePixelsAtTheContentScale)
{
    director->setContentScaleFactor(2);
    Sprite* sprite = Sprite::createWithTexture(plainTexture(64, 32), Rect(8, 4, 4, 2));
    // At scale 2 the rectangle (8, 4, 4, 2) in points covers the pixels (16, 8, 8, 4). The texture
    // coordinates match those of the test above, while the positions stay in points.
    EXPECT_TRUE(corner(sprite->getQuad().bl, {0, 0, 0.25f, 0.375f}));
    EXPECT_TRUE(corner(sprite->getQuad().tr, {4, 2, 0.375f, 0.25f}));
    // Without a frame of its own the sprite describes its rectangle in pixels.
    SpriteFrame* frame = sprite->getSpriteFrame();
    EXPECT_EQ(frame->getRectInPixels().origin, Vec2(16, 8));
    EXPECT_EQ(frame->getRect().size, Size(4, 2));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    // The same texture is not enough: a frame with another rectangle does not count as displayed.
    EXPECT_FALSE(sprite->isFrameDisplayed(SpriteFrame::createWithTexture(sprite->getTexture(), Rect(0, 0, 8, 4),
                                                                         false, Vec2::ZERO, Size(8, 4))));
}

TEST_F(SpriteGeometry, TrimmedFramesSitWhereTheyWereCutFrom)
{
    // An 8 x 4 piece is left of a 12 x 8 picture, its centre moved by (1, -1) from the picture's
    // centre.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(plainTexture(64, 32), Rect(0, 0, 8, 4), false, Vec2(1, -1), Size(12, 8));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    // The size is that of the untrimmed picture, so trimming does not change layout.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 8));
    // (12 - 8) / 2 + 1, (8 - 4) / 2 - 1.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 1));
    // The quad covers only the trimmed piece: it starts at the offset (3, 1) and ends at (3 + 8, 1
    // + 4).
    EXPECT_TRUE(corner(sprite->getQuad().bl, {3, 1, 0, 0.125f}));
    EXPECT_TRUE(corner(sprite->getQuad().tr, {11, 5, 0.125f, 0}));
    // Flipped, the offset goes the other way.
    sprite->setFlippedY(true);
    // Only the y part changes sign: (8 - 4) / 2 + 1 = 3, while x remains 3.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 3));
}

TEST_F(SpriteGeometry, StretchedWithTheContentSizeOrCentredWithoutStretching)
{
    Sprite* sprite = Sprite::createWithTexture(plainTexture(10, 10));
    sprite->setContentSize(Size(30, 20));
    EXPECT_EQ(sprite->getStretchFactor(), Vec2(3, 2));
    EXPECT_TRUE(corner(sprite->getQuad().tr, {30, 20, 1, 0}));

    // The content size stays 30 x 20, but the 10 x 10 picture keeps its own size and is centred:
    // (30 - 10) / 2 = 10 and (20 - 10) / 2 = 5.
    sprite->setStretchEnabled(false);
    EXPECT_TRUE(corner(sprite->getQuad().bl, {10, 5, 0, 1}));
    EXPECT_TRUE(corner(sprite->getQuad().tr, {20, 15, 1, 0}));
}

TEST_F(SpriteGeometry, TheCentreRectangleSwitchesBetweenQuadAndNineSlices)
{
    Sprite* sprite = Sprite::createWithTexture(plainTexture(30, 30));
    sprite->setCenterRectNormalized(Rect(0, 0, 1, 1));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    // Nine quads of 4 vertices give 36, and two triangles of 3 indices for each quad give 54.
    EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 36);
    EXPECT_EQ(sprite->getPolygonInfo().getTriangles().indexCount, 54);
    sprite->setCenterRectNormalized(Rect(0, 0, 1, 1));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 4);
}

TEST_F(SpriteGeometry, NineSlicesKeepTheCornersAndStretchTheRest)
{
    Sprite* sprite = Sprite::createWithTexture(plainTexture(30, 30));
    // The centre third, given from the top, in points.
    sprite->setCenterRect(Rect(10, 5, 10, 15));
    EXPECT_NEAR(sprite->getCenterRect().origin.y, 5, 1e-4);
    EXPECT_NEAR(sprite->getCenterRect().size.height, 15, 1e-4);
    sprite->setContentSize(Size(60, 45));
    // (60 - 10 - 10) / 10 and (45 - 10 - 5) / 15.
    EXPECT_NEAR(sprite->getStretchFactor().x, 4, 1e-5);
    EXPECT_NEAR(sprite->getStretchFactor().y, 2, 1e-5);

    const Vertex* v = sprite->getPolygonInfo().getVertices();
    // Reads the vertices as quads in rows from the bottom left: 0 to 2 are the bottom row, 4 is
    // the centre and 8 the top right. The pointer is taken once, so the resizing and colouring
    // below must not move the vertices elsewhere.
    const auto quad = [v](int i) { return reinterpret_cast<const Quad*>(v)[i]; };
    // Bottom-left: 10 x 10 from the picture's bottom-left corner.
    EXPECT_TRUE(corner(quad(0).bl, {0, 0, 0, 1}));
    EXPECT_TRUE(corner(quad(0).tr, {10, 10, 1.0f / 3, 20.0f / 30}));
    // Centre: the 10 x 15 middle stretched to 40 x 30.
    EXPECT_TRUE(corner(quad(4).bl, {10, 10, 1.0f / 3, 20.0f / 30}));
    // The far corner is 10 + 4 * 10 = 50 across and 10 + 2 * 15 = 40 up. Its v is 5 / 30, as the
    // top row takes 5 of the 30 pixels.
    EXPECT_TRUE(corner(quad(4).tr, {50, 40, 2.0f / 3, 5.0f / 30}));
    // Top-right: the 10 x 5 corner.
    EXPECT_TRUE(corner(quad(8).tr, {60, 45, 1, 0}));

    // Narrower than both side columns: each takes half, the middle nothing.
    sprite->setContentSize(Size(12, 45));
    // 12 - 10 - 10 is negative, and the stretch stops at 0 instead of turning the middle inside
    // out.
    EXPECT_EQ(sprite->getStretchFactor().x, 0);
    // The side column is squeezed to 12 / 2 = 6 but still shows its full 10 pixels of texture.
    EXPECT_TRUE(corner(quad(0).tr, {6, 10, 1.0f / 3, 20.0f / 30}));
    EXPECT_NEAR(quad(1).tr.vertices.x, 6, 1e-4);
    EXPECT_TRUE(corner(quad(2).tr, {12, 10, 1, 20.0f / 30}));

    // Colour reaches every slice.
    sprite->setColor(Color3B(255, 0, 0));
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(v[i].colors.g, 0) << i;
}

TEST_F(SpriteGeometry, ARotatedFrameCutIntoSlicesKeepsThePicturesCorners)
{
    // 30 x 15 turned by a quarter at (10, 20): 15 wide and 30 high in the texture.
    Sprite* sprite = Sprite::createWithTexture(plainTexture(64, 64), Rect(10, 20, 30, 15), true);
    // A copy this time, as the whole quad is compared with the slices after the sprite has been
    // cut.
    const Quad whole = sprite->getQuad();
    sprite->setCenterRectNormalized(Rect(1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3));
    const auto* quads = reinterpret_cast<const Quad*>(sprite->getPolygonInfo().getVertices());
    const auto sameTexel = [](const Vertex& a, const Vertex& b) {
        return std::fabs(a.texCoords.u - b.texCoords.u) < 1e-5f && std::fabs(a.texCoords.v - b.texCoords.v) < 1e-5f;
    };
    EXPECT_TRUE(sameTexel(quads[0].bl, whole.bl));
    EXPECT_TRUE(sameTexel(quads[2].br, whole.br));
    EXPECT_TRUE(sameTexel(quads[6].tl, whole.tl));
    EXPECT_TRUE(sameTexel(quads[8].tr, whole.tr));
    // The centre: the sprite's columns run down the texture, its rows across.
    EXPECT_TRUE(corner(quads[4].bl, {10, 5, 15.0f / 64, 30.0f / 64}));
    EXPECT_TRUE(corner(quads[4].tr, {20, 10, 20.0f / 64, 40.0f / 64}));
}

TEST_F(SpriteGeometry, GreyShadingLastsUntilTheNextTexture)
{
    Sprite* sprite = Sprite::createWithTexture(plainTexture(4, 4));
    GLProgramState* normal = sprite->getGLProgramState();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getGLProgram(),
              GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    sprite->setColored(false);
    EXPECT_EQ(sprite->getGLProgram(), GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_UI_GRAY_SCALE));
    sprite->setTexture(plainTexture(4, 4));
    // Compares pointers: the new texture brings back the very same state object, not just an equal
    // one.
    EXPECT_EQ(sprite->getGLProgramState(), normal);
}

TEST_F(SpriteGeometry, DescriptionNamesTagAndTexture)
{
    Texture2D* texture = plainTexture(4, 4);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setTag(3);
    // The texture's name is handed out at run time, so the expected text is put together from it.
    EXPECT_EQ(sprite->getDescription(),
              "<Sprite | Tag = 3, TextureID = " + std::to_string(texture->getName()) + ">");
}

TEST_F(SpriteGeometry, SpritesThatCannotBeHadAreNull)
{
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::create(folder.path("missing.png")), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("unknown.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName(""), nullptr);

    // A picture that does load, so that the nulls above are not simply what every file gives. Its
    // rows hold 3 x 2 pixels of 3 bytes.
    PngPicture png;
    png.width = 3;
    png.height = 2;
    png.rows.assign(3 * 2 * 3, 200);
    Sprite* fromFile = Sprite::create(writePicture("picture.png", pngBytes(png)));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(3, 2));
}

TEST_F(SpriteGeometry, AnUnknownFrameNameLeavesTheSpriteAsItIs)
{
    Texture2D* texture = plainTexture(16, 16);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
        sheet(frame2("a.png", "{{0,0},{4,4}}") + frame2("b.png", "{{4,0},{8,6}}")), texture));
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setSpriteFrame("b.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 6));
    // Capturing has to start before the call whose message is to be found.
    testing::internal::CaptureStderr();
    sprite->setSpriteFrame("c.png");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("c.png"), std::string::npos);
    EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("b.png"));
}

TEST_F(SpriteGeometry, APolygonFrameDrawsItsTrianglesAndFlipsThem)
{
    const std::string shape =
        polygonFrame("shape.png", {{"vertices", text("0 0 8 0 0 6")}, {"verticesUV", text("0 0 8 0 0 6")}});
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(sheet(shape, 3, "{16,16}"),
                                                                               plainTexture(16, 16)));
    Sprite* sprite = Sprite::createWithSpriteFrameName("shape.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
    // ASSERT, since the next line reads the third vertex.
    ASSERT_EQ(sprite->getPolygonInfo().getVertCount(), 3);
    // The third point is given as y = 6 but lies at 2, and at 6 once flipped: the two add up to 8,
    // as when a height of 8 is measured from the top and then from the bottom.
    EXPECT_EQ(sprite->getPolygonInfo().getVertices()[2].vertices.y, 2);
    sprite->setFlippedY(true);
    EXPECT_EQ(sprite->getPolygonInfo().getVertices()[2].vertices.y, 6);
    // The slicing is for quads only.
    sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
}

}  // namespace

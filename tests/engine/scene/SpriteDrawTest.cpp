#include "engine/renderer/RendererFixture.h"

#include "engine/core/Configuration.h"
#include "engine/renderer/GPUInfoReader.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFixture.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace {

Pixel rgb(Rgb colour)
{
    return Pixel{{int(colour >> 16), int((colour >> 8) & 0xFF), int(colour & 0xFF), 255}};
}

// Sprites drawn into a real window and read back. The window is 64 x 64
// pixels at one pixel per point, cleared to black.
class SpriteDrawTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // Pictures become textures only within the context's limits.
        Configuration::getInstance()->gatherGPUInfo(readGPUInfo());
    }

    void TearDown() override
    {
        clearFrame();
        releaseSpriteCaches();
        RendererTest::TearDown();
    }

    void draw(Node* node)
    {
        node->setGLView(view);
        node->visit(renderer.get(), Mat4::IDENTITY, 0);
        renderer->render();
    }
};

TEST_F(SpriteDrawTest, AStretchedNineSlicePanelKeepsItsCornersAndBorders)
{
    // A 30 x 30 picture in nine 10 x 10 blocks of their own colours, rows
    // from the top.
    const Rgb blocks[3][3] = {{0xFF0000, 0x808080, 0x00FF00},
                              {0x404040, 0xFF00FF, 0xC0C0C0},
                              {0x0000FF, 0x202020, 0xFFFF00}};
    std::vector<Rgb> pixels;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x)
            pixels.push_back(blocks[y / 10][x / 10]);
    }
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(textureOf(30, 30, pixels), Rect(0, 0, 30, 30), false, Vec2::ZERO, Size(30, 30));
    Scale9Sprite* panel = Scale9Sprite::create();
    ASSERT_TRUE(panel->initWithSpriteFrame(frame, Rect::ZERO));
    panel->setPreferredSize(Size(60, 50));
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(2, 4);
    draw(panel);

    // Corners of 10 x 10 at the panel's corners (2..62 by 4..54).
    EXPECT_TRUE(near(pixelAt(6, 8), rgb(0x0000FF)));
    EXPECT_TRUE(near(pixelAt(57, 8), rgb(0xFFFF00)));
    EXPECT_TRUE(near(pixelAt(6, 49), rgb(0xFF0000)));
    EXPECT_TRUE(near(pixelAt(57, 49), rgb(0x00FF00)));
    // Borders stretched along, the centre both ways.
    EXPECT_TRUE(near(pixelAt(32, 8), rgb(0x202020)));
    EXPECT_TRUE(near(pixelAt(32, 49), rgb(0x808080)));
    EXPECT_TRUE(near(pixelAt(6, 29), rgb(0x404040)));
    EXPECT_TRUE(near(pixelAt(57, 29), rgb(0xC0C0C0)));
    EXPECT_TRUE(near(pixelAt(32, 29), rgb(0xFF00FF)));
    EXPECT_TRUE(near(pixelAt(20, 20), rgb(0xFF00FF)));
    // Outside the panel: the clear colour.
    EXPECT_TRUE(near(pixelAt(1, 1), rgb(0x000000)));
    EXPECT_TRUE(near(pixelAt(63, 56), rgb(0x000000)));
}

TEST_F(SpriteDrawTest, ARotatedSheetFrameIsDrawnUpright)
{
    // The sprite is 5 x 3 with a colour of its own per pixel; the sheet keeps
    // it turned by a quarter clockwise at (2, 1), 3 wide and 5 high, in grey.
    const auto colour = [](int x, int y) { return Rgb((40 * x + 30) << 16 | (70 * y + 40) << 8 | (20 + 10 * x * y)); };
    std::vector<Rgb> pixels(8 * 8, 0x777777);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            pixels[size_t((1 + x) * 8 + (2 + 2 - y))] = colour(x, y);
    }
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
        sheet(frame2("turned.png", "{{2,1},{5,3}}", true), 2, "{8,8}"), textureOf(8, 8, pixels)));
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(5, 3));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(8);
    sprite->setPosition(4, 4);
    draw(sprite);

    // Pixel (x, y) of the picture, y from the top, is 8 x 8 on screen.
    const auto at = [](int x, int y) { return pixelAt(4 + 8 * x + 4, 4 + 8 * (2 - y) + 4); };
    EXPECT_TRUE(near(at(0, 0), rgb(colour(0, 0))));
    EXPECT_TRUE(near(at(4, 0), rgb(colour(4, 0))));
    EXPECT_TRUE(near(at(0, 2), rgb(colour(0, 2))));
    EXPECT_TRUE(near(at(4, 2), rgb(colour(4, 2))));
    EXPECT_TRUE(near(at(2, 1), rgb(colour(2, 1))));
    EXPECT_TRUE(near(at(1, 2), rgb(colour(1, 2))));
    // Nothing of the grey around it, nothing beyond it.
    EXPECT_TRUE(near(pixelAt(45, 10), rgb(0x000000)));
    EXPECT_TRUE(near(pixelAt(10, 29), rgb(0x000000)));
}

TEST_F(SpriteDrawTest, WithoutATextureASpriteIsAPlainRectangleOfItsColour)
{
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 10, 6));
    sprite->setColor(Color3B(255, 0, 0));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(20, 20);
    draw(sprite);
    EXPECT_TRUE(near(pixelAt(21, 21), rgb(0xFF0000)));
    EXPECT_TRUE(near(pixelAt(29, 25), rgb(0xFF0000)));
    EXPECT_TRUE(near(pixelAt(31, 21), rgb(0x000000)));
    EXPECT_TRUE(near(pixelAt(21, 27), rgb(0x000000)));
}

TEST_F(SpriteDrawTest, APolygonFrameDrawsOnlyItsTriangles)
{
    // The upper-left half of an 8 x 8 red square.
    const std::string shape = polygonFrame("half.png");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(sheet(shape, 3, "{8,8}"),
                                                                               plainTexture(8, 8, 0xFF0000)));
    Sprite* sprite = Sprite::createWithSpriteFrameName("half.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(4);
    sprite->setPosition(8, 8);
    draw(sprite);
    EXPECT_TRUE(near(pixelAt(12, 36), rgb(0xFF0000)));
    EXPECT_TRUE(near(pixelAt(20, 28), rgb(0xFF0000)));
    EXPECT_TRUE(near(pixelAt(36, 12), rgb(0x000000)));
}

TEST_F(SpriteDrawTest, ABatchDrawsAllItsSpritesWithOneCommand)
{
    // Left half red, right half blue.
    Texture2D* texture = textureOf(2, 1, {0xFF0000, 0x0000FF});
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    Sprite* red = Sprite::createWithTexture(texture, Rect(0, 0, 1, 1));
    Sprite* blue = Sprite::createWithTexture(texture, Rect(1, 0, 1, 1));
    for (Sprite* sprite : {red, blue}) {
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setScale(10);
        batch->addChild(sprite);
    }
    red->setPosition(5, 5);
    blue->setPosition(30, 5);
    draw(batch);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_TRUE(near(pixelAt(10, 10), rgb(0xFF0000)));
    EXPECT_TRUE(near(pixelAt(35, 10), rgb(0x0000FF)));
    EXPECT_TRUE(near(pixelAt(20, 10), rgb(0x000000)));
}

// Sprites of different textures share one call; a sprite drawn with a
// program of its own lies over the first and under the last, so neither can
// pass it and each keeps its call.
TEST_F(SpriteDrawTest, SpritesOfSeveralTexturesShareACallThatASpriteOfItsOwnProgramSplits)
{
    const struct {
        const char* name;
        const char* program;
        size_t drawCalls;
    } cases[] = {
        {"the plain picture program", GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, 1},
        {"grey", GLProgram::SHADER_NAME_UI_GRAY_SCALE, 3},
        {"a program of its own", GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        const Rgb colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
        for (int i = 0; i < 3; ++i) {
            Sprite* sprite = Sprite::createWithTexture(plainTexture(2, 2, colours[i]));
            sprite->setAnchorPoint(Vec2::ZERO);
            sprite->setScale(10);
            sprite->setPosition(float(12 * i), 5);
            if (i == 1)
                sprite->setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(c.program));
            parent->addChild(sprite);
        }
        renderer->clear();
        renderer->clearDrawStats();
        draw(parent);
        EXPECT_EQ(renderer->getDrawnBatches(), c.drawCalls);
        EXPECT_TRUE(near(pixelAt(6, 10), rgb(0xFF0000)));
        EXPECT_TRUE(near(pixelAt(40, 10), rgb(0x0000FF)));
    }
}

TEST_F(SpriteDrawTest, ASpriteInAFurtherWindowIsNeverCulled)
{
    Sprite* sprite = Sprite::createWithTexture(plainTexture(4, 4));
    sprite->setPosition(10000, 10000);
    draw(sprite);
    EXPECT_TRUE(sprite->isInsideBounds());
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);

    // The control: the main window's scene, seen by its default camera,
    // leaves the same sprite out.
    Scene* scene = Scene::create();
    director->pushScene(scene);
    director->setNextScene();
    Camera::setVisitingCamera(mainView, scene->getDefaultCamera());
    setCurrentGLView(mainView);
    Mat4 far;
    Mat4::createTranslation(10000, 10000, 0, &far);
    Renderer* mainRenderer = director->getRendererForView(mainView);
    sprite->draw(mainRenderer, far, Node::FLAGS_TRANSFORM_DIRTY);
    EXPECT_FALSE(sprite->isInsideBounds());
    EXPECT_EQ(mainRenderer->getVisibilityChecks(), 1u);
    Camera::setVisitingCamera(mainView, nullptr);
    setCurrentGLView(view);
}

}  // namespace
